// What the boss skills need from the shipped content: their effects and entities in the battle
// libraries, the boss list and portraits, the seven unit templates with their clips, spell
// frames, still pose and mount, a flung clip on every unit a ball can catch, their sounds, and
// the bosses scene, where each of them casts within its first cooldowns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/entities/dash.hpp"
#include "effects/entities/traction_ball.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_layers.hpp"
#include "skills/active/leap_slam_skill.hpp"
#include "skills/active/skill_dash_strike.hpp"
#include "skills/active/skill_leap_strike.hpp"
#include "skills/active/skill_orb_volley.hpp"
#include "skills/active/skill_stun_blast.hpp"
#include "skills/active/traction_grab_skill.hpp"

namespace {

class BossContentTest : public battle_testing::BattleTest {
  protected:
    BossContentTest() { eng::PhysicsLayers::Reload(); }
    std::vector<Unit*> Units() {
        std::vector<Unit*> out;
        std::vector<eng::Object*> open(scene.roots().begin(), scene.roots().end());
        while (!open.empty()) {
            eng::Object* o = open.back();
            open.pop_back();
            if (Unit* u = o->GetComponent<Unit>()) out.push_back(u);
            for (eng::Object* c : o->children()) open.push_back(c);
        }
        return out;
    }
    // The animator states a unit template's figure has.
    static std::vector<std::string> States(const eng::Data& node) {
        std::vector<std::string> out;
        if (node.IsObject()) {
            if (node.Has("type") && node["type"].AsString() == "Animator" && node.Has("controller"))
                for (const eng::Data& s : node["controller"].Elements()) out.push_back(s["name"].AsString());
            for (const char* key : {"components", "children"})
                if (node.Has(key))
                    for (const eng::Data& c : node[key].Elements())
                        for (std::string& n : States(c)) out.push_back(std::move(n));
        }
        return out;
    }
};

const char* const kBosses[] = {"JianKe", "ShanJun", "BaWang", "DaoWang", "XuanNv", "MoZun", "LangWang"};

}  // namespace

TEST_F(BossContentTest, TheBattleLibrariesShelveTheBossesTheirPortraitsEffectsAndEntities) {
    for (const char* sceneName : {"battle", "fight", "bosses"}) {
        SCOPED_TRACE(sceneName);
        ASSERT_NO_THROW(scene.Load(sceneName));
        TemplateLibrary& library = TemplateLibrary::Get();
        for (int slot : {TractionGrabSkill::kHandEffect, SkillLeapStrike::kStrikeEffect,
                         SkillLeapStrike::kLeapEffect, SkillStunBlast::kRingEffect,
                         LeapSlamSkill::kSlamEffect, TemplateLibrary::kLightningLine}) {
            SCOPED_TRACE(slot);
            ASSERT_NO_THROW(library.GetEffect(slot));
            EXPECT_NO_THROW(scene.Instantiate(library.GetEffect(slot).name));
        }
        EXPECT_NE(scene.Instantiate(library.GetSkEntity(SkillEntity::kDash).name)->GetComponent<Dash>(),
                  nullptr);
        EXPECT_NE(scene.Instantiate(library.GetSkEntity(SkillEntity::kTractionBall).name)
                      ->GetComponent<TractionBall>(),
                  nullptr);
        EXPECT_NO_THROW(library.GetSkEntity(SkillEntity::kThunderous));
        EXPECT_EQ(library.GetThrow(SkillOrbVolley::kOrbSlot).name, "throw_hhuo");
        if (std::string(sceneName) != "fight") {
            const char* const bosses[] = {"ShanJun", "BaWang", "DaoWang", "XuanNv", "MoZun"};
            for (int i = 0; i < 5; ++i) EXPECT_EQ(library.GetBoss(i).name, bosses[i]);
            for (int i = 0; i < 6; ++i)
                EXPECT_TRUE(eng::Assets::Exists("sprites", library.GetBossImage(i), ".svg")) << i;
        }
        scene.Clear();
    }
    for (const char* sound : {"stun", "thunder", "slam", "whoosh"})
        EXPECT_GT(eng::Audio::Duration(sound), 0.0f) << sound;
}

