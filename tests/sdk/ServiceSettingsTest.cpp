/*
 * Checks how service settings are put together: values from a JSON file, environment variables
 * over them, and a readable error when something is wrong. Load receives a fake environment backed
 * by a map, so the results do not depend on the variables of the machine. A test therefore fills
 * the map, and writes the file if it needs one, before it calls Load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sdk/core/ServiceSettings.h"

using namespace sdk;

namespace {

class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sip_settings_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is handed out.
    std::string Write(const std::string& text) {
        std::ofstream(dir / "services.json") << text;
        return (dir / "services.json").string();
    }
    // The lambda looks in env when it is called, so env can still change after this returns. A
    // missing name gives nullopt while an empty value is passed on, a difference Load depends on.
    ServiceSettings::Environment Env() {
        return [this](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
    }
    std::filesystem::path dir;
    std::map<std::string, std::string> env;
};

}  // namespace

TEST_F(Settings, FileThenEnvironment) {
    std::string path = Write(R"({"ads": {"maxSdkKey": "file-key", "bannerID": "b", "interID": "i",
        "rewardedID": "r", "aoaID": "a", "mrecID": "m"},
        "analytics": {"dependencyStatus": "UnavailableUpdating"}, "attribution": {"devKey": "dev"}})");
    env = {{"SIP_ADS_SDK_KEY", "env-key"}, {"SIP_ADS_MREC_ID", ""}};
    ServiceSettings s;
    std::string error;
    ASSERT_TRUE(ServiceSettings::Load(path, s, error, Env())) << error;
    EXPECT_EQ(s.ads.maxSdkKey, "env-key");
    EXPECT_EQ(s.ads.bannerID, "b");
    EXPECT_EQ(s.ads.interID, "i");
    EXPECT_EQ(s.ads.rewardedID, "r");
    EXPECT_EQ(s.ads.aoaID, "a");
    EXPECT_EQ(s.ads.mrecID, "") << "a variable that is set wins even when empty";
    EXPECT_EQ(s.analyticsDependency, DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(s.attributionDevKey, "dev");
}

TEST_F(Settings, MissingDefaultFileLeavesEnvironmentOnly) {
    env = {{"SIP_ADS_INTER_ID", "i"}, {"SIP_ANALYTICS_DEPENDENCY", "UnavailableMissing"}};
    ServiceSettings s;
    std::string error;
    // A missing file is accepted when it is only the default path; the same absence is an error
    // when SIP_SERVICES_SETTINGS names the file.
    ASSERT_TRUE(ServiceSettings::Load((dir / "none.json").string(), s, error, Env())) << error;
    EXPECT_EQ(s.ads.interID, "i");
    EXPECT_EQ(s.ads.maxSdkKey, "");
    EXPECT_EQ(s.analyticsDependency, DependencyStatus::UnavailableMissing);
}

TEST_F(Settings, ProblemsAreErrors) {
    struct Case {
        const char* what;
        std::string file;
        std::map<std::string, std::string> env;
        std::string errorPart;
    };
    const Case cases[] = {
        {"not json", "{", {}, "is not a JSON object"},
        {"wrong kind", R"({"ads": {"bannerID": 5}})", {}, "ads.bannerID must be text"},
        {"unknown status",
         R"({"analytics": {"dependencyStatus": "Maybe"}})",
         {},
         "not a dependency status name"},
        {"named file missing",
         "{}",
         {{"SIP_SERVICES_SETTINGS", "/nonexistent/services.json"}},
         "cannot read"},
        {"bad status in environment", "{}", {{"SIP_ANALYTICS_DEPENDENCY", "Sometimes"}}, "'Sometimes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes a file, so the one whose named file is missing has a valid "{}" at the
        // default path and fails only because the variable takes precedence.
        std::string path = Write(c.file);
        env = c.env;
        ServiceSettings s;
        std::string error;
        EXPECT_FALSE(ServiceSettings::Load(path, s, error, Env()));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST_F(Settings, ErrorsNeverQuoteTheKey) {
    // The wrong bannerID forces an error while the key sits in the same object, where a message
    // that printed its surroundings would reveal it.
    std::string path = Write(R"({"ads": {"maxSdkKey": "secret-value", "bannerID": 5}})");
    ServiceSettings s;
    std::string error;
    EXPECT_FALSE(ServiceSettings::Load(path, s, error, Env()));
    EXPECT_EQ(error.find("secret-value"), std::string::npos) << error;
}
