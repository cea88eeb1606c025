// One whole fight, headless and seeded: a swordsman walks up to a foe on the same place, both
// swing once their reaches overlap, the blows land on the swing's strike frame, the foe falls,
// leaves its side and is gone, and the swordsman goes back to its rest action. The same seed
// gives the same fight frame by frame.
#include <gtest/gtest.h>

#include <any>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "combat/ai/cover_point_manager.hpp"
#include "combat/ai/human_ai.hpp"
#include "combat/ai/point_spawner.hpp"
#include "combat/states/attack_state.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/walk_state.hpp"
#include "core/damage_flags.hpp"
#include "core/message_bus.hpp"
#include "core/player.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/time.hpp"

namespace {

struct DeathCounter {
    int notices = 0;
    std::vector<const void*> dead;
    void OnMessage(MessageKind kind, const std::any& obj) {
        if (kind != MessageKind::EntityDead) return;
        ++notices;
        if (auto* e = std::any_cast<BaseEntity*>(&obj)) dead.push_back(*e);
    }
};

// What happened, frame by frame.
struct FightLog {
    std::vector<std::uint64_t> hashes;
    int meetFrame = -1;               // first frame on which both were attacking
    std::vector<int> attackerSwings;  // frames on which A's attack action started
    std::vector<int> strikeFrames;    // frames on which B's hit points fell
    std::vector<int> hpOfB;           // B's hit points after each of those
    std::vector<int> hpOfA;           // A's hit points after each blow it took
    int attackerStartX10 = 0, attackerMeetX10 = 0;
    float attackerAnimSpeed = 0;
    int deathFrame = -1;      // B's hit points reached 0
    int noticeFrame = -1;     // the death notice came
    int attackEndFrame = -1;  // A's attack state left its list
    ActionType restAction = ActionType::None;
    int notices = 0;
    bool stillOnSide = true;
    bool stillExists = true;
    int frames = 0;
};

class FightTest : public battle_testing::BattleTest {
  protected:
    static constexpr int kAttackOfA = 20;
    static constexpr int kAttackOfB = 5;
    static constexpr int kHpOfB = 60;

