#pragma once
// The HUD strip of the battle unit's passive skills: one slot per skill with its icon, name,
// level, the time left to its next trigger and a fill that empties as that time runs out.
// It refreshes once per 0.1 s of game time, so it stands still while the game is paused.
// Skills that came with a weapon take no slot.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiImage;
class UiText;
}  // namespace eng
class PassiveSkill;

// The parts of one slot, found by child name.
struct SkillSlotView {
    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kShadeChild = "Shade";
    static constexpr const char* kFillChild = "Fill";
    static constexpr const char* kNameChild = "Name";
    static constexpr const char* kLevelChild = "Level";
    static constexpr const char* kTimeChild = "Time";
    static constexpr const char* kOuterMarkerChild = "OuterMark";
    static constexpr const char* kInnerMarkerChild = "InnerMark";
    // A part every slot hides at the start.
    static constexpr const char* kHiddenChild = "NewMark";

    bool initialised = false;
    eng::Handle<eng::UiImage> iconImage, shadeImage, fillImage;
    eng::Handle<eng::UiText> nameLabel, levelLabel, timeLabel;
    eng::Handle<eng::Object> outerMarker, innerMarker;

    static SkillSlotView FromSlot(eng::Object* slot);
};

class SkLayout : public eng::Component {
  public:
    // Game seconds between two refreshes.
    static constexpr float kRefreshSeconds = 0.1f;
    static constexpr const char* kLevelPrefixKey = "sk_level_prefix";

    // The container of the slots; its children 0, 1 … are the slots.
    eng::Handle<eng::Object> skTr;
    std::vector<SkillSlotView> slots;
    float refreshTimer = 0;

    // Fills one slot from the skill.
    void RefreshSlot(SkillSlotView& view, PassiveSkill& skill);
    // The remaining time as the slot shows it: one decimal, empty at 0 or below.
    static std::string FormatTime(float remaining);

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
