/*
 * Gives world entities their side, facing, action playback, size, ground lookup and spawned
 * effects. Awake gathers the physics parts and applies the template's facing, which later calls
 * build on: the terrain switch needs the layer stored there, and the ground rays take their size
 * from the capsule. SpawnEffect records each effect in trackedEffects, the per-frame update moves
 * the following ones, and a routine on the battle controller removes record and object when the
 * time is up. Actions pass through PlayAction, where a held action or a death blocks later ones.
 */
#include "core/base_entity.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/balance_config.hpp"
#include "core/message_bus.hpp"
#include "core/player.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/render/particles.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/animation/tween.hpp"

JIANGHU_COMPONENT(BaseEntity);

float BaseEntity::GetWidth() {
    eng::BoxCollider* box = entityCollider.get();
    if (!box) return 1;
    return box->width() * std::fabs(transform().localScale().x);
}

// faceX is the remembered state, so a repeated call changes nothing. With a body scale of 2,
// turning right stores -2 and turning left stores 2; the absolute value keeps the result
// independent of the current sign.
void BaseEntity::SetFaceLeft(bool left) {
    eng::Object* b = body.get();
    if (!b) return;
    int f = left ? -1 : 1;
    if (f == faceX) return;
    faceX = f;
    eng::Vec3 s = b->transform().localScale();
    // A left-facing body has a positive horizontal scale: the art is drawn facing left.
    b->transform().SetLocalScale({-std::fabs(s.x) * static_cast<float>(f), s.y, 0});
}

void BaseEntity::DestroyEntity() {
    scene().Destroy(&object());
}

// The side is stored before it is told, so GetPlayer already answers with the new side inside
// OnEntityJoined. A null side is accepted and leaves the entity to be resolved from
// defaultPlayerId on the next GetPlayer.
void BaseEntity::SetPlayer(Player* side) {
    player = side;
    PlayerRegistry::NoteSideChange();
    if (side) side->OnEntityJoined(*this);
}

// Resolving a side here only stores it: unlike SetPlayer, it neither notes a side change nor calls
// OnEntityJoined.
Player* BaseEntity::GetPlayer() {
    if (player) return player.get();
    // The handle also reads as none once the side registry was dropped between battles;
    // the entity then finds its side in the new registry.
    PlayerRegistry& registry = PlayerRegistry::GetInstance();
    Player* side = nullptr;
    if (defaultPlayerId < 0) {
        side = &registry.GetDefaultPlayer();
    } else {
        const auto& players = registry.GetPlayers();
        if (static_cast<std::size_t>(defaultPlayerId) >= players.size())
            throw std::out_of_range("entity '" + name() + "' names side " +
                                    std::to_string(defaultPlayerId) +
                                    ", but only sides 0 to 2 exist");
        side = players[static_cast<std::size_t>(defaultPlayerId)].get();
    }
    player = side;
    return side;
}

void BaseEntity::PlayAction(ActionType action, bool force) {
    if (heldAction != ActionType::None) return;
    eng::Animator* anim = animator.get();
    if (currentAction == ActionType::Death) {
        // Nothing replaces the death; a pose change may have switched the animator off.
        if (anim) anim->SetEnabled(true);
        return;
    }
    // Asking for the running action again does not restart it, so callers may repeat a request
    // every frame; force restarts it.
    if (action == currentAction && !force) return;
    // Recorded before the animator checks, so currentAction follows the request even when there is
    // no animator or it has no state of that name.
    currentAction = action;
    if (!anim) return;
    anim->SetEnabled(true);
    std::string_view state = ActionName(action);
    if (!anim->HasState(state)) return;
    anim->Update(0);
    anim->Play(state);
}

void BaseEntity::SetAction(ActionType action) {
    // Play first, hold second: with heldAction already set, PlayAction would return at its first
    // check and the action would not start.
    PlayAction(action, true);
    heldAction = action;
}

void BaseEntity::ClearAction() {
    heldAction = ActionType::None;
}

void BaseEntity::NotifyDead(Unit* /*killer*/) {
    MessageBus::GetInstance().Broadcast(MessageKind::EntityDead, static_cast<BaseEntity*>(this));
}

void BaseEntity::OnEntityEnter(BaseEntity* /*other*/) {}

void BaseEntity::OnEntityExit(BaseEntity* /*other*/) {}

float BaseEntity::GetSpriteWidth() {
    float sx = transform().localScale().x;
    if (eng::SpriteRenderer* s = sprite.get()) return s->size().x * sx;
    if (eng::BoxCollider* box = entityCollider.get()) return box->width() * 2 * sx;
    return 0;
}

