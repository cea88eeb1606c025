/*
 * Hangs fire orbs on the caster and puts the skill on the state machine's running list, so that
 * UpdateRunning can launch them after the cast itself is over. waitingOrbs is the state they
 * share: BeginCast fills it, a launch takes its first entry, and PruneOrbs clears it of lost orbs
 * before either method reads it. Once nothing waits, the skill takes itself off the list.
 */
#include "skills/active/skill_orb_volley.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "combat/throws/throw_hhuo.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"

SkillOrbVolley::SkillOrbVolley() {
    usesSkillState = false;
    usesEnergy = false;
    cooldownTime = 15;
    cooldownLeft = 15;
}

eng::Object& SkillOrbVolley::MountOf(Unit& unit) {
    // On the body, which turns with the unit, or else on the unit's own object.
    if (eng::Object* body = unit.body.get())
        if (eng::Object* mount = body->FindChild(kMountChild)) return *mount;
    eng::Object* mount = unit.object().FindChild(kMountChild);
    return mount ? *mount : unit.object();
}

void SkillOrbVolley::PruneOrbs() {
    // An orb on its way to destruction can still be reached through its handle, so an empty handle
    // is not the only sign of a lost one.
    std::erase_if(waitingOrbs, [](const eng::Handle<ThrowHHuo>& h) {
        return !h || h.get()->object().IsDestroying();
    });
}

void SkillOrbVolley::LeaveRunningList() {
    Unit* caster = owner.get();
    FSM* machine = caster ? caster->GetFSM() : nullptr;
    if (!machine) return;
    std::erase_if(machine->ssks, [this](const std::shared_ptr<Skill>& s) { return s.get() == this; });
}

bool SkillOrbVolley::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    // Pruned before the test, so that orbs already destroyed do not block a new set.
    PruneOrbs();
    if (!waitingOrbs.empty()) return false;
    FSM* machine = caster->GetFSM();
    if (!machine) return false;
    // The first orb waits a full interval too.
    launchTimer = 0;
    // The running list holds the skill once.
    if (std::none_of(machine->ssks.begin(), machine->ssks.end(),
                     [this](const std::shared_ptr<Skill>& s) { return s.get() == this; }))
        machine->ssks.push_back(shared_from_this());
    const eng::TemplateRef& orbTemplate = TemplateLibrary::Get().GetThrow(kOrbSlot);
    eng::Object& mount = MountOf(*caster);
    const eng::Vec3 at = caster->transform().position();
    const float height = caster->GetHeight();
    const float width = caster->GetSpriteWidth();
    const float face = static_cast<float>(caster->faceX);
    const int power = caster->attributes ? caster->attributes->GetInnerPower() : 0;
    for (int i = 1; i <= kOrbCount; ++i) {
        eng::Object* o = caster->scene().Instantiate(orbTemplate.name, at, 0, &mount);
        auto* orb = o->GetComponent<ThrowHHuo>();
        // A wrong template costs its orb but not the cast. If none could be made, the next
        // UpdateRunning finds nothing waiting and leaves the list.
        if (!orb) {
            eng::Log::Error("skills", "throw slot ", kOrbSlot, " (", orbTemplate.name,
                            ") holds no homing fire ball");
            caster->scene().Destroy(o);
            continue;
        }
        // Counting from 1 keeps the first orb off the caster's own position. With width 10, height
        // 20 and faceX 1, the orbs stand 2, 4 and 6 behind and 6, 12 and 18 up.
        const float k = static_cast<float>(i);
        o->transform().SetPosition(
            {at.x - width * 0.2f * k * face, at.y + height * 0.3f * k, at.z});
        orb->SetOwner(caster);
        waitingOrbs.push_back(orb);
        // Inner power is read once, at the cast: 50 gives about 70 for each orb.
        orb->damage = eng::ToInt(static_cast<float>(power) * kDamageShare);
    }
    caster->SetActionPose(kPose);
    return true;
}

void SkillOrbVolley::UpdateRunning() {
    PruneOrbs();
    if (waitingOrbs.empty()) {
        LeaveRunningList();
        return;
    }
    launchTimer += eng::Time::deltaTime;
    if (launchTimer <= kLaunchInterval) return;
    // Reset before the search, so with no enemy in reach the next try comes an interval later, not
    // on the next update.
    launchTimer = 0;
    SearchTargetsWithDistance(searchRadius);
    if (targetsWithDistance.empty()) return;
    std::stable_sort(targetsWithDistance.begin(), targetsWithDistance.end(),
                     [](const BtuDis& a, const BtuDis& b) { return a.distance < b.distance; });
    if (targetsWithDistance.size() > static_cast<std::size_t>(candidateLimit))
        targetsWithDistance.resize(static_cast<std::size_t>(candidateLimit));
    targetList.clear();
    for (const BtuDis& c : targetsWithDistance) targetList.push_back(c.u);
    Unit* caster = owner.get();
    Unit* aim = targetList.front().get();
    ThrowHHuo* orb = waitingOrbs.front().get();
    // If the nearest unit or the orb is gone, this try is dropped and the orb goes on waiting.
    if (!caster || !aim || !orb) return;
    eng::Object* world = nullptr;
    if (BattleController* battle = BattleController::instance) world = battle->object().parent();
    // Off the mount before the launch, or the orb would go on moving with the caster.
    orb->object().SetParent(world);
    orb->Launch(caster, nullptr, aim, true);
    eng::Audio::Play(kSound, 0.4f);
    waitingOrbs.erase(waitingOrbs.begin());
    targetList.erase(targetList.begin());
    // Each launch refills the cooldown, so in the end it counts from the last orb launched, not
    // from the cast.
    cooldownLeft = cooldownTime;
    if (waitingOrbs.empty()) LeaveRunningList();
}
