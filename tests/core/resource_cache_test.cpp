/*
 * Writes a small asset folder to disk and checks that the resource cache finds templates by the
 * object name inside them, not by file name. The cache is reset after the asset root changes, so
 * the next GetInstance works from the new folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/resource_cache.hpp"
#include "engine/core/assets.hpp"
#include "support/test_scene.hpp"

namespace {
// An asset folder of its own: two template files carry the same object name.
class ResourceCacheTest : public testing_support::SceneTest {
protected:
    ResourceCacheTest() {
        root_ = dataDir.path() / "assets";
        std::filesystem::create_directories(root_ / "templates" / "fx");
        std::filesystem::create_directories(root_ / "sounds");
        Write("templates/a_first.json", R"({"name": "Spark", "tag": "first"})");
        Write("templates/fx/b_second.json", R"({"name": "Spark", "tag": "second"})");
        Write("templates/c_other.json", R"({"name": "Smoke"})");
        Write("sounds/hit.json", R"({"wave": "noise"})");
        eng::Assets::SetRoot(root_);
        ResourceCache::ResetInstance();
    }
    ~ResourceCacheTest() override {
        ResourceCache::ResetInstance();
        eng::Assets::SetRoot({});
    }
    // An ofstream creates the file but not its folders, so the constructor makes those first.
    void Write(const char* rel, const char* text) { std::ofstream(root_ / rel) << text; }
    std::filesystem::path root_;
};
}  // namespace

TEST_F(ResourceCacheTest, FirstOfTwoEqualNamesWins) {
    auto& cache = ResourceCache::GetInstance();
    eng::Object* a = cache.InstantiateByName("Spark");
    eng::Object* b = cache.SpawnByName("Spark");
    EXPECT_EQ(a->tag(), "first");
    EXPECT_EQ(b->tag(), "first");
    EXPECT_EQ(a->name(), "Spark");
    EXPECT_NE(cache.SpawnByName("Smoke"), nullptr);
    EXPECT_TRUE(cache.HasAudio("hit"));
}

TEST_F(ResourceCacheTest, MissingNameIsAnErrorNamingIt) {
    // Caught by hand because the message is checked as well as the type: it has to contain the
    // name that was asked for.
    try {
        ResourceCache::GetInstance().InstantiateByName("Ghost");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Ghost"), std::string::npos);
    }
}
