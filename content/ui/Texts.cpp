#include "content/ui/Texts.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace content::ui {
namespace {

Texts& Shared() {
    static Texts texts;
    return texts;
}

}  // namespace

const Texts& Texts::Get() {
    return Shared();
}

std::string Texts::Load(const std::string& file) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "content error: " + file + ": not a JSON object";
    Texts t;
    std::pair<const char*, std::string*> fields[] = {
        {"title", &t.title},
        {"subtitle", &t.subtitle},
        {"modeBubbleTea", &t.modeBubbleTea},
        {"modeFruitJuice", &t.modeFruitJuice},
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
    for (auto [field, target] : fields) {
        if (!j.contains(field) || !j[field].is_string())
            return "content error: " + file + ": field '" + field + "': missing or not a text";
        *target = j[field].get<std::string>();
    }
    Shared() = std::move(t);
    return {};
}

}  // namespace content::ui
