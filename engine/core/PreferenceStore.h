#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Signal.h"

namespace sip {

// The persistent key-value store: integer and string values, defaults for missing keys, an
// explicit Flush. Stored as one JSON object (prefs.json). A flush writes a temporary file of its
// own name in the same folder, syncs it, renames it over the old file and syncs the folder, so a
// crash at any moment leaves the old or the new store whole. One process owns a store's file at a
// time (the app holds a lock on its data folder).
class PreferenceStore {
  public:
    using Value = std::variant<int, std::string>;

    // The largest store file read; a bigger one is refused as unreadable.
    static constexpr size_t kMaxBytes = 16u << 20;

    // Loads `path` (an empty path keeps the store in memory only). A missing file is an empty store.
    // A file that is not a JSON object is moved aside (to a name of its own beside it) with a
    // warning, and the store starts empty. In a JSON object every value that is not a 32-bit integer
    // or a text is dropped, with one warning naming the keys, and the original file is copied
    // aside first. A file that cannot be read at all (no permission, not a regular file, too large,
    // a broken path) is an error: Open returns false, error() says why, and the store refuses to
    // write over that file.
    bool Open(const std::string& path);
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::map<std::string, Value>& values() const { return values_; }

    // Writes the store durably. Returns false (and logs) when the file could not be written. A store
    // that would be larger than kMaxBytes even written compactly is not written (the next launch
    // would refuse to read it). A temporary name that is taken is skipped for the next.
    bool Flush();
    bool dirty() const { return dirty_; }
    int flushCount() const { return flushCount_; }
    // Told after each flush that wrote the file (the browser build copies its data folder into the
    // page's persistent storage then).
    Signal<>& written() { return written_; }
    // Told after each flush that should have written the file and could not; failedFlushes() counts
    // them, lastFailure() says why the last one failed.
    Signal<>& failed() { return failed_; }
    int failedFlushes() const { return failedFlushes_; }
    const std::string& lastFailure() const { return lastFailure_; }

    // The engine's store (owned by the current Engine).
    static PreferenceStore& Current();

  private:
    bool ReadValues(const std::string& text);
    bool Fail(const std::string& why);
    void RemoveStaleTemporaries() const;

    std::string path_;
    std::string error_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool writable_ = true;
    int flushCount_ = 0;
    int failedFlushes_ = 0;
    std::string lastFailure_;
    Signal<> written_;
    Signal<> failed_;
};

}  // namespace sip