// The height box comes first, then the picture, then the entity's own box, and 0 when there is
// none of them. With a height box of height 2 and offset 1, a picture scale of 1.5 and an entity
// scale of 2, the result is (2 + 1) * 1.5 * 2 = 9.
float BaseEntity::GetHeight() {
    float sy = transform().localScale().y;
    eng::SpriteRenderer* s = sprite.get();
    if (eng::BoxCollider* top = boxCollider.get()) {
        if (!s)
            throw std::logic_error("entity '" + name() +
                                   "' has a height box but no picture to scale it by");
        return (top->height() + top->offset().y) * s->transform().localScale().y * sy;
    }
    if (s) return s->size().y * s->transform().localScale().y * sy;
    if (eng::BoxCollider* box = entityCollider.get()) return box->height() * 2 * sy;
    return 0;
}

FSM* BaseEntity::GetFSM() {
    if (!fsm) fsm = GetComponent<FSM>();
    return fsm.get();
}

// Without a capsule the body type is left alone as well. Switching off also makes the body static,
// since a dynamic body without its solid capsule would fall through the ground.
void BaseEntity::SetPhysicsEnabled(bool enabled) {
    eng::CapsuleCollider* capsule = phyCollider.get();
    if (!capsule) return;
    capsule->SetEnabled(enabled);
    if (eng::Rigidbody* body2d = rb.get())
        body2d->SetBodyType(enabled ? eng::Rigidbody::BodyType::Dynamic
                                    : eng::Rigidbody::BodyType::Static);
}

void BaseEntity::SetDynamic(bool dynamic) {
    if (eng::Rigidbody* body2d = rb.get())
        body2d->SetBodyType(dynamic ? eng::Rigidbody::BodyType::Dynamic
                                    : eng::Rigidbody::BodyType::Kinematic);
}

void BaseEntity::SetIgnoreTerrain(bool ignore) {
    eng::Object* physics = phyObj.get();
    if (!physics) return;
    isIgnoreTRN = ignore;
    if (!ignore) {
        physics->SetLayer(defaultLayer);
        return;
    }
    // Stays false without a battle controller or battle unit, so the entity then gets the layer of
    // the other side.
    bool battleUnitSide = false;
    if (BattleController* bc = BattleController::instance)
        if (Unit* battleUnit = bc->btlUnit.get())
            battleUnitSide = battleUnit->GetPlayer() == GetPlayer();
    physics->SetLayer(eng::Layers::FromName(battleUnitSide ? kIgnoreTerrainPlayerLayer
                                                           : kIgnoreTerrainOtherLayer));
}

eng::Object* BaseEntity::SpawnEffect(const eng::TemplateRef& effect, float time, eng::Vec3 offset,
                                     bool centred, bool follow, int mode) {
    if (effect.empty()) return nullptr;
    BattleController* bc = BattleController::instance;
    // Checked before the effect is created, so a failure leaves no object behind that nobody would
    // remove.
    if (!bc)
        throw std::logic_error("entity '" + name() + "' spawned effect '" + effect.name +
                               "' with no battle controller to remove it");
    eng::Object* fx = scene().Instantiate(effect.name);
    TrackedEffect record;
    record.object = fx;
    record.centred = centred;
    record.follow = follow;
    record.offset = offset;
    trackedEffects.push_back(record);

    // Still pictures fade by scale; effects that animate themselves are left alone.
    if (!fx->GetComponent<eng::Animator>() && !fx->GetComponent<eng::ParticleEmitter>()) {
        // Any mode other than 0 and 1 leaves a still picture unchanged until it is removed.
        if (mode == 1)
            eng::Tweens::ShakeScale(fx, time, {1, 1, 1}, 10, 90, true);
        else if (mode == 0)
            eng::Tweens::Scale(fx, eng::Vec3{0, 0, 0}, time);
    }

    eng::Transform& t = fx->transform();
    if (dynamic_cast<Unit*>(this)) {
        if (follow) t.SetLocalScale(t.localScale() * static_cast<float>(-faceX));
        eng::Vec3 p = transform().position() + offset;
        // For an entity of height 4 the effect is raised by 2, on top of the offset.
        if (centred) p.y += GetHeight() / 2;
        t.SetPosition(p);
    } else {
        // Other entities place the effect on themselves; the offset applies from the first
        // follow step on.
        t.SetPosition(transform().position());
    }
    bc->StartRoutine(DestroyEffectAfter(this, fx, time));
    return fx;
}

// The handles are taken by value because the routine outlives the call that started it, and the
// entity or the effect may be gone when it resumes. The record is erased before the effect is
// looked at, so it goes even if the effect no longer exists.
eng::Routine BaseEntity::DestroyEffectAfter(eng::Handle<BaseEntity> owner,
                                            eng::Handle<eng::Object> effect, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (BaseEntity* e = owner.get()) {
        auto& list = e->trackedEffects;
        auto it = std::find_if(list.begin(), list.end(), [&effect](const TrackedEffect& r) {
            return r.object.key() == effect.key();
        });
        if (it != list.end()) list.erase(it);
    }
    if (eng::Object* fx = effect.get()) fx->scene().Destroy(fx);
}

