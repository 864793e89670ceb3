#include "support/GameRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

int PlayScript(const std::filesystem::path& dir, const std::string& name, const std::string& script,
               const std::string& args) {
    std::filesystem::path file = dir / (name + ".txt");
    std::ofstream(file) << script;
    std::string cmd = std::string("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + SIP_TEST_BINARY_DIR +
                      "/sipstudio --headless --seed 1 --data-dir " + dir.string() + " --script " +
                      file.string() + " " + args + " >" + (dir / (name + ".out")).string() + " 2>&1";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json LoadJson(const std::filesystem::path& p) {
    nlohmann::json j = nlohmann::json::parse(Slurp(p), nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& pathSuffix) {
    if (!dump.contains("objects")) return nullptr;
    for (const nlohmann::json& o : dump["objects"]) {
        const std::string p = o["path"];
        if (p.size() >= pathSuffix.size() &&
            p.compare(p.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
            return &o;
    }
    return nullptr;
}

std::vector<nlohmann::json> LoadJsonLines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

}  // namespace testsupport
