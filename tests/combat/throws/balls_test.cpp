// The balls: how often each leaves its field, the field's values by the thrower's inner
// power, the vase's level and the game mode, the water ball's heal and washing, and a ball
// knocked back by a trait, which leaves nothing.
#include <deque>

#include "combat/throws/throw_du_qiu.hpp"
#include "combat/throws/throw_lei_qiu.hpp"
#include "combat/throws/throw_shui_qiu.hpp"
#include "core/player_data.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/entities/fountain.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/thunder_power.hpp"
#include "engine/core/random.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {

// Every test here starts from one thrower and one target on opposing sides, the target ten units
// to the right.
class BallsTest : public ThrowKindsTest {
  protected:
    BallsTest() {
        hero = MakeFighter(0, {0, 0, 0}, "hero");
        // The first number is the health, which a loss of 50 takes to 50; the sixth is the inner
        // power of 100 from which the fields' damage and the water ball's heal are worked out.
        hero.unit->attributes->SetBaseStats(100, 7, 0, 0, 0, 100, 0);
        hero.unit->bufferHandle = std::make_shared<BuffHandler>();
        hero.unit->bufferHandle->BindUnit(*hero.unit);
        aim = MakeFighter(1, {10, 0, 0}, "aim");
        aim.unit->attributes->SetBaseStats(100000, 7, 0, 0, 0, 9, 0);
    }
    // The script is shared by the whole program, so one left behind would feed its draws to the
    // next test.
    ~BallsTest() override { eng::Random::ClearScript(); }

    // Throws the ball at the aim's feet, lets it land there on nobody with the draw given.
    void ThrowAndLand(const char* templ, int level, double draw) {
        Throw* t = Make<Throw>(templ, {0, 0, 0});
        t->lv = level;
        t->Launch(hero.unit, nullptr, aim.unit, true);
        // The ball has its destination by now, so lifting the target 40 units leaves the landing
        // spot empty. It stays up there afterwards, which is why callers put it back at {10, 0, 0}
        // before they throw again.
        aim.unit->transform().SetPosition({10, 40, 0});
        // Scripted only after the launch, so that nothing drawn while launching can use up the
        // value meant for the landing.
        eng::Random::Script(std::deque<double>{draw});
        Frames(70);
        eng::Random::ClearScript();
    }

    Fighter hero, aim;
};

struct ChanceCase {
    const char* templ;
    int level;
    int draw;
    bool spawns;
};

}  // namespace

TEST_F(BallsTest, EachBallLeavesItsFieldAsOftenAsItsChanceSays) {
    // A field appears when the draw is below the chance. The water ball's limits of 26 at level 1
    // and 98 at level 10 fit 8 × level + 18, the poison ball's is 30, and the thunder ball still
    // leaves its field on a 99.
    const ChanceCase cases[] = {
        {"throw_shuiqiu", 1, 25, true},   {"throw_shuiqiu", 1, 26, false},
        {"throw_shuiqiu", 10, 97, true},  {"throw_shuiqiu", 10, 98, false},
        {"throw_shuiqiu", 10, 99, false}, {"throw_duqiu", 1, 29, true},
        {"throw_duqiu", 1, 30, false},    {"throw_leiqiu", 1, 99, true},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " level " + std::to_string(c.level) + " draw " +
                     std::to_string(c.draw));
        aim.unit->transform().SetPosition({10, 0, 0});
        ThrowAndLand(c.templ, c.level, c.draw);
        EXPECT_EQ(Field() != nullptr, c.spawns);
        // Field() must find nothing left from this case, or the next one would pass or fail on an
        // old field.
        if (SkillEntity* p = Field()) scene.Destroy(&p->object());
        Frames(1);
    }
}

