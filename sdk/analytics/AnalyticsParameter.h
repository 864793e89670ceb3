#pragma once
#include <string>
#include <variant>

namespace sdk {

// One parameter of an analytics event: a key with a text or a floating-point value.
struct AnalyticsParameter {
    std::string key;
    std::variant<std::string, double> value;

    static AnalyticsParameter Text(std::string key, std::string value) {
        return {std::move(key), std::move(value)};
    }
    static AnalyticsParameter Number(std::string key, double value) { return {std::move(key), value}; }
    bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace sdk
