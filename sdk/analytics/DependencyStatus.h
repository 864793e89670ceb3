#pragma once
#include <optional>
#include <string_view>

namespace sdk {

// Result of the analytics SDK's dependency check; only Available lets the SDK run.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status' name as written in settings and logs ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

}  // namespace sdk
