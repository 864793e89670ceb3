#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "content/GameContent.h"
#include "content/ui/Texts.h"
#include "engine/core/Engine.h"
#include "support/ContentMirror.h"

namespace {

// The interface's texts: shipped complete, and a broken file stops the start with one line.
TEST(InterfaceTexts, ABrokenTextFileIsNamedInOneLine) {
    struct Case {
        std::string pointer;
        nlohmann::json value;
        std::string error;  // after "content error: FILE: "
    };
    const Case cases[] = {
        {"/rateYes", nlohmann::json(nlohmann::json::value_t::discarded), "field 'rateYes': missing"},
        {"/policyText", 3, "field 'policyText': not a text"},
    };
    for (const Case& c : cases) {
        sip::Engine engine;
        testsupport::ContentMirror mirror;
        ::setenv("SIP_CONTENT_DIR", mirror.root().c_str(), 1);
        mirror.Patch("data/texts/en.json", c.pointer, c.value);
        EXPECT_EQ(content::LoadGameContent(),
                  "content error: " + mirror.File("data/texts/en.json") + ": " + c.error);
        ::unsetenv("SIP_CONTENT_DIR");
    }
    sip::Engine engine;
    ASSERT_EQ(content::LoadGameContent(), "");
    const content::ui::Texts& t = content::ui::Texts::Get();
    EXPECT_EQ(t.title, "Sip Studio");
    EXPECT_EQ(t.packageName.find_first_of(" /?&"), std::string::npos);  // goes into the store link as it is
    EXPECT_GT(t.policyText.size(), 200u);
}

}  // namespace