void BaseEntity::UpdateTrackedEffects() {
    // Checked first so that the height is worked out only when something has to move.
    bool any = std::any_of(trackedEffects.begin(), trackedEffects.end(),
                           [](const TrackedEffect& r) { return r.follow && r.object; });
    if (!any) return;
    eng::Vec3 p = transform().position();
    float h = GetHeight();
    for (const TrackedEffect& r : trackedEffects) {
        if (!r.follow) continue;
        eng::Object* fx = r.object.get();
        if (!fx) continue;
        // For an entity at y 2, z 0 with height 4, a centred effect goes to y 4, z -2 and any
        // other to y 2, z -5, each before its offset.
        eng::Vec3 at =
            r.centred ? eng::Vec3{p.x, p.y + h / 2, p.z - h / 2} : eng::Vec3{p.x, p.y, p.z - 5};
        // A following effect sits just in front of the entity's picture.
        fx->transform().SetPosition(at + r.offset);
    }
}

// The outputs are written only on a hit. With a capsule of height 4 the three short rays reach 2 +
// 2 = 4 down from the entity's position; without a capsule they all start at the same point and
// reach 2. The edge rays find ground when the middle hangs over a gap, and their hit point then
// lies half a width off the entity's centre.
bool BaseEntity::CastGroundRays(eng::Vec2& point, const eng::Object*& hitObject) {
    float c = 0, w = 0;
    if (eng::CapsuleCollider* capsule = phyCollider.get()) {
        c = capsule->height();
        w = capsule->width();
    }
    eng::PhysicsWorld& world = eng::PhysicsWorld::Of(scene());
    const eng::Vec2 down{0, -1};
    const eng::Vec2 p = transform().position().xy();
    // Under the middle first, then under either edge of the body, then far below.
    const eng::Vec2 origins[] = {p, {p.x - w / 2, p.y}, {p.x + w / 2, p.y}, p};
    const float lengths[] = {c / 2 + 2, c / 2 + 2, c / 2 + 2, 100};
    for (int i = 0; i < 4; ++i) {
        eng::RaycastHit hit =
            world.RayCast(origins[i], down, lengths[i], BalanceConfig::groundMask);
        if (hit) {
            point = hit.point;
            hitObject = hit.object;
            return true;
        }
    }
    return false;
}

// No ground within reach is a normal result and gives null. Once ground is found, a battle
// controller must exist and its placeMap must know the object, otherwise the call throws.
MapPlace* BaseEntity::FindPlaceBelow() {
    eng::Vec2 point;
    const eng::Object* ground = nullptr;
    if (!CastGroundRays(point, ground)) return nullptr;
    BattleController* bc = BattleController::instance;
    if (!bc)
        throw std::logic_error("entity '" + name() +
                               "' looked for its place with no battle controller");
    auto it = bc->placeMap.find(ground);
    if (it == bc->placeMap.end())
        throw std::out_of_range("ground object '" + ground->name() + "' below entity '" + name() +
                                "' belongs to no map place");
    return it->second;
}

eng::Vec3 BaseEntity::GetGroundPoint() {
    eng::Vec3 here = transform().position();
    // An entity without a capsule is not ray-tested at all and gets its own position back, depth
    // included.
    if (!phyCollider) return here;
    eng::Vec2 point;
    const eng::Object* ground = nullptr;
    if (!CastGroundRays(point, ground)) return here;
    return {point.x, point.y, 0};
}

// References already set are kept and only the empty ones are looked up. faceX starts at -1, so a
// left-facing template keeps its body scale as it is, while a right-facing one is mirrored here.
void BaseEntity::Awake() {
    if (!rb) rb = GetComponent<eng::Rigidbody>();
    if (!entityCollider) entityCollider = GetComponent<eng::BoxCollider>();
    if (eng::Object* physics = object().FindChild(kPhysicsChild)) {
        phyObj = physics;
        if (!phyCollider) phyCollider = physics->GetComponent<eng::CapsuleCollider>();
        defaultLayer = physics->layer();
    }
    // The template's facing, as the template's author set it.
    SetFaceLeft(faceLeft);
}

void BaseEntity::Update() {
    UpdateTrackedEffects();
}

void BaseEntity::Read(eng::FieldReader& f) {
    f.Field("sprite", sprite);
    f.Field("animator", animator);
    f.Field("defaultPlayerId", defaultPlayerId);
    // "type" names the component kind in a template entry, so the entity type goes by another.
    f.Field("entityType", type);
    f.Field("isShowBlood", isShowBlood);
    f.Field("fileName", fileName);
    f.Field("invincibleTime", invincibleTime);
    f.Field("rb", rb);
    f.Field("phyCollider", phyCollider);
    f.Field("entityCollider", entityCollider);
    f.Field("boxCollider", boxCollider);
    f.Field("body", body);
    f.Field("walkSpeed", walkSpeed);
    f.Field("faceLeft", faceLeft);
}
