#pragma once
#include <string>

namespace app {

// An exclusive lock on the data folder for the whole run, so that two games never write one
// preference store. The lock is the kernel's (flock on the folder itself): it goes with the process,
// however the process ends, and leaves no file behind.
class DataFolderLock {
  public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock at once or fails: false with `error` naming the folder (and another game using
    // it, when that is the reason).
    bool Acquire(const std::string& folder, std::string& error);

  private:
    int fd_ = -1;
};

}  // namespace app
