/*
 * Fills the settings from a JSON file and then from the environment, so the environment wins. One
 * table ties each text setting's JSON place and variable to the field it fills, and both passes
 * walk it. The dependency status is handled apart because its text must name a known status. The
 * first error ends loading.
 */
#include "sdk/core/ServiceSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sdk {
namespace {

// Each row sets exactly one of the two member pointers: field for a direct member of
// ServiceSettings, adsField for one inside its Ads. FieldOf relies on this, following adsField
// whenever field is null.
struct TextSetting {
    const char* section;
    const char* key;
    const char* env;
    std::string ServiceSettings::*field = nullptr;
    std::string ServiceSettings::Ads::*adsField = nullptr;
};

const TextSetting kTextSettings[] = {
    {"ads", "maxSdkKey", "SIP_ADS_SDK_KEY", nullptr, &ServiceSettings::Ads::maxSdkKey},
    {"ads", "bannerID", "SIP_ADS_BANNER_ID", nullptr, &ServiceSettings::Ads::bannerID},
    {"ads", "interID", "SIP_ADS_INTER_ID", nullptr, &ServiceSettings::Ads::interID},
    {"ads", "rewardedID", "SIP_ADS_REWARDED_ID", nullptr, &ServiceSettings::Ads::rewardedID},
    {"ads", "aoaID", "SIP_ADS_AOA_ID", nullptr, &ServiceSettings::Ads::aoaID},
    {"ads", "mrecID", "SIP_ADS_MREC_ID", nullptr, &ServiceSettings::Ads::mrecID},
    {"attribution", "devKey", "SIP_ATTRIBUTION_DEV_KEY", &ServiceSettings::attributionDevKey, nullptr},
};

std::string& FieldOf(ServiceSettings& s, const TextSetting& t) {
    return t.field ? s.*t.field : s.ads.*t.adsField;
}

bool ReadFile(const std::string& path, ServiceSettings& out, std::string& error) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value instead of a throw; an
    // empty file ends up here as well.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "service settings " + path + " is not a JSON object";
        return false;
    }
    for (const TextSetting& t : kTextSettings) {
        if (!doc.contains(t.section)) continue;
        const nlohmann::json& section = doc[t.section];
        // An absent key or a section that is not an object is skipped and the field keeps its
        // value: {"ads": 5} passes, while {"ads": {"interID": 5}} fails with "ads.interID must be
        // text". The key must be tested before the lookup, since operator[] on a const object
        // requires it to exist.
        if (!section.is_object() || !section.contains(t.key)) continue;
        if (!section[t.key].is_string()) {
            error =
                std::string("service settings ") + path + ": " + t.section + "." + t.key + " must be text";
            return false;
        }
        FieldOf(out, t) = section[t.key].get<std::string>();
    }
    if (doc.contains("analytics") && doc["analytics"].is_object() &&
        doc["analytics"].contains("dependencyStatus")) {
        const nlohmann::json& v = doc["analytics"]["dependencyStatus"];
        // A value that is not text is rejected in the same way as an unknown name.
        auto status = v.is_string() ? ParseDependencyStatus(v.get<std::string>()) : std::nullopt;
        if (!status) {
            error =
                "service settings " + path + ": analytics.dependencyStatus is not a dependency status name";
            return false;
        }
        out.analyticsDependency = *status;
    }
    return true;
}

}  // namespace

std::optional<std::string> ServiceSettings::ProcessEnvironment(const char* name) {
    // An unset variable gives nullopt, while one set to nothing gives an empty string; Load
    // depends on that difference.
    if (const char* v = std::getenv(name)) return std::string(v);
    return std::nullopt;
}

bool ServiceSettings::Load(const std::string& defaultPath, ServiceSettings& out, std::string& error,
                           const Environment& environment) {
    std::optional<std::string> named = environment("SIP_SERVICES_SETTINGS");
    // A variable that is set but empty also replaces the default path, so no file is read at all.
    std::string path = named ? *named : defaultPath;
    if (!path.empty()) {
        if (std::ifstream(path).good()) {
            if (!ReadFile(path, out, error)) return false;
        } else if (named) {
            error = "cannot read service settings " + path;
            return false;
        }
    }
    for (const TextSetting& t : kTextSettings)
        if (auto v = environment(t.env)) FieldOf(out, t) = *v;
    // Unlike the text settings, an empty value is an error here, because it names no status.
    if (auto v = environment("SIP_ANALYTICS_DEPENDENCY")) {
        auto status = ParseDependencyStatus(*v);
        if (!status) {
            error = "SIP_ANALYTICS_DEPENDENCY: '" + *v + "' is not a dependency status name";
            return false;
        }
        out.analyticsDependency = *status;
    }
    return true;
}

}  // namespace sdk
