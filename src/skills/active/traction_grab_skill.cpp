/*
 * Drives a grab in three phases, one step per Tick: the ball circles outward, comes back to the
 * caster, and then the catch is carried and thrown. BeginCast spawns the pieces and resets the
 * state the phases share, chiefly phase_, phaseTimer and pullStart. Tick moves the phases on when
 * the ball reports a target or a time runs out. EndCast and OnStateExit both lead to CleanUp,
 * which clears away what is left.
 */
#include "skills/active/traction_grab_skill.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/game_util.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "effects/entities/thunderous.hpp"
#include "effects/entities/traction_ball.hpp"
#include "engine/animation/tween.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/time.hpp"
#include "engine/render/line_effect.hpp"

TractionGrabSkill::TractionGrabSkill() {
    usesEnergy = false;
    cooldownTime = 15;
    // The skill starts on cooldown, so a new caster must wait 15 unit ticks before its first grab.
    cooldownLeft = 15;
}

// Two units ahead on the side the caster faces. For a caster 4 high, a share of 0.5 gives a point
// 2 above its position.
eng::Vec3 TractionGrabSkill::FrontPoint(Unit& caster, float heightShare) {
    eng::Vec3 p = caster.transform().position();
    p.x += static_cast<float>(caster.faceX) * 2;
    p.y += caster.GetHeight() * heightShare;
    return p;
}

bool TractionGrabSkill::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    // The base BeginCast has emptied the lists and stored the passed unit; this search fills
    // targets afresh, and target is overwritten once a unit is chosen.
    SearchTargetsInRadius(kSearchRadius, true);
    running = false;
    if (targets.empty()) return false;
    const eng::Vec3 from = caster->transform().position();
    Unit* far = GameUtil::FindFarthest<Unit>({from.x, from.y}, targets);
    if (!far) return false;
    running = true;
    isReady = false;
    target = far;
    const eng::Vec3 to = far->transform().position();
    caster->SetFaceLeft(from.x > to.x);
    const eng::Vec3 diff{to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = std::sqrt(diff.x * diff.x + diff.y * diff.y + diff.z * diff.z);
    // A target 3 to the right and 4 up at the same depth gives length 5 and direction (0.6, 0.8).
    // When the two stand on the same point the direction is zero, which avoids a division by zero
    // and leaves the ball circling without drift.
    direction = length > 1e-5f ? eng::Vec2{diff.x / length, diff.y / length} : eng::Vec2{0, 0};
    // The camera follows the target from here on; the skill never hands it back.
    if (BattleController* battle = BattleController::instance) battle->SetCameraTarget(&far->object());

    eng::Scene& scene = caster->scene();
    TemplateLibrary& shelf = TemplateLibrary::Get();
    eng::Object* line = scene.Instantiate(shelf.GetEffect(TemplateLibrary::kLightningLine).name);
    eng::Object* hand = scene.Instantiate(shelf.GetEffect(kHandEffect).name, FrontPoint(*caster, 0.7f));
    lightningLine = line;
    handEffect = hand;
    TractionBall* b = SpawnKind<TractionBall>(scene, SkillEntity::kTractionBall,
                                              FrontPoint(*caster, 0.5f), "TractionBall");
    ball = b;
    if (b) b->Bind(*caster, shared_from_this());
    Thunderous* cloud = SpawnKind<Thunderous>(scene, SkillEntity::kThunderous,
                                              FrontPoint(*caster, 0.7f), "Thunderous");
    thunder = cloud;
    if (cloud) {
        const int power = caster->attributes ? caster->attributes->GetInnerPower() : 0;
        cloud->damage = static_cast<float>(power) * kThunderShare;
        cloud->Bind(*caster, shared_from_this());
    }
    if (b) {
        // What the cast spawned goes with the ball, should the caster leave the battle.
        b->companions = {hand, line};
        if (cloud) b->companions.push_back(&cloud->object());
        const eng::Vec3 at = b->transform().position();
        orbitCentre = {at.x, at.y};
    } else {
        orbitCentre = {from.x, from.y};
    }
    line->transform().SetPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
    if (auto* bolt = line->GetComponentInChildren<eng::LineEffect>()) {
        if (b) bolt->SetEnds(hand, &b->object());
        bolt->SetWidthMultiplier(kLineWidth);
    }
    // The same skill object serves cast after cast, so the state of the last one must go. A
    // leftover pullStart would make the next pull skip its set-up and start from the old place.
    phaseTimer = 0;
    victim.reset();
    caught_.reset();
    phase_ = Phase::Orbit;
    pullStart = {0, 0, 0};
    orbitRadius = 2;
    angularSpeed = 5;
    driftSpeed = 4;
    caster->PlayAction(ActionType::Spell, false);
    eng::Audio::Play(kSound, 0.5f);
    return true;
}

