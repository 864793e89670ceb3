#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

enum class FetchStatus { NoFetchYet, Pending, Success, Failure };

// An in-app default: a boxed integer, boolean, number or text.
using ConfigDefault = std::variant<int64_t, bool, double, std::string>;
using ConfigDefaults = std::vector<std::pair<std::string, ConfigDefault>>;

// The remote-configuration service as the game uses it. Continuations arrive on the main thread,
// from the frame loop, never inside the call that started them.
class RemoteConfigSdk {
  public:
    virtual ~RemoteConfigSdk() = default;
    // Registers the values a key reads as when the service holds none for it.
    virtual void SetDefaultsAsync(const ConfigDefaults& defaults, std::function<void()> onDone) = 0;
    // Fetches the service's values; a result younger than `cacheExpirationSeconds` is reused (0: always
    // ask the service). `onDone` runs when the fetch has ended, successful or not.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void()> onDone) = 0;
    virtual FetchStatus lastFetchStatus() const = 0;
    // Makes the fetched values the ones that are read; yields whether anything changed.
    virtual void ActivateAsync(std::function<void(bool)> onDone) = 0;
    // The active remote value of `key` as text, else its default as text ("true"/"false" for
    // booleans, decimal for numbers), else "".
    virtual std::string GetValueAsString(const std::string& key) const = 0;
};

}  // namespace sdk
