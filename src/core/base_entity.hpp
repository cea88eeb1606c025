#pragma once
// The root component of every world entity: units, weapons, thrown objects, skill effects,
// buildings and pickups all stand on a side and share what lives here: the picture and its
// animator with the action that plays, the facing, the physics parts, the effects the entity
// leaves behind or drags along, its size, and the ground below it.
#include <string>
#include <vector>

#include "core/action_type.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Animator;
class BoxCollider;
class CapsuleCollider;
class Rigidbody;
class SpriteRenderer;
}  // namespace eng

class FSM;
class MapPlace;
class Player;
class Unit;

// An effect object spawned by an entity and still alive.
struct TrackedEffect {
    eng::Handle<eng::Object> object;
    // Placed at half the entity's height.
    bool centred = false;
    // Dragged along with the entity every frame.
    bool follow = false;
    eng::Vec3 offset;
};

class BaseEntity : public eng::Component {
  public:
    // Name of the child that carries the solid capsule the entity stands and collides with.
    static constexpr const char* kPhysicsChild = "Physics";
    // Physics layers of an entity that passes through the terrain: one for the battle unit's
    // side, one for everybody else, so each side still meets its own kind.
    static constexpr const char* kIgnoreTerrainPlayerLayer = "IgnoreTerrainPlayer";
    static constexpr const char* kIgnoreTerrainOtherLayer = "IgnoreTerrainOther";

    eng::Handle<eng::SpriteRenderer> sprite;
    // The action last played.
    ActionType currentAction = ActionType::None;
    eng::Handle<eng::Animator> animator;
    // The entity's side: resolved from `defaultPlayerId` on first use, or set by SetPlayer.
    eng::Handle<Player> player;
    // Side number on the template: 0, 1 or 2; negative means the default side.
    int defaultPlayerId = 0;
    int type = 0;
    bool isShowBlood = false;
    std::string fileName;
    // Remaining invincibility in unit ticks; above 0 the entity takes no damage and is no
    // valid target.
    float invincibleTime = 0;
    // While set the entity may attack nobody (held in a vortex, parked on a cover point...).
    bool isIgnore = false;
    // The entity this one is engaged with; none when free.
    eng::Handle<BaseEntity> interactiveEntity;
    eng::Handle<eng::Rigidbody> rb;
    // The solid capsule of the physics child.
    eng::Handle<eng::CapsuleCollider> phyCollider;
    // The entity's own box: what range triggers see of it.
    eng::Handle<eng::BoxCollider> entityCollider;
    // Optional box whose top edge gives the entity's height.
    eng::Handle<eng::BoxCollider> boxCollider;
    // The state machine, looked up once (see GetFSM).
    eng::Handle<FSM> fsm;
    // The child whose scale is mirrored for facing.
    eng::Handle<eng::Object> body;
    eng::Handle<eng::Object> phyObj;
    // While not None nothing else plays (see SetAction).
    ActionType heldAction = ActionType::None;
    // The physics child's layer at creation, restored when the entity meets the terrain again.
    int defaultLayer = 0;
    bool isIgnoreTRN = false;
    float walkSpeed = 1;
    // -1 while facing left, +1 while facing right.
    int faceX = -1;
    // The template's facing.
    bool faceLeft = true;
    std::vector<TrackedEffect> trackedEffects;

    // Width of the entity's box times its horizontal scale; 1 without a box.
    virtual float GetWidth();
    // Turns the entity left or right by mirroring its body.
    virtual void SetFaceLeft(bool left);
    virtual void DestroyEntity();
    // Puts the entity on a side and tells the side it joined.
    virtual void SetPlayer(Player* side);
    // Plays an action on the animator; a held action or a death blocks it.
    virtual void PlayAction(ActionType action, bool force = false);
    // Announces the death on the message bus; the killer may be none.
    virtual void NotifyDead(Unit* killer);
    // Something entered or left the entity's range trigger (none when it was destroyed).
    virtual void OnEntityEnter(BaseEntity* other);
    // Width of the picture times the entity's signed horizontal scale.
    virtual float GetSpriteWidth();
    virtual void OnEntityExit(BaseEntity* other);
    virtual float GetHeight();

    // The entity's side. It is resolved once and kept; a template side number that names no
    // side is a template error.
    Player* GetPlayer();
    // Plays the action and holds it until ClearAction.
    void SetAction(ActionType action);
    // Releases the held action; it stays on screen until the next PlayAction.
    void ClearAction();
    // The state machine on the entity's object; none when it has none.
    FSM* GetFSM();
    void SetPhysicsEnabled(bool enabled);
    void SetDynamic(bool dynamic);
    // Lets the entity fall or fly through the ground (true) or meet it again (false).
    void SetIgnoreTerrain(bool ignore);

    // Spawns an effect at the entity that lives `time` seconds of game time. A following
    // effect is mirrored with a unit's facing and moves with the entity; a centred one sits at
    // half its height. Mode 0 shrinks a still picture to nothing over its life, mode 1 shakes
    // it; effects that animate themselves are left alone. Needs a battle controller, which
    // removes the effect even when the entity is gone first. None for an empty template.
    eng::Object* SpawnEffect(const eng::TemplateRef& effect, float time, eng::Vec3 offset,
                             bool centred, bool follow, int mode);
    // Waits, then forgets and destroys the effect; runs on the battle controller. When the
    // entity is gone by then it only destroys the effect.
    static eng::Routine DestroyEffectAfter(eng::Handle<BaseEntity> owner,
                                           eng::Handle<eng::Object> effect, float seconds);
    // The map place under the entity, or none.
    MapPlace* FindPlaceBelow();
    // The ground point under the entity (depth 0), or its position when nothing is below.
    eng::Vec3 GetGroundPoint();
    // No kind supplies a place this way; callers treat none as no place.
    MapPlace* GetPlace() { return nullptr; }

    void Awake() override;
    // The follow step of the tracked effects. Kinds with an Update of their own call
    // UpdateTrackedEffects themselves.
    void Update() override;
    void Read(eng::FieldReader& f) override;

  protected:
    // Moves every following effect to the entity, in list order.
    void UpdateTrackedEffects();

  private:
    // The first downward ray of the four (centre, left edge, right edge, long) that meets the
    // ground.
    bool CastGroundRays(eng::Vec2& point, const eng::Object*& hitObject);
};
