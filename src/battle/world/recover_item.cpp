/*
 * A pickup that cycles through hidden, shown and flying. The hero's touch sets `collected`; Update
 * then flies the sprite to the gauge button until Arrive hides it, pays out and draws the next
 * wait. Hidden and not collected, it counts `respawnDelay` down and shows itself again. Only the
 * sprite's object is hidden between rounds, while the item's own object is switched off when its
 * appearances run out.
 */
#include "battle/world/recover_item.hpp"

#include <cmath>

#include "battle/battle_controller.hpp"
#include "battle/ui/guide_panel.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(RecoverItem);

namespace {
// Gives null once the renderer is gone, so callers can test a single pointer.
eng::Object* SpriteObject(const eng::Handle<eng::SpriteRenderer>& s) {
    eng::SpriteRenderer* r = s.get();
    return r ? &r->object() : nullptr;
}
}  // namespace

bool RecoverItem::IsShown() const {
    eng::Object* o = SpriteObject(sprite);
    return o && o->activeSelf();
}

void RecoverItem::Start() {
    eng::Object* pic = SpriteObject(sprite);
    if (!pic) throw std::runtime_error("RecoverItem '" + name() + "': no sprite");
    const eng::Vec3 p = pic->transform().position();
    const eng::Vec3 s = pic->transform().localScale();
    // Taken before any flight or shrinking, since Arrive and RestoreScale bring the sprite back to
    // these values.
    homePosition = {p.x, p.y};
    homeScale = {s.x, s.y};
    // Half the items start visible: 0 to 24 out of 0 to 49. The others wait out the delay drawn by
    // PickSkin.
    pic->SetActive(eng::Random::Range(0, 50) < 25);
    PickSkin();
    if (eng::Animator* a = object().GetComponentInChildren<eng::Animator>(true))
        a->SetSpeed(eng::Random::Range(0.6f, 1.5f));
}

// Prepares the next round: a random skin (the present picture stays if there are none) and a wait
// of 60 to 360 whole seconds. Each call uses up one appearance, the one from Start included, so a
// count of 3 allows two pickups before the object goes inactive.
void RecoverItem::PickSkin() {
    if (eng::SpriteRenderer* r = sprite.get(); r && !skins.empty())
        r->SetSprite(
            skins[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(skins.size())))]);
    respawnDelay = static_cast<float>(eng::Random::Range(60, 361));
    if (--appearancesLeft <= 0) object().SetActive(false);
}

void RecoverItem::RestoreScale() {
    if (eng::Object* pic = SpriteObject(sprite))
        pic->transform().SetLocalScale({homeScale.x, homeScale.y, 0});
}

void RecoverItem::OnEntityEnter(BaseEntity* other) {
    BattleController* bc = BattleController::instance;
    // Being shown also guarantees that the sprite's object exists, which the tween below relies
    // on.
    if (!other || !bc || other != bc->btlUnit.get() || !IsShown()) return;
    collected = true;
    TemplateLibrary::Get().PlayAudio(kPickupAudio);
    // The tween may finish after the item is destroyed, so its callback holds a handle and not
    // `this`.
    eng::Handle<RecoverItem> self(this);
    // Shrinks to a third of the home size within 0.8 s, then restores it; the flight in Update
    // runs alongside.
    eng::Tweens::Scale(SpriteObject(sprite), eng::Vec3{homeScale.x / 3, homeScale.y / 3, 0}, 0.8f)
        .OnComplete([self] {
            if (RecoverItem* item = self.get()) item->RestoreScale();
        });
}

eng::Vec3 RecoverItem::GaugePoint() const {
    BattleController* bc = BattleController::instance;
    eng::UiButton* button = bc ? bc->hksBtn.get() : nullptr;
    if (!button) {
        // No gauge on screen: the pickup lands where it is.
        eng::Object* pic = SpriteObject(sprite);
        // Update adds (1, 1, 1) back, so the target equals the sprite's own position, the distance
        // is 0 and the item arrives in that same frame.
        return pic ? pic->transform().position() - eng::Vec3{1, 1, 1} : eng::Vec3{};
    }
    if (auto* rect = button->object().GetComponent<eng::UiRect>())
        return rect->WorldPosition(bc->mCamera.get());
    return button->object().transform().position();
}

