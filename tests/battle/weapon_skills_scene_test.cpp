// The weapon skills scene as shipped: beside the player's hero, five allied fighters, one for each
// weapon with an art, and with full gauges each of them casts within seconds: the blast bursts, the
// swords rain, the tornado and the wheel roll and the shield flies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle_fixture.hpp"
#include "combat/throws/throw_bjfj.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/unit.hpp"
#include "effects/entities/hot_wheel.hpp"
#include "effects/entities/shield.hpp"
#include "effects/entities/tornado.hpp"
#include "engine/core/time.hpp"
#include "skills/active/skill_ju_dun.hpp"
#include "skills/active/skill_ljf.hpp"
#include "skills/active/skill_ltyj.hpp"
#include "skills/active/skill_wjj.hpp"
#include "skills/active/skill_xfhl.hpp"

namespace {

class WeaponSkillsSceneTest : public battle_testing::BattleTest {};

}  // namespace

TEST_F(WeaponSkillsSceneTest, FiveFightersCastTheirWeaponArtsAsTheirGaugesFill) {
    scene.Load("weapon_skills");
    Frames(1);
    BattleController& battle = *BattleController::instance;
    std::set<std::string> kinds;
    for (eng::Object* o : battle.unitTr->children()) {
        Unit* u = o->GetComponent<Unit>();
        // The player's own hero stands back, bare-handed.
        if (!u || u == battle.btlUnit.get() || u->GetPlayer() != battle.btlUnit->GetPlayer())
            continue;
        ASSERT_TRUE(u->currentWeapon) << o->name();
        ActiveSkill* s = u->currentWeapon->actSk.get();
        ASSERT_TRUE(s) << o->name();
        if (dynamic_cast<SkillWJJ*>(s)) kinds.insert("sword");
        if (dynamic_cast<SkillLTYJ*>(s)) kinds.insert("hammer");
        if (dynamic_cast<SkillLJF*>(s)) kinds.insert("fan");
        if (dynamic_cast<SkillXFHL*>(s)) kinds.insert("axe");
        if (dynamic_cast<SkillJuDun*>(s)) kinds.insert("shield");
        // The strikes of a long fight in one go: the gauge is full.
        s->AddEnergy(static_cast<float>(s->energyNeeded));
    }
    EXPECT_EQ(kinds.size(), 5u);
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    bool blast = false, swords = false, tornado = false, wheel = false, shield = false;
    for (int i = 0; i < 60 * 30 && !(blast && swords && tornado && wheel && shield); ++i) {
        Frames(1);
        for (eng::Object* o : scene.roots()) {
            if (o->IsDestroying()) continue;
            if (o->name() == "FxGroundBlast") blast = true;
            if (o->GetComponent<ThrowBJFJ>() && o->name() == "throw_bjfj_rain") swords = true;
            if (o->GetComponent<Tornado>()) tornado = true;
            if (o->GetComponent<HotWheel>()) wheel = true;
            if (Shield* s = o->GetComponent<Shield>(); s && s->moving) shield = true;
        }
    }
    EXPECT_TRUE(blast);
    EXPECT_TRUE(swords);
    EXPECT_TRUE(tornado);
    EXPECT_TRUE(wheel);
    EXPECT_TRUE(shield);
}
