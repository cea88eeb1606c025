#pragma once
// The traction skill's ball: the enemy it touches is frozen, shown flung, and dragged along
// wherever the ball goes. A later catch replaces the held one. Every unit it froze is let go
// when the ball is finished or destroyed. A ball whose caster is gone finishes itself.
#include <vector>

#include "effects/entities/skill_entity.hpp"

class TractionBall : public SkillEntity {
  public:
    // The unit being dragged; none until the first catch.
    eng::Handle<Unit> target;
    // Every unit the ball froze, to be let go once.
    std::vector<eng::Handle<Unit>> frozen;
    // Objects of the skill's cast that go with the ball (the hand glow, the lightning line, the
    // thunder cloud), so that nothing of the cast outlives a caster removed from the battle.
    std::vector<eng::Handle<eng::Object>> companions;

    // The skill's work with the ball is over: the frozen units go free and the ball goes.
    void Finish();

    void OnEntityEnter(BaseEntity* other) override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Ends the freeze of every unit the ball froze; safe to repeat.
    void ReleaseAll();
};