void RecoverItem::Update() {
    BaseEntity::Update();
    eng::Object* pic = SpriteObject(sprite);
    if (!pic) return;
    const float dt = eng::Time::deltaTime;
    if (collected) {
        // Worked out anew each frame, so the flight follows the gauge if its world position
        // changes.
        flightTarget = GaugePoint() + eng::Vec3{1, 1, 1};
        eng::Vec3 p = pic->transform().position();
        // Covers a share of the remaining way, so the flight slows down as it nears: at 60 frames
        // per second it is 5%, and 40 units become 38.
        p = p + (flightTarget - p) * (3 * dt);
        pic->transform().SetPosition(p);
        const float dx = flightTarget.x - p.x, dy = flightTarget.y - p.y;
        // The approach never quite reaches the target, so being within 5 units in x and y counts
        // as arrival; z is ignored.
        if (std::sqrt(dx * dx + dy * dy) < 5) Arrive();
    } else if (!pic->activeSelf()) {
        respawnDelay -= dt;
        if (respawnDelay < 0) {
            pic->SetActive(true);
            pic->transform().SetLocalScale({1, 1, 0});
        }
    }
}

// Called from Update only, after the sprite's object was found. Clearing `collected` while the
// sprite is hidden sends the next Update into the waiting branch.
void RecoverItem::Arrive() {
    eng::Object* pic = SpriteObject(sprite);
    pic->SetActive(false);
    pic->transform().SetPosition({homePosition.x, homePosition.y, 0});
    collected = false;
    if (BattleController* bc = BattleController::instance) bc->hksVal += hksVal;
    // May switch the whole object off on the last appearance; the effect below is still applied,
    // as it belongs to this same call.
    PickSkin();
    ApplyEffect();
    // The first pickup of a battle explains the gauge it just filled (once, unless dismissed).
    if (BattleController* bc = BattleController::instance)
        if (GuidePanel* guide = bc->guidePanel.get()) guide->ShowSecondGuide();
}

// LingZhi works on the shield, every other kind on hit points, and the matching perk replaces the
// plain bonus with a larger one. Without a hero or its attributes nothing happens here, though the
// gauge has already been credited.
void RecoverItem::ApplyEffect() {
    BattleController* bc = BattleController::instance;
    Unit* hero = bc ? bc->btlUnit.get() : nullptr;
    if (!hero || !hero->attributes) return;
    const int spare = PerkSystem::GetInstance().spareMask;
    if (rvType == RecoverKind::LingZhi) {
        if (PerkSystem::IsBattleUnitWithFlags(hero, spare, 1)) {
            bc->ShowToast(TextTable::GetText(kShieldPerkKey), ToastColor::Normal);
            hero->attributes->AddShieldBase(20);
            // RaiseShield is given the new total, not the increase: a `hudun` of 15 passes 35 here
            // and 25 without the perk.
            hero->RaiseShield(hero->hudun + 20);
        } else {
            hero->RaiseShield(hero->hudun + 10);
        }
    } else {
        if (PerkSystem::IsBattleUnitWithFlags(hero, spare, 2)) {
            bc->ShowToast(TextTable::GetText(kHpPerkKey), ToastColor::Normal);
            // With the perk the maximum grows by 20 in place of the plain heal of 10.
            hero->attributes->AddMaxHp(20);
        } else {
            hero->ChangeHp(10, nullptr, nullptr, true, DamageFlags::WaiGong, AttackDistance::None);
        }
    }
}

void RecoverItem::Read(eng::FieldReader& f) {
    BaseEntity::Read(f);
    f.Field("rvType", rvType);
    f.Field("skins", skins);
    f.Field("hksVal", hksVal);
    f.Field("damage", damage);
}
