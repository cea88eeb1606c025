#pragma once
// Floating combat text: damage numbers, heals, misses and short messages that rise from units
// and skill entities. One manager per scene creates an anchor from a template for every text;
// the anchor follows its target. Hit numbers stack (each hit its own anchor); other kinds reuse
// a live anchor on the same target so a burst of heals reads as one number.
#include <map>
#include <string>
#include <vector>

#include "battle/ui/floating_text_type.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Camera;
}
class CombatTextAnchor;

class CombatTextManager : public eng::Component {
  public:
    // The manager of the running scene; none when the scene has none.
    static inline CombatTextManager* instance = nullptr;

    // A number over the object's first child (a unit's display point). Without a manager in
    // the scene this only logs a warning.
    static void ShowNumber(eng::Object* target, FloatingTextType type, int value);
    // A text over the object itself. Without a manager this only logs a warning.
    static void ShowText(eng::Object* target, FloatingTextType type, const std::string& text);

    // Anchors of a reusable kind live this long while they can still take a new text.
    static constexpr float kReuseAge = 1.3f;
    // Every anchor expires this long after it was created.
    static constexpr float kLifetime = 2.0f;

    eng::Handle<eng::Camera> mainCamera;
    // Expired anchors are switched off instead of destroyed.
    bool poolDamage = false;
    // Template name of an anchor (an object with a CombatTextAnchor and its label as a child).
    std::string combatTextAnchorTemplate = "CombatTextAnchor";

    // Anchors created for each kind by GetAnchor.
    std::map<FloatingTextType, std::vector<eng::Handle<CombatTextAnchor>>>
        combatTextAnchorDictionary;
    // Stacked anchors created for each target by NewStackedAnchor, keyed by the target's
    // identity (the handle tells whether it still exists).
    std::map<const void*, std::vector<eng::Handle<CombatTextAnchor>>> textDictionary;

    // The scene manager's own work behind the two static calls.
    void DisplayNumber(eng::Object* target, FloatingTextType type, int value);
    void DisplayText(eng::Object* target, FloatingTextType type, const std::string& text);

    // A live anchor of this kind on this target younger than kReuseAge, else a new one.
    CombatTextAnchor* GetAnchor(eng::Object* target, FloatingTextType type);
    // Always a new anchor, listed under the target.
    CombatTextAnchor* NewStackedAnchor(eng::Object* target, FloatingTextType type);
    // An anchor's life is over: it leaves every list, then goes to the pool or is destroyed.
    void Expire(CombatTextAnchor* anchor);
    // Anchors waiting in the pool (switched off) for their next text.
    std::size_t PooledCount() const { return pool_.size(); }

    static bool IsStacked(FloatingTextType type);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    CombatTextAnchor* CreateAnchor(FloatingTextType type);
    void Attach(CombatTextAnchor* anchor);
    void Forget(const CombatTextAnchor* anchor);

    std::vector<eng::Handle<CombatTextAnchor>> pool_;
};