void TractionGrabSkill::Tick() {
    if (!running) return;
    Unit* caster = owner.get();
    if (!caster) return;
    const float dt = eng::Time::deltaTime;
    FSM* machine = caster->GetFSM();
    TractionBall* b = ball.get();
    // The ball reports its catch through its target. Only the orbit may be left this way, so a
    // ball that still has a target cannot restart a later phase.
    if (phase_ == Phase::Orbit && b && b->target) phase_ = Phase::Pull;

    if (phase_ == Phase::Carry) {
        // The catch is put on the caster every frame, so it follows the rise without a tween of
        // its own.
        if (Unit* v = victim.get()) v->transform().SetPosition(caster->transform().position());
        if (phaseTimer > kCarryTime) {
            // The throw comes before the skill stops, because stopping may end the cast and this
            // branch with it.
            if (Unit* v = victim.get())
                if (FSM* vm = v->GetFSM()) vm->EnterDiscardedState(caster);
            if (machine) machine->StopSkill();
        } else {
            phaseTimer += dt;
        }
        return;
    }

    if (phase_ == Phase::Pull) {
        const eng::Vec3 home = caster->transform().position();
        // Remembered on the first pull frame, so the catch is still known if the ball disappears
        // before the pull ends.
        if (!caught_ && b) caught_ = b->target;
        // Runs once per cast: the zero vector means the start has not been taken yet.
        if (pullStart == eng::Vec3{0, 0, 0}) {
            pullStart = b ? b->transform().position() : home;
            phaseTimer = 0;
            // A ball 20 away needs 20 / 50 = 0.4 seconds; one 80 away would need 1.6 and is held
            // to 1. The phase itself always runs until the timer passes kPullTime, so the nearer
            // ball waits on the caster for the rest.
            pullDuration = std::min(
                kPullTime, std::hypot(pullStart.x - home.x, pullStart.y - home.y) / kPullSpeed);
        }
        if (b) {
            // A ball caught right at the caster has a duration of 0, so the share goes straight to
            // 1 instead of dividing by it. The end point is read anew each frame, so the ball
            // still arrives if the caster moves.
            const float k = pullDuration > 0 ? std::clamp(phaseTimer / pullDuration, 0.0f, 1.0f) : 1;
            b->transform().SetPosition({pullStart.x + (home.x - pullStart.x) * k,
                                        pullStart.y + (home.y - pullStart.y) * k,
                                        pullStart.z + (home.z - pullStart.z) * k});
        }
        phaseTimer += dt;
        if (phaseTimer > kPullTime) {
            // The catch is read before the ball goes: the ball's finish lets it go.
            Unit* v = b && b->target ? b->target.get() : caught_.get();
            FinishBall();
            DestroyHand();
            if (Thunderous* cloud = thunder.get()) cloud->Finish();
            victim = v;
            phase_ = Phase::Carry;
            // OutQuad covers three quarters of the way in half the time, so the throw, after 0.5
            // of the 1 second, comes at a height of about 75.
            eng::Tweens::MoveBy(&caster->object(), {0, kRise, 0}, kRiseTime)
                .SetEase(eng::Ease::OutQuad);
            phaseTimer = 0;
        }
        return;
    }

    // The orbit widens and drifts faster as it goes: after 5 seconds the radius has grown from 2
    // to about 12 and the drift speed from 4 to about 29, which carries the centre some 82 units
    // along the direction.
    phaseTimer += dt;
    if (phaseTimer <= kOrbitTime) {
        orbitRadius += 2 * dt;
        driftSpeed += 5 * dt;
        orbitCentre.x += direction.x * driftSpeed * dt;
        orbitCentre.y += direction.y * driftSpeed * dt;
        // The angle comes from game time, not the phase timer, so the side on which the spiral
        // begins differs between casts.
        const float t = static_cast<float>(eng::Time::time);
        if (b)
            b->transform().SetPosition({orbitCentre.x + std::cos(t * angularSpeed) * orbitRadius,
                                        orbitCentre.y + std::sin(t * angularSpeed) * orbitRadius,
                                        0});
    } else {
        // No catch in time: the ball and the glow go first, then the state machine is told to
        // stop.
        FinishBall();
        DestroyHand();
        if (machine) machine->StopSkill();
    }
}

void TractionGrabSkill::EndCast() {
    ActiveSkill::EndCast();
    CleanUp();
}

void TractionGrabSkill::OnStateExit() {
    ActiveSkill::OnStateExit();
    CleanUp();
}

// A ball already being destroyed is not finished again. The handle is emptied either way, so a
// repeated call finds nothing to do.
void TractionGrabSkill::FinishBall() {
    if (TractionBall* b = ball.get())
        if (!b->object().IsDestroying()) b->Finish();
    ball.reset();
}

void TractionGrabSkill::DestroyHand() {
    if (eng::Object* h = handEffect.get()) h->scene().Destroy(h);
    handEffect.reset();
}

// Clearing running first turns Tick into a no-op. Each handle is emptied after use, which is what
// lets EndCast and OnStateExit both come here for one cast. victim and caught_ stay as they are
// until the next BeginCast.
void TractionGrabSkill::CleanUp() {
    running = false;
    FinishBall();
    if (Thunderous* cloud = thunder.get())
        if (!cloud->object().IsDestroying()) cloud->Finish();
    thunder.reset();
    DestroyHand();
    if (eng::Object* l = lightningLine.get()) l->scene().Destroy(l);
    lightningLine.reset();
}