TEST_F(BallsTest, TheFieldsTakeTheirValuesFromInnerPowerLevelAndMode) {
    // This mode is the leading 2 in the sums noted below for spd, duVal and ruoVal, so it has to
    // be set before the first throw.
    PlayerData::GetInstance()->gameMode = 2;
    const auto check = [&](SkillEntity* e, eng::Vec3 at) {
        // A failed ASSERT returns from this lambda only, not from the test, hence the null check
        // before each field's own values are read.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->owner.get(), hero.unit);
        EXPECT_TRUE(e->skill.expired());
        EXPECT_NEAR(e->transform().position().x, at.x, 1e-3f);
        EXPECT_NEAR(e->transform().position().y, at.y, 1e-3f);
    };
    // (3 × 30 + 100) % of 100, one unit below the landing, which aims at the body.
    ThrowAndLand("throw_shuiqiu", 3, 0);
    Fountain* spout = Field<Fountain>();
    check(spout, {10, 1, 0});
    if (spout) {
        EXPECT_EQ(spout->damage, 190);
        scene.Destroy(&spout->object());
    }
    Frames(1);
    // A fifth of 100; spd 2 × 15 + 20, duVal 2 × 5 + 10.
    aim.unit->transform().SetPosition({10, 0, 0});
    ThrowAndLand("throw_duqiu", 1, 0);
    PoisonousCircle* circle = Field<PoisonousCircle>();
    check(circle, {10, 0, 0});
    if (circle) {
        EXPECT_EQ(circle->damage, 20);
        EXPECT_EQ(circle->spd, 50);
        EXPECT_EQ(circle->duVal, 20);
        scene.Destroy(&circle->object());
    }
    Frames(1);
    // Half of 100; 2 × 8 + 10.
    aim.unit->transform().SetPosition({10, 0, 0});
    ThrowAndLand("throw_leiqiu", 1, 0);
    ThunderPower* thunder = Field<ThunderPower>();
    check(thunder, {10, 0, 0});
    if (thunder) {
        EXPECT_EQ(thunder->damage, 50);
        EXPECT_EQ(thunder->ruoVal, 26);
    }
}

TEST_F(BallsTest, AWaterBallThatRaisesItsFountainHealsItsOwnerAndWashesItsStatusesOff) {
    // Health has to be below its maximum for a heal to show: 100 - 50 leaves 50, and the later 15
    // brings it to 65.
    hero.unit->ChangeHp(-50, nullptr, nullptr, false, 0, AttackDistance::None);
    hero.unit->bufferHandle->ApplySlot0Effect(5, false);
    // Without a status in place first, the zero expected at the end would prove nothing.
    ASSERT_GT(hero.unit->bufferHandle->GetSlot0DamageFactor(), 0);
    // Failing its chance, it does neither.
    ThrowAndLand("throw_shuiqiu", 1, 26);
    EXPECT_EQ(Hp(hero), 50);
    EXPECT_GT(hero.unit->bufferHandle->GetSlot0DamageFactor(), 0);
    // Level 1: 15 % of the inner power of 100.
    aim.unit->transform().SetPosition({10, 0, 0});
    ThrowAndLand("throw_shuiqiu", 1, 0);
    EXPECT_EQ(Hp(hero), 65);
    EXPECT_EQ(hero.unit->bufferHandle->GetSlot0DamageFactor(), 0);
}

TEST_F(BallsTest, ABallKnockedBackByATraitLeavesNothing) {
    Fighter blocker = MakeFighter(1, {5, 6.6f, 0}, "blocker");
    blocker.unit->attributes->SetBaseStats(100000, 7, 0, 0, 0, 9, 0);
    // The blocker hangs on the balls' arc half-way to the target, and its answering trait goes in
    // front of any passive skills it already has.
    blocker.unit->psvSkills.insert(blocker.unit->psvSkills.begin(),
                                   std::make_shared<ThrowAnswer>(1));
    for (const char* templ : {"throw_shuiqiu", "throw_duqiu", "throw_leiqiu"}) {
        SCOPED_TRACE(templ);
        aim.unit->transform().SetPosition({10, 0, 0});
        Throw* t = Make<Throw>(templ, {0, 0, 0});
        // The handle turns false once the ball is destroyed, when the raw pointer could no longer
        // be used.
        eng::Handle<Throw> h(t);
        t->Launch(hero.unit, nullptr, aim.unit, true);
        // Zeros pass every ball's chance, so a missing field can only come from the knock and not
        // from an unlucky draw.
        eng::Random::Script(std::deque<double>{0, 0, 0, 0});
        Frames(60 * 5);
        eng::Random::ClearScript();
        EXPECT_FALSE(h);
        EXPECT_EQ(Field(), nullptr);
    }
    // The log is kept across the loop: one blow from each of the three balls.
    EXPECT_EQ(blocker.log->hits.size(), 3u);
}

TEST(ThrowShuiQiuDescription, TheVaseDescribesChanceFountainAndHealByLevel) {
    TextTable::ResetInstance();
    const std::string text = ThrowShuiQiu::BuildDescription(3);
    // The angle brackets pin the whole number between two tags, so 142% would not match. At level
    // 3 the chance is 3 × 8 + 18 and the fountain's damage 3 × 30 + 100.
    EXPECT_NE(text.find(">42%<"), std::string::npos) << text;
    EXPECT_NE(text.find(">190%<"), std::string::npos) << text;
    EXPECT_NE(text.find(">25%<"), std::string::npos) << text;
    EquipmentItem vase;
    // The quality serves as the level of the text, and is set first so that it is there when the
    // kind is chosen.
    vase.quality = 2;
    vase.SetKind(EquipmentKind::ping);
    EXPECT_EQ(vase.levelText, ThrowShuiQiu::BuildDescription(2));
}
