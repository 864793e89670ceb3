#pragma once
#include <map>
#include <string>
#include <variant>

namespace sip {

// The persistent key-value store: integer and string values, defaults for missing keys, an
// explicit Flush. Stored as one JSON object (prefs.json). A flush writes a temporary file in the same
// folder, syncs it, renames it over the old file and syncs the folder, so a crash at any moment
// leaves the old or the new store whole.
class PreferenceStore {
  public:
    using Value = std::variant<int, std::string>;

    // Loads `path`; a file that does not parse is moved aside with a warning and the store starts
    // empty. An empty path keeps the store in memory only.
    void Open(const std::string& path);
    const std::string& path() const { return path_; }

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::map<std::string, Value>& values() const { return values_; }

    // Writes the store durably. Returns false (and logs) when the file could not be written.
    bool Flush();
    bool dirty() const { return dirty_; }
    int flushCount() const { return flushCount_; }

    // The engine's store (owned by the current Engine).
    static PreferenceStore& Current();

  private:
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    int flushCount_ = 0;
};

}  // namespace sip
