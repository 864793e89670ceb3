#pragma once
#include <sys/types.h>

#include <string>

namespace sip {

// Opening the files the game keeps in its data folder (the log, the records, the store, dumps,
// photos). Never through a symbolic link: one planted in the folder would send the game's writes
// into another file. Never inherited: a program the game starts must not hold the game's files.
// Only regular files: a FIFO or a device there is an error, not a hang.
class DataFile {
  public:
    // ::open(path, flags | O_NOFOLLOW | O_CLOEXEC, mode). On failure -1, and `error` reads
    // "cannot write PATH: reason" ("cannot read" for a read-only open), where a link reads "it is a
    // symbolic link".
    static int Open(const std::string& path, int flags, std::string& error, mode_t mode = 0644);
    // Adds `bytes` at the end of `fd` in whole: when the disk takes only part of them, the file is cut
    // back to where it ended, so that a full disk never leaves half a line. False with errno set.
    static bool Append(int fd, const std::string& bytes);
    // Creates or truncates `path` and writes `bytes`, every write and the close checked.
    static bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error);
    // A folder of the game's own inside the data folder (photos): made when missing (mode 0700),
    // refused when the name is a link or something other than a folder.
    static bool MakeFolder(const std::string& path, std::string& error);
    // A data folder the game may trust: a folder owned by the user running the game that no other
    // user may write to (where another user could make or swap the files the game writes). False
    // with "the data folder PATH ..." in `error` otherwise.
    static bool TrustedFolder(const std::string& path, std::string& error);
};

}  // namespace sip
