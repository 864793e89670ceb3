#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

// Runs the game headless (seed 1) on `script` with the data folder `dir` and extra `args`; the exit
// status. The script is written to dir/<name>.txt, the game's output to dir/<name>.out.
int PlayScript(const std::filesystem::path& dir, const std::string& name, const std::string& script,
               const std::string& args = "");
std::string Slurp(const std::filesystem::path& p);
// A JSON file, or an empty object when it is missing or broken.
nlohmann::json LoadJson(const std::filesystem::path& p);
// The dump's entry of the first object whose path ends with `pathSuffix`, or null.
const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& pathSuffix);
// The records of a JSON-lines file.
std::vector<nlohmann::json> LoadJsonLines(const std::filesystem::path& p);

}  // namespace testsupport
