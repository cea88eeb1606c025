/*
 * Catches what falls into the area and brings units back elsewhere. OnTriggerEnter destroys marked
 * skill entities, hurts a unit, takes a survivor out of play, moves it to a drop point and starts
 * the whirl there; StartRespawnRoutine then waits kRespawnDelay and undoes these steps. The hero
 * and other units are hidden in different ways, so a change to one side of the pair needs the same
 * change in the other.
 */
#include "battle/world/drop_area.hpp"

#include <stdexcept>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/skill_entity.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"

JIANGHU_COMPONENT(DropArea);

void DropArea::Start() {
    // The whirl is looked up at every fall; a scene without it should say so at once.
    if (TemplateLibrary* lib = TemplateLibrary::instance) {
        // The size is tested before the entry is read, and an empty reference counts as missing.
        const auto& list = lib->effects;
        if (list.size() <= static_cast<std::size_t>(kFallEffect) || list[kFallEffect].empty())
            throw std::runtime_error("DropArea '" + name() +
                                     "': the template library has no fall effect in effects[" +
                                     std::to_string(kFallEffect) + "]");
    }
}

void DropArea::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    // Ground, walls and anything else that never moves on its own stays where it is.
    eng::Rigidbody* body = other->attachedRigidbody();
    if (!body || body->bodyType() == eng::Rigidbody::BodyType::Static) return;
    eng::Object& hit = other->object();
    if (auto* entity = hit.GetComponent<SkillEntity>(); entity && entity->areaDestroy) {
        scene().Destroy(&hit);
        return;
    }
    Unit* unit = hit.GetComponent<Unit>();
    if (!unit || !unit->attributes) return;
    // Bosses lose nothing. Others lose a quarter of their maximum by integer division: 1000 costs
    // 250, and a maximum below 4 costs 0.
    if (unit->attributes->category != UnitCategory::Boss)
        unit->ChangeHp(-(unit->attributes->GetMaxHp() / 4), nullptr, nullptr, true,
                       DamageFlags::WaiGong, AttackDistance::None);
    if (unit->IsDead()) return;  // it dies where it fell

    BattleController* bc = BattleController::instance;
    const bool hero = bc && bc->btlUnit.get() == unit;
    // The hero's object stays active and only its picture is hidden, with control taken away;
    // another unit is switched off whole and shrunk to nothing, ready to grow back.
    if (hero) {
        bc->canControl = false;
        if (eng::SpriteRenderer* pic = unit->sprite.get()) pic->object().SetActive(false);
    } else {
        unit->object().SetActive(false);
        unit->transform().SetLocalScale({0, 0, 0});
    }
    unit->SetPhysicsEnabled(false);

    // The last drop point is never used; with none the unit stays where it fell.
    if (eng::Object* points = bc ? bc->dropPointsTr.get() : nullptr) {
        const int n = static_cast<int>(points->children().size());
        if (n > 0) {
            // With four points the draw is from 0 to 2; a single point is used as it is.
            const int index = n == 1 ? 0 : eng::Random::Range(0, n - 1);
            unit->transform().SetPosition(
                points->Child(static_cast<std::size_t>(index))->transform().position());
        }
    }

    const eng::TemplateRef& whirl = TemplateLibrary::Get().GetEffect(kFallEffect);
    // The unit has already been moved, so the whirl appears where it will come back.
    eng::Object* effect = scene().Instantiate(whirl.name, unit->transform().position());
    // The template's own scale is read before it is zeroed, as the tween needs it as its goal.
    const float s = effect->transform().localScale().y;
    effect->transform().SetLocalScale({0, 0, 0});
    eng::Tweens::Scale(effect, s, kRespawnDelay);
    // The routine runs on this area, since a unit other than the hero is inactive during the wait.
    StartRoutine(StartRespawnRoutine(effect, unit));
}

// Takes handles because the whirl or the unit may be destroyed during the wait; each is looked up
// again afterwards.
eng::Routine DropArea::StartRespawnRoutine(eng::Handle<eng::Object> effect,
                                           eng::Handle<Unit> unit) {
    co_await eng::WaitSeconds(kRespawnDelay);
    if (eng::Object* fx = effect.get()) scene().Destroy(fx);
    Unit* u = unit.get();
    if (!u) co_return;
    BattleController* bc = BattleController::instance;
    if (bc && bc->btlUnit.get() == u) {
        if (eng::SpriteRenderer* pic = u->sprite.get()) {
            eng::Transform& t = pic->object().transform();
            eng::Vec3 p = t.localPosition();
            // Puts the picture back over the unit sideways and keeps its height and depth.
            t.SetLocalPosition({0, p.y, p.z});
            pic->object().SetActive(true);
        }
        bc->canControl = true;
    } else {
        u->object().SetActive(true);
        // The regrowth outlasts this routine, so its callback holds a handle too.
        eng::Tweens::Scale(&u->object(), 1.0f, kRegrowTime).OnComplete([unit] {
            if (Unit* back = unit.get()) back->transform().SetLocalScale({1, 1, 0});
        });
    }
    // Whatever state held the unit when it fell died with it out of play; it comes back fresh.
    if (FSM* fsm = u->GetFSM()) fsm->ClearStates();
    u->SetPhysicsEnabled(true);
}
