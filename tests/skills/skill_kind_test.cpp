// The skill-kind factory: what each kind builds, binding into the owner's lists, levels.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "combat/weapons/weapon.hpp"
#include "core/damage_flags.hpp"
#include "core/text_table.hpp"
#include "engine/core/data.hpp"
#include "effects/passive/skill_bbfj.hpp"
#include "effects/passive/skill_dun_chong.hpp"
#include "effects/passive/skill_fan.hpp"
#include "effects/passive/skill_lightning_chain.hpp"
#include "engine/core/log.hpp"
#include "skill_doubles.hpp"
#include "skills/active/skill_ju_dun.hpp"
#include "skills/active/skill_ljf.hpp"
#include "skills/active/skill_ltyj.hpp"
#include "skills/active/skill_wjj.hpp"
#include "skills/active/skill_xfhl.hpp"

namespace {

using skills_testing::KindDoubles;
using skills_testing::SkillTest;
using skills_testing::TestActive;
using skills_testing::TestPassive;

class SkillKindTest : public SkillTest {};

// The errors logged while the kind is asked for; the factory must then answer none.
std::string ErrorOf(SkillKind kind, Unit& owner) {
    std::string errors;
    // Messages below Error are dropped, and each one kept ends in a newline so that several can be
    // searched as one text.
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view message) {
        if (level == eng::LogLevel::Error) errors += std::string(message) + "\n";
    });
    std::shared_ptr<Skill> skill = Skill::CreateByKind(kind, owner);
    // The sink writes into the local string, so it has to be gone before this function returns; a
    // later log line would otherwise write to a dead object.
    eng::Log::SetSink(nullptr);
    // If the kind does build a skill, the answer is empty text, and the searches the callers make
    // in it then fail. That is how an unexpected skill shows up as a test failure.
    if (skill) return "";
    EXPECT_FALSE(errors.empty()) << "no skill and no error for " << Skill::KindName(kind);
    return errors;
}

