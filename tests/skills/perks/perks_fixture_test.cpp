// The "perks" fixture as its driver plays it: the hero's cards picked (twin great storms, great
// proximity mines, lasting caltrops, the wildfire hood), the caltrop perk learned once more,
// the ally given its rest, the ally's fields dropped around the hero, and a strike where the
// hero starts; then the volley cards picked and the two pool perks no card offers learned, with
// a bandit on either side for the blades.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "combat/throws/throw_bjfj.hpp"
#include "combat/throws/throw_fd.hpp"
#include "combat/throws/throw_fhl.hpp"
#include "combat/throws/throw_fj.hpp"
#include "combat/throws/throw_hsy.hpp"
#include "combat/throws/throw_hxs.hpp"
#include "combat/throws/throw_pk.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/entities/bomb.hpp"
#include "effects/entities/caltrop.hpp"
#include "effects/entities/flame_hood.hpp"
#include "effects/entities/fountain.hpp"
#include "effects/entities/lighting_storm.hpp"
#include "effects/entities/lightning_tjf.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/thunder_power.hpp"
#include "effects/entities/thunderous.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/time.hpp"
#include "skills/active/guard_regen_skill.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"
#include "support/scene_driver.hpp"

namespace {

class PerksFixtureTest : public battle_testing::BattleTest {
  protected:
    ~PerksFixtureTest() override { TemplateLibrary::instance = nullptr; }
    void Load() {
        const std::string path = std::string(JIANGHU_FIXTURE_DIR) + "/perks.json";
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        std::stringstream text;
        text << in.rdbuf();
        eng::Assets::AddScene("perks", eng::Data::Parse(text.str(), path));
        scene.Load("perks");
        eng::Time::timeScale = 1;
    }
    Unit& At(const std::string& name) {
        return *scene.Find("Battle/Units/" + name)->GetComponent<Unit>();
    }
    template <class Kind>
    std::vector<Kind*> All() {
        std::vector<Kind*> out;
        std::vector<eng::Object*> open(scene.roots().begin(), scene.roots().end());
        while (!open.empty()) {
            eng::Object* o = open.back();
            open.pop_back();
            if (o->IsDestroying()) continue;
            if (Kind* k = o->GetComponent<Kind>()) out.push_back(k);
            for (eng::Object* c : o->children()) open.push_back(c);
        }
        return out;
    }
    template <class Kind>
    std::size_t CountOwnedBy(const Unit& u) {
        std::size_t n = 0;
        for (Kind* k : All<Kind>()) n += k->owner.get() == &u;
        return n;
    }
    template <class Kind>
    Kind* OwnedBy(const Unit& u) {
        for (Kind* k : All<Kind>())
            if (k->owner.get() == &u) return k;
        return nullptr;
    }
};

TEST_F(PerksFixtureTest, TheHeroStandsInItsPerksFieldsAndTheStrikeComesWhereItStarted) {
    Load();
    BattleController* battle = BattleController::instance;
    ASSERT_NE(battle, nullptr);
    Unit& hero = At("Hero");
    Unit& ally = At("Ally");
    const eng::Vec3 start = hero.transform().position();
    Frames(60);  // 1 s: the cards are picked, the fields are down, the strike warns

    PerkSystem& perks = PerkSystem::GetInstance();
    EXPECT_EQ(perks.innerPowerBMask, 3);
    EXPECT_EQ(perks.innerPowerCMask, 3);
    EXPECT_EQ(perks.attackPerkMask, 1);
    EXPECT_EQ(perks.maxHpMask, 1);
    const auto& pool = perks.GetSkillPool();
    EXPECT_EQ(pool[7]->level, 2);   // the storms
    EXPECT_EQ(pool[8]->level, 2);   // the mines
    EXPECT_EQ(pool[9]->level, 2);   // the caltrops, a card and a learning
    EXPECT_EQ(pool[10]->level, 1);  // the hood
    EXPECT_EQ(perks.learnedSkills.size(), 4u);

    // Two great storms, ahead and behind, high over the hero.
    auto storms = All<LightingStorm>();
    ASSERT_EQ(storms.size(), 2u);
    std::vector<float> xs;
    for (LightingStorm* s : storms) {
        EXPECT_EQ(s->owner.get(), &hero);
        EXPECT_NEAR(s->transform().localScale().x, 2, 1e-4);
        EXPECT_GT(s->transform().position().y, start.y + 4);
        xs.push_back(std::fabs(s->transform().position().x - start.x));
    }
    EXPECT_NEAR(xs[0], 10, 1e-3);
    EXPECT_NEAR(xs[1], 10, 1e-3);
    // The hood over the hero; a lasting caltrop left of it, a great waiting mine right of it,
    // where it picked their cards.
    FlameHood* hood = OwnedBy<FlameHood>(hero);
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(hood->object().parent(), &hero.object());
    Caltrop* caltrop = OwnedBy<Caltrop>(hero);
    ASSERT_NE(caltrop, nullptr);
    EXPECT_EQ(caltrop->usesLeft, 4);
    EXPECT_NEAR(caltrop->transform().position().x, start.x - 2.5f, 1e-3);
    Bomb* mine = OwnedBy<Bomb>(hero);
    ASSERT_NE(mine, nullptr);
    EXPECT_GT(mine->fuse, 10000);
    EXPECT_NEAR(mine->transform().localScale().x, 2, 1e-4);
    EXPECT_NEAR(mine->transform().position().x, start.x + 2.5f, 1e-3);
    EXPECT_NEAR(hero.transform().position().x, start.x, 1e-3);
    // The ally's fields and its rest.
    EXPECT_NE(OwnedBy<FlameHood>(ally), nullptr);
    EXPECT_NE(OwnedBy<PoisonousCircle>(ally), nullptr);
    EXPECT_NE(OwnedBy<ThunderPower>(ally), nullptr);
    EXPECT_NE(OwnedBy<Fountain>(ally), nullptr);
    EXPECT_NE(OwnedBy<Thunderous>(ally), nullptr);
    bool rests = false;
    for (const auto& s : ally.actSkills)
        if (dynamic_cast<GuardRegenSkill*>(s.get())) rests = s->level == 2;
    EXPECT_TRUE(rests);
    // The strike warns where the hero started, the hero still there.
    auto strikes = All<LightningTJF>();
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_NEAR(strikes[0]->transform().position().x, start.x, 1e-4);
    EXPECT_EQ(battle->hksVal, 0);

    Frames(45);  // 1.75 s: the bolt has come down on the hero
    EXPECT_EQ(battle->hksVal, 80);
    EXPECT_TRUE(strikes[0]->struck);

    Frames(360);  // the next strikes, the fields coming back
    EXPECT_EQ(battle->hksVal, 160);
    auto& driver = *scene.Find("Driver")->GetComponent<SceneDriver>();
    for (const auto& s : driver.steps) EXPECT_FALSE(s.failed) << s.kind;
}

TEST_F(PerksFixtureTest, TheVolleyCardsArmTheHeroAndEveryVolleyFlies) {
    Load();
    Unit& hero = At("Hero");
    Frames(95);  // 1.58 s: the field cards only
    PerkSystem& perks = PerkSystem::GetInstance();
    EXPECT_EQ(perks.learnedSkills.size(), 4u);
    EXPECT_EQ(All<ThrowFD>().size(), 0u);

    Frames(5);  // the volley cards picked at 1.6 s, the first volleys a frame later
    EXPECT_EQ(perks.throwBJFJMask, 3);
    EXPECT_EQ(perks.flyingKnifeMask, 3);
    EXPECT_EQ(perks.speedMask, 3);
    EXPECT_EQ(perks.moveSpeedMask, 3);
    EXPECT_EQ(perks.throwPKMask, 0);  // the palm cards come at 1.85 s
    // No card sets the masks of the two perks learned from the pool alone.
    EXPECT_EQ(perks.innerPowerMask, 0);
    EXPECT_EQ(perks.throwFHLMask, 0);
    ASSERT_TRUE(perks.repeatOption);
    EXPECT_EQ(perks.repeatOption->count, 2);  // the repeatable blade card, picked twice
    ASSERT_TRUE(perks.dodgeOption);
    // Three blades (the card's count 2), six knives, two swords, two falling wheels, the guard
    // and two twin wheels.
    EXPECT_EQ(CountOwnedBy<ThrowBJFJ>(hero), 3u);
    EXPECT_EQ(CountOwnedBy<ThrowFD>(hero), 6u);
    EXPECT_EQ(CountOwnedBy<ThrowFJ>(hero), 2u);
    EXPECT_EQ(CountOwnedBy<ThrowFHL>(hero), 2u);
    EXPECT_EQ(CountOwnedBy<ThrowHSY>(hero), 1u);
    EXPECT_EQ(CountOwnedBy<ThrowHXS>(hero), 2u);
    EXPECT_EQ(CountOwnedBy<ThrowPK>(hero), 0u);
    const float x = hero.transform().position().x;
    int ahead = 0, behind = 0;
    for (ThrowFD* knife : All<ThrowFD>()) (knife->transform().position().x > x ? ahead : behind)++;
    EXPECT_EQ(ahead, 3);
    EXPECT_EQ(behind, 3);

    Frames(15);  // 1.92 s: the palm cards, the great blast ahead and behind
    EXPECT_EQ(perks.throwPKMask, 3);
    std::vector<ThrowPK*> palms = All<ThrowPK>();
    ASSERT_EQ(palms.size(), 2u);
    EXPECT_NE(palms[0]->transform().position().x > x, palms[1]->transform().position().x > x);
    const auto& pool = perks.GetSkillPool();
    struct Level {
        std::size_t pool;
        int level;
    } levels[] = {{0, 3}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1}};
    for (const Level& l : levels) EXPECT_EQ(pool[l.pool]->level, l.level) << "pool " << l.pool;
    EXPECT_EQ(perks.learnedSkills.size(), 11u);

    Frames(300);  // the volleys go on over the bandits, made to outlast them
    auto& driver = *scene.Find("Driver")->GetComponent<SceneDriver>();
    for (const auto& s : driver.steps) EXPECT_FALSE(s.failed) << s.kind;
}

}  // namespace
