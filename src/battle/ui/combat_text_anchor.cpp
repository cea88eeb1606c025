/*
 * Places one floating text over its target and ends it when its time is up. ShowText and
 * ShowNumber bind the target, pass the content to the label child and then switch the object on.
 * From then on Update ages the text and follows the target, and hands an expired anchor to its
 * manager.
 */
#include "battle/ui/combat_text_anchor.hpp"

#include "battle/ui/combat_text_label.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_rect.hpp"

JIANGHU_COMPONENT(CombatTextAnchor);

void CombatTextAnchor::Awake() {
    // Looks at direct children only, and the first one with a label wins.
    for (eng::Object* child : object().children()) {
        if (auto* label = child->GetComponent<CombatTextLabel>()) {
            textLabel = label;
            break;
        }
    }
}

bool CombatTextAnchor::IsShown() const {
    const CombatTextLabel* label = textLabel.get();
    return label && label->combatTextShown;
}

void CombatTextAnchor::Restart() {
    ageInSeconds = 0;
    targetObject.reset();
    // With the flag cleared, IsShown stays false until the next ShowText or ShowNumber, so the old
    // text does not count as live.
    if (CombatTextLabel* label = textLabel.get()) label->combatTextShown = false;
}

void CombatTextAnchor::Bind(eng::Object* target) {
    targetObject = target;
    Follow();
}

void CombatTextAnchor::ShowText(eng::Object* target, FloatingTextType type,
                                const std::string& text) {
    Bind(target);
    if (CombatTextLabel* label = textLabel.get()) label->ShowText(type, text);
    object().SetActive(true);
}

void CombatTextAnchor::ShowNumber(eng::Object* target, FloatingTextType type, int value) {
    Bind(target);
    if (CombatTextLabel* label = textLabel.get()) label->ShowNumber(type, value);
    object().SetActive(true);
}

void CombatTextAnchor::Follow() {
    // A target that is gone leaves world_ untouched, which holds the text at its last point.
    if (eng::Object* target = targetObject.get())
        world_ = target->transform().position() + moveVect;
    // On a canvas the text is placed where the world point shows on screen; in the world it
    // stands on the point itself.
    auto* rect = GetComponent<eng::UiRect>();
    eng::Camera* cam = mainCamera.get();
    if (rect && cam) {
        rect->SetScreenPosition(cam->WorldToScreen(world_));
    } else if (!rect) {
        transform().SetPosition(world_);
    }
}

void CombatTextAnchor::Update() {
    ageInSeconds += eng::Time::deltaTime;
    Follow();
    // An age of exactly 2.0 s still counts as alive; the first frame beyond it expires the anchor.
    if (IsShown() && ageInSeconds <= CombatTextManager::kLifetime) return;
    CombatTextManager* owner = manager.get();
    if (owner)
        owner->Expire(this);
    else if (poolDamage)
        object().SetActive(false);
    else
        scene().Destroy(&object());
}
