/*
 * Drives a skill button that is pressed, held to charge and let go, by pointer or by key. A press
 * asks the hero's state machine to cast and starts the charge; Update fills the ring and calls
 * Release itself when the charge is full, otherwise the let-go does. The started flag links a
 * press to its let-go, charging marks a running charge, and ready keeps the full-energy pulse from
 * starting twice.
 */
#include "battle/ui/charge_button.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "battle/ui/layout_parts.hpp"
#include "combat/states/fsm.hpp"
#include "core/game_state.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/ui_image.hpp"
#include "skills/active_skill.hpp"

JIANGHU_COMPONENT(ChargeButton);

namespace {

void ResetScale(eng::UiImage* image) {
    if (image) layout_parts::SetScale(&image->object(), 1);
}

FSM* HeroMachine(BattleController& bc) {
    Unit* hero = bc.btlUnit.get();
    return hero ? hero->GetFSM() : nullptr;
}

}  // namespace

void ChargeButton::BindSkill(const std::shared_ptr<ActiveSkill>& bound) {
    skBgOn = layout_parts::ImageOf(&object(), kIconOnName);
    skBgOff = layout_parts::ImageOf(&object(), kIconOffName);
    // The skill is held weakly, so each later use locks it first and copes with its being gone.
    skill = bound;
    if (!bound) return;
    bound->chargeButton = this;
    if (bound->icon.empty()) return;  // the button keeps its own picture
    if (eng::UiImage* on = skBgOn.get()) on->SetSprite(bound->icon);
    if (eng::UiImage* off = skBgOff.get()) off->SetSprite(bound->icon);
}

float ChargeButton::ChargeFill() const {
    return fill_;
}

void ChargeButton::SetFill(float amount) {
    fill_ = amount;
    if (eng::UiImage* image = fillImage.get()) image->SetFillAmount(amount);
}

void ChargeButton::StopPulse() {
    // The tween is killed before the scales go back to 1; a live one would go on changing them.
    pulse.Kill();
    ResetScale(skBgOn.get());
    ResetScale(skBgOff.get());
}

void ChargeButton::OnPointerDown(const eng::PointerEvent&) {
    std::shared_ptr<ActiveSkill> s = skill.lock();
    BattleController* bc = BattleController::instance;
    if (!s || !s->isReady || !bc || !bc->canControl) return;
    FSM* machine = HeroMachine(*bc);
    if (!machine) return;
    if (s->chargeTime > 0) {
        started = machine->TryCastSkill(s, nullptr);
        // Lets Update start the pulse anew when the energy is next full.
        if (started) ready = false;
    }
    // Pressed in the air: the skill goes off when the hero lands.
    if (machine->IsInFlyState() && s->usesSkillState) bc->openSkill = s;
    if (s->chargeTime > 0 && started) StartCharging();
}

void ChargeButton::StartCharging() {
    std::shared_ptr<ActiveSkill> s = skill.lock();
    if (!s || s->chargeTime <= 0) return;
    charging = true;
    // The share of the charge gained per second: a chargeTime of 2 gives 0.5. The guard above
    // rules out a division by zero.
    chargeRate = 1 / s->chargeTime;
    BattleController* bc = BattleController::instance;
    // The camera reaches its charge size just as the charge fills; Release eases it back to
    // initSize.
    if (bc && s->chargeZoom != 0)
        bc->TweenCameraSize(bc->initSize + float(s->chargeZoom), s->chargeTime);
}

void ChargeButton::OnPointerUp(const eng::PointerEvent&) {
    Release(false);
}

void ChargeButton::Release(bool fullCharge) {
    // A let-go whose press started nothing does nothing. A full charge goes off however the
    // press ended (let go while control was off, or cast on landing), or the hero would stay
    // held in the charge.
    if (!started && !fullCharge) return;
    started = false;
    BattleController* bc = BattleController::instance;
    // The started flag is already cleared here, so a let-go while control is off leaves charging
    // on, and Update carries the charge through to a full release.
    if (!bc || (!bc->canControl && !fullCharge)) return;
    std::shared_ptr<ActiveSkill> s = skill.lock();
    if (s && s->chargeZoom != 0) bc->TweenCameraSize(bc->initSize, 1);
    if (charging) {
        charging = false;
        FSM* machine = HeroMachine(*bc);
        // Compares the fill last set by Update. A charge let go too early shows a toast, leaves
        // the skill state and adds energyNeeded to the skill's energy.
        if (fill_ < kShortestCharge) {
            bc->ShowMainToast(TextTable::GetText(kTooShortKey),
                              {1.0f, 60 / 255.0f, 60 / 255.0f, 1});
            if (machine) machine->RemoveSkillState();
            if (s) s->AddEnergy(float(s->energyNeeded));
            return;
        }
        SetFill(0);
        if (machine) machine->CancelSkill();
        StopPulse();
    }
    bc->openSkill.reset();
}

// Drops the charge on the button alone; the state machine, the camera and a skill waiting in
// openSkill are left as they are.
void ChargeButton::ResetCharge() {
    charging = false;
    SetFill(0);
}

void ChargeButton::Start() {
    if (eng::UiImage* image = fillImage.get()) image->object().SetActive(false);
}

void ChargeButton::Update() {
    using eng::Input;
    using eng::Key;
    if (!GameState::IsPaused()) {
        // Keys run through the pointer handlers, so the same readiness and control checks apply to
        // them.
        if (Input::GetKeyDown(Key::F) || Input::GetKeyDown(Key::J)) OnPointerDown({});
        if (Input::GetKeyUp(Key::F) || Input::GetKeyUp(Key::J)) OnPointerUp({});
    }
    std::shared_ptr<ActiveSkill> s = skill.lock();
    if (!s) return;
    if (charging && s->chargeTime > 0) {
        // The ring shows the time before this frame's Tick, while the full test reads it
        // afterwards: 1.5 of 2 seconds shows 0.75.
        SetFill(s->chargeElapsed / s->chargeTime);
        s->Tick();
        if (s->chargeElapsed >= s->chargeTime) Release(true);
    }
    eng::UiImage* on = skBgOn.get();
    if (!on) return;
    const float ratio = s->GetEnergyRatio();
    on->SetFillAmount(ratio);
    // Without the ready flag the pulse would be killed and restarted every frame while the energy
    // is full. It loops without end until StopPulse.
    if (ratio >= 1 && !ready) {
        ready = true;
        pulse.Kill();
        const float z = on->object().transform().localScale().z;
        pulse = eng::Tweens::Scale(&on->object(), {kPulseScale, kPulseScale, z}, kPulseSeconds)
                    .SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void ChargeButton::Read(eng::FieldReader& f) {
    eng::UiPointerTarget::Read(f);
    f.Field("chargeRate", chargeRate);
    f.Field("fillImage", fillImage);
}
