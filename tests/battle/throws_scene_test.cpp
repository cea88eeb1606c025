// The throws scene as shipped: the vases throw water balls and the bandits poison and thunder
// balls from their attacks, and the balls strike and leave their fields.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle_fixture.hpp"
#include "combat/throws/throw_du_qiu.hpp"
#include "combat/throws/throw_lei_qiu.hpp"
#include "combat/throws/throw_shui_qiu.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/unit.hpp"
#include "effects/entities/fountain.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/thunder_power.hpp"
#include "engine/core/time.hpp"

namespace {

// The shipped scene runs by itself for a fixed time while each frame is searched for balls and for
// what they leave behind. Both come and go, so sightings are gathered during the run and judged
// only at the end.
class ThrowsSceneTest : public battle_testing::BattleTest {};

}  // namespace

TEST_F(ThrowsSceneTest, TheVasesAndTheBanditsThrowTheirBallsAndTheBallsStrike) {
    scene.Load("throws");
    Frames(1);
    BattleController& battle = *BattleController::instance;
    int vases = 0;
    // The vases are recognised by what their weapon throws, not by object name.
    for (eng::Object* o : battle.unitTr->children())
        if (Unit* u = o->GetComponent<Unit>();
            u && u->weapon && u->weapon->throwPrefab.name == "throw_shuiqiu")
            ++vases;
    EXPECT_EQ(vases, 2);
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    std::set<std::string> flying, marks;
    int splashes = 0;
    // 60 * 40 is 2400 frames, or 40 seconds at 60 frames a second, and more or less in game time
    // by the scale set above.
    for (int i = 0; i < 60 * 40; ++i) {
        Frames(1);
        for (eng::Object* o : scene.roots()) {
            if (o->GetComponent<ThrowShuiQiu>()) flying.insert("water");
            if (o->GetComponent<ThrowDuQiu>()) flying.insert("poison");
            if (o->GetComponent<ThrowLeiQiu>()) flying.insert("thunder");
            if (o->GetComponent<PoisonousCircle>()) marks.insert("poison");
            if (o->GetComponent<Fountain>()) marks.insert("fountain");
            if (o->GetComponent<ThunderPower>()) marks.insert("thunder");
            // Counts sightings, so one splash lasting several frames adds several. Only more than
            // 0 means anything.
            if (o->name() == "FxSplash") ++splashes;
        }
    }
    EXPECT_EQ(flying.size(), 3u);
    EXPECT_TRUE(marks.count("thunder"));
    EXPECT_TRUE(marks.count("poison") || marks.count("fountain"));
    EXPECT_GT(splashes, 0);
}
