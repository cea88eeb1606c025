/*
 * Casts the bound skill on a click or a key and shows its energy on the icon. Update fills the
 * icon and sets ready when the energy is full, TryCast acts only while ready is set, and Off ends
 * that state after a cast or when the energy drops.
 */
#include "battle/ui/skill_button.hpp"

#include "battle/battle_controller.hpp"
#include "battle/ui/layout_parts.hpp"
#include "combat/states/fsm.hpp"
#include "core/game_state.hpp"
#include "core/unit.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "skills/active_skill.hpp"

JIANGHU_COMPONENT(SkillButton);

namespace {

void ResetScale(eng::UiImage* image) {
    if (image) layout_parts::SetScale(&image->object(), 1);
}

}  // namespace

void SkillButton::BindSkill(const std::shared_ptr<ActiveSkill>& bound) {
    skBgOn = layout_parts::ImageOf(&object(), kIconOnName);
    skBgOff = layout_parts::ImageOf(&object(), kIconOffName);
    // Held weakly: once the skill's owners let go of it, casting and drawing stop.
    skill = bound;
    if (!bound || bound->icon.empty()) return;
    if (eng::UiImage* on = skBgOn.get()) on->SetSprite(bound->icon);
    if (eng::UiImage* off = skBgOff.get()) off->SetSprite(bound->icon);
}

void SkillButton::TryCast() {
    if (!ready) return;
    BattleController* bc = BattleController::instance;
    std::shared_ptr<ActiveSkill> s = skill.lock();
    if (!bc || !bc->canControl || !s) return;
    Unit* hero = bc->btlUnit.get();
    FSM* machine = hero ? hero->GetFSM() : nullptr;
    // A refused cast keeps the button ready, so the player can press again.
    if (machine && machine->TryCastSkill(s, nullptr)) Off();
}

void SkillButton::Off() {
    ready = false;
    // Stopped before the scales are reset, or the running tween would go on changing the icon's
    // size.
    pulse.Kill();
    ResetScale(skBgOn.get());
    ResetScale(skBgOff.get());
}

void SkillButton::StartPulse() {
    eng::UiImage* on = skBgOn.get();
    if (!on) return;
    const float z = on->object().transform().localScale().z;
    pulse = eng::Tweens::Scale(&on->object(), {kPulseScale, kPulseScale, z}, kPulseSeconds)
                .SetLoops(-1, eng::LoopType::Yoyo);
}

void SkillButton::Start() {
    if (auto* button = object().GetComponent<eng::UiButton>()) {
        eng::Handle<SkillButton> self(this);
        button->AddOnClick([self] {
            if (SkillButton* b = self.get()) b->TryCast();
        });
    }
}

void SkillButton::Update() {
    using eng::Input;
    using eng::Key;
    // The battle keys wait while a panel holds the game.
    if (!GameState::IsPaused() && (Input::GetKeyDown(Key::F) || Input::GetKeyDown(Key::J)))
        TryCast();
    eng::UiImage* on = skBgOn.get();
    std::shared_ptr<ActiveSkill> s = skill.lock();
    if (!on || !s) return;
    const float ratio = s->GetEnergyRatio();
    on->SetFillAmount(ratio);
    // Testing ready starts the pulse once per filling instead of every frame. The keys were read
    // above, so a press counts from the frame after the energy became full.
    if (ratio >= 1 && !ready) {
        ready = true;
        StartPulse();
    } else if (ratio < 1 && ready) {
        Off();
    }
}
