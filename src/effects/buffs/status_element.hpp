#pragma once
// One timed status on a unit: a stack count and a countdown of game time. While it runs, the
// battle unit shows its icon beside itself and its entry in the HUD's status tip.
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

class BuffHandler;

class StatusElement {
  public:
    // Game seconds a status runs once applied.
    static constexpr float kDuration = 10.0f;

    // Appended to the handler's elements by the handler; the icon comes from the status icon
    // template at `bufferIndex` and starts hidden.
    StatusElement(BuffHandler& owner, int bufferIndex, bool showIconFlag);
    StatusElement(const StatusElement&) = delete;
    StatusElement& operator=(const StatusElement&) = delete;
    virtual ~StatusElement() = default;

    BuffHandler& handler;
    // 0 means off; never above BalanceConfig::maxStatusStacks.
    int stacks = 0;
    // Game seconds left; 0 or less means not running.
    float timer = 0;
    bool showIcon = true;
    // Made from the icon template under the unit's icon parent; none without one.
    eng::Handle<eng::Object> icon;

    virtual void OnExpire() {}
    // Adds `level` stacks (stacking) or raises the stacks to `level` (not stacking).
    virtual void Add(int level, bool stack);
    // Every frame: counts the timer down and ends the status at 0.
    virtual void Update();
    // Off at once.
    void Reset();
    // Shows or hides the icon and the HUD tip; only for the battle unit.
    void SetIconVisible(bool show);

    // The status kind's entry in the HUD tip; -1 for none.
    virtual int GetTipIndex() const { return -1; }
    // Whether the icon may take the anchor at that position beside the unit.
    virtual bool FitsAnchor(int /*anchorIndex*/) const { return true; }
};
