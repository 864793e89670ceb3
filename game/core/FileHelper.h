#pragma once
#include <optional>
#include <string>
#include <vector>

namespace game {

// Files below the app's persistent data folder (the run's data folder) and text tables.
class FileHelper {
  public:
    static std::string GetProjectPath();  // the data folder and a separator
    static std::string GetAssetsPath();
    static std::string GetResourcesPath();
    static std::string GetWritablePath(const std::string& relativeFilePath);
    static std::string GetResourcesPath(const std::string& relativeFilePath);
    static void CheckAndCreateDirectory(const std::string& path);

    // Nothing for an empty path or a missing file; a relative path is taken below the writable path.
    static std::optional<std::vector<unsigned char>> LoadFile(const std::string& filePath,
                                                              bool isAbsolutePath);
    // Writes the bytes (making the folder) and returns the full path; nothing for an empty path.
    static std::optional<std::string> SaveFile(const std::vector<unsigned char>& bytes,
                                               const std::string& filePath, bool isAbsolutePath);
    static void DeleteFile(const std::string& filePath, bool isAbsolutePath);

    // Non-empty lines in order, the first skipped with `removeFirstLine`; nothing for a missing file.
    static std::optional<std::vector<std::string>> ReadCSV(const std::string& filepath, bool removeFirstLine);
    // Split at line feeds, the first piece skipped with `removeFirstLine`, empty pieces dropped; an
    // empty text logs "(ReadCSVFromText) Text is null!" and gives nothing.
    static std::optional<std::vector<std::string>> ReadCSVFromText(const std::string& text,
                                                                   bool removeFirstLine);
    // A text file of the game's content folder.
    static std::optional<std::vector<std::string>> ReadCSVFromResources(const std::string& filepath,
                                                                        bool removeFirstLine);
};

}  // namespace game
