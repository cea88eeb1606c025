/*
 * Lifts the farthest target found along an arc to the caster, then drops it. The phase leads the
 * way: BeginCast goes from Idle to Lifting, UpdateRunning moves the victim each frame, EndCast
 * turns to Dropping and starts a tween, and OnDropped returns to Idle. Abandon is the way out when
 * a unit is lost. Both exits go through EndHold, which undoes the freeze, the line, the shake and
 * the camera. Watch runs beside all this and catches losses that the other steps would not see.
 */
#include "core/text_table.hpp"
#include "skills/active/lightning_lift_skill.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battle/battle_controller.hpp"
#include "battle/world/map_place.hpp"
#include "combat/states/freeze_state.hpp"
#include "combat/states/fsm.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/resource_cache.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/line_effect.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

constexpr float kPi = 3.14159265358979f;

// The null test must come first, as the others read the unit; a dead unit counts as gone even
// while its object remains.
bool Gone(Unit* u) {
    return !u || u->isDestroy || u->object().IsDestroying() || u->IsDead();
}

// What spins in the fall: the picture, or the body when the unit has none.
eng::Object* SpinPart(Unit& u) {
    if (eng::SpriteRenderer* s = u.sprite.get()) return &s->object();
    return u.body.get();
}

}  // namespace

LightningLiftSkill::LightningLiftSkill() {
    usesSkillState = false;
    chargeTime = 5;
}

bool LightningLiftSkill::BeginCast(Unit* castTarget) {
    // A drop still falling belongs to the last cast; it ends within half a second.
    if (phase != Phase::Idle) return false;
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    SearchTargetsInRadius(kSearchRadius, true);
    if (targets.empty()) return false;
    const eng::Vec3 at = caster->transform().position();
    // Farthest from where the caster stands at the cast.
    Unit* victim = GameUtil::FindFarthest<Unit>({at.x, at.y}, targets);
    if (!victim) return false;
    isReady = false;
    if (FSM* machine = caster->GetFSM()) {
        std::shared_ptr<Skill> self = shared_from_this();
        if (std::find(machine->ssks.begin(), machine->ssks.end(), self) == machine->ssks.end())
            machine->ssks.push_back(self);
    }
    target = victim;
    // The arc is always measured from this point, so steps do not add up errors from frame to
    // frame.
    liftStart = victim->transform().position();
    BattleController* battle = BattleController::instance;
    if (battle) battle->SetCameraTarget(&victim->object());

    // Cleared first, so if the line cannot be made EndHold finds none to destroy.
    lightningLine = nullptr;
    try {
        eng::Object* line = ResourceCache::GetInstance().InstantiateByName(kLineResource);
        lightningLine = line;
        if (auto* bolt = line->GetComponentInChildren<eng::LineEffect>()) {
            bolt->SetEnds(&caster->object(), &victim->object(),
                          {0, caster->GetHeight() * 0.25f, 0},
                          {0, victim->GetHeight() * 0.25f, 0});
            bolt->SetWidthMultiplier(kLineWidth);
        }
        // Midway between the two units.
        line->transform().SetPosition({(at.x + liftStart.x) / 2, (at.y + liftStart.y) / 2, 0});
    } catch (const std::exception& e) {
        // The lift works without its picture.
        eng::Log::Error("skills", "the lightning lift has no line: ", e.what());
    }

    if (FSM* m = victim->GetFSM()) m->EnterFreezeState();
    shake.Kill();
    shake = eng::Tweens::ShakeScale(&victim->object(), kShakeTime,
                                    {kShakeStrength, kShakeStrength, kShakeStrength}, 10, 90,
                                    true);
    liftElapsed = 0;
    arcHeight = kArcHeight;
    phase = Phase::Lifting;
    // A new number for each cast tells an older Watch that its cast is over.
    ++cast_;
    eng::Audio::Play(kSound, 0.5f);
    // Started on the battle, not on the caster, so that it can outlive the caster and still free
    // the victim.
    if (battle)
        battle->StartRoutine(
            Watch(std::static_pointer_cast<LightningLiftSkill>(shared_from_this()),
                  eng::Handle<Unit>(caster), cast_));
    return true;
}

