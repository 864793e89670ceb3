#pragma once
#include <string>

namespace game {

// One key and value of an attribution event.
class AppsflyerParams {
  public:
    AppsflyerParams() = default;
    AppsflyerParams(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

    const std::string& Key() const { return key; }
    const std::string& Value() const { return value; }

  private:
    std::string key;
    std::string value;
};

}  // namespace game
