#pragma once
// Stand-ins for skill kinds whose own classes come later, and a fixture that puts units on
// sides with their side lists filled.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/core_fixture.hpp"
#include "core/player.hpp"
#include "core/player_registry.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/core/time.hpp"
#include "skills/active_skill.hpp"
#include "skills/skill.hpp"

namespace skills_testing {

// An active kind that refuses its cast while `refuse` is set, and that can treat chosen units
// as busy casting.
class TestActive : public ActiveSkill {
  public:
    bool refuse = false;
    int exits = 0;
    std::vector<const Unit*> busy;
    bool BeginCast(Unit* castTarget) override {
        ActiveSkill::BeginCast(castTarget);
        return !refuse;
    }
    void OnStateExit() override { ++exits; }

  protected:
    bool IsFreeToAct(Unit& enemy) const override {
        for (const Unit* u : busy)
            if (u == &enemy) return false;
        return true;
    }
};

// A passive kind that counts its ticks and notes the frame of each.
class TestPassive : public PassiveSkill {
  public:
    int ticks = 0;
    std::vector<std::int64_t> frames;
    void OnTick() override {
        ++ticks;
        frames.push_back(eng::Time::frameCount);
    }
};

// Puts makers for two kinds in place for one test and takes them out again.
class KindDoubles {
  public:
    KindDoubles() {
        oldActive_ =
            Skill::ReplaceKindMaker(SkillKind::WJJ, [] { return std::make_shared<TestActive>(); });
        oldPassive_ =
            Skill::ReplaceKindMaker(SkillKind::Fan, [] { return std::make_shared<TestPassive>(); });
    }
    ~KindDoubles() {
        Skill::ReplaceKindMaker(SkillKind::WJJ, oldActive_);
        Skill::ReplaceKindMaker(SkillKind::Fan, oldPassive_);
    }

  private:
    Skill::KindMaker oldActive_, oldPassive_;
};

class SkillTest : public core_testing::CoreTest {
  protected:
    // A live unit standing on a side and listed by it, at a position.
    Unit& Fighter(int side, eng::Vec2 at = {}, const std::string& name = "fighter") {
        Unit& u = MakeUnit(side, name);
        u.transform().SetPosition({at.x, at.y, 0});
        u.GetPlayer()->AddUnit(u);
        return u;
    }
};

}  // namespace skills_testing
