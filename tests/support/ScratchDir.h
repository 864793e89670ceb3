#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, unique to this process and test, removed
// when the object goes. Tests run in parallel processes, so fixed names would collide.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& label = "");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport
