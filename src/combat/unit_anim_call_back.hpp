#pragma once
// Sits beside a unit's animator and hands the clips' named frames (strike, end of swing, start
// and end of a spell, end of a forced pose) to the unit's state machine.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

class FSM;

class UnitAnimCallBack : public eng::Component {
  public:
    // Set on the unit template; without it the events do nothing.
    eng::Handle<FSM> mFSM;

    void AttackCallBack();
    void AttackEndCallBack();
    void SpellStartCallBack();
    void SpellEndCallBack();
    void OnControlEndCallBack();

    void Awake() override;
    void Read(eng::FieldReader& f) override;
};
