#pragma once
// A stretch of the map that turns dangerous while the hero stands in it (a storm ridge): its two
// effect objects show, and every few seconds one or two skill entities drop at random points of
// the zone. Entering and leaving are announced by toast.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

class SkillEntity;

class HazardZone : public eng::Component {
  public:
    // Text keys of the announcements; the enemy spawn zones use the same ones.
    static constexpr const char* kEnterKey = "zone_enter";
    static constexpr const char* kLeaveKey = "zone_leave";
    static constexpr const char* kSeparatorKey = "zone_separator";

    // Container whose children are the drop points.
    eng::Handle<eng::Object> posTr;
    // Shown while the hero is inside; the zone is active while `effect1` shows.
    eng::Handle<eng::Object> effect1, effect2;
    // The skill entity template that drops.
    eng::TemplateRef skPreb;
    // The entity dropped last.
    eng::Handle<SkillEntity> sk;
    // Seconds of game time until the next drop; kept while the zone is inactive.
    float dropTimer = 0;

    bool IsActive() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;

  private:
    bool IsBattleUnit(eng::Collider* other) const;
    void Announce(const char* key);
    void SetEffects(bool shown);
    void DropOne();
};
