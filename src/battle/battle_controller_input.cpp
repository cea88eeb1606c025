// The battle controller's input: the keyboard table, steering the hero and the weapon change.
#include <cmath>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "combat/states/controlled_state.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/equipment_item.hpp"
#include "core/game_state.hpp"
#include "core/player_data.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/entities/hot_wheel.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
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
        !BaseLayout::EscapeTakenThisFrame()) {
        // The press is the battle's: the panel it opens does not close on it too.
        BaseLayout::TakeEscape();
        OnExitClicked();
    }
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
    if (HotWheel* wheel = hotWheel.get()) {
        wheel->MoveLeft();
        return;
    }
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
    if (HotWheel* wheel = hotWheel.get()) {
        wheel->MoveRight();
        return;
    }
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

// Up and down steer only the wheel.
void BattleController::PressUp() {
    if (HotWheel* wheel = hotWheel.get()) wheel->MoveUp();
}

void BattleController::PressDown() {
    if (HotWheel* wheel = hotWheel.get()) wheel->MoveDown();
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

Weapon* BattleController::WeaponOf(eng::Object* candidate) {
    eng::Object* holder = candidate ? candidate->FindChild(kWeaponChildName) : nullptr;
    return holder ? holder->GetComponentInChildren<Weapon>(true) : nullptr;
}

Weapon* BattleController::EquipFromItem(const EquipmentItem& item, eng::Object* candidate) {
    Weapon* weapon = WeaponOf(candidate);
    if (!weapon) {
        eng::Log::Error("battle", "weapon candidate '", candidate ? candidate->name() : "?",
                        "' holds no weapon under '", kWeaponChildName, "'");
        return nullptr;
    }
    if (weapon->bwType != item.kind) {
        weapon->ShowOrHide(false);
        return nullptr;
    }
    Unit* hero = btlUnit.get();
    candidate->SetActive(true);
    weapon->ShowOrHide(false);
    weapon->lv = item.quality;  // a weapon's level is its item's quality
    weapon->BindUnit(hero);
    if (hero) hero->currentWeapon = weapon;
    return weapon;
}

namespace {

// The kind as the saves and templates spell it.
const char* KindName(EquipmentKind kind) {
    static const char* const kNames[] = {"jian", "hulu", "chui", "fu",    "shan",
                                         "dun",  "ping", "ding", "zhang", "jing"};
    auto i = static_cast<std::size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : "unknown";
}

// The weapon of the item among the candidates (the last match wins); none, with the error
// naming the kind, when no candidate is of the item's kind.
Weapon* EquipFirst(BattleController& bc, const EquipmentItem& item,
                   const std::vector<eng::Handle<eng::Object>>& candidates, const char* slot) {
    Weapon* found = nullptr;
    for (const auto& candidate : candidates) {
        if (!candidate) continue;
        if (Weapon* w = bc.EquipFromItem(item, candidate.get())) found = w;
    }
    if (!found)
        eng::Log::Error("battle", "no ", slot, " candidate of the kind '", KindName(item.kind),
                        "' in the battle scene");
    return found;
}

}  // namespace

void BattleController::ChangeWeapon() {
    Unit* hero = btlUnit.get();
    FSM* machine = MachineOf(hero);
    if (!machine || !machine->CanChangeWeapon()) return;
    const auto data = PlayerData::GetInstance();
    if (mainWeapon && !data->secondWeapon) return;
    if (!mainWeapon) {
        // The first call equips both weapons; without a main-weapon item the hero fights
        // with its bare hands.
        if (!data->mainWeapon) return;
        if (Weapon* w = EquipFirst(*this, *data->mainWeapon, wpobjs, "main-weapon")) mainWeapon = w;
        if (data->secondWeapon)
            if (Weapon* w = EquipFirst(*this, *data->secondWeapon, wpobjs2, "second-weapon"))
                hero->weapon2 = w;
        if (!mainWeapon) return;
    } else if (Weapon* reserve = hero->weapon2.get()) {
        hero->weapon2 = mainWeapon.get();
        mainWeapon = reserve;
        if (Weapon* back = hero->weapon2.get()) back->ShowOrHide(false);
    }
    Weapon* held = mainWeapon.get();
    held->ShowOrHide(true);
    held->BindUnit(hero);
    hero->currentWeapon = held;
    BindSkillButtons(*held);
}

void BattleController::EquipAccessory() {
    const EquipmentItemPtr& item = PlayerData::GetInstance()->supportItem;
    if (!item) return;
    for (const auto& handle : fqobjs) {
        eng::Object* candidate = handle.get();
        Weapon* w = WeaponOf(candidate);
        if (!w || w->bwType != item->kind) continue;
        candidate->SetActive(true);
        w->BindUnit(btlUnit.get());
        w->lv = item->quality;
        return;
    }
    // No candidate of the accessory's kind: the hero goes without it.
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
    SlmtLayout* result = slmtLayout.get();
    // A result already shown (the defeat, the reward) is not turned into the summary.
    if (result && !result->shown()) result->ShowSuccess();
}
