/*
 * Builds paths below the run's data folder, loads, saves and deletes whole files, and splits text
 * tables into lines. LoadFile, SaveFile and DeleteFile resolve their path through Full, which
 * prefixes relative ones with the data folder. The CSV readers differ in where the text comes from
 * and all end in Lines. Failures to read or save come back as an empty optional, while those of
 * creating a folder or deleting are ignored.
 */
#include "game/core/FileHelper.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"

#ifndef SIP_CONTENT_DIR
// Used when the build defines no content folder; being relative, it is looked up from the working
// directory.
#define SIP_CONTENT_DIR "content"
#endif

namespace game {
namespace {

namespace fs = std::filesystem;

std::string Persistent() {
    return sip::LaunchOptions::Current().dataDir;
}

std::string Full(const std::string& filePath, bool isAbsolutePath) {
    return isAbsolutePath ? filePath : FileHelper::GetWritablePath(filePath);
}

std::optional<std::vector<std::string>> Lines(const std::string& text, bool removeFirstLine) {
    std::vector<std::string> out;
    std::stringstream in(text);
    bool first = true;
    for (std::string line; std::getline(in, line);) {
        // The first piece counts as the header even when it is empty: with removeFirstLine,
        // "h\n\na\nb" gives a and b, but "\nh\na" gives h and a.
        bool skip = first && removeFirstLine;
        first = false;
        if (!skip && !line.empty()) out.push_back(line);
    }
    return out;
}

}  // namespace

std::string FileHelper::GetProjectPath() {
    return Persistent() + std::string(1, fs::path::preferred_separator);
}
std::string FileHelper::GetAssetsPath() {
    return GetProjectPath() + "Assets\\";
}
std::string FileHelper::GetResourcesPath() {
    return GetProjectPath() + "Resources\\";
}
std::string FileHelper::GetWritablePath(const std::string& relativeFilePath) {
    return GetProjectPath() + relativeFilePath;
}
std::string FileHelper::GetResourcesPath(const std::string& relativeFilePath) {
    return Persistent() + "/_Game/Resources/Config" + std::string(1, fs::path::preferred_separator) +
           relativeFilePath;
}

void FileHelper::CheckAndCreateDirectory(const std::string& path) {
    std::error_code ec;
    // Creates missing parent folders as well. An error is not reported here; in SaveFile it
    // surfaces when the write that follows fails.
    if (!fs::exists(path, ec)) fs::create_directories(path, ec);
}

std::optional<std::vector<unsigned char>> FileHelper::LoadFile(const std::string& filePath,
                                                               bool isAbsolutePath) {
    if (filePath.empty()) return std::nullopt;
    std::ifstream in(Full(filePath, isAbsolutePath), std::ios::binary);
    if (!in) return std::nullopt;
    // An existing empty file gives an empty vector, which callers can tell from the nullopt of a
    // file that cannot be opened. Binary mode keeps the bytes unchanged.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> FileHelper::SaveFile(const std::vector<unsigned char>& bytes,
                                                const std::string& filePath, bool isAbsolutePath) {
    if (filePath.empty()) return std::nullopt;
    const std::string full = Full(filePath, isAbsolutePath);
    fs::path folder = fs::path(full).parent_path();
    // A bare file name has no parent path, so there is no folder to create.
    if (!folder.empty()) CheckAndCreateDirectory(folder.string());
    // Into the data folder: never through a link, every write checked.
    std::string error;
    // Building the string from the iterator range keeps zero bytes, which a C string would cut off
    // at.
    if (!sip::DataFile::WriteWhole(full, std::string(bytes.begin(), bytes.end()), error)) {
        sip::Log::Error("FileHelper: " + error);
        return std::nullopt;
    }
    return full;
}

void FileHelper::DeleteFile(const std::string& filePath, bool isAbsolutePath) {
    if (filePath.empty()) return;
    // With an error code, a missing file or a failed removal passes silently instead of throwing.
    std::error_code ec;
    fs::remove(Full(filePath, isAbsolutePath), ec);
}

std::optional<std::vector<std::string>> FileHelper::ReadCSV(const std::string& filepath,
                                                            bool removeFirstLine) {
    // The path is opened as given, not placed below the data folder. An existing empty file yields
    // an empty list without a log entry, unlike ReadCSVFromText.
    std::ifstream in(filepath);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return Lines(text.str(), removeFirstLine);
}

std::optional<std::vector<std::string>> FileHelper::ReadCSVFromText(const std::string& text,
                                                                    bool removeFirstLine) {
    if (text.empty()) {
        sip::Log::Error("(ReadCSVFromText) Text is null!");
        return std::nullopt;
    }
    return Lines(text, removeFirstLine);
}

std::optional<std::vector<std::string>> FileHelper::ReadCSVFromResources(const std::string& filepath,
                                                                         bool removeFirstLine) {
    std::ifstream in(std::string(SIP_CONTENT_DIR) + "/" + filepath);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, so it ends in the same logged error and
    // nullopt as an empty file.
    if (in) text << in.rdbuf();
    return ReadCSVFromText(text.str(), removeFirstLine);
}

}  // namespace game
