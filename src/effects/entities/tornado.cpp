#include "effects/entities/tornado.hpp"

#include <algorithm>
#include <cmath>

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/tween.hpp"

JIANGHU_COMPONENT(Tornado);

void Tornado::StartMove(float distance, float seconds) {
    travelLeft = distance;
    holdTime = seconds;
    Unit* self = owner.get();
    speed = static_cast<float>(self ? self->faceX : faceX) * kSpeed;
}

int Tornado::ExternalCutOf(const Unit& unit) const {
    for (const Cut& c : cuts_)
        if (c.unit.key() == &unit) return c.external;
    return 0;
}

int Tornado::InnerCutOf(const Unit& unit) const {
    for (const Cut& c : cuts_)
        if (c.unit.key() == &unit) return c.inner;
    return 0;
}

void Tornado::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || released || object().IsDestroying()) return;
    if (!IsValidEnemy(*unit)) return;
    if (unit->attributes && unit->attributes->IsBuilding()) return;
    // A second collider of a unit already held catches nothing more.
    if (std::find_if(held.begin(), held.end(),
                     [unit](const eng::Handle<Unit>& h) { return h.key() == unit; }) != held.end())
        return;
    Catch(*unit);
}

void Tornado::Catch(Unit& unit) {
    if (FSM* machine = unit.GetFSM()) machine->EnterSpiralState(this);
    held.push_back(&unit);
    Cut cut{&unit, unit.attributes, 0, 0};
    if (UnitAttributes* a = unit.attributes.get()) {
        // The bonus actually moves by what the clamp allows; that is what is noted.
        const int ext = static_cast<int>(defPct * static_cast<float>(a->defBase));
        const int inner = static_cast<int>(defFPct * static_cast<float>(a->defFBase));
        const int extBefore = a->defBonus;
        cut.external = extBefore - a->AddExternalDefenceBonus(-ext);
        const int innerBefore = a->defFBonus;
        cut.inner = innerBefore - a->AddInnerDefenceBonus(-inner);
    }
    cuts_.push_back(std::move(cut));
}

void Tornado::GiveBack(Cut& cut) {
    std::shared_ptr<UnitAttributes> record = cut.record.lock();
    if (record) {
        record->defBonus += cut.external;
        record->defFBonus += cut.inner;
    }
    cut.external = 0;
    cut.inner = 0;
}

bool Tornado::GiveBack(const Unit* unit) {
    auto it = std::find_if(cuts_.begin(), cuts_.end(),
                           [unit](const Cut& c) { return c.unit.key() == unit; });
    if (it == cuts_.end()) return false;
    GiveBack(*it);
    cuts_.erase(it);
    return true;
}

void Tornado::OnEntityExit(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit) return;
    auto it = std::find_if(held.begin(), held.end(),
                           [unit](const eng::Handle<Unit>& h) { return h.key() == unit; });
    if (it == held.end()) return;
    held.erase(it);
    GiveBack(unit);
    // A unit in the middle of its own removal has no states left to clear.
    if (!unit->object().IsDestroying())
        if (FSM* machine = unit->GetFSM()) machine->ClearStates();
}

void Tornado::Update() {
    UpdateTrackedEffects();
    const float dt = GameDeltaTime();
    if (travelLeft > 0) {
        travelLeft -= std::fabs(speed) * dt;
        transform().Translate({speed * dt, 0, 0});
        return;
    }
    if (!holdStarted) {
        holdStarted = true;
        StartRoutine(Hold(this, holdTime));
    }
}

eng::Routine Tornado::Hold(eng::Handle<Tornado> self, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (Tornado* t = self.get()) t->Release();
}

void Tornado::Release() {
    released = true;
    const std::vector<eng::Handle<Unit>> letGo = held;
    held.clear();
    for (const eng::Handle<Unit>& h : letGo) {
        Unit* unit = h.get();
        if (!unit) continue;
        GiveBack(unit);
        if (!unit->IsDead() && !unit->object().IsDestroying())
            if (FSM* machine = unit->GetFSM()) machine->ClearStates();
    }
    // Units gone while held are skipped, but their records still get back what they lost.
    for (Cut& c : cuts_) GiveBack(c);
    cuts_.clear();
    eng::Handle<Tornado> self(this);
    eng::Tweens::Scale(&object(), 0.0f, kShrinkSeconds).OnComplete([self] {
        if (Tornado* t = self.get()) t->scene().Destroy(&t->object());
    });
}

void Tornado::OnDestroy() {
    // Destroyed before its release: everything still taken goes back.
    for (Cut& c : cuts_) GiveBack(c);
    cuts_.clear();
    held.clear();
    SkillEntity::OnDestroy();
}

void Tornado::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("defPct", defPct);
    f.Field("defFPct", defFPct);
    if (!std::isfinite(defPct) || !std::isfinite(defFPct))
        f.Fail("defPct", "the defence cuts must be finite numbers");
}
