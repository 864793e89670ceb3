#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

// The liquid's solver is a library of its own (arrays in, arrays out): its folder includes only
// itself, the standard library, glm and the compiler's vector intrinsics. Physics knows that
// library, and none of what is built on it: the emitter, the drop and the coupling above physics.

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;
    int line;
    std::string name;  // what is between the quotes or brackets
    bool angled;
};

std::vector<Include> IncludesUnder(const fs::path& folder, size_t& files) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (std::regex_search(text, m, directive))
                found.push_back({entry.path().filename().string(), line, m[2].str(), m[1].str() == "<"});
        }
    }
    return found;
}

bool StandardOrGlm(const Include& i) {
    if (!i.angled) return false;
    if (i.name.rfind("glm/", 0) == 0) return true;
    if (std::regex_match(i.name, std::regex(R"([a-z]*intrin\.h)"))) return true;
    // The standard library's headers have no extension and no folder.
    return i.name.find('.') == std::string::npos && i.name.find('/') == std::string::npos;
}

TEST(LiquidLayering, TheSolverIncludesNothingOfTheEngineAndPhysicsNothingOfTheLiquidsComponents) {
    struct Rule {
        const char* folder;
        const char* says;
        std::function<bool(const Include&)> allowed;
    };
    const Rule rules[] = {
        {"engine/liquid", "the solver includes only itself, the standard library and glm",
         [](const Include& i) {
             return StandardOrGlm(i) || (!i.angled && i.name.rfind("engine/liquid/", 0) == 0);
         }},
        {"engine/physics", "physics includes nothing of the liquid's components or coupling",
         [](const Include& i) { return i.name.rfind("engine/liquidscene/", 0) != 0; }},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.folder);
        size_t files = 0;
        const auto includes = IncludesUnder(fs::path(SIP_SOURCE_DIR) / rule.folder, files);
        // A folder that moved or a pattern that reads nothing would pass any rule.
        ASSERT_GT(files, 0u);
        ASSERT_FALSE(includes.empty());
        for (const Include& i : includes)
            EXPECT_TRUE(rule.allowed(i))
                << i.file << ":" << i.line << " includes " << i.name << ": " << rule.says;
    }
}

}  // namespace
