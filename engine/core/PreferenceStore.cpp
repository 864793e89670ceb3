#include "engine/core/PreferenceStore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace sip {
namespace fs = std::filesystem;

namespace {

// A write may take only part of the data, so the loop goes on from the offset reached; an
// interrupted call is simply repeated.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename or new name survives a crash only once its folder is synced. This is best effort: a
// folder that cannot be opened is skipped. The parent of a bare "prefs.json" is empty, hence ".".
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Backups are "prefs.json.broken-1", "-2", ...: the first free number, claimed atomically, so two
// backups never share a name however close together they are made.
constexpr int kMaxBackups = 100000;

std::string BackupName(const std::string& path, int n) {
    return path + ".broken-" + std::to_string(n);
}

// A plain rename would silently replace an earlier backup. ENOSYS tells MoveAside to try its next
// method.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
    // A C library without the call (the browser build's).
    (void)from;
    (void)to;
    errno = ENOSYS;
    return false;
#endif
}

// Tries three ways of claiming each number, from a single atomic step to a placeholder file. A
// taken name moves on to the next number, an unsupported method falls through to the next one, and
// other errors end the search.
bool MoveAside(const std::string& path, std::string& aside) {
    for (int n = 1; n <= kMaxBackups; ++n) {
        std::string name = BackupName(path, n);
        bool moved = RenameNoReplace(path, name);
        if (!moved && errno == EEXIST) continue;
        if (!moved && errno != EINVAL && errno != ENOSYS) return false;
        if (!moved) {
            // A file system without a no-replace rename: a hard link claims the name just as well.
            moved = ::link(path.c_str(), name.c_str()) == 0;
            if (moved) ::unlink(path.c_str());
            if (!moved && errno == EEXIST) continue;
        }
        if (!moved) {
            // Nor hard links (the browser's file system): an empty file claims the name, and the
            // rename replaces it.
            if (errno != EMLINK && errno != EPERM && errno != ENOSYS) return false;
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) return false;
            ::close(fd);
            moved = std::rename(path.c_str(), name.c_str()) == 0;
            if (!moved) {
                ::unlink(name.c_str());
                return false;
            }
        }
        aside = name;
        SyncFolder(fs::path(path).parent_path());
        return true;
    }
    // Every number was taken; errno is set so that the caller's message has a reason.
    errno = EEXIST;
    return false;
}

// Unlike MoveAside, leaves the original in place, since its good values are still in use and not
// yet written anew. A partly written copy is deleted, so a reported backup is complete.
bool CopyAside(const std::string& path, const std::string& bytes, std::string& aside) {
    for (int n = 1; n <= kMaxBackups; ++n) {
        std::string name = BackupName(path, n);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(name.c_str());
            return false;
        }
        aside = name;
        SyncFolder(fs::path(path).parent_path());
        return true;
    }
    errno = EEXIST;
    return false;
}

