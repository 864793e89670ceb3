/*
 * Loads a whole regular file into a string under a size limit. Read opens the path first and then
 * checks type and size on the open descriptor, so the checks concern the very file whose bytes
 * follow. ReadExisting folds its three outcomes into a bool, and SizeText words the limit for the
 * error messages.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sip {

std::string TextFile::SizeText(size_t bytes) {
    // Only exact multiples get a larger unit, so a limit is never rounded: 1572864 gives "1536
    // KiB", 1500 gives "1500 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

TextFile::Outcome TextFile::Read(const std::string& path, size_t maxBytes, std::string& text,
                                 std::string& error, bool followLinks) {
    auto fail = [&](const std::string& why) {
        error = "cannot read " + path + ": " + why;
        return Outcome::Failed;
    };
    if (path.empty()) return fail("the name is empty");
    // Non-blocking, so that opening a FIFO without a writer returns at once; the type check below
    // refuses it anyway.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // Saved at once, because the lstat below may overwrite errno.
        int e = errno;
        struct stat link {};
        if (e == ELOOP && !followLinks && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return fail("it is a symbolic link");
        if (e == ENOENT) {
            error = "cannot read " + path + ": " + std::strerror(e);
            return Outcome::NotFound;
        }
        return fail(std::strerror(e));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail("larger than the limit of " + SizeText(maxBytes));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // The file may grow while it is read: never take more than the limit.
    std::string data;
    // The spare byte lets a file of unchanged size reach its end without growing the buffer: 10
    // bytes get 11, and after 10 are read the next read returns 0.
    data.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (true) {
        if (got == data.size()) {
            if (data.size() > maxBytes) return fail("larger than the limit of " + SizeText(maxBytes));
            // Capped one byte past the limit, enough to notice an oversized file: with a limit of
            // 1000, a full 11-byte buffer grows to 1001, not 4118.
            data.resize(std::min(maxBytes + 1, data.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got > maxBytes) return fail("larger than the limit of " + SizeText(maxBytes));
    }
    data.resize(got);
    // The caller's text changes only here, so a failed read leaves it as it was.
    text = std::move(data);
    return Outcome::Read;
}

bool TextFile::ReadExisting(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    return Read(path, maxBytes, text, error) == Outcome::Read;
}

}  // namespace sip
