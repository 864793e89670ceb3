/*
 * Feeds argument lists to ParseCommandLine inside the test process and checks what comes back:
 * whether the game should run, the options read, or else an exit code with a text in out or err.
 * The fixture first fills a scratch folder with good, malformed, oversized and special files,
 * because the files named by --script and --remote-config are examined during parsing. Help and
 * version stop with status 0, mistakes with status 2.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/AppOptions.h"
#include "support/ScratchDir.h"

using namespace app;
namespace fs = std::filesystem;

namespace {

// args is taken by value because argv holds pointers into its strings, which must outlive the
// call. The program name fills slot 0, so Parse({"--seed", "42"}) passes a count of 3. No null
// pointer ends the array; the count alone bounds it.
ParsedCommandLine Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"sipstudio"};
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(int(argv.size()), argv.data());
}

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir / "remote.json") << R"({"inter_capping_time": "30", "show_aoa": true, "n": 4.5})";
        std::ofstream(dir / "nested.json") << R"({"a": {"b": 1}})";
        std::ofstream(dir / "array.json") << R"([1, 2])";
        std::ofstream(dir / "script.txt") << "quit\n";
        // A named pipe without a writer blocks whoever opens it for plain reading, so a parser
        // that opened it before looking at its type would hang the test.
        ASSERT_EQ(mkfifo(P("fifo").c_str(), 0644), 0);
        // The framing adds 9 characters to 1,048,576 of x, which makes 1,048,585 bytes: valid JSON
        // just over 1 MiB, so its size is the one reason to refuse it.
        std::ofstream(dir / "huge.json") << "{\"k\": \"" << std::string(1 << 20, 'x') << "\"}";
    }
    std::string P(const char* f) { return (dir / f).string(); }
    testsupport::ScratchDir scratch;
    // Refers to the path held by scratch, so it must stay declared after it: members are
    // initialised in order of declaration.
    const fs::path& dir = scratch.path();
};

TEST_F(CommandLineTest, EveryFlagIsRead) {
    auto r = Parse({"--headless",
                    "--script",
                    P("script.txt"),
                    "--data-dir",
                    "/tmp/d",
                    "--seed",
                    "42",
                    "--cheat",
                    "--remote-config",
                    P("remote.json"),
                    "--screen",
                    "720x1280",
                    "--start",
                    "boba",
                    "--recipe",
                    "3",
                    "--insets",
                    "0,80,0,40",
                    "--fullscreen",
                    "--show-touches",
                    "--lang",
                    "ja"});
    ASSERT_TRUE(r.run) << r.err;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, P("script.txt"));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.cheat);
    EXPECT_TRUE(o.hasRemoteConfig);
    // Values of different JSON types all arrive as text: the string 30 stays as it is, true
    // becomes "true" and 4.5 becomes "4.5".
    EXPECT_EQ(o.remoteConfig, (std::map<std::string, std::string>{
                                  {"inter_capping_time", "30"}, {"show_aoa", "true"}, {"n", "4.5"}}));
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
    EXPECT_EQ(o.startMode, "boba");
    EXPECT_EQ(o.startRecipe, 3);
    // In 0,80,0,40 the second number is the top inset and the fourth the bottom one.
    EXPECT_EQ(o.insetTop, 80);
    EXPECT_EQ(o.insetBottom, 40);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.showTouches);
    EXPECT_EQ(o.language, "ja");
}

TEST_F(CommandLineTest, DefaultsWithoutFlags) {
    auto r = Parse({});
    ASSERT_TRUE(r.run);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.hasRemoteConfig);
    EXPECT_EQ(r.options.screenWidth, 1080);
    EXPECT_EQ(r.options.screenHeight, 1920);
    EXPECT_EQ(r.options.startMode, "");
    EXPECT_EQ(r.options.language, "");
    // Unlike boba, which is refused without --recipe, juice starts on its own.
    EXPECT_TRUE(Parse({"--start", "juice"}).run);
    EXPECT_EQ(Parse({"--lang", "en"}).options.language, "en");
}

TEST_F(CommandLineTest, HelpAndVersionPrintAndStop) {
    auto help = Parse({"--help"});
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag :
         {"--headless", "--script", "--data-dir", "--seed", "--cheat", "--remote-config", "--screen",
          "--start", "--recipe", "--insets", "--fullscreen", "--lang", "--version"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    auto version = Parse({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("sipstudio ") + SIP_VERSION + "\n");
}

TEST_F(CommandLineTest, BadFlagsAndFilesGiveOneLineAndStatusTwo) {
    // Pairs the arguments with a text the message must contain. 18446744073709551616 is 2^64, one
    // more than 64 bits hold, and 4294967297 is 2^32 + 1, which cut to 32 bits would pass as
    // recipe 1. Insets of 600 and 600 add up to 1200, more than the default width of 1080.
    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--screen", "1080"}, "--screen"},
        {{"--screen", "0x10"}, "--screen"},
        {{"--start", "buffet"}, "buffet"},
        {{"--lang", "de"}, "--lang"},
        {{"--lang", "EN"}, "--lang"},
        {{"--lang"}, "--lang"},
        {{"--start", "boba"}, "--recipe"},
        {{"--recipe", "2"}, "--start boba"},
        {{"--start", "boba", "--recipe", "-1"}, "--recipe"},
        {{"--insets", "1,2,3"}, "--insets"},
        {{"--insets", "600,0,600,0"}, "--insets"},
        {{"--script", P("missing.txt")}, "missing.txt"},
        {{"--script", dir.string()}, dir.string()},
        {{"--remote-config", P("missing.json")}, "missing.json"},
        {{"--remote-config", P("script.txt")}, "script.txt"},
        {{"--remote-config", P("array.json")}, "array.json"},
        {{"--remote-config", P("nested.json")}, "'a'"},
        // Numbers that do not fit are refused, never wrapped.
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--seed", "18446744073709551616"}, "'18446744073709551616'"},
        {{"--seed", "99999999999999999999"}, "'99999999999999999999'"},
        {{"--seed", " 7"}, "--seed"},
        {{"--start", "boba", "--recipe", "0"}, "--recipe wants a recipe number of 1 or more, not '0'"},
        {{"--start", "boba", "--recipe", "4294967297"}, "'4294967297'"},
        {{"--start", "boba", "--recipe", "1.5"}, "'1.5'"},
        // An empty text is a mistake, not the default.
        {{"--screen", ""}, "--screen wants WIDTHxHEIGHT, not an empty text"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--script", ""}, "--script"},
        {{"--remote-config", ""}, "--remote-config"},
        {{"--insets", ""}, "--insets"},
        // Only regular files of a sensible size are read.
        {{"--script", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{"--remote-config", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{"--script", P("fifo")}, "fifo: not a regular file"},
        {{"--remote-config", P("huge.json")}, "huge.json: larger than the limit of 1 MiB"},
        // A name with a line feed still gives one line.
        {{"--script", P("two\nlines.txt")}, "two\\nlines.txt: No such file or directory"},
    };
    for (auto& [args, mention] : cases) {
        auto r = Parse(args);
        EXPECT_FALSE(r.run) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // err carries no line feed of its own, so a file name that contains one has to be escaped
        // before it goes into the message.
        EXPECT_EQ(r.err.find('\n'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("sipstudio: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(mention), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 200u) << r.err;
    }
}

TEST_F(CommandLineTest, SeedsAtTheEndsOfTheRangeAreTheirOwn) {
    // ~uint64_t(0) is 2^64 - 1, the largest seed. The explicit uint64_t gives the three pairs one
    // type, which the braced list needs.
    for (auto [text, value] : {std::pair{"0", uint64_t(0)}, std::pair{"18446744073709551615", ~uint64_t(0)},
                               std::pair{"007", uint64_t(7)}}) {
        auto r = Parse({"--seed", text});
        ASSERT_TRUE(r.run) << r.err;
        EXPECT_EQ(r.options.seed, value) << text;
    }
}

}  // namespace
