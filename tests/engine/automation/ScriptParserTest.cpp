/*
 * Checks how script text becomes numbered lines of words, and that a bad line is refused at parse
 * time with an exact message, before any engine exists to run it. Most cases go through the local
 * Parse helper; the last test reads from disk through Script::Load. Commands registered at run
 * time go into a table shared by the whole process, so the test that adds one also takes it out
 * again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptCommands.h"
#include "support/ScratchDir.h"

using namespace sip;

namespace {

// Messages start with the name given here, so the expected texts begin with "run.txt:". An empty
// result means failure, and error then holds the reason.
std::optional<Script> Parse(const std::string& text, std::string& error) {
    return Script::Parse(text, "run.txt", error);
}

TEST(ScriptParser, ReadsCommandsSkippingBlankAndCommentLines) {
    std::string error;
    auto s = Parse(
        "# warm up\n\nframes 2\n   # indented comment\n\tdown 0 10 20\nhold 1 \"my button\" 0.5\r\nquit",
        error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->lines().size(), 4u);
    EXPECT_EQ(s->lines()[0].line, 3);
    EXPECT_EQ(s->lines()[1].words, (std::vector<std::string>{"down", "0", "10", "20"}));
    EXPECT_EQ(s->lines()[2].words, (std::vector<std::string>{"hold", "1", "my button", "0.5"}));
    EXPECT_EQ(s->lines()[2].line, 6);
    EXPECT_EQ(s->lines()[3].line, 7);
    EXPECT_EQ(s->lines()[3].file, "run.txt");
}

TEST(ScriptParser, EveryBuiltinFormIsAccepted) {
    // Each entry is parsed alone and nothing is run, so the named objects need not exist. The list
    // holds both forms of commands that take a position or a name, zero as the lowest allowed
    // count, and a key name in lower case.
    const char* good[] = {
        "wait 0.25",
        "wait 0",
        "frames 0",
        "frames 12",
        "down 0 10 20",
        "down 2 popChooseBoba/closeButtons_0",
        "move 0 -5 3.5",
        "move 1 buttonPlay",
        "up 0",
        "tap 540 960",
        "press buttonPlay",
        "hold buttonPlay 1",
        "hold 1 TubeTwoTapOne 2.5",
        "pointer down 5 6",
        "pointer up",
        "key down Space",
        "key up space",
        "key down Left",
        "tilt 0 -1 0",
        "tilt 0.5 -0.5 -0.7",
        "background",
        "foreground",
        "network on",
        "network off",
        "screenshot shot.png",
        "dump state.json",
        "quit",
    };
    for (const char* line : good) {
        std::string error;
        EXPECT_TRUE(Parse(line, error)) << line << ": " << error;
    }
}

TEST(ScriptParser, ErrorsNameFileLineAndProblem) {
    // A message is made of file, line, problem and the command's usage; an unknown command and an
    // unclosed quote have no usage to show. Three words after "hold" select the form with a
    // finger, so "a" is reported as a bad finger and not as a name. The "nan" case matters because
    // common number parsers accept that word.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"frames 1\nfrobnicate 3", "run.txt:2: unknown command 'frobnicate'"},
        {"wait", "run.txt:1: expects 1 argument, got 0 (usage: wait S)"},
        {"wait -1", "run.txt:1: seconds must be a number of 0 or more, not '-1' (usage: wait S)"},
        {"\n\nframes 1.5", "run.txt:3: N must be a whole number of 0 or more, not '1.5' (usage: frames N)"},
        {"down x 1 2", "run.txt:1: finger must be 0, 1, 2..., not 'x' (usage: down F X Y | down F NAME)"},
        {"down 0 1 y", "run.txt:1: Y must be a number, not 'y' (usage: down F X Y | down F NAME)"},
        {"tap 1", "run.txt:1: expects 2 arguments, got 1 (usage: tap X Y)"},
        {"tap 1 nan", "run.txt:1: Y must be a number, not 'nan' (usage: tap X Y)"},
        {"hold a b c", "run.txt:1: finger must be 0, 1, 2..., not 'a' (usage: hold NAME S | hold F NAME S)"},
        {"key down NoSuchKey", "run.txt:1: unknown key 'NoSuchKey' (usage: key down NAME | key up NAME)"},
        {"pointer left", "run.txt:1: expects 'down X Y' or 'up' (usage: pointer down X Y | pointer up)"},
        {"network maybe", "run.txt:1: expects 'on' or 'off' (usage: network on | network off)"},
        {"tilt 0 1", "run.txt:1: expects 3 arguments, got 2 (usage: tilt AX AY AZ)"},
        {"quit now", "run.txt:1: expects 0 arguments, got 1 (usage: quit)"},
        {"press \"open", "run.txt:1: unclosed quote"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.expected);
    }
}

TEST(ScriptParser, RegisteredCommandsAreKnownAndChecked) {
    std::string error;
    // Shows that the name is unknown beforehand, so the success further down is due to the
    // registration.
    EXPECT_FALSE(Parse("publish Cup 3", error));
    // The check returns an empty string to accept the arguments, or else the problem alone; the
    // parser adds file, line and usage around it. One branch is a std::string, which makes the
    // lambda return a string and not a character pointer.
    ScriptCommands::Register(
        {"publish", "publish TYPE ID",
         [](const ScriptArgs& a) { return a.size() == 2 ? "" : std::string("expects TYPE ID"); },
         [](ScriptContext&, const ScriptArgs&) { return CommandResult::Done(); }});
    EXPECT_TRUE(Parse("publish Cup 3", error)) << error;
    EXPECT_FALSE(Parse("publish Cup", error));
    EXPECT_EQ(error, "run.txt:1: expects TYPE ID (usage: publish TYPE ID)");
    // The table outlives this test, so the command must be removed for later tests to see it as
    // unknown.
    ScriptCommands::Unregister("publish");
    EXPECT_FALSE(Parse("publish Cup 3", error));
}

TEST(ScriptParser, LoadNamesUnreadableFiles) {
    std::string error;
    EXPECT_FALSE(Script::Load("/no/such/script.txt", error));
    EXPECT_EQ(error, "cannot read /no/such/script.txt: No such file or directory");
    auto dir = std::filesystem::temp_directory_path();
    // A folder can often be opened like a file and fails only when read, so it has a message of
    // its own.
    EXPECT_FALSE(Script::Load(dir.string(), error));
    EXPECT_EQ(error, "cannot read " + dir.string() + ": it is a folder");

    testsupport::ScratchDir scratch;
    auto path = scratch / "run.txt";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(path) << "frames 1\nwait x\n";
    EXPECT_FALSE(Script::Load(path.string(), error));
    EXPECT_EQ(error, path.string() + ":2: seconds must be a number of 0 or more, not 'x' (usage: wait S)");
}

}  // namespace
