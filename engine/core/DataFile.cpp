/*
 * Opens, writes and checks files and folders through POSIX calls, turning failures into messages
 * that name the path. Open is the gate for files: it yields a descriptor only for a regular file,
 * and WriteWhole goes through it. Append works on a descriptor the caller already holds and
 * reports through errno instead of a message. The caller owns what Open returns and must close it.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sip {
namespace {

// What stands at `path` when it is not a regular file, as the error says it; empty otherwise.
std::string WhatIsThere(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, not its target. When nothing is there the result is empty
    // too, and Open falls back to the system's error text.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    return "not a regular file";
}

}  // namespace

int DataFile::Open(const std::string& path, int flags, std::string& error, mode_t mode) {
    // The access mode is a field, not a set of bits, hence the mask; O_RDWR counts as writing.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    auto fail = [&](const std::string& why) {
        error = (writing ? "cannot write " : "cannot read ") + path + ": " + why;
        return -1;
    };
    if (path.empty()) return fail("the name is empty");
    // Non-blocking while it is checked, so that a FIFO without a reader or writer cannot hold the game.
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (fd < 0) {
        // Saved first, because the lstat in WhatIsThere can change errno.
        int e = errno;
        // O_NOFOLLOW reports a link as ELOOP, O_EXCL as EEXIST, a FIFO without a reader is ENXIO.
        std::string what = WhatIsThere(path);
        return fail(what.empty() ? std::strerror(e) : what);
    }
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the answer holds for the very file the
    // caller will use.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int e = errno;
        ::close(fd);
        // st starts zeroed, so a mode of 0 means fstat itself failed, and only then does errno
        // explain anything.
        return fail(S_ISDIR(st.st_mode) ? "it is a folder" : st.st_mode ? "not a regular file" : std::strerror(e));
    }
    // Back to blocking unless the caller asked otherwise; the other status flags are kept.
    if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool DataFile::Append(int fd, const std::string& bytes) {
    // Remembers the old length for the rollback. If 20 of 50 bytes reach a 100-byte file before an
    // error, it is cut back to 100.
    off_t end = ::lseek(fd, 0, SEEK_END);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int e = n < 0 ? errno : ENOSPC;
            if (done > 0 && end >= 0) (void)::ftruncate(fd, end);
            // ftruncate may have changed errno, which is how the caller learns the reason.
            errno = e;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool DataFile::WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    int fd = Open(path, O_WRONLY | O_CREAT | O_TRUNC, error);
    if (fd < 0) return false;
    size_t done = 0;
    int e = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            e = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // close can report a delayed write error, so it counts as well, but an earlier error from
    // write takes precedence.
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0) return true;
    error = "cannot write " + path + ": " + std::strerror(e);
    return false;
}

bool DataFile::MakeFolder(const std::string& path, std::string& error) {
    // An existing entry is accepted here and examined below. Only the last folder of the path is
    // made, and 0700 applies only to a new one.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = "cannot make the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        error = "cannot write into " + path + ": it is a symbolic link";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = "cannot make the folder " + path + ": a file is in the way";
        return false;
    }
    return true;
}

bool DataFile::TrustedFolder(const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
    // The page's own file system has no users.
    (void)path;
    (void)error;
    return true;
#else
    struct stat st {};
    // stat follows links, so a linked folder is judged by its target's owner and mode.
    if (::stat(path.c_str(), &st) != 0) {
        error = "cannot open the data folder " + path + ": " + std::strerror(errno);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = "the data folder " + path + " belongs to another user (uid " + std::to_string(st.st_uid) +
                "); give a folder of your own with --data-dir";
        return false;
    }
    if (st.st_mode & S_IWOTH) {
        error = "the data folder " + path + " may be written by every user; make it private (chmod o-w) "
                "or give another with --data-dir";
        return false;
    }
    return true;
#endif
}

}  // namespace sip
