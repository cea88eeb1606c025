// The spare-skills scene with the casters' fixture roster laid over the shipped one: once a
// driver fills their gauges and clears their cooldowns, every caster casts its skill by its own
// AI, and the lightning line, the maw, the beam, the gust, the horn blast and the poison
// circle each appear in the battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "battle_fixture.hpp"
#include "core/resource_cache.hpp"
#include "core/unit.hpp"
#include "effects/entities/horn.hpp"
#include "effects/entities/laser.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/swallow.hpp"
#include "effects/entities/wind.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "skills/active/lightning_lift_skill.hpp"
#include "skills/active_skill.hpp"
#include "skills/config_factory.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SpareSkillsSceneTest : public battle_testing::BattleTest {
  protected:
    SpareSkillsSceneTest() {
        // The shipped assets, with the casters' entries added to the roster.
        const fs::path shipped = eng::Assets::Root();
        const fs::path root = dataDir.path() / "assets";
        fs::create_directories(root / "data");
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "data")
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        for (const auto& e : fs::directory_iterator(shipped / "data"))
            if (e.path().filename() != "unit_configs.json")
                fs::create_symlink(e.path(), root / "data" / e.path().filename());
        eng::Data roster = eng::Data::Parse(ReadFile(shipped / "data" / "unit_configs.json"),
                                            "unit_configs.json");
        const eng::Data extra = eng::Data::Parse(
            ReadFile(fs::path(JIANGHU_FIXTURE_DIR) / "spare_units.json"), "spare_units.json");
        for (const auto& [key, entry] : extra["units"].Members()) roster["units"][key] = entry;
        std::ofstream(root / "data" / "unit_configs.json") << roster.Dump(1);
        eng::Assets::SetRoot(root);
        ConfigFactory::ResetInstance();
        ResourceCache::ResetInstance();
        eng::Assets::AddTemplate(
            "spare_skills_driver",
            eng::Data::Parse(ReadFile(fs::path(JIANGHU_FIXTURE_DIR) / "spare_skills_driver.json"),
                             "spare_skills_driver.json"));
    }
    ~SpareSkillsSceneTest() override {
        scene.Clear();
        eng::Assets::SetRoot({});
        ConfigFactory::ResetInstance();
        ResourceCache::ResetInstance();
    }
    template <class T>
    bool Present() {
        for (eng::Object* o : scene.roots())
            if (o->GetComponent<T>() && !o->IsDestroying()) return true;
        return false;
    }
};

}  // namespace

TEST_F(SpareSkillsSceneTest, EveryCasterCastsItsSkillByItsAi) {
    scene.Load("spare_skills");
    Frames(2);
    const std::map<std::string, std::string> casters = {
        {"Lifter", "LightningLiftSkill"}, {"Lobber", "PoisonLobSkill"},
        {"Beamer", "LaserSkill"},         {"Swallower", "SwallowSkill"},
        {"Gust", "SkillWindGust"},        {"Pouncer", "SkillPounce"},
        {"Horner", "SkillHornBlast"}};
    std::map<std::string, std::shared_ptr<ActiveSkill>> skills;
    for (const auto& [name, kind] : casters) {
        eng::Object* o = scene.Find("Battle/Units/" + name);
        ASSERT_NE(o, nullptr) << name;
        Unit* u = o->GetComponent<Unit>();
        ASSERT_TRUE(u && u->attributes) << name;
        ASSERT_EQ(u->actSkills.size(), 1u) << name;
        skills[name] = u->actSkills.front();
        EXPECT_EQ(ConfigFactory::KeyOf(u->unitName), u->unitName);
    }
    scene.Instantiate("spare_skills_driver");
    bool line = false, maw = false, beam = false, gust = false, horn = false, circle = false;
    std::map<std::string, bool> cast;
    for (int f = 0; f < 1200; ++f) {
        Frames(1);
        line = line || scene.Find(LightningLiftSkill::kLineResource) != nullptr;
        maw = maw || Present<Swallow>();
        beam = beam || Present<Laser>();
        gust = gust || Present<Wind>();
        horn = horn || Present<Horn>();
        circle = circle || Present<PoisonousCircle>();
        // Readied, a skill holds a full gauge; a cast empties it.
        for (const auto& [name, s] : skills)
            if (f > 120 && s->energy < static_cast<float>(s->energyNeeded)) cast[name] = true;
    }
    for (const auto& [name, kind] : casters) EXPECT_TRUE(cast[name]) << name << " (" << kind << ")";
    EXPECT_TRUE(line);
    EXPECT_TRUE(maw);
    EXPECT_TRUE(beam);
    EXPECT_TRUE(gust);
    EXPECT_TRUE(horn);
    EXPECT_TRUE(circle);
}
