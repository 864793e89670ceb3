#pragma once
#include <cstddef>
#include <string>

namespace sip {

// Reading the files a player or a test hands the game (scripts, remote values, the preference
// store): only regular files, only up to a stated size, so a device, a FIFO or a huge file is a
// clear error instead of a hang or an exhausted memory.
class TextFile {
  public:
    enum class Outcome { Read, NotFound, Failed };

    // Reads all of `path` into `text`. NotFound when nothing is at `path` (ENOENT); Failed for
    // anything else, with `error` as "cannot read PATH: reason". `maxBytes` is the largest size
    // accepted. Without `followLinks` a symbolic link at `path` is refused (the game's own files).
    static Outcome Read(const std::string& path, size_t maxBytes, std::string& text, std::string& error,
                        bool followLinks = true);

    // The same, where a missing file is a failure too.
    static bool ReadExisting(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

    // "1 MiB", "512 KiB", "300 bytes": a limit as people read it.
    static std::string SizeText(size_t bytes);
};

}  // namespace sip
