#pragma once
#include <map>
#include <string>

#include "engine/platform/LaunchOptions.h"

namespace app {

// The outcome of reading the command line: either options to run with, or an exit status with the
// text to print (help, version, or a one-line error).
struct ParsedCommandLine {
    bool run = false;
    int exitCode = 0;
    std::string out;  // for standard output (help, version)
    std::string err;  // for standard error: one line
    sip::LaunchOptions options;
};

// Reads and checks the flags, and the files they name (the script is read and checked later, once
// every command is registered). Bad flags and unreadable files: exit status 2.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The remote values of a --remote-config file's text: a JSON object from key to a text (numbers and
// booleans are taken as their JSON text). False with a one-line `error` naming `fileName` otherwise.
bool ParseRemoteConfig(const std::string& text, const std::string& fileName,
                       std::map<std::string, std::string>& values, std::string& error);

}  // namespace app
