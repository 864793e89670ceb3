#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

// Runs of the game binary headless on a script, and reading what they leave behind.

std::string Slurp(const std::filesystem::path& p);
nlohmann::json Load(const std::filesystem::path& p);
// A dump without its object list, for the many dumps that only need sounds, liquid and gravity.
nlohmann::json LoadLight(const std::filesystem::path& p);
// Runs the game headless on `script` with the data folder `dir`; the exit status. The game's output
// goes to out.txt there.
int Play(const std::filesystem::path& dir, const std::string& script, const std::string& args, int seed = 1);

// The first object whose path ends with `pathSuffix`, or null.
const nlohmann::json* Object(const nlohmann::json& dump, const std::string& pathSuffix);
std::vector<const nlohmann::json*> ChildrenOf(const nlohmann::json& dump, const std::string& pathSuffix);
// The playing sounds other than the music, as "clip id loop" (a clip with variants by its stem).
std::vector<std::string> Sounds(const nlohmann::json& dump);
// How often clips starting with `stem` were started so far.
int Plays(const nlohmann::json& dump, const std::string& stem);
// Live drops of every emitter.
int Live(const nlohmann::json& dump);
// The log lines at warning or error level.
std::vector<std::string> Problems(const std::filesystem::path& gameLog);

// World point to screen pixel (top-left origin) through the dump's camera.
struct ScreenMap {
    double cx = 0, cy = 0, ppu = 1, w = 0, h = 0;
    explicit ScreenMap(const nlohmann::json& dump);
    int X(double wx) const;
    int Y(double wy) const;
};

}  // namespace testsupport
