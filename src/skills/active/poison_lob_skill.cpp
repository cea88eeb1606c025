/*
 * Lobs a pot along an arc onto the map place under the farthest enemy and opens a poison circle
 * where it comes down. BeginCast picks the target and stores its place, OnSpellStart creates the
 * pot and hands it to a Jump, and the Jump's callback leads to OnLanded, which swaps the pot for
 * the circle. The place is fixed at the cast, so a target that walks off afterwards is not
 * followed.
 */
#include "core/text_table.hpp"
#include "skills/active/poison_lob_skill.hpp"

#include "battle/battle_controller.hpp"
#include "battle/world/map_place.hpp"
#include "combat/throws/throw.hpp"
#include "core/action_type.hpp"
#include "core/game_util.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"

PoisonLobSkill::PoisonLobSkill() {
    usesEnergy = false;
    cooldownTime = 30;
    // Starts at the full cooldownTime, so a new skill begins with the whole wait ahead of it.
    cooldownLeft = 30;
}

bool PoisonLobSkill::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    SearchTargetsInRadius(kSearchRadius, true);
    if (targets.empty()) return false;
    const eng::Vec3 at = caster->transform().position();
    Unit* far = GameUtil::FindFarthest<Unit>({at.x, at.y}, targets);
    if (!far) return false;
    MapPlace* place = far->FindPlaceBelow();
    if (!place) return false;
    target = far;
    // A caster at x 12 with its target at x 4 gets true and turns left.
    caster->SetFaceLeft(at.x > far->transform().position().x);
    targetPlace = place;
    caster->PlayAction(ActionType::Spell, false);
    return true;
}

void PoisonLobSkill::OnSpellStart() {
    Unit* caster = owner.get();
    MapPlace* place = targetPlace;
    if (!caster || !place) return;
    const eng::TemplateRef& potTemplate = TemplateLibrary::Get().GetThrow(kPotSlot);
    eng::Object* o = caster->scene().Instantiate(potTemplate.name, caster->transform().position());
    Throw* pot = o->GetComponent<Throw>();
    if (!pot) {
        eng::Log::Error("skills", "throw slot ", kPotSlot, " (", potTemplate.name,
                        ") holds no thrown object");
        caster->scene().Destroy(o);
        return;
    }
    // The pot is the caster's, carried along its arc and never launched: it strikes nothing.
    pot->SetOwner(caster);
    caster->PlayAction(ActionType::Spell2, false);
    eng::Audio::Play(kSound, 0.5f);
    jump = std::make_unique<Jump>(pot);
    const eng::Vec2 to = place->GetRandomMiddlePoint();
    // The skill owns the jump that receives this callback, so a shared pointer captured here could
    // keep the skill alive through itself. If the skill is gone by the landing, the callback
    // destroys the pot instead.
    std::weak_ptr<Skill> weak = weak_from_this();
    eng::Handle<Throw> potHandle = pot;
    jump->Start({to.x, to.y, 0}, kArcHeight, 1, kFlightTime, [weak, potHandle](int code) {
        if (auto self = std::dynamic_pointer_cast<PoisonLobSkill>(weak.lock()))
            self->OnLanded(code, potHandle);
        else if (Throw* p = potHandle.get())
            p->scene().Destroy(&p->object());
    });
}

void PoisonLobSkill::OnLanded(int code, eng::Handle<Throw> pot) {
    if (code != 0) return;
    Throw* p = pot.get();
    if (!p) return;
    eng::Scene& scene = p->scene();
    // Scene and position are read before the pot is destroyed, because the circle still needs
    // both.
    const eng::Vec3 at = p->transform().position();
    scene.Destroy(&p->object());
    // A caster gone by the landing leaves no circle.
    Unit* caster = owner.get();
    if (!caster || caster->object().IsDestroying()) return;
    PoisonousCircle* c =
        SpawnKind<PoisonousCircle>(scene, SkillEntity::kPoisonousCircle, at, "PoisonousCircle");
    circle = c;
    if (!c) return;
    c->Bind(*caster, shared_from_this());
    if (BattleController* battle = BattleController::instance)
        battle->StartRoutine(DestroyAfter(&c->object(), kCircleLife));
    else
        scene.Destroy(&c->object(), kCircleLife);
}

eng::Routine PoisonLobSkill::DestroyAfter(eng::Handle<eng::Object> target, float seconds) {
    co_await eng::WaitSeconds(seconds);
    // The handle is resolved only after the wait, so a circle that went earlier is skipped.
    if (eng::Object* o = target.get()) o->scene().Destroy(o);
}

std::string PoisonLobSkill::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_PoisonLobSkill");
}
