/*
 * Runs the catalogue script as a child process and judges it by its exit status and by the files
 * it writes. The first test takes the shipped catalogues apart into bare records and two parallel
 * lists, then has the script join them again. Within that round trip "lists" must run before
 * "fill", which reads what it wrote. The second test feeds "fill" small handwritten inputs with a
 * gap, an empty line and a short list.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

const std::string kTool = std::string(SIP_SOURCE_DIR) + "/tools/catalogue/autodata.py";

// WEXITSTATUS takes the exit code out of the wait status that std::system returns; on Linux an
// exit with 2 arrives as 512.
int RunTool(const std::string& args) {
    return WEXITSTATUS(std::system(("python3 " + kTool + " " + args + " 2>/dev/null").c_str()));
}

}  // namespace

// Every shipped catalogue comes back byte for byte from its records without ids, sprites and
// templates, and the parallel lists of its pictures and templates.
TEST(CatalogueTool, RefillingTheShippedCataloguesReproducesThem) {
    testsupport::ScratchDir scratch;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(std::string(SIP_SOURCE_DIR) + "/content/catalogue")) {
        const fs::path shipped = entry.path();
        const std::string stem = shipped.stem().string();
        const fs::path sprites = scratch / (stem + ".sprites"), templates = scratch / (stem + ".templates");
        ASSERT_EQ(RunTool("lists " + shipped.string() + " --sprites " + sprites.string() + " --templates " +
                          templates.string()),
                  0);
        // The ordered variant keeps the keys in file order; plain json would sort them and spoil
        // the byte comparison below.
        ordered_json bare = ordered_json::parse(testsupport::Slurp(shipped));
        for (auto& record : bare["items"])
            for (const char* key : {"id", "sprite", "template"}) record.erase(key);
        const fs::path barePath = scratch / (stem + ".bare.json"), out = scratch / (stem + ".json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the script opens it.
        std::ofstream(barePath) << bare.dump(2) << "\n";
        ASSERT_EQ(RunTool("fill " + barePath.string() + " --sprites " + sprites.string() + " --templates " +
                          templates.string() + " --out " + out.string()),
                  0)
            << stem;
        EXPECT_EQ(testsupport::Slurp(out), testsupport::Slurp(shipped)) << stem;
        ++checked;
    }
    // Without this an empty folder would pass with nothing compared.
    EXPECT_GT(checked, 0);
}

// A missing record keeps its slot and uses up its id; a short list is an error.
TEST(CatalogueTool, MissingRecordsUseUpTheirIds) {
    testsupport::ScratchDir scratch;
    std::ofstream(scratch / "c.json")
        << R"({"list": "x", "type": "Straw", "items": [{"name": "A"}, null, {"name": "C"}]})";
    // One line per slot: "b.svg" belongs to the null record and is dropped with it, and the third
    // line is empty.
    std::ofstream(scratch / "s.txt") << "a.svg\nb.svg\n\n";
    std::ofstream(scratch / "t.txt") << "TA\nTB\nTC\n";
    const std::string common = (scratch / "c.json").string() + " --sprites " + (scratch / "s.txt").string() +
                               " --templates " + (scratch / "t.txt").string();
    // The option wins over the type "Straw" written in the file.
    ASSERT_EQ(RunTool("fill " + common + " --type Topping --out " + (scratch / "o.json").string()), 0);
    ordered_json o = ordered_json::parse(testsupport::Slurp(scratch / "o.json"));
    EXPECT_EQ(o["type"], "Topping");
    EXPECT_EQ(o["items"][0],
              ordered_json::parse(R"({"name": "A", "id": 1, "sprite": "a.svg", "template": "TA"})"));
    EXPECT_TRUE(o["items"][1].is_null());
    EXPECT_EQ(o["items"][2], ordered_json::parse(R"({"name": "C", "id": 3, "template": "TC"})"))
        << "an empty line leaves the sprite unset";
    // One sprite line stands against three slots, so nothing can be paired up from the second on.
    std::ofstream(scratch / "short.txt") << "a.svg\n";
    EXPECT_EQ(
        RunTool("fill " + (scratch / "c.json").string() + " --sprites " + (scratch / "short.txt").string()),
        2);
}
