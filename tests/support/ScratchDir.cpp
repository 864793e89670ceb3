/*
 * Builds a folder name from the process id, a running counter and, inside a test, the test's name.
 */
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

namespace testsupport {

ScratchDir::ScratchDir(const std::string& label) {
    static std::atomic<int> counter{0};
    std::string name = "sip_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("_") + info->name();
    if (!label.empty()) name += "_" + label;
    path_ = std::filesystem::temp_directory_path() / name;
    // Process ids come round again, so a run that died may have left a folder of the same name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
