// The bomb on its fuse or as a mine, and the lightning strike aimed at the battle unit.
#include <gtest/gtest.h>

#include "combat/states/fly_by_hit_state.hpp"
#include "core/text_table.hpp"
#include "effects/entities/bomb.hpp"
#include "effects/entities/lightning_tjf.hpp"
#include "field_fixture.hpp"

namespace {

using field_testing::FieldTest;
using field_testing::Hit;

// Length of one frame in real seconds, used as the unit of tolerance for waits that can only end
// on a frame.
constexpr double kFrame = 1.0 / 60;

// These tests spawn a bomb or a bolt among placed units, let time pass and read the recorded hits,
// texts and blast objects. The fuse is measured in real time and the life of the blast in game
// time, so the helpers note unscaled time for the countdown. A handle tells when the bomb or bolt
// is gone; its plain reference must not be used after that.
class BombStrikeTest : public FieldTest {
  protected:
    // The countdown texts the bomb shows, each with the real time it appeared.
    struct Count {
        std::string text;
        double realTime;
    };
    // Each text once, when it first shows.
    void NoteCountdown(std::vector<Count>& out) {
        for (const auto& t : Texts()) {
            if (t.type != FloatingTextType::Secret) continue;
            bool seen = false;
            // A text stays up for many frames and this runs on each of them, so one already noted
            // is skipped and keeps the time of its first showing.
            for (const Count& c : out) seen |= c.text == t.text;
            if (!seen) out.push_back({t.text, eng::Time::unscaledTime});
        }
    }
    static int BlastsIn(eng::Scene& s) {
        int n = 0;
        // An object being destroyed may still be listed among the roots, so it is left out of the
        // count.
        for (eng::Object* o : s.roots())
            if (o->name() == "FxBoom" && !o->IsDestroying()) ++n;
        return n;
    }
};

TEST_F(BombStrikeTest, AFourSecondFuseCountsThreeTwoOneThenBlowsUpAtAnySpeed) {
    // Doubling the game speed must not shorten the fuse: both passes expect the same four real
    // seconds.
    for (float speed : {1.8f, 3.6f}) {
        SCOPED_TRACE(speed);
        SetGameSpeed(speed);
        Unit& hero = Body(0, {-20, 0});
        Unit& foe = Body(1, {1, 0});
        Unit& tavern = Body(1, {-1, 0});
        tavern.attributes->category = UnitCategory::Build;
        auto& bomb = Spawn<Bomb>("sk_bomb", {0, 0}, &hero);
        bomb.damage = 150;
        bomb.timeCount = 4;
        eng::Handle<Bomb> alive = &bomb;
        const double start = eng::Time::unscaledTime;
        std::vector<Count> counts;
        double blewAt = -1;
        // The limit of six seconds ends the loop if the bomb never goes off; blewAt then stays at
        // -1 and fails its check.
        while (eng::Time::unscaledTime - start < 6) {
            Frames(1);
            NoteCountdown(counts);
            if (!alive) {
                blewAt = eng::Time::unscaledTime - start;
                break;
            }
        }
        ASSERT_EQ(counts.size(), 3u);
        const char* shown[] = {"3", "2", "1"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(counts[i].text, shown[i]);
            // The numbers 3, 2 and 1 are due after one, two and three seconds. Each wait can
            // overrun by a frame, so the tolerance grows from two frames to four.
            EXPECT_NEAR(counts[i].realTime - start, double(i + 1), double(i + 2) * kFrame);
        }
        EXPECT_NEAR(blewAt, 4, 2 * kFrame);
        // Everyone in reach is struck; the building is not thrown.
        for (Unit* u : {&foe, &tavern}) {
            ASSERT_EQ(HitsOn(*u).size(), 1u);
            const Hit& h = HitsOn(*u)[0];
            EXPECT_EQ(h.amount, 150);
            EXPECT_EQ(h.flags & DamageFlags::NeiGong, DamageFlags::NeiGong);
            EXPECT_EQ(h.distance, AttackDistance::Continue);
            EXPECT_EQ(h.attacker, &hero);
        }
        EXPECT_TRUE(foe.GetFSM()->HasState<FlyByHitState>());
        EXPECT_FALSE(tavern.GetFSM()->HasState<FlyByHitState>());
        // The blast outlives the bomb by three game seconds, twice the bomb's scale.
        ASSERT_EQ(BlastsIn(scene), 1);
        // 2.9 and then 3.1 game seconds after the bomb went off bracket the blast's life of three.
        GameSeconds(2.9);
        EXPECT_EQ(BlastsIn(scene), 1);
        GameSeconds(0.2);
        EXPECT_EQ(BlastsIn(scene), 0);
        // The next pass puts new units in the same places, so the old ones must go, and old
        // countdown texts would be taken for new ones.
        for (Unit* u : {&hero, &foe, &tavern}) scene.Destroy(&u->object());
        ClearTexts();
    }
}

TEST_F(BombStrikeTest, TheBlastIsTwiceTheBombsScale) {
    Unit& hero = Body(0, {-20, 0});
    auto& bomb = Spawn<Bomb>("sk_bomb", {0, 0}, &hero);
    bomb.timeCount = 0;
    bomb.transform().SetLocalScale({2, 2, 2});
    Frames(2);
    eng::Object* blast = nullptr;
    for (eng::Object* o : scene.roots())
        if (o->name() == "FxBoom") blast = o;
    ASSERT_NE(blast, nullptr);
    const eng::Template& t = eng::Assets::GetTemplate("FxBoom");
    const float templateScale = float(t.data["scale"][0].GetNumber(1));
    // The bomb's scale of 2, doubled, multiplies the template's own scale by 4.
    EXPECT_FLOAT_EQ(blast->transform().localScale().x, templateScale * 4);
}

TEST_F(BombStrikeTest, AMineWaitsForAnEnemyWithinFourTimesItsScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Unit& hero = Body(0, {-40, 0});
        Unit& foe = Body(1, {20, 0});
        auto& mine = Spawn<Bomb>("sk_bomb", {0, 0}, &hero);
        // With this timeCount the bomb acts as a mine: twenty game seconds pass without a blast
        // while the foe is far off.
        mine.timeCount = 99999;
        mine.damage = 50;
        mine.transform().SetLocalScale({scale, scale, scale});
        eng::Handle<Bomb> alive = &mine;
        GameSeconds(20);
        EXPECT_TRUE(alive);
        // Listed, but just outside the reach: nothing.
        MoveTo(foe, {4 * scale + 0.3f, 0});
        Frames(1);
        // The mine already lists the foe as a target here, so being listed is not enough; the
        // distance decides.
        ASSERT_EQ(mine.GetTargets().size(), 1u);
        Frames(10);
        EXPECT_TRUE(alive);
        EXPECT_TRUE(Texts().empty());
        // A step inside sets it off in that very frame.
        MoveTo(foe, {4 * scale - 0.3f, 0});
        Frames(1);
        EXPECT_FALSE(alive);
        EXPECT_EQ(HitsOn(foe).size(), 1u);
        for (Unit* u : {&hero, &foe}) scene.Destroy(&u->object());
        // The destroyed units get a frame to leave the scene before the next pass fills it again.
        Frames(1);
    }
}

