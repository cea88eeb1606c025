/*
 * Turns requests for floating text into anchors and takes those anchors back when they expire. The
 * static calls go through instance to DisplayNumber or DisplayText, which pick or create an
 * anchor, attach it under the manager and then give it its content. Live anchors are listed by
 * kind or by target, and Expire must take them out of those lists before they are pooled or
 * destroyed.
 */
#include "battle/ui/combat_text_manager.hpp"

#include <algorithm>
#include <stdexcept>

#include "battle/ui/combat_text_anchor.hpp"
#include "battle/ui/combat_text_label.hpp"
#include "engine/render/camera.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"

JIANGHU_COMPONENT(CombatTextManager);

namespace {

// The kinds that get an empty list in Awake.
constexpr FloatingTextType kAllTypes[] = {
    FloatingTextType::UnsetInvalid, FloatingTextType::Miss,   FloatingTextType::Hit,
    FloatingTextType::CriticalHit,  FloatingTextType::HitBk,  FloatingTextType::CriticalHitBk,
    FloatingTextType::Heal,         FloatingTextType::Secret, FloatingTextType::Skill,
    FloatingTextType::Bleeding,     FloatingTextType::Msg,    FloatingTextType::LvUp,
    FloatingTextType::Lost,         FloatingTextType::Stay,   FloatingTextType::StayR,
    FloatingTextType::Def,          FloatingTextType::Normal,
};

template <class List>
void Drop(List& list, const CombatTextAnchor* anchor) {
    // Handles whose anchor no longer exists go out together with the given one.
    std::erase_if(
        list, [anchor](const eng::Handle<CombatTextAnchor>& h) { return !h || h.get() == anchor; });
}

}  // namespace

void CombatTextManager::ShowNumber(eng::Object* target, FloatingTextType type, int value) {
    if (!instance) {
        eng::Log::Warn("battle", "no combat text manager in the scene; number ", value,
                       " not shown");
        return;
    }
    instance->DisplayNumber(target, type, value);
}

void CombatTextManager::ShowText(eng::Object* target, FloatingTextType type,
                                 const std::string& text) {
    if (!instance) {
        eng::Log::Warn("battle", "no combat text manager in the scene; text '", text,
                       "' not shown");
        return;
    }
    instance->DisplayText(target, type, text);
}

bool CombatTextManager::IsStacked(FloatingTextType type) {
    switch (type) {
        case FloatingTextType::Hit:
        case FloatingTextType::CriticalHit:
        case FloatingTextType::HitBk:
        case FloatingTextType::CriticalHitBk:
        case FloatingTextType::Def:
            return true;
        default:
            return false;
    }
}

void CombatTextManager::Awake() {
    // The first manager keeps the role; a later one leaves instance alone, so the static calls
    // still reach the first.
    if (instance && instance != this) {
        eng::Log::Warn("battle", "a second combat text manager on '", object().name(),
                       "' is ignored");
    } else {
        instance = this;
    }
    // Indexing the map is enough to create the empty list for a kind.
    for (FloatingTextType t : kAllTypes) combatTextAnchorDictionary[t];
}

void CombatTextManager::Start() {
    if (!mainCamera) {
        // Switched off before the throw, so the manager does not stay active without a camera.
        object().SetActive(false);
        throw std::logic_error("combat text manager on '" + object().name() +
                               "' has no camera to place its texts with");
    }
}

void CombatTextManager::OnDestroy() {
    // A second manager that never took the role must not clear the first one's registration when
    // it goes.
    if (instance == this) instance = nullptr;
}

void CombatTextManager::Read(eng::FieldReader& f) {
    f.Field("mainCamera", mainCamera);
    f.Field("poolDamage", poolDamage);
    f.Field("combatTextAnchorTemplate", combatTextAnchorTemplate);
}

void CombatTextManager::DisplayText(eng::Object* target, FloatingTextType type,
                                    const std::string& text) {
    // Without a target there is nothing to follow, so the request is dropped silently.
    if (!target) return;
    CombatTextAnchor* anchor = GetAnchor(target, type);
    Attach(anchor);
    anchor->ShowText(target, type, text);
}

