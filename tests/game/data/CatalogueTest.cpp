/*
 * Loads small JSON lists into a Catalogue and checks both the items that come out and the exact
 * error text for bad input. LoadText returns an empty string on success and a one-line message
 * otherwise. Cups are loaded ahead of recipes in both tests, because a recipe names its cup by id
 * and that id is looked up in the list bobaCups during loading.
 */
#include <gtest/gtest.h>

#include "game/data/Catalogue.h"

using namespace game;

namespace {

// Shared by both tests. It offers cup ids 1 and 2 and no others, so a recipe asking for cup 2
// loads and one asking for cup 7 is refused. Only the second cup is locked, which gives the
// loading test a flag to look for.
const char* kCups = R"({"list": "bobaCups", "type": "Cup", "items": [
  {"name": "Cup_1", "id": 1, "sprite": "cups/cup1.svg"},
  {"name": "Cup_2", "id": 2, "locked": true}]})";

// The two recipes differ on purpose: the first has two colours, one in each accepted notation, and
// a mixing rate, while the second has one colour and leaves the rate out.
TEST(Catalogue, LoadsRecipesWithTheirCups) {
    Catalogue c;
    // An assertion and not an expectation, since the recipes below cannot resolve their cups if
    // this load fails.
    ASSERT_EQ(c.LoadText("cups.json", kCups), "");
    ASSERT_EQ(c.LoadText("recipes.json", R"({"list": "bobaRecipes", "type": "Boba", "items": [
      {"name": "Boba_1", "id": 1, "tapperColors": ["#ff0000", [0, 0, 1, 1]], "additionalCup": 2, "mixing": 6.5},
      {"name": "Boba_2", "id": 2, "tapperColors": ["#ff0000"], "additionalCup": 1}]})"),
              "");
    auto& recipes = c.List("bobaRecipes");
    ASSERT_EQ(recipes.size(), 2u);
    // The list holds base item pointers, so recipe fields need a checked cast; a null result would
    // mean that the loader built the wrong type for "Boba".
    auto* r = dynamic_cast<const BobaItemData*>(recipes[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->itemType, ItemType::Boba);
    // Compares addresses: the recipe points at the very cup the catalogue holds, not at a copy of
    // it.
    EXPECT_EQ(r->additionalCup, c.Find("bobaCups", 2));
    ASSERT_EQ(r->tapperColors.size(), 2u);
    // The text form "#ff0000" has ff, or 255, as its red part, which becomes 255 / 255 = 1.0.
    EXPECT_FLOAT_EQ(r->tapperColors[0].r, 1.0f);
    // The array form is read in the order r, g, b, a, so the third number of [0, 0, 1, 1] is blue.
    EXPECT_FLOAT_EQ(r->tapperColors[1].b, 1.0f);
    EXPECT_TRUE(c.Find("bobaCups", 2)->itemLock);
    EXPECT_FLOAT_EQ(r->mixing, 6.5f);
    // Without a rate the colours stay in layers.
    EXPECT_FLOAT_EQ(dynamic_cast<const BobaItemData*>(recipes[1])->mixing, 0.0f);
}