TEST_F(BossContentTest, TheSevenTemplatesCarryTheirClipsSpellFramesPoseAndMount) {
    // The spell frames each skill needs from its caster's Spell clip: the traction grab and the
    // slam must not end on a spell-end frame, their sequences stop the cast themselves.
    struct Frames {
        bool start;
        bool end;
    };
    const std::map<std::string, Frames> spell = {
        {"JianKe", {true, false}}, {"ShanJun", {true, true}},  {"BaWang", {false, false}},
        {"DaoWang", {true, false}}, {"XuanNv", {true, true}}, {"MoZun", {false, false}},
        {"LangWang", {true, true}}};
    scene.Load("bosses");
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        eng::Object* o = scene.Instantiate(name);
        Unit* u = o->GetComponent<Unit>();
        ASSERT_NE(u, nullptr);
        eng::Animator* anim = u->animator.get();
        ASSERT_NE(anim, nullptr);
        for (const char* state : {"Idle", "Walk", "Attack", "Death", "Spell", "Fly", "Dash", "HitFly"})
            EXPECT_TRUE(anim->HasState(state)) << state;
        ASSERT_GE(u->actions.size(), 8u);
        EXPECT_TRUE(eng::Assets::Exists("sprites", u->actions[SkillOrbVolley::kPose], ".svg"));
        EXPECT_NE(&SkillOrbVolley::MountOf(*u), &u->object());
        const std::string clipName = "boss_" + [&] {
            std::string k = name;
            for (char& c : k) c = static_cast<char>(std::tolower(c));
            return k;
        }() + "_spell";
        const eng::Data clip = eng::Assets::ReadData("clips", clipName);
        bool start = false, end = false;
        if (clip.Has("events"))
            for (const eng::Data& e : clip["events"].Elements()) {
                start |= e["name"].AsString() == "SpellStartCallBack";
                end |= e["name"].AsString() == "SpellEndCallBack";
            }
        EXPECT_EQ(start, spell.at(name).start);
        EXPECT_EQ(end, spell.at(name).end);
        scene.Destroy(o);
    }
}

TEST_F(BossContentTest, EveryUnitABallCanCatchShowsItFlung) {
    const std::filesystem::path dir = std::filesystem::path(JIANGHU_ASSET_DIR) / "templates";
    int units = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().stem().string();
        const eng::Data& t = eng::Assets::GetTemplate(name).data;
        bool isUnit = false;
        if (t.Has("components"))
            for (const eng::Data& c : t["components"].Elements())
                isUnit |= c.Has("type") && c["type"].AsString() == "Unit";
        if (!isUnit) continue;
        ++units;
        const std::vector<std::string> states = States(t);
        EXPECT_NE(std::find(states.begin(), states.end(), "HitFly"), states.end()) << name;
    }
    EXPECT_GT(units, 20);
}

TEST_F(BossContentTest, InTheBossesSceneEachBossCastsWithinItsFirstCooldowns) {
    scene.Load("bosses");
    Frames(2);
    // Every configured skill of the bosses, with the cooldown it waited at the last frame.
    struct Watch {
        std::string unit;
        ActiveSkill* skill;
        float last;
        bool cast = false;
    };
    std::vector<Watch> watched;
    for (Unit* u : Units()) {
        if (u->GetPlayer() == nullptr || u->defaultPlayerId != 1) continue;
        for (const auto& s : u->actSkills) watched.push_back({u->unitName, s.get(), s->cooldownLeft});
    }
    ASSERT_EQ(watched.size(), 7u);  // two leapers, five bosses; the wolf king has none
    // Thirty battle seconds (unit ticks of 1.8 s of game time); the longest first cooldown is
    // fifteen unit ticks.
    const int frames = static_cast<int>(30 * BalanceConfig::gameSpeed * 60 / eng::Time::timeScale);
    for (int f = 0; f < frames; ++f) {
        Frames(1);
        for (Watch& w : watched) {
            if (w.cast) continue;
            // A cast restarts the cooldown; a skill still running counts too.
            if (w.skill->cooldownLeft > w.last || !w.skill->isReady) w.cast = true;
            w.last = w.skill->cooldownLeft;
        }
    }
    for (const Watch& w : watched) EXPECT_TRUE(w.cast) << w.unit;
}
