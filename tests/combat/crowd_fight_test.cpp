// A crowd in the fight scene, headless and seeded: what the crowd does frame by frame and the
// contacts the physics reports are pinned to the values this build gives. Work on the speed of
// the trigger pass, the event delivery or the state machine's unit lists must leave them as
// they are (a change of behaviour changes them on purpose, and says so).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_world.hpp"

namespace {

struct CrowdRun {
    std::uint64_t hash = 0;
    std::int64_t triggerEnters = 0, triggerExits = 0;
    std::int64_t collisionEnters = 0, collisionExits = 0;
    int alive = 0;
};

class CrowdFightTest : public battle_testing::BattleTest {
  protected:
    static void Mix(std::uint64_t& h, std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
    static std::uint64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

    // The scene's own fighters and more of both sides spread over the field, as the fight
    // benchmark places them, run for a few seconds of play at the battle's speed.
    CrowdRun Run(std::uint64_t seed, int fighters, int frames) {
        scene.Clear();
        battle_testing::ResetGameWide();
        eng::Time::Reset();
        eng::Random::Seed(seed);
        // The world's counts run on across runs of one scene: count this run's alone.
        const eng::PhysicsWorld::Stats before = eng::PhysicsWorld::Of(scene).stats();
        scene.Load("fight");
        Frames(1);
        BattleController& battle = *BattleController::instance;
        int present = 0;
        for (eng::Object* o : battle.unitTr->children())
            if (o->GetComponent<Unit>()) ++present;
        for (int i = present; i < fighters; ++i) {
            const bool west = i % 2 == 0;
            const float t =
                static_cast<float>(i / 2) / static_cast<float>(std::max(fighters / 2, 1));
            const float x = west ? -33 + t * 28 : 33 - t * 28;
            scene.Instantiate(west ? "unit_ally_swordsman" : "unit_bandit", {x, 0.02f, 0}, 0,
                              battle.unitTr.get());
        }
        for (eng::Object* o : battle.unitTr->children())
            if (Unit* u = o->GetComponent<Unit>(); u && !u->attributes)
                u->SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(u->unitName));
        eng::Time::timeScale = BalanceConfig::gameSpeed;

        CrowdRun run;
        run.hash = 1469598103934665603ull;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            for (eng::Object* o : battle.unitTr->children()) {
                Unit* u = o->GetComponent<Unit>();
                if (!u) continue;
                eng::Vec3 p = u->transform().position();
                Mix(run.hash, Bits(p.x));
                Mix(run.hash, Bits(p.y));
                Mix(run.hash, static_cast<std::uint64_t>(u->attributes->GetHp()));
                Mix(run.hash, static_cast<std::uint64_t>(u->currentAction));
                if (FSM* fsm = u->GetFSM()) {
                    Mix(run.hash, fsm->stateList.size());
                    for (UnitState* s : fsm->stateList)
                        Mix(run.hash, static_cast<std::uint64_t>(s->stateId));
                }
            }
        }
        const auto& stats = eng::PhysicsWorld::Of(scene).stats();
        run.triggerEnters = stats.triggerEnters - before.triggerEnters;
        run.triggerExits = stats.triggerExits - before.triggerExits;
        run.collisionEnters = stats.collisionEnters - before.collisionEnters;
        run.collisionExits = stats.collisionExits - before.collisionExits;
        for (eng::Object* o : battle.unitTr->children())
            if (Unit* u = o->GetComponent<Unit>(); u && !u->IsDead()) ++run.alive;
        eng::Time::timeScale = 1;
        return run;
    }
};

TEST_F(CrowdFightTest, ACrowdFightsFrameByFrameAsPinned) {
    struct Case {
        std::uint64_t seed;
        CrowdRun want;
    };
    const Case cases[] = {
        {1, {0x396ce09a4bb830f9ull, 3560, 2825, 649, 608, 39}},
        {2, {0x6e04090dc28613bcull, 3296, 2632, 672, 630, 40}},
    };
    for (const Case& c : cases) {
        CrowdRun got = Run(c.seed, 60, 480);
        SCOPED_TRACE(testing::Message()
                     << "seed " << c.seed << ": {0x" << std::hex << got.hash << std::dec << "ull, "
                     << got.triggerEnters << ", " << got.triggerExits << ", " << got.collisionEnters
                     << ", " << got.collisionExits << ", " << got.alive << "}");
        EXPECT_EQ(got.hash, c.want.hash);
        EXPECT_EQ(got.triggerEnters, c.want.triggerEnters);
        EXPECT_EQ(got.triggerExits, c.want.triggerExits);
        EXPECT_EQ(got.collisionEnters, c.want.collisionEnters);
        EXPECT_EQ(got.collisionExits, c.want.collisionExits);
        EXPECT_EQ(got.alive, c.want.alive);
    }
}

}  // namespace
