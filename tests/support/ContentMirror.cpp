/*
 * Mirrors the shipped content as real folders full of symbolic links, then swaps single links for
 * real files, so a test can break one file while the shipped folder stays as it was.
 */
#include "support/ContentMirror.h"

#include <fstream>

namespace testsupport {
namespace fs = std::filesystem;

ContentMirror::ContentMirror() : root_(dir_.path() / "content") {
    const fs::path shipped = SIP_CONTENT_DIR;
    fs::create_directories(root_);
    // The iterator yields a folder before its contents, so the parent of each link already exists.
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        const fs::path to = root_ / fs::relative(entry.path(), shipped);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(entry.path(), to);
    }
}

void ContentMirror::Write(const std::string& relative, const std::string& text) {
    // The link has to go first, because opening it for writing would follow it and overwrite the
    // shipped file.
    Remove(relative);
    std::ofstream(root_ / relative) << text;
}

void ContentMirror::Remove(const std::string& relative) {
    fs::remove(root_ / relative);
}

void ContentMirror::Patch(const std::string& relative, const std::string& pointer,
                          const nlohmann::json& value) {
    // Reading the shipped file, not the mirrored one, means a second patch of the same file
    // replaces the first.
    std::ifstream in(fs::path(SIP_CONTENT_DIR) / relative);
    nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json::json_pointer at(pointer);
    if (value.is_discarded()) {
        nlohmann::json& parent = doc.at(at.parent_pointer());
        if (parent.is_array())
            parent.erase(std::stoul(at.back()));
        else
            parent.erase(at.back());
    } else
        doc.at(at) = value;
    Write(relative, doc.dump(2));
}

}  // namespace testsupport
