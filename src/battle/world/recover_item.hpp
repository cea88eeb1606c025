#pragma once
// A pickup on the battle map: a lingzhi mushroom restores shield, a peach hit points. When the
// hero touches a shown one it flies to the skill gauge button, fills the gauge a little, applies
// its effect and hides; it shows again at its place after a random delay, a few times a battle.
#include <string>
#include <vector>

#include "core/base_entity.hpp"
#include "engine/core/math.hpp"

enum class RecoverKind : int { LingZhi = 0, TaoZi = 1 };

class RecoverItem : public BaseEntity {
  public:
    // Slot of the template library's audios played at a pickup.
    static constexpr int kPickupAudio = 1;
    // Text keys of the toasts of the two perks that make pickups stronger.
    static constexpr const char* kShieldPerkKey = "pickup_perk_shield";
    static constexpr const char* kHpPerkKey = "pickup_perk_hp";

    RecoverKind rvType = RecoverKind::LingZhi;
    // Sprite names; each appearance wears one of them.
    std::vector<std::string> skins;
    // Gauge points a pickup gives.
    int hksVal = 10;
    int damage = 0;
    // The first frame spends one, so three collections remove the pickup.
    int appearancesLeft = 4;
    // Seconds of game time until the hidden pickup shows again.
    float respawnDelay = 0;
    eng::Vec2 homeScale{1, 1};
    eng::Vec2 homePosition;
    eng::Vec3 flightTarget;
    // Flying to the gauge.
    bool collected = false;

    // The next appearance: a skin, a delay, one appearance fewer (the last one removes it).
    void PickSkin();
    void RestoreScale();
    bool IsShown() const;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity*) override {}
    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    eng::Vec3 GaugePoint() const;
    void Arrive();
    void ApplyEffect();
};
