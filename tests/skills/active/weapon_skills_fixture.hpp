#pragma once
// A battle map for the weapon arts: a long ground line, still fighters that do not dodge or
// crit, and the library slots the arts use, filled with the shipped templates.
#include <memory>
#include <string>

#include "combat/fight_fixture.hpp"
#include "combat/states/fsm.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/skill_entity.hpp"
#include "engine/core/time.hpp"

namespace weapon_skills_testing {

class WeaponSkillTest : public fight_testing::FightTest {
  protected:
    WeaponSkillTest() {
        AddPlace({{-200, 0}, {200, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.effects.assign(26, eng::TemplateRef());
        shelf.effects[18] = "FxGroundMark";
        shelf.effects[20] = "FxGroundBlast";
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kHotWheel] = "sk_hot_wheel";
        shelf.skEntitys[SkillEntity::kShield] = "sk_shield";
        shelf.skEntitys[SkillEntity::kTornado] = "sk_tornado";
        shelf.throws.assign(13, eng::TemplateRef());
        shelf.throws[12] = "throw_bjfj_rain";
        shelf.images.assign(16, "");
        const char* icons[][2] = {
            {"10", "wjj"}, {"11", "ltyj"}, {"13", "xfhl"}, {"14", "judun"}, {"15", "ljf"}};
        for (const auto& icon : icons)
            shelf.images[static_cast<std::size_t>(std::stoi(icon[0]))] =
                std::string("skills/icon_") + icon[1];
        TemplateLibrary::instance = &shelf;
    }
    ~WeaponSkillTest() override { eng::Time::timeScale = 1; }

    // A fighter that stands where it is put: no brain, no dodge, no critical hits.
    Unit& Still(eng::Vec2 at, int side, int attack = 10) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        UnitAttributes& a = *u.attributes;
        a.crtBase = 0;
        a.evaBase = 0;
        a.atkBase = attack;
        a.maxHpBase = 100000;
        a.AddHp(a.GetMaxHp());
        return u;
    }
    template <class S>
    std::shared_ptr<S> Give(Unit& caster, int level = 1) {
        auto s = std::make_shared<S>();
        s->Bind(caster);
        s->SetLevel(level);
        return s;
    }
    // Objects of the scene's roots named so and not on their way out.
    int CountNamed(const std::string& name) {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name() == name && !o->IsDestroying()) ++n;
        return n;
    }
    template <class K>
    std::vector<K*> All() {
        std::vector<K*> found;
        for (eng::Object* o : scene.roots())
            if (K* k = o->GetComponent<K>(); k && !o->IsDestroying()) found.push_back(k);
        return found;
    }
    // Frames of game time at 60 a second (the time scale is 1 unless a test sets it).
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
};

}  // namespace weapon_skills_testing
