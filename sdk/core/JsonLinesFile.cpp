#include "sdk/core/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace sdk {

JsonLinesFile::~JsonLinesFile() {
    if (file_ >= 0) ::close(file_);
}

bool JsonLinesFile::Open(const std::string& path, std::optional<int> launch) {
    if (file_ >= 0) ::close(file_);
    file_ = -1;
    launch_ = launch;
    path_ = path;
    failed_ = false;
    if (path.empty()) return true;
    std::string error;
    file_ = sip::DataFile::Open(path, O_WRONLY | O_CREAT | O_APPEND, error);
    if (file_ < 0) sip::Log::Error("Could not open " + path + " for writing (" + error + "); its records are dropped");
    return file_ >= 0;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    if (file_ < 0) return;
    // Replacement keeps a line even when a caller passed text that is not valid UTF-8.
    std::string line;
    if (launch_) {
        nlohmann::ordered_json stamped = record;
        stamped["launch"] = *launch_;
        line = stamped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += '\n';
    // Whole lines only: a full disk loses the record, never leaves half of it.
    if (!sip::DataFile::Append(file_, line)) {
        // Once per file: a full disk would otherwise repeat it for every record.
        if (!failed_) sip::Log::Error("Could not write to " + path_ + ": " + std::strerror(errno) +
                                      "; records are lost until it can be written");
        failed_ = true;
    }
}

}  // namespace sdk
