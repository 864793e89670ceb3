/*
 * Takes a non-blocking flock on the folder's own descriptor and holds it until the destructor
 * closes that descriptor.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    // Close-on-exec matters: a program started by the game would otherwise inherit the descriptor
    // and could keep the lock after the game ends.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, because close may change errno.
        int e = errno;
        ::close(fd);
        error = e == EWOULDBLOCK ? "the data folder " + folder + " is in use by another sipstudio"
                                 : "cannot lock the data folder " + folder + ": " + std::strerror(e);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace app
