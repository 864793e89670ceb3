#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

// Runs the game headless (seed 1 unless told) on `script` with the data folder `dir` and extra
// `args`; the exit status. The script is written to dir/<name>.txt, the game's output to
// dir/<name>.out. A `wrapper` command line runs the game under it ("setpriv ... -- ").
int PlayScript(const std::filesystem::path& dir, const std::string& name, const std::string& script,
               const std::string& args = "", int seed = 1, const std::string& wrapper = "");
std::string Slurp(const std::filesystem::path& p);
// A JSON file, or an empty object when it is missing or broken.
nlohmann::json LoadJson(const std::filesystem::path& p);
// The dump's entry of the first object whose path ends with `pathSuffix`, or null.
const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& pathSuffix);
// The records of a JSON-lines file.
std::vector<nlohmann::json> LoadJsonLines(const std::filesystem::path& p);

// A dump without its object list, for the many dumps that only need sounds, liquid and gravity.
nlohmann::json LoadLight(const std::filesystem::path& p);
std::vector<const nlohmann::json*> ChildrenOf(const nlohmann::json& dump, const std::string& pathSuffix);
// The playing sounds other than the music, as "clip id loop" (a clip with variants by its stem).
std::vector<std::string> Sounds(const nlohmann::json& dump);
// How often clips starting with `stem` were started so far.
int Plays(const nlohmann::json& dump, const std::string& stem);
// Live drops of every emitter.
int Live(const nlohmann::json& dump);
// The log lines at warning or error level.
std::vector<std::string> Problems(const std::filesystem::path& gameLog);

// Whether the first object whose path ends with `pathSuffix` is shown (active in the hierarchy).
bool ShownIn(const nlohmann::json& dump, const std::string& pathSuffix);
// The string of the first visible text whose path ends with `pathSuffix`, or "" when none shows.
std::string TextAt(const nlohmann::json& dump, const std::string& pathSuffix);

// World point to screen pixel (top-left origin) through the dump's camera.
struct ScreenMap {
    double cx = 0, cy = 0, ppu = 1, w = 0, h = 0;
    explicit ScreenMap(const nlohmann::json& dump);
    int X(double wx) const;
    int Y(double wy) const;
};

}  // namespace testsupport