// Walks the whole kind table with one owner. A row with a class name must give a skill of that
// class, and a row without one must give null and an error. The skills pile up in the owner's two
// lists, so the totals at the end also catch a kind that lands in the wrong list or is added
// twice.
TEST_F(SkillKindTest, EveryKindBuildsItsClassOrNamesWhatIsMissing) {
    struct Case {
        SkillKind kind;
        const char* className;  // empty: the kind builds no skill
    };
    // The rows stand in the order of the enum, because the loop uses the row index as the kind's
    // number: None is row 0, Zhang row 26, WJJ row 27 and DunChong row 33. A new kind needs its
    // row at the matching place.
    const Case cases[] = {
        {SkillKind::None, ""},
        {SkillKind::Normal, ""},
        {SkillKind::HitFly, ""},
        {SkillKind::Thump, ""},
        {SkillKind::Bounce, ""},
        {SkillKind::Dizzy, "SkillLightningChain"},
        {SkillKind::TeShuJinZhan, ""},
        {SkillKind::Jian, ""},
        {SkillKind::Dao, ""},
        {SkillKind::Qt, ""},
        {SkillKind::St, ""},
        {SkillKind::Qiang, ""},
        {SkillKind::Nu, ""},
        {SkillKind::Aq, ""},
        {SkillKind::JJD, ""},
        {SkillKind::KSD, ""},
        {SkillKind::SBJ, ""},
        {SkillKind::FSD, ""},
        {SkillKind::SYD, ""},
        {SkillKind::QFJ, ""},
        {SkillKind::LHB, ""},
        {SkillKind::HJJ, ""},
        {SkillKind::YA, ""},
        {SkillKind::All, ""},
        {SkillKind::Lightning_Chain, "SkillLightningChain"},
        {SkillKind::Fan, "SkillFan"},
        {SkillKind::Zhang, ""},
        {SkillKind::WJJ, "SkillWJJ"},
        {SkillKind::LTYJ, "SkillLTYJ"},
        {SkillKind::XFHL, "SkillXFHL"},
        {SkillKind::JuDun, "SkillJuDun"},
        {SkillKind::BBFJ, "SkillBBFJ"},
        {SkillKind::LJF, "SkillLJF"},
        {SkillKind::DunChong, "SkillDunChong"},
    };
    // This has to stop the test on failure: the loop below runs to kKindCount and would read past
    // the end of a shorter table.
    ASSERT_EQ(std::size(cases), std::size_t(Skill::kKindCount));
    Unit& owner = Fighter(0);
    for (int i = 0; i < Skill::kKindCount; ++i) {
        const Case& c = cases[i];
        // Catches rows out of order. With two rows swapped the size would still be right, but the
        // index would no longer equal the kind.
        ASSERT_EQ(static_cast<int>(c.kind), i);
        SCOPED_TRACE(std::string(Skill::KindName(c.kind)));
        EXPECT_EQ(Skill::KindClassName(c.kind), c.className);
        // The weapon passives are built: their kinds give a skill of their class.
        if (std::string_view(c.className) == "SkillLightningChain") {
            EXPECT_TRUE(std::dynamic_pointer_cast<SkillLightningChain>(
                Skill::CreateByKind(c.kind, owner)));
            // Leaving the pass here matters: ErrorOf further down would ask the factory for the
            // same kind again, and the extra skill would upset the totals checked after the loop.
            continue;
        }
        if (std::string_view(c.className) == "SkillFan") {
            EXPECT_TRUE(std::dynamic_pointer_cast<SkillFan>(Skill::CreateByKind(c.kind, owner)));
            continue;
        }
        if (std::string_view(c.className) == "SkillBBFJ") {
            EXPECT_TRUE(std::dynamic_pointer_cast<SkillBBFJ>(Skill::CreateByKind(c.kind, owner)));
            continue;
        }
        if (std::string_view(c.className) == "SkillDunChong") {
            EXPECT_TRUE(
                std::dynamic_pointer_cast<SkillDunChong>(Skill::CreateByKind(c.kind, owner)));
            continue;
        }
        // The weapons' active skills are built too.
        const std::string_view cls = c.className;
        if (cls == "SkillWJJ" || cls == "SkillLTYJ" || cls == "SkillXFHL" ||
            cls == "SkillJuDun" || cls == "SkillLJF") {
            // The factory is asked once and the result is held against five classes. The class
            // name from the row decides which cast counts, so a WJJ row that got a SkillLJF still
            // fails.
            std::shared_ptr<Skill> made = Skill::CreateByKind(c.kind, owner);
            const bool right =
                (cls == "SkillWJJ" && std::dynamic_pointer_cast<SkillWJJ>(made)) ||
                (cls == "SkillLTYJ" && std::dynamic_pointer_cast<SkillLTYJ>(made)) ||
                (cls == "SkillXFHL" && std::dynamic_pointer_cast<SkillXFHL>(made)) ||
                (cls == "SkillJuDun" && std::dynamic_pointer_cast<SkillJuDun>(made)) ||
                (cls == "SkillLJF" && std::dynamic_pointer_cast<SkillLJF>(made));
            EXPECT_TRUE(right);
            continue;
        }
        // Rows with an empty class name come through to here. ErrorOf checks that no skill came
        // back and hands over the log text, which must name the kind.
        const std::string error = ErrorOf(c.kind, owner);
        // The other classes are not built yet: each kind gives no skill and logs which class
        // it lacks, or that it builds nothing at all.
        EXPECT_NE(error.find(std::string(Skill::KindName(c.kind))), std::string::npos) << error;
        if (*c.className)
            EXPECT_NE(error.find(c.className), std::string::npos) << error;
        else
            EXPECT_NE(error.find("builds no skill"), std::string::npos) << error;
    }
    // WJJ, LTYJ, XFHL, JuDun and LJF.
    EXPECT_EQ(owner.actSkills.size(), 5u);
    // Dizzy, Lightning_Chain, Fan, BBFJ and DunChong.
    EXPECT_EQ(owner.psvSkills.size(), 5u);
}

