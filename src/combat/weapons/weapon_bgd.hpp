#pragma once
// The cauldron: a companion that hovers by its owner and swallows an ordinary enemy that comes
// into its range while it is ready. The prey swirls in, leaves the battle as killed by the
// owner (with no kill reward), and is refined tick by tick while a bar fills; then the owner
// gets one random reward and the cauldron cools down, greying back to full colour.
//
// A pull that never arrives (its swirl broken off, or not done in 10 s) or whose cauldron is
// hidden or gone gives the prey back as it was and the cauldron cools down.
#include <string>
#include <vector>

#include "combat/weapons/weapon.hpp"
#include "engine/core/math.hpp"

class WeaponBGD : public Weapon {
  public:
    enum CaptureState { Cooling = 0, Ready = 1, Pulling = 2, Refining = 3 };
    // Seconds between refining ticks, and the longest a pull may take (game time).
    static constexpr float kTickSeconds = 0.3f;
    static constexpr float kPullTimeout = 10;
    static constexpr int kPullForce = 10;
    // The separator between a reward's label and its number.
    static constexpr const char* kRewardSeparator = "：";

    // The swallow effect shown during a pull, the refining bar and its fill.
    eng::Handle<eng::Object> skillEnity;
    eng::Handle<eng::Object> hpProgress;
    eng::Handle<eng::Object> hpPrigressInside;
    // Cool-down after each refining, game seconds.
    int interval = 10;
    int captureState = Cooling;
    float refineLeft = 0;
    float preyQuality = 0;
    float refineTotal = 0;
    float preyReward = 0;
    std::vector<eng::Handle<Unit>> preyCandidates;
    float cooldownLeft = 0;
    float refineTickLeft = 0;

    // The unit being pulled in, and what the pull changed on it (given back when it fails).
    eng::Handle<Unit> prey;
    float pullTime = 0;

    void OnRangeEnter(eng::Collider* collider) override;
    void OnRangeExit(eng::Collider* collider) override;
    void TryCapture();
    void OnCaptured(bool getToPos);
    // Draws and pays one reward: roll in [0, 4), and for roll 3 the bonus in [0, 5).
    void GiveReward();
    static std::string GetDescription(int level);
    // The label text of a roll (0 to 3) and of a bonus of roll 3 (0 to 4), in Chinese.
    static const char* RollLabel(int roll);
    static const char* BonusLabel(int bonus);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    // Ends a pull that did not arrive: the prey gets back what the pull changed.
    void ReleasePrey();
    void StartCooling();
    void ShowReward(int roll, int bonus, float number);
    static void SetShown(eng::Handle<eng::Object>& o, bool shown);
    eng::Vec3 preyScale_;
    float preyRotation_ = 0;
    // Tells the callbacks of earlier pulls apart from the one under way.
    int pullId_ = 0;
};