void LightningLiftSkill::UpdateRunning() {
    if (phase != Phase::Lifting) return;
    Unit* caster = owner.get();
    Unit* victim = target.get();
    // Checked before any movement, because either unit may have gone since the last frame.
    if (!caster || !victim || victim->object().IsDestroying()) {
        Abandon();
        return;
    }
    if (liftElapsed < chargeTime) {
        liftElapsed += eng::Time::deltaTime;
        const float t = liftElapsed / chargeTime;
        // The caster's present position, so the arc still ends at the caster if it moves during
        // the lift.
        const eng::Vec3 to = caster->transform().position();
        const eng::Vec3 along = liftStart + (to - liftStart) * std::clamp(t, 0.0f, 1.0f);
        // Halfway, at 2.5 of 5 s, t is 0.5: the victim is midway along the line and the sine is 1,
        // so it hangs the full arcHeight above it.
        victim->transform().SetPosition(along + eng::Vec3{0, arcHeight * std::sin(kPi * t), 0});
        // Held on the line: no drift between two steps of the arc.
        if (eng::Rigidbody* body = victim->rb.get()) body->SetVelocity({0, 0});
        return;
    }
    // The charge is full; this begins the drop.
    EndCast();
    // A charge button would have its charge reset here; none takes this skill yet.
}

// Works only while lifting, so a repeated call cannot start a second drop. Called before the
// charge is full, it drops the victim from where it hangs.
void LightningLiftSkill::EndCast() {
    if (phase != Phase::Lifting) return;
    ActiveSkill::EndCast();
    Unit* caster = owner.get();
    if (caster)
        if (FSM* machine = caster->GetFSM()) std::erase(machine->ssks, shared_from_this());
    shake.Kill(true);
    Unit* victim = target.get();
    if (!victim || victim->object().IsDestroying()) {
        Abandon();
        return;
    }
    dropStart = victim->transform().position();
    BattleController* battle = BattleController::instance;
    MapPlace* below = caster && battle ? caster->FindPlaceBelow() : nullptr;
    if (below) {
        const float x = caster->transform().position().x;
        // Searches from the caster's x on the place below it, passing the victim's sideways
        // offset: a victim at 12 over a caster at 10 gives 2.
        const PlacePoint p =
            battle->FindPlacePointFrom(below->index, x, dropStart.x - x, *victim);
        dropPoint = {p.position.x, p.position.y, 0};
    } else {
        // Nowhere to land near the caster: the victim falls straight to its own ground.
        const eng::Vec3 ground = victim->GetGroundPoint();
        dropPoint = {ground.x, ground.y, 0};
    }
    // Decided once, before the fall; it governs both the spin on the way down and the knock-back
    // at the landing.
    bigDrop = std::fabs(dropStart.y - dropPoint.y) > kBigDropHeight;
    // Set before the tween starts, since DropStep and OnDropped ignore any other phase.
    phase = Phase::Dropping;
    // A strong pointer: the skill has left the running list, and the tween must keep it alive
    // until the landing.
    auto self = std::static_pointer_cast<LightningLiftSkill>(shared_from_this());
    // The value runs from 0 to kDropTime in that same time, so it is simply the seconds fallen.
    eng::Tweens::Value(&victim->object(), 0, kDropTime, kDropTime,
                       [self](float v) { self->DropStep(v); })
        .SetEase(eng::Ease::Linear)
        .OnComplete([self] { self->OnDropped(); });
}

void LightningLiftSkill::DropStep(float value) {
    Unit* victim = target.get();
    if (phase != Phase::Dropping || !victim) return;
    const float t = value / kDropTime;
    if (bigDrop)
        if (eng::Object* spin = SpinPart(*victim))
            spin->transform().SetLocalRotation(360 * std::clamp(t, 0.0f, 1.0f));
    // Squaring t makes the fall speed up: at half the time the victim has covered a quarter of the
    // way.
    victim->transform().SetPosition(dropStart + (dropPoint - dropStart) * std::min(t * t, 1.0f));
}