// With the doubles in place, WJJ builds a TestActive and Fan a TestPassive, so the binding is
// checked without the behaviour of the real classes.
TEST_F(SkillKindTest, ABuiltKindLandsInTheMatchingListOnce) {
    KindDoubles doubles;
    Unit& owner = Fighter(0);
    auto active = Skill::CreateByKind(SkillKind::WJJ, owner);
    auto passive = Skill::CreateByKind(SkillKind::Fan, owner);
    ASSERT_TRUE(std::dynamic_pointer_cast<TestActive>(active));
    ASSERT_TRUE(std::dynamic_pointer_cast<TestPassive>(passive));
    EXPECT_EQ(active->owner.get(), &owner);
    ASSERT_EQ(owner.actSkills.size(), 1u);
    ASSERT_EQ(owner.psvSkills.size(), 1u);
    // Compares the pointers themselves: the list must share the very object the caller got, not
    // hold a second one of the same kind.
    EXPECT_EQ(owner.actSkills[0], active);
    EXPECT_EQ(owner.psvSkills[0], passive);
    // Binding to the unit that holds it already changes nothing.
    active->Bind(owner);
    passive->Bind(owner);
    // A repeated Bind must not append again, so both lists still have a single entry.
    EXPECT_EQ(owner.actSkills.size(), 1u);
    EXPECT_EQ(owner.psvSkills.size(), 1u);
    // A new skill object starts as the constructor leaves it.
    EXPECT_TRUE(active->isReady);
    EXPECT_TRUE(active->usesSkillState);
    EXPECT_EQ(active->powerKind, 2);
    EXPECT_EQ(active->level, 1);
    EXPECT_EQ(active->category, SkillCategory::ZS);
}

TEST_F(SkillKindTest, AReplacedMakerGoesBackWhenTheDoubleLeaves) {
    Unit& owner = Fighter(0);
    { KindDoubles doubles; }
    // The doubles lived and died in the block above. Had their destructor not put the old makers
    // back, this would build a TestActive, which is no SkillWJJ, and the cast would give null.
    EXPECT_TRUE(std::dynamic_pointer_cast<SkillWJJ>(Skill::CreateByKind(SkillKind::WJJ, owner)));
    EXPECT_EQ(owner.actSkills.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SkillFan>(Skill::CreateByKind(SkillKind::Fan, owner)));
}

TEST_F(SkillKindTest, AWeaponOfLevelThreeGivesSkillsOfLevelThree) {
    KindDoubles doubles;
    Unit& owner = Fighter(0);
    Weapon& sword = scene.CreateObject("sword")->AddComponent<Weapon>();
    // The level is set before the skills are made, since it is expected to be taken over at
    // creation.
    sword.lv = 3;
    for (SkillKind kind : {SkillKind::Fan, SkillKind::WJJ}) {
        auto skill = Skill::CreateForWeapon(kind, owner, sword);
        // A new skill starts at level 1, so a 3 here shows that the weapon's level was carried
        // over.
        EXPECT_EQ(skill->level, 3);
        EXPECT_EQ(skill->sourceWeapon.get(), &sword);
        EXPECT_EQ(skill->owner.get(), &owner);
    }
    EXPECT_EQ(owner.actSkills.size(), 1u);
    EXPECT_EQ(owner.psvSkills.size(), 1u);
    // SetLevel hands back the skill itself, for chaining.
    Skill& same = owner.psvSkills[0]->SetLevel(5);
    EXPECT_EQ(&same, owner.psvSkills[0].get());
    EXPECT_EQ(same.level, 5);
}

TEST_F(SkillKindTest, OnlyKindsWithAClassTakeAMaker) {
    // Zhang is a real kind but has no class, while 40 lies beyond the last kind, 33. Both are
    // refused with the same exception.
    EXPECT_THROW(Skill::ReplaceKindMaker(SkillKind::Zhang, [] { return nullptr; }),
                 std::invalid_argument);
    EXPECT_THROW(Skill::ReplaceKindMaker(static_cast<SkillKind>(40), [] { return nullptr; }),
                 std::invalid_argument);
    Unit& owner = Fighter(0);
    // Asking for a skill is milder than replacing a maker: a number below the first kind is logged
    // and answered with null, not thrown.
    EXPECT_NE(ErrorOf(static_cast<SkillKind>(-1), owner).find("builds no skill"),
              std::string::npos);
}

