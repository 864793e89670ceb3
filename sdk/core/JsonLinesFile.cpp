/*
 * Appends JSON records to a file, one per line. Open picks the destination and launch number and
 * may be called again to switch; with no file open, Append does nothing.
 */
#include "sdk/core/JsonLinesFile.h"

#include "engine/core/Log.h"

namespace sdk {

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

bool JsonLinesFile::Open(const std::string& path, std::optional<int> launch) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    launch_ = launch;
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) sip::Log::Warning("Could not open " + path + " for writing; its records are dropped");
    return file_ != nullptr;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    if (!file_) return;
    // Replacement keeps a line even when a caller passed text that is not valid UTF-8.
    std::string line;
    if (launch_) {
        nlohmann::ordered_json stamped = record;
        // The stamp goes on a copy because the record is const; a "launch" key already present
        // would be overwritten.
        stamped["launch"] = *launch_;
        line = stamped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        // An indent of -1 prints everything on one line, and line breaks inside strings are
        // escaped.
        line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace sdk