void LightningLiftSkill::OnDropped() {
    if (phase != Phase::Dropping) return;
    // The hold ends after small drops too, and before the checks below, so no early return leaves
    // the victim frozen.
    EndHold();
    phase = Phase::Idle;
    Unit* victim = target.get();
    Unit* caster = owner.get();
    // A caster gone by the landing knocks nobody away.
    if (!bigDrop || !victim || Gone(caster)) return;
    const eng::Vec3 at = victim->transform().position();
    const float width = victim->GetSpriteWidth();
    const float height = victim->GetHeight();
    if (auto* foes = PlayerRegistry::GetInstance().GetEnemyUnits(*caster)) {
        // A copy: a knock-back may change the side's list.
        const std::vector<eng::Handle<Unit>> around = *foes;
        for (const eng::Handle<Unit>& h : around) {
            Unit* u = h.get();
            if (!u) continue;
            const eng::Vec3 p = u->transform().position();
            // The victim's own width and height set the reach. The victim is at distance zero, so
            // it is flung as well if it is in this list.
            if (std::fabs(p.x - at.x) < width && std::fabs(p.y - at.y) < height)
                if (FSM* m = u->GetFSM()) m->EnterFlyByHitState(caster, kFlingX, kFlingY);
        }
    }
    if (TemplateLibrary* lib = TemplateLibrary::instance)
        SpawnTimedEffect(victim, lib->GetEffect(0), kEffectScale, kEffectScale, kEffectTime);
}

// Undoes what BeginCast put on the victim and the scene. Each part is checked by itself, so it
// works with the line or the victim already gone.
void LightningLiftSkill::EndHold() {
    if (eng::Object* line = lightningLine.get()) line->scene().Destroy(line);
    lightningLine = nullptr;
    shake.Kill(true);
    if (Unit* victim = target.get()) {
        if (eng::Object* spin = SpinPart(*victim)) spin->transform().SetLocalRotation(0);
        if (FSM* m = victim->GetFSM()) m->EndState<FreezeState>();
    }
    if (BattleController* battle = BattleController::instance) battle->SetCameraTarget(nullptr);
}

void LightningLiftSkill::Abandon() {
    // Read before the phase is reset. In a drop EndCast has already closed the cast and left the
    // running list, so only the hold remains to be undone.
    const bool lifting = phase == Phase::Lifting;
    EndHold();
    phase = Phase::Idle;
    if (!lifting) return;
    ActiveSkill::EndCast();
    if (Unit* caster = owner.get())
        if (FSM* machine = caster->GetFSM()) std::erase(machine->ssks, shared_from_this());
}

// Holds the skill by a shared pointer, so the skill outlasts the wait between frames even if its
// owner lets it go.
eng::Routine LightningLiftSkill::Watch(std::shared_ptr<LightningLiftSkill> self,
                                       eng::Handle<Unit> caster, int cast) {
    for (;;) {
        co_await eng::NextFrame{};
        // With cast_ at 4, the watch of cast 3 stops here and leaves the new lift alone.
        if (self->cast_ != cast || self->phase == Phase::Idle) co_return;
        Unit* victim = self->target.get();
        // Covers the drop as well, when UpdateRunning does nothing. The drop's tween is bound to
        // the victim, so without the victim OnDropped would not come, the phase would stay at
        // Dropping and BeginCast would refuse each later cast.
        if (!victim || victim->object().IsDestroying()) {
            self->Abandon();
            co_return;
        }
        // A caster that dies or leaves mid-lift lets its victim go where it hangs.
        if (self->phase == Phase::Lifting && Gone(caster.get())) {
            self->Abandon();
            co_return;
        }
    }
}

std::string LightningLiftSkill::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_LightningLiftSkill");
}
