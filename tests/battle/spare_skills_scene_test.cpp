// The spare-skills scene: the casters' roster entries give them their skills; those on a
// cooldown cast by their own AI as it runs out, and once a driver fills the gauges and clears
// the cooldowns every caster casts, and the lightning line, the maw, the beam, the gust, the
// horn blast and the poison circle each appear in the battle.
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
        eng::Assets::AddTemplate(
            "spare_skills_driver",
            eng::Data::Parse(ReadFile(fs::path(JIANGHU_FIXTURE_DIR) / "spare_skills_driver.json"),
                             "spare_skills_driver.json"));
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

TEST_F(SpareSkillsSceneTest, TheCastersOnACooldownCastByThemselves) {
    scene.Load("spare_skills");
    Frames(2);
    // The beam and the horn are ready at once and come again as their cooldowns run out; the
    // pounce and the lob wait out long first cooldowns; the others wait for a gauge that only
    // a weapon's strikes would fill.
    struct Caster {
        const char* name;
        bool energy;
    } const casters[] = {{"Beamer", false}, {"Horner", false}, {"Pouncer", false},
                         {"Lobber", false},  {"Lifter", true},  {"Swallower", true},
                         {"Gust", true}};
    std::map<std::string, std::shared_ptr<ActiveSkill>> skills;
    for (const Caster& c : casters) {
        eng::Object* o = scene.Find(std::string("Battle/Units/") + c.name);
        ASSERT_NE(o, nullptr) << c.name;
        Unit* u = o->GetComponent<Unit>();
        ASSERT_TRUE(u && u->actSkills.size() == 1) << c.name;
        skills[c.name] = u->actSkills.front();
        EXPECT_EQ(skills[c.name]->usesEnergy, c.energy) << c.name;
    }
    std::map<std::string, float> last = {{"Beamer", skills["Beamer"]->cooldownLeft},
                                          {"Horner", skills["Horner"]->cooldownLeft}};
    std::map<std::string, int> casts;
    bool beam = false, horn = false;
    for (int f = 0; f < 1200; ++f) {
        Frames(1);
        beam = beam || Present<Laser>();
        horn = horn || Present<Horn>();
        // A cast starts the cooldown again.
        for (auto& [name, left] : last) {
            if (skills[name]->cooldownLeft > left + 1e-4f) ++casts[name];
            left = skills[name]->cooldownLeft;
        }
    }
    // Twenty seconds bring each of the two more than once.
    EXPECT_GE(casts["Beamer"], 2);
    EXPECT_GE(casts["Horner"], 2);
    EXPECT_TRUE(beam);
    EXPECT_TRUE(horn);
}
