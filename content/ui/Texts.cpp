#include "content/ui/Texts.h"

#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"
#include "engine/core/PerRun.h"

namespace content::ui {

const Texts& Texts::Get() {
    return sip::PerRunOrDefaults<Texts>();
}

std::string Texts::Load(const std::string& file) {
    try {
        ContentJson j = ContentJson::Read(file);
        Texts t;
        std::pair<const char*, std::string*> fields[] = {
            {"title", &t.title},
            {"subtitle", &t.subtitle},
            {"modeBubbleTea", &t.modeBubbleTea},
            {"modeFruitJuice", &t.modeFruitJuice},
            {"juiceChooseGlass", &t.juiceChooseGlass},
            {"juiceChooseFruit", &t.juiceChooseFruit},
            {"juiceChooseTopping", &t.juiceChooseTopping},
            {"juiceChooseDecor", &t.juiceChooseDecor},
            {"juiceHiddenSlot", &t.juiceHiddenSlot},
            {"juiceHintHold", &t.juiceHintHold},
            {"juiceHintTap", &t.juiceHintTap},
            {"juiceHintEnjoy", &t.juiceHintEnjoy},
            {"juiceDone", &t.juiceDone},
            {"modeBuffet", &t.modeBuffet},
            {"modeBuffetNote", &t.modeBuffetNote},
            {"chooseRecipe", &t.chooseRecipe},
            {"rateTitle", &t.rateTitle},
            {"rateQuestion", &t.rateQuestion},
            {"rateYes", &t.rateYes},
            {"rateLater", &t.rateLater},
            {"policyTitle", &t.policyTitle},
            {"policyText", &t.policyText},
            {"policyAccept", &t.policyAccept},
            {"photoSaved", &t.photoSaved},
            {"offlineMessage", &t.offlineMessage},
            {"offlineSettings", &t.offlineSettings},
            {"packageName", &t.packageName},
        };
        for (auto [field, target] : fields) *target = j[field].Text();
        sip::PerRun<Texts>() = std::move(t);
    } catch (const ContentError& e) {
        return e.what();
    }
    return {};
}

}  // namespace content::ui