TEST_F(SkillKindTest, KindsFromDataThatBuildNothingAreLoggedAndSkipped) {
    KindDoubles doubles;
    Unit& owner = Fighter(0, {}, "keeper");
    Weapon& sword = scene.CreateObject("sword")->AddComponent<Weapon>();
    // A weapon's kind list as data gives it: one good kind among three that build nothing.
    const eng::Data kinds = eng::Data::Parse("[26, 27, 40, -1]", "kind list");
    std::vector<std::string> errors;
    // The messages are kept apart here, unlike in ErrorOf, because their number is checked too.
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view message) {
        if (level == eng::LogLevel::Error) errors.emplace_back(message);
    });
    std::vector<std::shared_ptr<Skill>> built;
    // The numbers are cast without a range check, so the factory has to cope with them. 26 is
    // Zhang and has no class, 27 is WJJ and gives a TestActive, and 40 and -1 fall outside 0 to
    // 33. Null answers are skipped, which leaves one skill from four numbers.
    for (const eng::Data& k : kinds.Elements())
        if (auto skill = Skill::CreateForWeapon(static_cast<SkillKind>(k.AsInt()), owner, sword))
            built.push_back(skill);
    eng::Log::SetSink(nullptr);
    // Stops the test on a wrong count, as the first element is read next.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestActive>(built[0]));
    ASSERT_EQ(owner.actSkills.size(), 1u);
    EXPECT_EQ(owner.actSkills[0], built[0]);
    EXPECT_TRUE(owner.psvSkills.empty());
    // One error each, naming the kind and the unit that asked.
    ASSERT_EQ(errors.size(), 3u);
    for (const char* kind : {"Zhang (26)", "? (40)", "? (-1)"}) {
        SCOPED_TRACE(kind);
        bool named = false;
        // Kind and unit must stand in the same message; finding them in two different ones does
        // not count. The order of the messages is left open.
        for (const std::string& e : errors)
            named |= e.find(kind) != std::string::npos && e.find("keeper") != std::string::npos;
        EXPECT_TRUE(named);
    }
}

TEST_F(SkillKindTest, SchoolsMatchTheirHitMarks) {
    struct Case {
        SkillCategory category;
        int flags;
        bool matches;
    };
    // SF answers to PassiveCat1 and NG to PassiveCat2, and a further flag such as WaiGong does not
    // spoil the match. ZS and ZY match neither mark, even when both are set.
    const Case cases[] = {
        {SkillCategory::SF, DamageFlags::PassiveCat1, true},
        {SkillCategory::SF, DamageFlags::PassiveCat2, false},
        {SkillCategory::NG, DamageFlags::PassiveCat2 | DamageFlags::WaiGong, true},
        {SkillCategory::NG, DamageFlags::PassiveCat1, false},
        {SkillCategory::ZS, DamageFlags::PassiveCat1 | DamageFlags::PassiveCat2, false},
        {SkillCategory::ZY, DamageFlags::PassiveCat1 | DamageFlags::PassiveCat2, false},
    };
    // No owner or shared pointer is needed, since only the category and the flags are compared.
    // One object serves all rows.
    TestPassive skill;
    for (const Case& c : cases) {
        skill.category = c.category;
        EXPECT_EQ(skill.MatchesCategory(c.flags), c.matches)
            << static_cast<int>(c.category) << " " << c.flags;
    }
}

TEST_F(SkillKindTest, BaseTextsComeFromTheTextTable) {
    TestPassive skill;
    EXPECT_EQ(skill.GetDescription(1), TextTable::GetText("skill_description_default"));
    EXPECT_EQ(skill.GetEffectText(-1), TextTable::GetText("skill_effect_default"));
    // The comparison above would also hold if both texts were empty, so this makes sure there is
    // one.
    EXPECT_FALSE(skill.GetDescription(1).empty());
}

TEST_F(SkillKindTest, ASkillOutsideASharedPointerCannotBeBound) {
    Unit& owner = Fighter(0);
    TestPassive loose;
    // The owner's list holds shared pointers, and no shared pointer owns this local object. Bind
    // must throw instead of listing something that dies with the scope.
    EXPECT_THROW(loose.Bind(owner), std::logic_error);
    // The failed Bind must leave no entry behind.
    EXPECT_TRUE(owner.psvSkills.empty());
}

}  // namespace
