// The fight scene's raised crossing: units whose way to a foe needs a jump arc across it and
// fight on, and no unit is left hanging in a jump.
#include <gtest/gtest.h>

#include <map>

#include "battle/battle_controller.hpp"
#include "battle/battle_fixture.hpp"
#include "combat/states/attack_state.hpp"
#include "combat/states/fly_state.hpp"
#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"

namespace {

class FightJumpTest : public battle_testing::BattleTest {};

TEST_F(FightJumpTest, UnitsJumpToReachTheirFoesAndFightOnAfterLanding) {
    scene.Load("fight");
    struct Seen {
        int jumps = 0;
        int longestJump = 0;  // frames
        int running = 0;
        bool attackedAfterJump = false;
    };
    std::map<const Unit*, Seen> seen;
    BattleController* battle = BattleController::instance;
    ASSERT_NE(battle, nullptr);
    for (int f = 0; f < 60 * 40; ++f) {
        Frames(1);
        for (eng::Object* o : battle->unitTr->children()) {
            Unit* u = o->GetComponent<Unit>();
            FSM* m = u ? u->GetFSM() : nullptr;
            if (!m || o->IsDestroying()) continue;
            Seen& s = seen[u];
            if (m->HasActiveState<FlyState>()) {
                if (s.running++ == 0) ++s.jumps;
                s.longestJump = std::max(s.longestJump, s.running);
            } else {
                s.running = 0;
                if (s.jumps > 0 && m->HasActiveState<AttackState>()) s.attackedAfterJump = true;
            }
        }
    }
    int jumpers = 0, fought = 0;
    for (const auto& [u, s] : seen) {
        jumpers += s.jumps > 0;
        fought += s.attackedAfterJump;
        // An arc lasts a second at move speed 80, longer for slow units: none is left flying.
        EXPECT_LT(s.longestJump, 180);
    }
    EXPECT_GE(jumpers, 2);
    EXPECT_GE(fought, 1);
}

}  // namespace
