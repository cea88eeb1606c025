#pragma once
// A battle with enemies to send: the small hero battle plus a template library whose unit list
// starts with the bandit and a zone fighter and whose boss list names existing unit templates
// (the bosses' own templates are not part of this fixture), three drop points at x 0, 10, 20,
// the countdown label and both toasts, at the battle's game speed. The hero cannot be hurt, so
// long countdowns run out whatever the units do.
#include <string>

#include "battle/world/day_night_sky.hpp"
#include "battle/world/wave_spawner.hpp"
#include "core/balance_config.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "hero_battle_fixture.hpp"

namespace battle_testing {

class WavesTest : public HeroBattleTest {
  protected:
    // Templates of the boss list, in order: what bosses 0 to 4 are made of here.
    static constexpr const char* kBosses[5] = {"JuRen", "CiKe", "TieTong", "WuSeng", "DuShi"};

    WavesTest() {
        library = &scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        library->units = {"unit_bandit", "BaoTu"};
        library->boss = {kBosses[0], kBosses[1], kBosses[2], kBosses[3], kBosses[4]};
        library->effects.assign(TemplateLibrary::kHitEffect + 1, eng::TemplateRef("FxHit"));
        library->audios.resize(TemplateLibrary::kHurtAudio + 1);
        for (auto& audio : library->audios)
            audio = &scene.CreateObject("sound")->AddComponent<eng::AudioSource>();
    }

    BattleController& Battle(int level = 0, bool control = true) {
        PlayerData::GetInstance()->gameMode = level;
        BattleController& b = Build({.opening = false});
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        b.textMsg = &Label("Msg");
        eng::Object* panel = scene.CreateObject("Toast", canvas);
        panel->AddComponent<eng::UiRect>();
        toast = &Label("TextToast", panel);
        b.textToast = toast;
        mainToast = b.textToastMain.get();
        hero().invincibleTime = 1e9f;
        b.canControl = control;
        return b;
    }

    // A sky held at a time of day (its own steps never run: it is not active).
    DayNightSky& Sky(int timeOfDay) {
        eng::Object* o = scene.CreateObject("Sky");
        o->SetActive(false);
        auto& sky = o->AddComponent<DayNightSky>();
        sky.skyRealStatus = timeOfDay;
        bc->dayNightSky = &sky;
        return sky;
    }

    // A spawn zone under the enemy area (made on first use).
    WaveSpawner& Zone(const std::string& name, int enemyIndex, bool hasEm) {
        if (!bc->enemyArea) bc->enemyArea = scene.CreateObject("EnemyArea", root);
        eng::Object* o = scene.CreateObject(name, bc->enemyArea.get());
        auto& zone = o->AddComponent<WaveSpawner>();
        zone.enemyIndex = enemyIndex;
        zone.hasEm = hasEm;
        return zone;
    }

    // Fills the unit container with plain objects up to the count.
    void FillUnitsTo(int count) {
        while (int(bc->unitTr->children().size()) < count)
            scene.CreateObject("filler", bc->unitTr.get());
    }
    int UnitCount() const { return int(bc->unitTr->children().size()); }

    TemplateLibrary* library = nullptr;
    eng::UiText* toast = nullptr;
    eng::UiText* mainToast = nullptr;
};

}  // namespace battle_testing
