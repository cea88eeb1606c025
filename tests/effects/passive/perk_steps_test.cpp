// The scene driver's skill and perk steps: skills given by class name and level through the
// roster's class table, perk cards picked for the battle unit in order (the same card when a
// key comes again), pool skills learned by index, a target given more hit points, and the clear
// errors of each.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/entities/field_fixture.hpp"
#include "effects/passive/inner_power_perk_b.hpp"
#include "effects/passive/inner_power_perk_c.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "skills/active/guard_regen_skill.hpp"
#include "skills/config_factory.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"
#include "support/scene_driver.hpp"

namespace {

class PerkStepsTest : public field_testing::FieldTest {
  protected:
    // The cards' icons.
    PerkStepsTest() {
        for (int i = 0; i < 23; ++i) library->imagesHKS.push_back("hks" + std::to_string(i));
    }
    // A driver from its steps, written as a fixture scene would write them.
    SceneDriver& Driver(const std::string& steps) {
        const std::string name = "PerkStepsDriver" + std::to_string(drivers_++);
        eng::Assets::AddTemplate(name, eng::Data::Parse(R"({"name": ")" + name + R"(",
            "components": [{"type": "SceneDriver", "steps": )" +
                                                            steps + "}]}",
                                                        "perk_steps_test"));
        return *scene.Instantiate(name)->GetComponent<SceneDriver>();
    }
    // The error a driver with these steps raises when it is read ("" when none).
    std::string ReadError(const std::string& steps) {
        try {
            Driver(steps);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    Unit& Hero() {
        Unit& u = Body(0, {0, 0});
        MakeHero(u);
        return u;
    }
    static PerkSystem& Perks() { return PerkSystem::GetInstance(); }
    static Skill& Pool(int i) { return *Perks().GetSkillPool()[static_cast<std::size_t>(i)]; }

  private:
    int drivers_ = 0;
};

TEST_F(PerkStepsTest, CardsArePickedForTheBattleUnitInTheirOrder) {
    Unit& hero = Hero();
    Driver(R"([{"kind": "perks", "at": 0.1, "options": ["bomb_1", "storm_great", "bomb_2"]}])");
    Frames(3);
    EXPECT_EQ(Perks().innerPowerBMask, 0);  // not yet
    Frames(6);
    EXPECT_EQ(Perks().innerPowerBMask, PerkSystem::kBit1 | PerkSystem::kBit2);
    EXPECT_EQ(Perks().innerPowerCMask, PerkSystem::kBit1);
    // The bomb perk was learned first, then the storm; the second bomb card raised its level.
    ASSERT_EQ(Perks().learnedSkills.size(), 2u);
    EXPECT_NE(dynamic_cast<InnerPowerPerkB*>(Perks().learnedSkills[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<InnerPowerPerkC*>(Perks().learnedSkills[1].get()), nullptr);
    EXPECT_EQ(Pool(8).level, 2);
    EXPECT_EQ(Pool(7).level, 1);
    EXPECT_EQ(Pool(8).owner.get(), &hero);
}

TEST_F(PerkStepsTest, AKeyPickedAgainIsTheSameCardAsInThePerkLayout) {
    Hero();
    // Twice in one run, then once more at each repeat: the repeatable card counts every pick.
    auto& driver = Driver(
        R"([{"kind": "perks", "at": 0, "every": 0.5, "times": 2,
             "options": ["blade_more", "blade_more"]}])");
    Frames(2);
    ASSERT_NE(Perks().repeatOption, nullptr);
    EXPECT_EQ(Perks().repeatOption->count, 2);
    EXPECT_EQ(Pool(0).level, 2);
    GameSeconds(0.6);
    EXPECT_EQ(driver.steps[0].runs, 2);
    EXPECT_EQ(Perks().repeatOption->count, 4);
    EXPECT_EQ(Pool(0).level, 4);
    EXPECT_EQ(Perks().throwBJFJMask, PerkSystem::kBit1);
    EXPECT_EQ(Perks().learnedSkills.size(), 1u);
}

TEST_F(PerkStepsTest, APoolSkillLearnedTwiceIsLevelTwoAndLearnedOnce) {
    Unit& hero = Hero();
    Driver(R"([{"kind": "learn", "at": 0, "index": 10}, {"kind": "learn", "at": 0.2, "index": 10},
               {"kind": "learn", "at": 0.2, "index": 1}])");
    GameSeconds(0.3);
    EXPECT_EQ(Pool(10).level, 2);
    EXPECT_EQ(Pool(1).level, 1);
    ASSERT_EQ(Perks().learnedSkills.size(), 2u);
    EXPECT_EQ(Perks().learnedSkills[0].get(), &Pool(10));
    EXPECT_EQ(Pool(10).owner.get(), &hero);
    // Learning sets no bit: only cards do.
    EXPECT_EQ(Perks().maxHpMask, 0);
}

// A stand-in for a roster class that is not built yet.
class DoublePassive : public PassiveSkill {};

TEST_F(PerkStepsTest, SkillsAreMadeByClassNameThroughTheRostersTableAtTheirLevels) {
    Unit& ally = Body(0, {-3, 0});
    ally.object().SetName("ally");
    ConfigFactory::SkillMaker before = ConfigFactory::ReplaceSkillMaker(
        "PoisonTrait", [] { return std::make_shared<DoublePassive>(); });
    Driver(R"([{"kind": "skills", "at": 0, "unit": "ally", "skills": [
                   {"class": "GuardRegenSkill", "level": 2}, {"class": "PoisonTrait", "level": 3}]}])");
    Frames(2);
    ConfigFactory::ReplaceSkillMaker("PoisonTrait", before);
    ASSERT_EQ(ally.actSkills.size(), 1u);
    auto* regen = dynamic_cast<GuardRegenSkill*>(ally.actSkills[0].get());
    ASSERT_NE(regen, nullptr);
    EXPECT_EQ(regen->level, 2);
    EXPECT_EQ(regen->owner.get(), &ally);
    bool found = false;
    for (const auto& p : ally.psvSkills)
        if (auto* d = dynamic_cast<DoublePassive*>(p.get())) {
            found = true;
            EXPECT_EQ(d->level, 3);
            EXPECT_EQ(d->owner.get(), &ally);
        }
    EXPECT_TRUE(found);
}

