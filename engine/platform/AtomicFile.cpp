/*
 * Writes a file whole by way of a temporary in the same folder. Replace and Claim both run through
 * Write, which opens the folder, writes and syncs the temporary, lets the caller's step rename it,
 * and then syncs the folder. The order matters: the bytes are synced before the final name
 * appears, and the rename is synced last. One Result travels through the helpers, and its ok stays
 * false until the last step has passed.
 */
#include "engine/platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/DataFile.h"

namespace sip {
namespace {

constexpr int kMaxNumbered = 100000;
constexpr const char* kTemporaryMark = ".tmp-";

// Sets the result's one-line error and its cause in the system's words.
void Fail(AtomicFile::Result& r, const std::string& what, const std::string& cause) {
    r.error = what + ": " + cause;
    r.cause = cause;
}

// The default argument reads errno at the moment of the call, so call this before another system
// call can overwrite it.
std::string Cause(int err = errno) {
    return std::strerror(err);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder as a descriptor every later step works through, so a folder swapped for a link midway
// cannot redirect the file.
int OpenFolder(const AtomicFile::Folder& f, const std::string& target, AtomicFile::Result& r) {
    const std::string path = f.path.empty() ? "." : f.path;
    std::string made;
    if (f.create && !DataFile::MakeFolder(path, made)) {
        // MakeFolder's message ends in its cause, so the text after the last ": " becomes the
        // cause: "cannot make a: File exists" gives "File exists". Without that separator the
        // whole message serves as both.
        const size_t colon = made.rfind(": ");
        r.error = made;
        r.cause = colon == std::string::npos ? made : made.substr(colon + 2);
        return -1;
    }
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (f.refuseLink ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        struct stat st {};
        // Saved first, because the lstat below may overwrite errno.
        int err = errno;
        if (f.refuseLink && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            Fail(r, "cannot write " + target, "its folder is a symbolic link");
        else
            Fail(r, "cannot write " + target, Cause(err));
    }
    return fd;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    // A write may take only part of the bytes. With 10 to write and 4 taken, done is 4 and the
    // next call asks for the remaining 6 from there.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // No progress and no error would loop forever, so it is reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes the temporary; its name, or empty with `error` set.
std::string WriteTemporary(int dir, const std::string& target, const std::string& stem,
                           std::span<const uint8_t> bytes, AtomicFile::Result& r) {
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls within one, also across
    // threads. Stem "a.json" in process 412 gives "a.json.tmp-412-1" on the first call. O_EXCL
    // below makes an existing file or link of that name an error instead of writing into it.
    std::string name = stem + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(r, "cannot write " + target, Cause());
        return {};
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now, since close and unlinkat may change errno; it only has meaning when ok is false.
    int cause = errno;
    // A close can report what the writes did not (a network file system's deferred errors).
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        Fail(r, "cannot write " + target, Cause(cause));
        ::unlinkat(dir, name.c_str(), 0);
        return {};
    }
    return name;
}

// Renames `from` to `to` unless `to` exists: 1 done, 0 taken, -1 failed (errno set).
int RenameNoReplace(int dir, const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return 1;
    if (errno == EEXIST) return 0;
    // These two mean that the file system or kernel lacks the flag, so the next method is tried;
    // any other error is final.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system without a no-replace rename: a hard link claims the name just as well.
    if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) == 0) {
        ::unlinkat(dir, from.c_str(), 0);
        return 1;
    }
    if (errno == EEXIST) return 0;
    if (errno != EPERM && errno != EMLINK && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
    // Nor links (the browser's file system, where this process is the only writer).
    struct stat st {};
    if (::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return 0;
    return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0 ? 1 : -1;
}

// `place` receives the folder descriptor and the temporary's name, and returns the final name once
// the file has it. To fail, it sets the error and returns an empty string; the temporary is then
// removed here.
template <typename Place>
AtomicFile::Result Write(const AtomicFile::Folder& folder, const std::string& target, const std::string& stem,
                         std::span<const uint8_t> bytes, Place place) {
    AtomicFile::Result result;
    int dir = OpenFolder(folder, target, result);
    if (dir < 0) return result;
    std::string tmp = WriteTemporary(dir, target, stem, bytes, result);
    if (!tmp.empty()) {
        std::string name = place(dir, tmp, result);
        if (name.empty()) {
            ::unlinkat(dir, tmp.c_str(), 0);
        } else if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS) {
            // The file is whole under its name, but a power cut could still lose the rename.
            Fail(result, "cannot sync the folder " + folder.path, Cause());
        } else {
            result.ok = true;
            result.path = Join(folder.path, name);
        }
    }
    ::close(dir);
    return result;
}

}  // namespace

AtomicFile::Result AtomicFile::Replace(const Folder& folder, const std::string& name, std::span<const uint8_t> bytes) {
    // Both names are relative to the open folder, and the rename swaps the file in one step: a
    // reader opening the name gets the old file or the new one, never a mix.
    return Write(folder, Join(folder.path, name), name, bytes, [&](int dir, const std::string& tmp, Result& r) -> std::string {
        if (::renameat(dir, tmp.c_str(), dir, name.c_str()) == 0) return name;
        Fail(r, "cannot write " + Join(folder.path, name), Cause());
        return {};
    });
}

AtomicFile::Result AtomicFile::Claim(const Folder& folder, const std::string& stem,
                                     const std::function<std::string(int)>& nameFor, std::span<const uint8_t> bytes) {
    return Write(folder, Join(folder.path, nameFor(1)), stem, bytes, [&](int dir, const std::string& tmp, Result& r) -> std::string {
        // Only a taken name moves on to the next number; any other failure ends the search. If the
        // names for 1 and 2 exist, the same temporary is renamed to the name for 3, so the bytes
        // are written just once.
        for (int n = 1; n <= kMaxNumbered; ++n) {
            std::string name = nameFor(n);
            int renamed = RenameNoReplace(dir, tmp, name);
            if (renamed == 1) return name;
            if (renamed < 0) {
                Fail(r, "cannot write " + Join(folder.path, name), Cause());
                return {};
            }
        }
        Fail(r, "cannot write " + Join(folder.path, nameFor(1)), "every numbered name is taken");
        return {};
    });
}

int AtomicFile::RemoveTemporaries(const std::string& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return 0;
    // On success the listing owns the descriptor and closedir closes it; only the failure branch
    // closes it directly.
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return 0;
    }
    // Names are collected first, because deleting entries while readdir walks the folder leaves it
    // unspecified what the walk still returns.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(listing))
        if (std::strstr(e->d_name, kTemporaryMark)) stale.emplace_back(e->d_name);
    int removed = 0;
    for (const std::string& name : stale) removed += ::unlinkat(dirfd(listing), name.c_str(), 0) == 0;
    ::closedir(listing);
    return removed;
}

}  // namespace sip