class StrikeTest : public BombStrikeTest {
  protected:
    StrikeTest() { TextTable::languageIndex = 1; }
};

TEST_F(StrikeTest, TheBattleUnitStandingInTheBoltIsStruckOnceWhenItSwitchesOn) {
    Unit& hero = Body(0, {0, 0}, 1000);
    MakeHero(hero);
    Unit& foe = Body(1, {0.3f, 0});
    auto& strike = Spawn<LightningTJF>("sk_lightning_strike", {0, 0}, nullptr);
    eng::Handle<LightningTJF> alive = &strike;
    ASSERT_TRUE(strike.boxCollider);
    // A start other than 0 shows that the strike adds 80 to the value, 5 + 80 = 85, instead of
    // setting it.
    battle->hksVal = 5;
    // A second of warning with the collider off.
    GameSeconds(0.95);
    EXPECT_FALSE(strike.boxCollider->enabled());
    EXPECT_TRUE(HitsOn(hero).empty());
    GameSeconds(0.1);
    EXPECT_TRUE(strike.boxCollider->enabled());
    // The collider has just been switched on, and the hit is read one frame later.
    Frames(1);
    ASSERT_EQ(HitsOn(hero).size(), 1u);
    const Hit& h = HitsOn(hero)[0];
    EXPECT_EQ(h.amount, 200);
    // The bolt was spawned without an owner, so its hit names no attacker.
    EXPECT_EQ(h.attacker, nullptr);
    EXPECT_EQ(h.distance, AttackDistance::Continue);
    EXPECT_EQ(h.flags & DamageFlags::NeiGong, DamageFlags::NeiGong);
    EXPECT_TRUE(hero.GetFSM()->HasState<FlyByHitState>());
    EXPECT_EQ(battle->hksVal, 85);
    EXPECT_NE(toast->text().find(TextTable::GetText(LightningTJF::kToastKey)), std::string::npos);
    // Out and back in within the strike second: no second hit; the other side never.
    MoveTo(hero, {10, 0});
    Frames(2);
    MoveTo(hero, {0, 0});
    Frames(2);
    EXPECT_EQ(HitsOn(hero).size(), 1u);
    EXPECT_TRUE(HitsOn(foe).empty());
    EXPECT_EQ(battle->hksVal, 85);
    // Gone three seconds after it came (each wait ends on a frame).
    GameSeconds(2.95 - eng::Time::time);
    EXPECT_TRUE(alive);
    GameSeconds(0.15);
    EXPECT_FALSE(alive);
}

TEST_F(StrikeTest, OtherUnitsAndALateBattleUnitAreNeverStruck) {
    Unit& hero = Body(0, {10, 0}, 1000);
    MakeHero(hero);
    Unit& foe = Body(1, {0, 0});
    Unit& ally = Body(0, {0.3f, 0});
    Spawn<LightningTJF>("sk_lightning_strike", {0, 0}, nullptr);
    // The strike second lies between 1 and 2 seconds, so it is over by now. The foe and the ally
    // stood in the bolt throughout, while the hero waited outside at 10.
    GameSeconds(2.1);
    EXPECT_TRUE(HitsOn(foe).empty());
    EXPECT_TRUE(HitsOn(ally).empty());
    // After the strike second the bolt hits nobody, not even the battle unit.
    MoveTo(hero, {0, 0});
    Frames(2);
    EXPECT_TRUE(HitsOn(hero).empty());
    EXPECT_EQ(battle->hksVal, 0);
}

TEST_F(StrikeTest, TheToastExistsInBothLanguages) {
    const auto& entry = TextTable::GetEntry(LightningTJF::kToastKey);
    EXPECT_FALSE(entry[0].empty());
    EXPECT_FALSE(entry[1].empty());
}

}  // namespace
