#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace sip {

// Whole files that appear complete or not at all: the bytes go to a temporary name in the target's
// folder, every write, the sync and the close are checked, and only then is the file renamed into
// place and the folder synced. A kill or a full disk at any moment leaves no torn file under the
// final name; temporaries are named "<name>.tmp-<pid>-<n>" and RemoveTemporaries clears them.
struct AtomicFile {
    struct Result {
        bool ok = false;
        std::string path;   // where the file went (folder + name), on success
        std::string error;  // one line naming the file and the cause, on failure
        std::string cause;  // the cause alone, in the system's words ("No space left on device")
    };
    // How the folder is reached: `create` makes a missing one of the game's own (DataFile::MakeFolder:
    // its parent must exist, a link or a file in its place is refused); `refuseLink` fails when the
    // folder itself is a symbolic link.
    struct Folder {
        std::string path;
        bool create = false;
        bool refuseLink = false;
    };

    // Writes `bytes` as `name` in `folder`, replacing a file of that name.
    static Result Replace(const Folder& folder, const std::string& name, std::span<const uint8_t> bytes);
    // Writes `bytes` under the first of nameFor(1), nameFor(2), ... that is free when the file is
    // renamed into place; the name is claimed by the rename itself (no replace), so two writers
    // never end on one name. `stem` names the temporary.
    static Result Claim(const Folder& folder, const std::string& stem, const std::function<std::string(int)>& nameFor,
                        std::span<const uint8_t> bytes);
    // Removes the temporaries a killed writer left in `folder` (any process: one game owns a data
    // folder at a time). The number removed.
    static int RemoveTemporaries(const std::string& folder);
};

}  // namespace sip
