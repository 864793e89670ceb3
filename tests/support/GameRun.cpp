/*
 * Runs the game as a child process on a script, then reads what it left behind: JSON dumps,
 * JSON-lines records and the log. PlayScript returns after the command has ended, so its dumps can
 * be loaded straight afterwards. The dump helpers find entries by path suffix and take the first
 * match; ChildrenOf, ShownIn and ScreenMap do so through FindObject. The pointers handed out point
 * into the caller's dump, which must outlive them unchanged.
 */
#include "support/GameRun.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

int PlayScript(const std::filesystem::path& dir, const std::string& name, const std::string& script,
               const std::string& args, int seed, const std::string& wrapper) {
    std::filesystem::path file = dir / (name + ".txt");
    std::ofstream(file) << script;
    // The dummy drivers spare the run a display and a sound card. `wrapper` is joined directly to
    // the binary's path, so it must end in a space. The shell splits the whole line, which lets
    // `args` carry several options but needs paths without spaces.
    std::string cmd = std::string("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + wrapper + SIP_TEST_BINARY_DIR +
                      "/sipstudio --headless --seed " + std::to_string(seed) + " --data-dir " + dir.string() +
                      " --script " + file.string() + " " + args + " >" + (dir / (name + ".out")).string() +
                      " 2>&1";
    int raw = std::system(cmd.c_str());
    // -1 lies outside the exit codes 0 to 255, so a run without a normal exit can't pass for one.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json LoadJson(const std::filesystem::path& p) {
    // With exceptions off, bad text gives a discarded value; a missing file, read as empty text,
    // ends the same way.
    nlohmann::json j = nlohmann::json::parse(Slurp(p), nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& pathSuffix) {
    if (!dump.contains("objects")) return nullptr;
    for (const nlohmann::json& o : dump["objects"]) {
        const std::string p = o["path"];
        // The match may start inside a name: "Title" also finds "Menu/SubTitle", so a longer
        // suffix is needed to tell them apart.
        if (p.size() >= pathSuffix.size() &&
            p.compare(p.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
            return &o;
    }
    return nullptr;
}

std::vector<nlohmann::json> LoadJsonLines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    // Blank lines are skipped, but a broken line stays in the result as a discarded value.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

using nlohmann::json;
namespace fs = std::filesystem;

json LoadLight(const fs::path& p) {
    auto skipObjects = [](int depth, json::parse_event_t event, json& parsed) {
        // Returning false on a key drops it with its value while parsing. Depth 1 is the top-level
        // object, so deeper "objects" keys stay. FindObject returns null on such a dump.
        return !(depth == 1 && event == json::parse_event_t::key && parsed == "objects");
    };
    json j = json::parse(Slurp(p), skipObjects, false);
    return j.is_discarded() ? json::object() : j;
}

std::vector<const json*> ChildrenOf(const json& dump, const std::string& pathSuffix) {
    std::vector<const json*> children;
    const json* parent = FindObject(dump, pathSuffix);
    if (!parent) return children;
    const std::string prefix = parent->at("path").get<std::string>() + "/";
    for (const json& o : dump["objects"]) {
        const std::string p = o["path"];
        // For the prefix "A/B/", "A/B/C" is a direct child; "A/B/C/D" has another slash and is
        // left out.
        if (p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos)
            children.push_back(&o);
    }
    return children;
}

std::vector<std::string> Sounds(const json& dump) {
    std::vector<std::string> sounds;
    for (const json& a : dump["audio"]) {
        std::string clip = a["clip"];
        if (clip == "background_music") continue;
        sounds.push_back(clip + " " + std::to_string(a["id"].get<int>()) +
                         (a["loop"].get<bool>() ? " loop" : ""));
    }
    return sounds;
}

int Plays(const json& dump, const std::string& stem) {
    int n = 0;
    // Variants add up: for the stem "pour", 2 plays of "pour_1" and 3 of "pour_2" give 5.
    for (auto& [clip, count] : dump["audioPlays"].items())
        if (clip.rfind(stem, 0) == 0) n += count.get<int>();
    return n;
}

int Live(const json& dump) {
    int n = 0;
    for (const json& e : dump["liquid"]) n += e["live"].get<int>();
    return n;
}

std::vector<std::string> Problems(const fs::path& gameLog) {
    std::vector<std::string> lines;
    std::istringstream log(Slurp(gameLog));
    for (std::string line; std::getline(log, line);)
        if (line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) lines.push_back(line);
    return lines;
}

ScreenMap::ScreenMap(const json& dump) {
    w = dump["screen"]["width"];
    h = dump["screen"]["height"];
    // The camera's size is half the visible height in world units: 1920 pixels at size 9.6 give
    // 100 pixels per unit.
    ppu = h / (2.0 * dump["cameras"][0]["size"].get<double>());
    // The position comes from the object list, so this needs a full dump, not one from LoadLight.
    const json* cam = FindObject(dump, dump["cameras"][0]["path"].get<std::string>());
    cx = (*cam)["position"][0];
    cy = (*cam)["position"][1];
}

int ScreenMap::X(double wx) const {
    return int(std::lround(w / 2 + (wx - cx) * ppu));
}

int ScreenMap::Y(double wy) const {
    // World y grows upwards and screen y downwards, hence the minus: at height 1920, 100 pixels
    // per unit and cy 0, wy 2 lands on 760.
    return int(std::lround(h / 2 - (wy - cy) * ppu));
}

bool ShownIn(const nlohmann::json& dump, const std::string& pathSuffix) {
    const nlohmann::json* o = FindObject(dump, pathSuffix);
    // An object absent from the dump counts as not shown, just like an inactive one.
    return o && (*o)["active"].get<bool>();
}

std::string TextAt(const nlohmann::json& dump, const std::string& pathSuffix) {
    if (!dump.contains("texts")) return "";
    for (const nlohmann::json& t : dump["texts"]) {
        const std::string path = t["path"];
        if (path.size() >= pathSuffix.size() &&
            path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
            return t["text"];
    }
    return "";
}

}  // namespace testsupport