    static void Mix(std::uint64_t& h, std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
    static std::uint64_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

    // Everything a frame leaves behind that the fight is about.
    std::uint64_t StateHash(const std::vector<eng::Handle<Unit>>& units) {
        std::uint64_t h = 1469598103934665603ull;
        for (const auto& handle : units) {
            Unit* u = handle.get();
            if (!u) {
                Mix(h, 0xdead);
                continue;
            }
            eng::Vec3 p = u->transform().position();
            Mix(h, Bits(p.x));
            Mix(h, Bits(p.y));
            Mix(h, static_cast<std::uint64_t>(u->attributes->GetHp()));
            Mix(h, static_cast<std::uint64_t>(u->currentAction));
            Mix(h, static_cast<std::uint64_t>(u->faceX + 2));
            FSM& f = *u->GetFSM();
            Mix(h, f.stateList.size());
            for (UnitState* s : f.stateList)
                Mix(h, static_cast<std::uint64_t>(s->stateId) * 2 + (s->ended ? 1 : 0));
            Mix(h, Bits(f.mAttackSate->timer));
        }
        return h;
    }

    static std::shared_ptr<UnitAttributes> Record(int hp, int attack, int attackSpeed) {
        auto r = std::make_shared<UnitAttributes>();
        r->SetBaseStats(hp, attack, 0, 0, attackSpeed, 0, 80);
        r->crtBase = 0;  // no critical blows: every blow is the attack itself
        return r;
    }

    FightLog RunFight(std::uint64_t seed) {
        scene.Clear();
        battle_testing::ResetGameWide();
        eng::Time::Reset();
        eng::Random::Seed(seed);

        auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        library.effects.assign(TemplateLibrary::kHitEffect + 1, eng::TemplateRef());
        library.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        library.effects[TemplateLibrary::kHitEffect] = "FxHit";
        BattleController& battle = MakeBattle();
        eng::Object* place = scene.CreateObject("Meadow", battle.placeTr.get());
        scene.CreateObject(BattleController::kEdgeChildName, place)
            ->AddComponent<eng::EdgeCollider>()
            .SetPoints({{-30, 0}, {30, 0}});

        Unit& a =
            *scene.Instantiate("unit_ally_swordsman", {-10, 0.02f, 0}, 0, battle.unitTr.get())
                 ->GetComponent<Unit>();
        Unit& b = *scene.Instantiate("unit_swordsman", {4, 0.02f, 0}, 0, battle.unitTr.get())
                       ->GetComponent<Unit>();
        a.SetAttributes(Record(500, kAttackOfA, 100));
        b.SetAttributes(Record(kHpOfB, kAttackOfB, 50));
        Frames(1);  // everything starts; the controller records its place
        // A goes after B (no battle unit to go after); B has nobody in mind and stands.
        a.GetComponent<HumanAI>()->target = &b;
        DeathCounter counter;
        MessageBus::GetInstance().AddListener(
            MessageDelegate::Of<&DeathCounter::OnMessage>(&counter));

        FightLog log;
        log.attackerStartX10 = static_cast<int>(std::lround(a.transform().position().x * 10));
        const std::vector<eng::Handle<Unit>> units{&a, &b};
        eng::Handle<Unit> handleB(&b);
        Player* sideB = b.GetPlayer();
        int lastHpB = b.attributes->GetHp();
        int lastHpA = a.attributes->GetHp();
        ActionType lastAction = a.currentAction;
        for (int frame = 1; frame <= 60 * 12; ++frame) {
            Frames(1);
            log.hashes.push_back(StateHash(units));
            if (a.currentAction == ActionType::Attack && lastAction != ActionType::Attack)
                log.attackerSwings.push_back(frame);
            lastAction = a.currentAction;
            if (int hpA = a.attributes->GetHp(); hpA != lastHpA) {
                log.hpOfA.push_back(hpA);
                lastHpA = hpA;
            }
            if (Unit* bb = handleB.get()) {
                if (log.meetFrame < 0 && a.GetFSM()->mAttackSate->target.get() == bb &&
                    bb->GetFSM()->mAttackSate->target.get() == &a) {
                    log.meetFrame = frame;
                    log.attackerMeetX10 =
                        static_cast<int>(std::lround(a.transform().position().x * 10));
                    log.attackerAnimSpeed = a.animator->speed();
                }
                if (int hp = bb->attributes->GetHp(); hp != lastHpB) {
                    log.strikeFrames.push_back(frame);
                    log.hpOfB.push_back(hp);
                    lastHpB = hp;
                    if (hp <= 0) log.deathFrame = frame;
                }
            }
            if (log.noticeFrame < 0 && counter.notices > 0) log.noticeFrame = frame;
            if (log.deathFrame >= 0 && log.attackEndFrame < 0 &&
                !a.GetFSM()->HasActiveState<AttackState>()) {
                log.attackEndFrame = frame;
                log.restAction = a.currentAction;
            }
            if (log.noticeFrame >= 0 && frame > log.noticeFrame + 2) break;
        }
        log.notices = counter.notices;
        log.stillExists = static_cast<bool>(handleB);
        log.stillOnSide = false;
        for (const auto& h : sideB->GetUnits())
            if (h.key() == handleB.key()) log.stillOnSide = true;
        log.frames = static_cast<int>(log.hashes.size());
        return log;
    }
};

TEST_F(FightTest, ASwordsmanWalksUpStrikesAtTheSwingsStrikeFrameAndFellsItsFoe) {
    FightLog log = RunFight(7);

    // It walked up to its foe, and both took each other on once their reaches overlapped.
    ASSERT_GT(log.meetFrame, 0);
    EXPECT_GT(log.attackerMeetX10, log.attackerStartX10 + 80);
    EXPECT_LT(log.attackerMeetX10, 40 - 15);

    // Three blows of its attack fell the foe: 60, 40, 20, 0.
    ASSERT_EQ(log.hpOfB, (std::vector<int>{kHpOfB - kAttackOfA, kHpOfB - 2 * kAttackOfA, 0}));
    // The foe struck back with its own attack while it lived.
    ASSERT_FALSE(log.hpOfA.empty());
    for (std::size_t i = 0; i < log.hpOfA.size(); ++i)
        EXPECT_EQ(log.hpOfA[i], 500 - kAttackOfB * static_cast<int>(i + 1));

    // Each blow lands at the swing's strike frame (0.28 s into the clip at the swing's speed),
    // one swing per blow.
    ASSERT_GE(log.attackerSwings.size(), log.strikeFrames.size());
    const float speed = log.attackerAnimSpeed;
    EXPECT_NEAR(speed, 100 * 0.01f + 0.9f, 1e-5);
    const float strikeDelay = 0.28f / speed * 60;  // in frames
    for (int strike : log.strikeFrames) {
        int swing = -1;
        for (int s : log.attackerSwings)
            if (s <= strike) swing = s;
        ASSERT_GE(swing, 0);
        EXPECT_NEAR(strike - swing, strikeDelay, 1.5f) << "blow at frame " << strike;
    }
    // One second of rhythm between the blows (attack speed 100), give or take a frame.
    for (std::size_t i = 1; i < log.strikeFrames.size(); ++i)
        EXPECT_NEAR(log.strikeFrames[i] - log.strikeFrames[i - 1], 60 + 0.58f / speed * 60, 2.5f);

    // The death: the attacker lets go at once and goes back to its rest action; one notice,
    // and the fallen leaves its side and the scene.
    ASSERT_GT(log.deathFrame, 0);
    ASSERT_GT(log.attackEndFrame, 0);
    EXPECT_LE(log.attackEndFrame - log.deathFrame, 1);
    EXPECT_EQ(log.restAction, ActionType::Walk);
    EXPECT_EQ(log.notices, 1);
    EXPECT_GT(log.noticeFrame, log.deathFrame);
    EXPECT_FALSE(log.stillOnSide);
    EXPECT_FALSE(log.stillExists);
}

TEST_F(FightTest, TheSameSeedGivesTheSameFightFrameByFrame) {
    FightLog first = RunFight(99);
    FightLog second = RunFight(99);
    ASSERT_EQ(first.frames, second.frames);
    for (std::size_t i = 0; i < first.hashes.size(); ++i)
        ASSERT_EQ(first.hashes[i], second.hashes[i]) << "frame " << i + 1;
    EXPECT_EQ(first.strikeFrames, second.strikeFrames);
    EXPECT_EQ(first.noticeFrame, second.noticeFrame);
}

TEST_F(FightTest, AFoeTheHeroKnocksBackLandsAndComesToRest) {
    scene.Clear();
    battle_testing::ResetGameWide();
    auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
    library.effects.assign(TemplateLibrary::kHitEffect + 1, eng::TemplateRef());
    library.effects[TemplateLibrary::kHitEffect] = "FxHit";
    library.audios.resize(TemplateLibrary::kHurtAudio + 1);
    library.audios[TemplateLibrary::kHurtAudio] =
        &scene.CreateObject("hurt cry")->AddComponent<eng::AudioSource>();
    BattleController& battle = MakeBattle();
    eng::Object* place = scene.CreateObject("Meadow", battle.placeTr.get());
    scene.CreateObject(BattleController::kEdgeChildName, place)
        ->AddComponent<eng::EdgeCollider>()
        .SetPoints({{-30, 0}, {30, 0}});
    Unit& hero = *scene.Instantiate("unit_ally_swordsman", {-20, 0.02f, 0}, 0, battle.unitTr.get())
                      ->GetComponent<Unit>();
    Unit& foe = *scene.Instantiate("unit_bandit", {0, 0.02f, 0}, 0, battle.unitTr.get())
                     ->GetComponent<Unit>();
    hero.SetAttributes(Record(500, 10, 100));
    foe.SetAttributes(Record(500, 10, 100));
    battle.btlUnit = &hero;
    foe.GetComponent<HumanAI>()->SetEnabled(false);  // both stand still
    hero.GetComponent<HumanAI>()->SetEnabled(false);
    Frames(60);  // and settle on the ground
    const float startX = foe.transform().position().x;

    // Units are light enough to jump, so each blow throws the foe a good way clear: it flies
    // off to the right, lands and slides to a stop before the next one.
    float lastX = startX;
    for (int blow = 0; blow < 3; ++blow) {
        foe.DealDamage(&hero, 10, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
        ASSERT_GT(foe.rb->velocity().x, 0) << "pushed away from the hero";
        Frames(120);
        const float x = foe.transform().position().x;
        EXPECT_GT(x, lastX + 5) << "blow " << blow;
        EXPECT_LT(x, lastX + 9) << "blow " << blow;
        EXPECT_NEAR(foe.rb->velocity().x, 0, 1e-3f) << "blow " << blow;
        lastX = x;
    }
    EXPECT_NEAR(foe.transform().position().y, 0, 0.05f);
    EXPECT_NEAR(foe.rb->velocity().x, 0, 1e-3f);
}

TEST_F(FightTest, TheFightSceneLoadsWithBothSidesAndItsWatchersAndCamp) {
    scene.Clear();
    scene.Load("fight");
    Frames(2);
    BattleController* battle = BattleController::instance;
    ASSERT_NE(battle, nullptr);
    EXPECT_GE(battle->plcInfoList.size(), 3u);
    ASSERT_TRUE(battle->btlUnit);
    // Every unit template the library names can be made.
    TemplateLibrary& library = TemplateLibrary::Get();
    for (int index : {0, CoverPointManager::kUnitIndex, PointSpawner::kUnitIndex}) {
        eng::Object* o = scene.Instantiate(library.GetUnit(index).name);
        EXPECT_NE(o->GetComponent<Unit>(), nullptr) << index;
        EXPECT_NE(o->GetComponent<HumanAI>(), nullptr) << index;
        scene.Destroy(o);
    }
    ASSERT_TRUE(battle->coverManager);
    EXPECT_EQ(battle->coverManager->assignments.size(), 5u);
    int sides[2] = {0, 0};
    for (eng::Object* o : battle->unitTr->children())
        if (Unit* u = o->GetComponent<Unit>();
            u && u->defaultPlayerId >= 0 && u->defaultPlayerId < 2)
            ++sides[u->defaultPlayerId];
    EXPECT_GE(sides[0], 3);
    EXPECT_GE(sides[1], 10);  // bandits, watchers and the camp's swordsmen
}

}  // namespace