void CombatTextManager::DisplayNumber(eng::Object* object, FloatingTextType type, int value) {
    if (!object) return;
    // Numbers rise from a unit's display point, its first child; an entity without children
    // shows them on itself.
    eng::Object* target = object->Child(0) ? object->Child(0) : object;
    // Only numbers stack. DisplayText goes through GetAnchor for every kind, even Hit.
    CombatTextAnchor* anchor =
        IsStacked(type) ? NewStackedAnchor(target, type) : GetAnchor(target, type);
    Attach(anchor);
    anchor->ShowNumber(target, type, value);
}

void CombatTextManager::Attach(CombatTextAnchor* anchor) {
    // The camera has to be set before the anchor gets its content, because binding the target
    // places the text at once.
    anchor->mainCamera = mainCamera;
    anchor->object().SetParent(&object(), false);
    anchor->transform().SetLocalScale({1, 1, 1});
}

CombatTextAnchor* CombatTextManager::GetAnchor(eng::Object* target, FloatingTextType type) {
    auto& list = combatTextAnchorDictionary[type];
    for (const auto& h : list) {
        CombatTextAnchor* a = h.get();
        // Reuse does not renew the age. A heal at 0 s and another at 1.2 s share one anchor, the
        // second value replaces the first, and both end at 2 s; a heal at 1.4 s gets a new anchor.
        if (a && a->IsShown() && a->targetObject.get() == target && a->ageInSeconds < kReuseAge)
            return a;
    }
    CombatTextAnchor* anchor = CreateAnchor(type);
    list.push_back(anchor);
    return anchor;
}

CombatTextAnchor* CombatTextManager::NewStackedAnchor(eng::Object* target, FloatingTextType type) {
    auto& list = textDictionary[target];
    // Walks from the back so that erasing an entry does not shift the ones still to be visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        CombatTextAnchor* a = list[i].get();
        if (!a || a->ageInSeconds > kLifetime) list.erase(list.begin() + std::ptrdiff_t(i));
    }
    CombatTextAnchor* anchor = CreateAnchor(type);
    anchor->combatTextType = type;
    list.push_back(anchor);
    return anchor;
}

CombatTextAnchor* CombatTextManager::CreateAnchor(FloatingTextType type) {
    CombatTextAnchor* anchor = nullptr;
    // A pooled anchor may have been destroyed while it waited, so dead handles are popped until a
    // live one turns up or the pool is empty.
    while (!pool_.empty() && !anchor) {
        anchor = pool_.back().get();
        pool_.pop_back();
    }
    if (anchor) {
        // Without this the anchor would keep the age it expired with and be over again on its next
        // Update.
        anchor->Restart();
    } else {
        eng::Object* o = scene().Instantiate(combatTextAnchorTemplate, &object());
        anchor = o->GetComponent<CombatTextAnchor>();
        if (!anchor)
            throw std::logic_error("template '" + combatTextAnchorTemplate +
                                   "' has no CombatTextAnchor");
    }
    // The suffix is the kind's number: a Heal from the default template is named
    // CombatTextAnchor_6.
    anchor->object().SetName(combatTextAnchorTemplate + "_" + std::to_string(int(type)));
    anchor->combatTextType = type;
    // Through this handle the anchor's Update reports the end of its life to Expire.
    anchor->manager = this;
    anchor->poolDamage = poolDamage;
    return anchor;
}

void CombatTextManager::Forget(const CombatTextAnchor* anchor) {
    // An anchor can sit in either map, so both are searched.
    for (auto& [type, list] : combatTextAnchorDictionary) Drop(list, anchor);
    for (auto it = textDictionary.begin(); it != textDictionary.end();) {
        Drop(it->second, anchor);
        // Targets with no anchors left lose their entry, so the map does not grow with every unit
        // ever hit. The iterator comes from erase because the erased one is no longer valid.
        it = it->second.empty() ? textDictionary.erase(it) : std::next(it);
    }
}

void CombatTextManager::Expire(CombatTextAnchor* anchor) {
    // Has to come first: a pooled anchor taken later for another kind would otherwise still be
    // listed under its old one.
    Forget(anchor);
    if (poolDamage) {
        anchor->object().SetActive(false);
        pool_.push_back(anchor);
    } else {
        scene().Destroy(&anchor->object());
    }
}