// Temporary files are named "prefs.json.tmp-PID-N", unique to the writing process and flush.
std::string TemporaryName(const std::string& path) {
    // The first flush of process 812 writes "prefs.json.tmp-812-1", the second "-2".
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool ProcessGone(const std::string& pidText) {
    long pid = std::strtol(pidText.c_str(), nullptr, 10);
    if (pid <= 0 || pid > INT_MAX) return true;
    // Ours, yet made before this store was opened: by an earlier process that had our id (ids repeat
    // in containers) — this process flushes on one thread and leaves no temporary behind.
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A whole 32-bit integer or a text; anything else is not a value of the store.
bool ReadValue(const nlohmann::json& value, PreferenceStore::Value& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    // Tested first because the library also calls unsigned numbers integers, and a huge one would
    // wrap when read as signed. 3000000000 is refused here; 1.0 is a float and matches neither
    // test.
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// The members of a JSON object, each key and value as its own text, found by the object's shape
// alone: a value the JSON reader refuses (a number beyond any range, a lone surrogate, a raw NUL or
// a byte that is not UTF-8) then costs its own key, not the whole store. False when the text is not
// an object at all (cut short, no braces, text after the end).
struct RawMember {
    std::string_view key, value;
};

class ObjectScanner {
  public:
    explicit ObjectScanner(std::string_view text) : t_(text) {}

    bool Scan(std::vector<RawMember>& members) {
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;  // a byte-order mark, as the reader allows
        Blank();
        if (!Take('{')) return false;
        Blank();
        if (Take('}')) return End();
        while (true) {
            RawMember m;
            size_t start = i_;
            if (!String()) return false;
            m.key = t_.substr(start, i_ - start);
            Blank();
            if (!Take(':')) return false;
            Blank();
            start = i_;
            if (!Value()) return false;
            m.value = t_.substr(start, i_ - start);
            members.push_back(m);
            Blank();
            if (Take('}')) return End();
            if (!Take(',')) return false;
            Blank();
        }
    }

  private:
    bool End() {
        Blank();
        return i_ == t_.size();
    }
    void Blank() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }
    bool Take(char c) {
        if (i_ >= t_.size() || t_[i_] != c) return false;
        ++i_;
        return true;
    }
    bool String() {
        if (!Take('"')) return false;
        while (i_ < t_.size()) {
            char c = t_[i_++];
            if (c == '"') return true;
            if (c == '\\') ++i_;
        }
        return false;
    }
    bool Value() {
        if (i_ >= t_.size()) return false;
        if (t_[i_] == '"') return String();
        if (t_[i_] == '{' || t_[i_] == '[') {
            int depth = 0;
            while (i_ < t_.size()) {
                char c = t_[i_];
                if (c == '"') {
                    if (!String()) return false;
                    continue;
                }
                ++i_;
                if (c == '{' || c == '[') ++depth;
                if ((c == '}' || c == ']') && --depth == 0) return true;
            }
            return false;
        }
        size_t start = i_;
        while (i_ < t_.size() && std::strchr(",}] \t\n\r", t_[i_]) == nullptr) ++i_;
        return i_ > start;
    }

    std::string_view t_;
    size_t i_ = 0;
};

// A key the JSON reader refuses, as a warning can show it: the bytes within its quotes, with
// anything that is not UTF-8 replaced.
std::string Shown(std::string_view raw) {
    return nlohmann::json(std::string(raw.substr(1, raw.size() - 2)))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool PreferenceStore::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    error_.clear();
    dirty_ = false;
    writable_ = true;
    if (path.empty()) return true;
    RemoveStaleTemporaries();

    std::string text, why;
    switch (TextFile::Read(path, kMaxBytes, text, why, /*followLinks=*/false)) {
        case TextFile::Outcome::NotFound:
            return true;
        case TextFile::Outcome::Failed:
            // Never replace what we could not read with defaults.
            writable_ = false;
            error_ = why;
            return false;
        case TextFile::Outcome::Read:
            break;
    }
    if (ReadValues(text)) return true;

    values_.clear();
    std::string aside;
    if (!MoveAside(path, aside)) {
        writable_ = false;
        error_ = "cannot read " + path +
                 ": not a JSON object, and moving it aside failed: " + std::strerror(errno);
        return false;
    }
    Log::Warning("Preference store " + path + " could not be read; moved it to " + aside +
                 " and started from defaults.");
    return true;
}

bool PreferenceStore::ReadValues(const std::string& text) {
    std::vector<RawMember> members;
    if (!ObjectScanner(text).Scan(members)) return false;
    std::vector<std::string> wrongForm, unreadable, twice;
    std::map<std::string, int> seen;
    for (const RawMember& m : members) {
        nlohmann::json key = nlohmann::json::parse(m.key, nullptr, false);
        if (!key.is_string()) {
            unreadable.push_back(Shown(m.key));
            continue;
        }
        const std::string name = key.get<std::string>();
        const std::string quoted = "'" + name + "'";
        if (seen[name]++ == 1) twice.push_back(quoted);
        // The last of a repeated key counts, as the JSON reader would have it.
        values_.erase(name);
        std::erase(wrongForm, quoted);
        std::erase(unreadable, quoted);
        nlohmann::json value = nlohmann::json::parse(m.value, nullptr, false);
        Value v;
        if (value.is_discarded())
            unreadable.push_back(quoted);
        else if (ReadValue(value, v))
            values_[name] = std::move(v);
        else
            wrongForm.push_back(quoted);
    }
    if (!twice.empty()) {
        std::string names;
        for (const std::string& key : twice) names += (names.empty() ? "" : ", ") + key;
        Log::Warning("Preference store " + path_ + ": " + names + " given more than once; the last is kept.");
    }
    if (wrongForm.empty() && unreadable.empty()) return true;

    std::string names;
    auto list = [&](const std::vector<std::string>& keys, const char* why) {
        if (keys.empty()) return;
        std::string joined;
        for (const std::string& key : keys) joined += (joined.empty() ? "" : ", ") + key;
        names += (names.empty() ? "" : "; ") + joined + " (" + why + ")";
    };
    list(wrongForm, "not an integer or a text");
    list(unreadable, "not valid JSON");
    std::string aside;
    if (!CopyAside(path_, text, aside)) {
        // Without a copy the dropped values would be lost at the next flush.
        writable_ = false;
        Log::Warning("Preference store " + path_ + ": ignored " + names + "; could not keep a copy (" +
                     std::strerror(errno) + "), so the store will not be written this run.");
        return true;
    }
    dirty_ = true;
    Log::Warning("Preference store " + path_ + ": ignored " + names + "; the original is kept as " + aside + ".");
    return true;
}

void PreferenceStore::RemoveStaleTemporaries() const {
    fs::path target(path_);
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // Gathered first and deleted afterwards, so the folder does not change under the iterator.
    std::vector<fs::path> stale;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        // "prefs.json.tmp" of older builds, or "prefs.json.tmp-PID-N" of a process that is gone.
        if (rest.empty() || (rest[0] == '-' && ProcessGone(rest.substr(1)))) stale.push_back(it->path());
    }
    for (const fs::path& p : stale) fs::remove(p, ec);
}

// Types are not converted: a key holding the text "7" gives the default here, just as GetString
// does for an integer.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

// Replaces a text under the same key too, and marks the store dirty even when the value is
// unchanged.
void PreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::Fail(const std::string& why) {
    Log::Error(why);
    ++failedFlushes_;
    lastFailure_ = why;
    failed_.Invoke();
    return false;
}

bool PreferenceStore::Flush() {
    ++flushCount_;
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!writable_) return Fail("Not writing the preference store " + path_ + ": it could not be read at start.");
    nlohmann::json doc = nlohmann::json::object();
    for (auto& entry : values_) std::visit([&](auto& v) { doc[entry.first] = v; }, entry.second);
    std::string data = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Never write what the next launch would refuse to read: compact, else not at all.
    if (data.size() > kMaxBytes) data = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (data.size() > kMaxBytes)
        return Fail("Not writing the preference store " + path_ + ": it would hold " + std::to_string(data.size()) +
                    " bytes, more than the " + TextFile::SizeText(kMaxBytes) + " a launch reads.");

    fs::path target(path_);
    std::string tmp;
    int fd = -1;
    // A name left by an earlier process of the same id (ids repeat in containers) is skipped.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TemporaryName(path_);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail("Could not write the preference store " + tmp + ": " + std::strerror(errno));
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Fail("Could not write the preference store " + target.string() + ": " + std::strerror(e));
    }
    SyncFolder(target.parent_path());
    dirty_ = false;
    written_.Invoke();
    return true;
}

}  // namespace sip

#include "engine/core/Engine.h"

namespace sip {
PreferenceStore& PreferenceStore::Current() {
    return Engine::Get().prefs();
}
}  // namespace sip
