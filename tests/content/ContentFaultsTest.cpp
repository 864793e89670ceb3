/*
 * Breaks copies of the shipped content one fault at a time and checks the exact message that
 * loading returns, an empty string meaning success. A fault reaches the loader through
 * SIP_CONTENT_DIR: a mirror is made, the variable is pointed at it, a file in it is changed, and
 * LoadGameContent reads the result. The variable and the loaded content are state of the whole
 * process, so the fixture puts both back after a test. Two tests go past the folder and hand JSON
 * text straight to the parser, one for repeated keys and one for the colliders built from it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/GameContent.h"
#include "content/kit/ColliderShape.h"
#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "support/ContentMirror.h"

using nlohmann::json;

namespace {

// Marks a case that takes the field away instead of giving it a value. A discarded value is not
// something JSON text can hold, not even as null, so it cannot be mistaken for a replacement.
const json kRemove = json(json::value_t::discarded);

// Content read from a mirror of the shipped folder with one file broken.
class ContentFaults : public ::testing::Test {
  protected:
    // The mirror is a member and so already exists here. The final 1 overwrites a value the
    // variable may already have.
    void SetUp() override { ::setenv("SIP_CONTENT_DIR", mirror.root().c_str(), 1); }
    // The variable has to go before the reload, or the reload would read the broken mirror again.
    void TearDown() override {
        ::unsetenv("SIP_CONTENT_DIR");
        // Loaded content outlives the test, and the last load here was often a failing one.
        content::LoadGameContent();  // the shipped content again, for the tests after
    }
    // As a member it lives from before SetUp until after TearDown, so the reload there still has
    // an engine.
    sip::Engine engine;  // content belongs to a run
    testsupport::ContentMirror mirror;
};

// Each broken field stops the start with one line naming the file and the field.
TEST_F(ContentFaults, EachBrokenFieldIsNamedInOneLine) {
    const std::string cups = "art/boba/cups/cups.json", straws = "art/boba/straws/straws.json",
                      toppings = "art/boba/toppings/toppings.json",
                      juiceToppings = "art/juice/toppings/toppings.json",
                      dispensers = "art/boba/dispenser/dispensers.json", art = "art/art.json",
                      locks = "data/locks.json";
    // The pointer is a JSON Pointer, where '~1' stands for a slash inside a key:
    // "/pictures/boba~1counter.svg" is the key "boba/counter.svg" under "pictures". The message
    // writes the same place with dots and counts list entries from 0, so 'cups.1.inner.2.1' is the
    // second number of the third point of cup 1's inner wall.
    struct Case {
        std::string file, pointer;
        // Put in place of what the pointer names. The radius 1e39 is a valid double but beyond the
        // largest float, about 3.4e38, so it passes as a number above 0 and tests the range check
        // alone.
        json value;
        std::string error;  // after "content error: FILE: "
    } cases[] = {
        // A lock id written otherwise than IsItemLocked compares would ship the item unlocked.
        {locks, "/lockedDecorIds", kRemove, "field 'lockedDecorIds': missing"},
        {locks, "/lockedStrawIds", 5, "field 'lockedStrawIds': not a text"},
        {locks, "/lockedGlassIds", "4, 6",
         "field 'lockedGlassIds': ' 6' is no item id (ids in decimal, separated by single commas)"},
        {locks, "/lockedFruitIds", "06",
         "field 'lockedFruitIds': '06' is no item id (ids in decimal, separated by single commas)"},
        {locks, "/lockedToppingIds", "8,,10",
         "field 'lockedToppingIds': '' is no item id (ids in decimal, separated by single commas)"},
        {locks, "/lockedToppingIds", "8,",
         "field 'lockedToppingIds': '' is no item id (ids in decimal, separated by single commas)"},
        {cups, "/cups/3/inner", kRemove, "field 'cups.3.inner': missing"},
        {cups, "/cups/10", kRemove, "field 'cups.10': missing"},  // the catalogue has cup 10
        {cups, "/cups/1/inner/2", "x", "field 'cups.1.inner.2': not a list"},
        {cups, "/cups/1/inner/2", json::array({1, "y"}), "field 'cups.1.inner.2.1': not a number"},
        {cups, "/cups/1/inner", json::parse("[[0, 1], [0, 0], [1, 1]]"),
         "field 'cups.1.inner': a cup's inner wall needs 4 points or more"},
        {cups, "/cups/2/front", "boba/cups/none.svg",
         "field 'cups.2.front': no picture 'boba/cups/none.svg' in art.json"},
        {cups, "/cups", json::array(), "field 'cups': not an object"},
        {straws, "/straws/3/colliders/1/shape", "star",
         "field 'straws.3.colliders.1.shape': unknown shape 'star' (box, circle or polygon)"},
        {straws, "/straws/1/colliders", json::array(),
         "field 'straws.1.colliders': a straw needs a collider"},
        {straws, "/straws/2/colliders/0/size", json::parse("[0.4, 0]"),
         "field 'straws.2.colliders.0.size': a box's sides must be above 0"},
        {toppings, "/toppings/1/collider/radius", 0, "field 'toppings.1.collider.radius': not above 0"},
        {toppings, "/toppings/1/collider/radius", 1e39, "field 'toppings.1.collider.radius': out of range"},
        {toppings, "/toppings/2/collider/size", json::array({0.5}),
         "field 'toppings.2.collider.size': not a pair [x, y]"},
        {toppings, "/toppings/3/collider/points", json::parse("[[0, 0], [1, 0]]"),
         "field 'toppings.3.collider.points': a polygon needs 3 points or more"},
        {toppings, "/toppings/5/ice", "no", "field 'toppings.5.ice': not true or false"},
        {toppings, "/toppings/14/ice", false,
         "field 'toppings.14.ice': toppings 13 to 17 are ice, and only they"},
        {toppings, "/toppings/12/ice", true,
         "field 'toppings.12.ice': toppings 13 to 17 are ice, and only they"},
        // A topping weighs what its density says, so the liquid floats or sinks it by it.
        {toppings, "/toppings/4/density", kRemove, "field 'toppings.4.density': missing"},
        {toppings, "/toppings/4/density", 0, "field 'toppings.4.density': not between 0.1 and 10"},
        {toppings, "/toppings/18/density", 12.5, "field 'toppings.18.density': not between 0.1 and 10"},
        {juiceToppings, "/toppings/2/density", "light", "field 'toppings.2.density': not a number"},
        {juiceToppings, "/toppings/10/density", -1, "field 'toppings.10.density': not between 0.1 and 10"},
        {dispensers, "/assemblies/TubeOne", kRemove, "field 'assemblies.TubeOne': missing"},
        {dispensers, "/assemblies/TubeTwo/taps/1", kRemove,
         "field 'assemblies.TubeTwo.taps': needs 2 taps, not 1"},
        {dispensers, "/assemblies/TubeOne/taps/0/name", "TapA",
         "field 'assemblies.TubeOne.taps.0.name': 'TapA' is not 'TubeOneTapOne'"},
        {dispensers, "/assemblies/TubeTwo/taps/0/collider", kRemove,
         "field 'assemblies.TubeTwo.taps.0.collider': missing"},
        {"settings/fonts.json", "/languages/ja/text", json::array(), "field 'languages.ja.text': names no font family"},
        {art, "/pictures/boba~1counter.svg", kRemove, "field 'pictures.boba/counter.svg': missing"},
        {art, "/pictures/boba~1cups~1cup_01.svg/pivot", kRemove,
         "field 'pictures.boba/cups/cup_01.svg.pivot': missing"},
        {art, "/pictures/ui~1icon_cup.svg/kind", "vector",
         "field 'pictures.ui/icon_cup.svg.kind': unknown kind 'vector' (world or ui)"},
    };
    // A fresh mirror for every case keeps one fault from hiding the next, since loading reports a
    // single fault. It stands in for the fixture's mirror, and the variable keeps naming the last
    // one until TearDown clears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.pointer);
        testsupport::ContentMirror broken;
        ::setenv("SIP_CONTENT_DIR", broken.root().c_str(), 1);
        broken.Patch(c.file, c.pointer, c.value);
        // Compared whole, so a second line or any extra text fails the case as well.
        EXPECT_EQ(content::LoadGameContent(), "content error: " + broken.File(c.file) + ": " + c.error);
    }
}

// Whole files: missing, or not JSON at all.
TEST_F(ContentFaults, MissingAndUnreadableFilesAreNamed) {
    // The steps below share one mirror, and each replaces the state the step before it left.
    mirror.Remove("art/art.json");
    EXPECT_EQ(content::LoadGameContent(), "content error: " + mirror.File("art/art.json") +
                                              ": field '-': the file is missing or unreadable");
    // The text breaks off after 13 characters, so the parser meets the end of input at column 14,
    // as the message says.
    mirror.Write("art/art.json", "{\"pictures\": ");
    EXPECT_EQ(content::LoadGameContent(), "content error: " + mirror.File("art/art.json") +
                                              ": field '-': the file is not valid JSON (line 1, column 14: syntax "
                                              "error while parsing value - unexpected end of input; expected '[', "
                                              "'{', or a literal)");
    // With the table empty every picture is absent, yet only one is named: loading stops at the
    // first it misses.
    mirror.Patch("art/art.json", "/pictures", json::object());  // readable again, now lists nothing
    EXPECT_EQ(content::LoadGameContent(), "content error: " + mirror.File("art/art.json") +
                                              ": field 'pictures.backgrounds/background_1.svg': missing");
    // Valid JSON of the wrong kind, which gets past the parser and has to be caught by the check
    // of the top level.
    mirror.Write("art/art.json", "[]");
    EXPECT_EQ(content::LoadGameContent(),
              "content error: " + mirror.File("art/art.json") + ": field '-': the file is not a JSON object");
    // An empty pointer names the whole document, so the list becomes an empty object and the fault
    // moves on to the first field looked up in it.
    mirror.Patch("art/art.json", "", json::object());
    EXPECT_EQ(content::LoadGameContent(),
              "content error: " + mirror.File("art/art.json") + ": field 'pictures': missing");
}

// Content files are read like every file handed to the game: a FIFO in a file's place does not
// hold the start, and a huge file is refused by its size before it is read.
TEST_F(ContentFaults, OnlyRegularFilesOfAModestSizeAreRead) {
    // One file for each of two readers, which differ in their limit (4 MiB and 1 MiB) and in
    // wording: only the first puts a field in its message. The 50 MiB file is over both limits.
    const std::string texts = "data/texts/en.json", cups = "catalogue/boba_cups.json";
    struct Case {
        std::string file;
        // A failed ASSERT in here leaves only the lambda, so the case still goes on to load and
        // compare.
        std::function<void(const std::string&)> make;
        std::string error;  // after "KIND error: FILE: "
    } cases[] = {
        {texts, [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "field '-': not a regular file"},
        {texts, [](const std::string& p) { std::filesystem::resize_file(p, 50u << 20); },
         "field '-': larger than the limit of 4 MiB"},
        {cups, [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {cups, [](const std::string& p) { std::filesystem::resize_file(p, 50u << 20); },
         "larger than the limit of 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.error);
        testsupport::ContentMirror broken;
        ::setenv("SIP_CONTENT_DIR", broken.root().c_str(), 1);
        const std::string path = broken.File(c.file);
        // mkfifo fails when the path already exists, so the shipped file has to go first.
        std::filesystem::remove(path);
        // resize_file needs an existing file to stretch. The size cases are told apart by the word
        // "limit" in their expected message; the FIFO cases must keep the path free.
        if (c.error.find("limit") != std::string::npos) std::ofstream(path) << "";
        c.make(path);
        const std::string got = content::LoadGameContent();
        // Searched for instead of compared whole, because the words before the path differ between
        // the two readers.
        EXPECT_NE(got.find(path + ": " + c.error), std::string::npos) << got;
    }
}

// A key written twice in a table keeps the last, and says so.
TEST_F(ContentFaults, AKeyGivenTwiceIsWarnedAndTheLastKept) {
    // Repeats at three depths: 'd' in an object within a list, 'b' one level down and 'e' at the
    // top. The warnings are expected in the order the second copies appear in the text, so the
    // innermost comes first.
    const std::string text = R"({"a": {"b": 1, "c": [{"d": 1, "d": 2}], "b": 3}, "e": 1, "e": 2})";
    // Has to exist before Parse, which is where the warnings are logged.
    sip::LogCapture log;
    content::ContentJson j = content::ContentJson::Parse("t.json", text);
    EXPECT_EQ(j["a"]["b"].Number(), 3.0f);
    EXPECT_EQ(j["e"].Number(), 2.0f);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[warning] content: t.json: field 'a.c.0.d' is given more than once; the last is kept",
                               "[warning] content: t.json: field 'a.b' is given more than once; the last is kept",
                               "[warning] content: t.json: field 'e' is given more than once; the last is kept",
                           }));
}

// Nothing locked is an empty lock string, not a fault.
TEST_F(ContentFaults, AnEmptyLockStringLocksNothing) {
    // Only a wholly empty text means no ids. An empty piece beside a comma, as in "8,", is refused
    // as no item id.
    mirror.Patch("data/locks.json", "/lockedDecorIds", "");
    EXPECT_EQ(content::LoadGameContent(), "");
}

// A list the game relies on must be shipped.
TEST_F(ContentFaults, EveryListTheGameUsesMustExist) {
    // The message names the folder, not the removed file, because a list is looked for among all
    // the files there.
    mirror.Remove("catalogue/boba_recipes.json");
    EXPECT_EQ(content::LoadGameContent(),
              "catalogue error: " + mirror.File("catalogue") + ": no file holds the list 'bobaRecipes'");
}

// The kit's colliders as the scene gets them; a turned box becomes the polygon of its corners.
TEST(ColliderShape, AddsTheColliderTheArtDescribes) {
    sip::HeadlessHarness h;
    // Goes through the same parser as content files; "c.json" is only the name a message would
    // carry.
    auto read = [](const char* text) {
        return content::ColliderShape::Read(content::ContentJson::Parse("c.json", text));
    };
    h.Boot("S", [&](sip::Scene& scene) {
        // AddTo hands back a general collider, so the cast both checks which kind was made and
        // gives access to its fields; it is null for another kind.
        auto* box =
            dynamic_cast<sip::BoxCollider2D*>(read(R"({"shape": "box", "size": [2, 1], "center": [0.5, 0]})")
                                                  .AddTo(sip::GameObject::Create("Box", &scene)));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->size, glm::vec2(2, 1));
        EXPECT_EQ(box->offset, glm::vec2(0.5f, 0));
        auto* circle = dynamic_cast<sip::CircleCollider2D*>(
            read(R"({"shape": "circle", "radius": 0.3})").AddTo(sip::GameObject::Create("Circle", &scene)));
        ASSERT_TRUE(circle);
        EXPECT_FLOAT_EQ(circle->radius, 0.3f);
        // The box turns about its own center, not the object's origin. Its lower left corner lies
        // at (-1, -0.5) from the center; a quarter turn counterclockwise takes that to (0.5, -1),
        // and adding the center (1, 0) gives (1.5, -1), the first point expected below. The others
        // follow counterclockwise.
        auto* turned = dynamic_cast<sip::PolygonCollider2D*>(
            read(R"({"shape": "box", "size": [2, 1], "center": [1, 0], "angle": 90})")
                .AddTo(sip::GameObject::Create("Turned", &scene)));
        ASSERT_TRUE(turned);
        ASSERT_EQ(turned->points.size(), 4u);
        const glm::vec2 corners[] = {{1.5f, -1}, {1.5f, 1}, {0.5f, 1}, {0.5f, -1}};
        for (size_t i = 0; i < 4; ++i) {
            // The sine and cosine of 90 degrees are not exact in floating point, hence a tolerance
            // here where the unturned box is compared exactly.
            EXPECT_NEAR(turned->points[i].x, corners[i].x, 1e-5f) << i;
            EXPECT_NEAR(turned->points[i].y, corners[i].y, 1e-5f) << i;
        }
    });
}

}  // namespace
