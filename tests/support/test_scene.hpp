#pragma once
// Shared test helpers: a fresh scene with a fixed frame step, and a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"

namespace testing_support {

constexpr float kFrame = 1.0f / 60.0f;

// A temporary data folder for one test, removed afterwards.
class TempDataDir {
public:
    TempDataDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("jianghu-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        eng::Storage::SetDataDir(path_);
        eng::Prefs::Reload();
    }
    ~TempDataDir() {
        eng::Storage::SetFaultHook(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        eng::Prefs::Reload();
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A scene with time reset, seeded random draws and its own data folder.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        eng::Time::Reset();
        eng::Random::Seed(12345);
    }
    void Frames(int n) { scene.StepFrames(n, kFrame); }
    TempDataDir dataDir;
    eng::Scene scene;
};

}  // namespace testing_support