TEST_F(PerkStepsTest, UnknownNamesAndBadValuesAreClearErrorsWhenTheStepsAreRead) {
    struct Case {
        const char* steps;
        const char* named;
    };
    const Case cases[] = {
        {R"([{"kind": "perks", "options": ["bomb_1", "bomb_3"]}])", "bomb_3"},
        {R"([{"kind": "perks", "options": []}])", "options"},
        {R"([{"kind": "learn", "index": 11}])", "index"},
        {R"([{"kind": "learn"}])", "index"},
        {R"([{"kind": "skills", "unit": "ally", "skills": [{"class": "FireLotus"}]}])",
         "FireLotus"},
        {R"([{"kind": "skills", "unit": "ally", "skills": [{"class": "GuardRegenSkill", "level": 0}]}])",
         "level"},
        {R"([{"kind": "skills", "skills": [{"class": "GuardRegenSkill"}]}])", "unit"},
        {R"([{"kind": "skills", "unit": "ally", "skills": []}])", "skills"},
        {R"([{"kind": "maxHp", "add": 100}])", "unit"},
        {R"([{"kind": "maxHp", "unit": "ally", "add": 0}])", "add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string error = ReadError(c.steps);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST_F(PerkStepsTest, AStepThatCannotRunStopsWithoutGivingAnything) {
    Unit& ally = Body(0, {-3, 0});
    ally.object().SetName("ally");
    // No battle unit yet: the cards are not picked, the pool skill not learned.
    auto& driver = Driver(R"([{"kind": "perks", "at": 0, "options": ["bomb_1"]},
        {"kind": "learn", "at": 0, "index": 8},
        {"kind": "skills", "at": 0, "unit": "nobody", "skills": [{"class": "GuardRegenSkill"}]},
        {"kind": "skills", "at": 0, "unit": "ally", "skills": [
            {"class": "GuardRegenSkill"}, {"class": "LaserSkill"}]}])");
    // The laser has no maker yet: the whole gift fails, the regeneration is not given alone.
    ConfigFactory::SkillMaker laser = ConfigFactory::ReplaceSkillMaker("LaserSkill", {});
    Frames(2);
    ConfigFactory::ReplaceSkillMaker("LaserSkill", laser);
    for (const auto& s : driver.steps) EXPECT_TRUE(s.failed) << s.kind;
    EXPECT_EQ(Perks().innerPowerBMask, 0);
    // With a battle unit, but a library short of the second card's icon: no card is picked.
    MakeHero(ally);
    library->imagesHKS.resize(8);
    auto& shortOfIcons =
        Driver(R"([{"kind": "perks", "at": 0, "options": ["palm_giant", "bomb_1"]}])");
    Frames(1);
    EXPECT_TRUE(shortOfIcons.steps[0].failed);
    EXPECT_EQ(Perks().throwPKMask, 0);
    EXPECT_TRUE(Perks().learnedSkills.empty());
    EXPECT_TRUE(ally.actSkills.empty());
}

TEST_F(PerkStepsTest, AVolleysTargetIsGivenMoreHitPointsOnceTheyAreThere) {
    Unit& bandit = Body(1, {12, 0});
    bandit.object().SetName("bandit");
    const int maxHp = bandit.attributes->GetMaxHp();
    const int hp = bandit.attributes->GetHp();
    auto& driver = Driver(R"([{"kind": "maxHp", "at": 0, "unit": "bandit", "add": 5000},
        {"kind": "maxHp", "at": 0, "unit": "nobody", "add": 5000}])");
    Frames(1);
    EXPECT_EQ(bandit.attributes->GetMaxHp(), maxHp + 5000);
    EXPECT_EQ(bandit.attributes->GetHp(), hp + 5000);
    EXPECT_FALSE(driver.steps[0].failed);
    EXPECT_TRUE(driver.steps[1].failed);
}

}  // namespace