// The messages share one shape: file, item name, field, reason. A dash stands in for the item or
// field when the fault lies outside one, as with an unknown list type or broken JSON. The first
// case also fixes which check wins: item B repeats id 1 where 2 is due, and the message reports
// the duplicate and not the broken sequence.
TEST(Catalogue, FaultsNameFileItemAndField) {
    // Pairs a complete input text with the complete message it must give. Changing the wording,
    // quoting or order of parts in a loader message means changing the rows here as well.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": 1}, {"name": "B", "id": 1}]})",
         "catalogue error: f.json: item 'B': field 'id': duplicate id 1"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A"}]})",
         "catalogue error: f.json: item 'A': field 'id': missing"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": ["#ffffff"]}]})",
         "catalogue error: f.json: item 'R': field 'additionalCup': missing"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": [], "additionalCup": 1}]})",
         "catalogue error: f.json: item 'R': field 'tapperColors': a recipe has one or two colours, not 0"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": ["#111111", "#222222", "#333333"], "additionalCup": 1}]})",
         "catalogue error: f.json: item 'R': field 'tapperColors': a recipe has one or two colours, not 3"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": ["#111111"], "additionalCup": 7}]})",
         "catalogue error: f.json: item 'R': field 'additionalCup': no cup 7 in list 'bobaCups'"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": ["#111111"], "additionalCup": 1, "mixing": -1}]})",
         "catalogue error: f.json: item 'R': field 'mixing': not a rate from 0 to 60"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": ["#111111"], "additionalCup": 1, "mixing": "fast"}]})",
         "catalogue error: f.json: item 'R': field 'mixing': not a rate from 0 to 60"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": ["#111111"], "additionalCup": 1, "mixing": 1e9}]})",
         "catalogue error: f.json: item 'R': field 'mixing': not a rate from 0 to 60"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": "1"}]})",
         "catalogue error: f.json: item 'A': field 'id': not an integer"},
        {R"({"list": "x", "type": "Mug", "items": []})",
         "catalogue error: f.json: item '-': field 'type': unknown item type 'Mug'"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": 1, "color": "red"}]})",
         "catalogue error: f.json: item 'A': field 'color': not a colour (\"#rrggbb\" or [r, g, b, a])"},
        // Colour components are fractions of 0 to 1.
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": 1, "color": [1.5, 0, 0]}]})",
         "catalogue error: f.json: item 'A': field 'color': not a colour (\"#rrggbb\" or [r, g, b, a])"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": 1, "color": [0, 0, 0, -0.01]}]})",
         "catalogue error: f.json: item 'A': field 'color': not a colour (\"#rrggbb\" or [r, g, b, a])"},
        {"{not json",
         "catalogue error: f.json: item '-': field '-': the file is not valid JSON (line 1, column 3: syntax error "
         "while parsing object key - invalid literal; last read: '{no'; expected string literal)"},
        {"[]", "catalogue error: f.json: item '-': field '-': the file is not a JSON object"},
        // A name from the file stays on one line in the error.
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A\nB", "id": 2}]})",
         "catalogue error: f.json: item 'A\\nB': field 'id': ids run 1, 2, 3 in list order: expected 1, found 2"},
        // What the reader quotes of the text stays on one line.
        {"{\"list\": \"x\n\"}",
         "catalogue error: f.json: item '-': field '-': the file is not valid JSON (line 2, column 0: syntax error "
         "while parsing value - invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n; "
         "last read: '\"x<U+000A>')"},
        // An empty list would open an empty choice.
        {R"({"list": "x", "type": "Cup", "items": []})", "catalogue error: f.json: item '-': field 'items': the list is empty"},
        // Ids are positions: a gap, a swap or a start other than 1 would show another item.
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": 1}, {"name": "C", "id": 3}]})",
         "catalogue error: f.json: item 'C': field 'id': ids run 1, 2, 3 in list order: expected 2, found 3"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "B", "id": 2}, {"name": "A", "id": 1}]})",
         "catalogue error: f.json: item 'B': field 'id': ids run 1, 2, 3 in list order: expected 1, found 2"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "Z", "id": 0}]})",
         "catalogue error: f.json: item 'Z': field 'id': ids run 1, 2, 3 in list order: expected 1, found 0"},
        // Numbers beyond 32 bits are refused, never narrowed (2^32 + 1 would read as 1).
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": 4294967297}]})",
         "catalogue error: f.json: item 'A': field 'id': out of range: 4294967297"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": -4294967295}]})",
         "catalogue error: f.json: item 'A': field 'id': out of range: -4294967295"},
        {R"({"list": "x", "type": "Cup", "items": [{"name": "A", "id": 18446744073709551615}]})",
         "catalogue error: f.json: item 'A': field 'id': out of range: 18446744073709551615"},
        {R"({"list": "x", "type": "Boba", "items": [{"name": "R", "id": 1, "tapperColors": ["#111111"], "additionalCup": 4294967298}]})",
         "catalogue error: f.json: item 'R': field 'additionalCup': out of range: 4294967298"},
    };
    // The large numbers in the table are picked so that cutting them to 32 bits would hide the
    // fault. For example, -4294967295 plus 2^32 is 1, a valid first id, and 4294967298 minus 2^32
    // is 2, a cup that exists in kCups. A loader that narrowed before checking would accept both.
    for (auto& c : cases) {
        // A new catalogue for each row keeps a list left by one case from affecting the next,
        // which matters because nearly all rows use the same list name "x".
        Catalogue cat;
        // The cups must be present so that rows with additionalCup 1 fail for the reason under
        // test, such as a bad mixing rate, and not for a missing cup.
        ASSERT_EQ(cat.LoadText("cups.json", kCups), "");
        // Both sides are compared in full, so a message with extra text or a second fault appended
        // fails too.
        EXPECT_EQ(cat.LoadText("f.json", c.text), c.error);
    }
}

}  // namespace
