// The battle controller's input: the keyboard table, steering the hero and the weapon change.
#include <cmath>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "combat/states/controlled_state.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "combat/states/skill_state.hpp"
#include "core/game_state.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "skills/active_skill.hpp"
#include "skills/skill.hpp"

namespace {

FSM* MachineOf(Unit* unit) {
    return unit ? unit->GetFSM() : nullptr;
}

// The skill the hero is casting in the skill state, or none.
ActiveSkill* CastingSkill(FSM& machine) {
    if (!machine.IsInSkillState() || !machine.mSkillState) return nullptr;
    return machine.mSkillState->skill.get();
}

bool AnyDirectionReleased() {
    using eng::Input;
    using eng::Key;
    return Input::GetKeyUp(Key::A) || Input::GetKeyUp(Key::D) || Input::GetKeyUp(Key::W) ||
           Input::GetKeyUp(Key::S);
}

}  // namespace

void BattleController::ReadKeyboard() {
    using eng::Input;
    using eng::Key;
    // Battle keys belong to the battle only while no panel holds the game.
    if (GameState::IsPaused()) return;
    if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::K)) OnJumpClicked();
    if (Input::GetKeyDown(Key::C)) OpenBufferLayout();
    if (Input::GetKeyDown(Key::Q)) {
        if (BaseLayout* description = hksDesLayout.get()) description->Open(true);
    }
    if (Input::GetKeyDown(Key::Escape) && GameState::openPanelCount <= 0 &&
        !BaseLayout::EscapeTakenThisFrame())
        OnExitClicked();
    if (weaponLockOut > 0) weaponLockOut -= eng::Time::deltaTime;
    if (Input::GetKeyDown(Key::E)) RequestWeaponChange();
    if (Input::GetKey(Key::A))
        PressDirectionOne();
    else if (Input::GetKey(Key::D))
        PressDirectionZero();
    else if (Input::GetKey(Key::W))
        PressUp();
    else if (Input::GetKey(Key::S))
        PressDown();
}

void BattleController::EndWalkOnRelease() {
    // A released direction ends the walk even while a panel holds the battle keys back, so the
    // hero never walks on by itself once the panel goes.
    if (AnyDirectionReleased()) EndSDWalk();
}

void BattleController::PressDirectionOne() {
    FSM* machine = MachineOf(btlUnit.get());
    if (!machine) return;
    if (ActiveSkill* skill = CastingSkill(*machine)) {
        skill->OnDirectionInput(1);
        return;
    }
    if (machine->HasActiveState<ControlledState>()) return;
    machine->SDWalk(true);
    if (machine->mSDFlyState) machine->mSDFlyState->SetFacing(true);
}

void BattleController::PressDirectionZero() {
    Unit* hero = btlUnit.get();
    FSM* machine = MachineOf(hero);
    if (!machine) return;
    if (ActiveSkill* skill = CastingSkill(*machine)) {
        // A cast turns to the right on request; to the left it keeps its facing.
        hero->SetFaceLeft(false);
        skill->OnDirectionInput(0);
        return;
    }
    if (machine->HasActiveState<ControlledState>()) return;
    machine->SDWalk(false);
    if (machine->mSDFlyState) machine->mSDFlyState->SetFacing(false);
}

void BattleController::PressUp() {
    // Up and down steer only the wheel.
}

void BattleController::PressDown() {
}

void BattleController::EndSDWalk() {
    if (FSM* machine = MachineOf(btlUnit.get())) machine->EndState<SDWalkState>();
}

void BattleController::RequestWeaponChange() {
    if (weaponLockOut > 0) return;
    Unit* hero = btlUnit.get();
    if (!hero) return;
    if (hero->qhAtkSkillType == SkillKind::JuDun) {
        // The shield art holds the weapon: say so, and leave the next press free.
        ShowMainToast(TextTable::GetText(kWeaponRefusedKey), {1.0f, 60 / 255.0f, 60 / 255.0f, 1});
        return;
    }
    ChangeWeapon();
    weaponLockOut = kWeaponLockOut;
}

void BattleController::ChangeWeapon() {
    FSM* machine = MachineOf(btlUnit.get());
    if (!machine || !machine->CanChangeWeapon()) return;
    // Equipping the candidates and swapping the two weapons follow the weapons' kinds.
}

void BattleController::OpenLevelUpLayout() {
    if (BaseLayout* layout = lvUpLayout.get()) layout->Open(true);
}

void BattleController::OpenBufferLayout() {
    if (BaseLayout* layout = bufferLayout.get()) layout->Open(true);
}

void BattleController::OnJumpClicked() {
    if (FSM* machine = MachineOf(btlUnit.get())) machine->Jump();
}

void BattleController::OnExitClicked() {
    if (GameState::openPanelCount > 0) return;
    // The result panel's leaving form; a plain layout until it has its own.
    if (BaseLayout* result = slmtLayout.get()) result->Open(true);
}
