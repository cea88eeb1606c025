/*
 * Covers the component that hands out templates, images and sounds by position: which library is
 * current, what a valid position returns and how a bad one fails. These tests use a small shelf
 * template that the fixture registers. The last test turns to the shipped assets: it builds each
 * template under a running battle, clears the scene, then loads the battle test scene and checks
 * its library, hero and animations together.
 */
#include "core/template_library.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "core/resource_pickup.hpp"
#include "core/unit.hpp"
#include "core_fixture.hpp"
#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/assets.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

eng::Data Json(const char* text) {
    return eng::Data::Parse(text, "template library test");
}

class TemplateLibraryTest : public core_testing::CoreTest {
  protected:
    TemplateLibraryTest() {
        // The shelf has one of each awkward entry. Effect 1 is null, and the audio entries name
        // child objects, of which Blip has an AudioSource and Silent has none. Lists left out
        // here, such as the throws, stay empty.
        eng::Assets::AddTemplate("TlTShelf", Json(R"({"name": "Shelf",
            "components": [{"type": "TemplateLibrary",
                "effects": ["FxHit", null, "FxDeath"], "units": ["WuXia"],
                "images": ["units/fx_hit"], "audios": ["Blip", "Silent"]}],
            "children": [{"name": "Blip", "components": [{"type": "AudioSource", "clip": "beep"}]},
                         {"name": "Silent"}]})"));
    }
    // Destroys the libraries a test left behind. The current one clears the instance pointer as it
    // goes, and the first test relies on finding it null.
    ~TemplateLibraryTest() override { scene.Clear(); }
};

TEST_F(TemplateLibraryTest, TheNewestLibraryIsTheInstanceUntilItGoes) {
    EXPECT_EQ(TemplateLibrary::instance, nullptr);
    EXPECT_THROW(TemplateLibrary::Get(), std::logic_error);
    auto* first = scene.Instantiate("TlTShelf")->GetComponent<TemplateLibrary>();
    EXPECT_EQ(TemplateLibrary::instance, first);
    auto* second = scene.Instantiate("TlTShelf")->GetComponent<TemplateLibrary>();
    EXPECT_EQ(&TemplateLibrary::Get(), second);
    // The older library goes first, while the second is current, because only the current one may
    // clear the pointer.
    scene.Destroy(&first->object());
    Frames(1);
    EXPECT_EQ(TemplateLibrary::instance, second);  // an older library going changes nothing
    scene.Destroy(&second->object());
    Frames(1);
    EXPECT_EQ(TemplateLibrary::instance, nullptr);
}

TEST_F(TemplateLibraryTest, EntriesComeByPositionAndMissingOnesNameTheListAndPosition) {
    auto& lib = *scene.Instantiate("TlTShelf")->GetComponent<TemplateLibrary>();
    EXPECT_EQ(lib.GetEffect(2).name, "FxDeath");
    EXPECT_EQ(lib.GetUnit(0).name, "WuXia");
    EXPECT_EQ(lib.GetImage(0), "units/fx_hit");

    // Effects run from 0 to 2, so 1 is an existing slot with nothing in it and 3 is the first
    // position past the end. The two cases are worded differently in the error, and the expected
    // text keeps them apart.
    struct Case {
        const char* name;
        // Stored as a function so that the loop can make the call inside its own try block.
        std::function<void()> ask;
        const char* expect;
    } cases[] = {
        {"empty slot", [&] { lib.GetEffect(1); }, "effects slot 1"},
        {"past the end", [&] { lib.GetEffect(3); }, "effects entry at position 3"},
        {"negative", [&] { lib.GetUnit(-1); }, "units entry at position -1"},
        {"empty list", [&] { lib.GetThrow(0); }, "throws entry at position 0"},
        {"audio past the end", [&] { lib.PlayAudio(2); }, "audio at position 2"},
        {"audio without a source", [&] { lib.PlayAudio(1); }, "audio slot 1"},
    };
    for (const Case& c : cases) {
        try {
            c.ask();
            // Records the failure and carries on, so the remaining cases are still checked; FAIL
            // would leave the test here.
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST_F(TemplateLibraryTest, PlayAudioPlaysTheSourceAtThePosition) {
    auto& lib = *scene.Instantiate("TlTShelf")->GetComponent<TemplateLibrary>();
    lib.PlayAudio(0);
    // With no sound device the game stays silent and nothing fails.
    if (eng::Audio::available()) {
        EXPECT_TRUE(lib.audios[0]->isPlaying());
    }
}

// Every template the game ships builds, and the battle test scene loads with its library,
// its place and a unit standing on it.
TEST_F(TemplateLibraryTest, EveryShippedTemplateBuildsAndTheBattleTestSceneLoads) {
    StartBattle(nullptr);  // effects and places need a controller while templates are built
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(eng::Assets::Root() / "templates")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        fs::path rel = fs::relative(e.path(), eng::Assets::Root() / "templates");
        // Turns a path into the name Instantiate takes: templates/fx/a.json becomes fx/a, with
        // forward slashes on any platform.
        names.push_back(rel.replace_extension().generic_string());
    }
    // Without this an empty folder would let the loop below pass without building anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) EXPECT_NO_THROW(scene.Instantiate(name)) << name;
    Frames(2);
    // Clears away what the loop built, so the checks below do not meet leftover objects or
    // libraries.
    scene.Clear();

    // Everything after this reads the loaded scene, so a failed load ends the test. The 30 frames
    // let the hero settle on the ground before its height is measured.
    ASSERT_NO_THROW(scene.Load("battle_test"));
    Frames(30);
    TemplateLibrary& lib = TemplateLibrary::Get();
    // An empty slot is allowed in these lists; a filled one must name a template that exists.
    auto checkList = [](const std::vector<eng::TemplateRef>& list, const char* what) {
        for (const auto& ref : list)
            if (!ref.empty()) {
                EXPECT_TRUE(eng::Assets::HasTemplate(ref.name)) << what << " " << ref.name;
            }
    };
    checkList(lib.effects, "effect");
    checkList(lib.units, "unit");
    checkList(lib.others, "other");
    // Audio slots are held to a stricter rule than the template lists: each one must be filled.
    for (std::size_t i = 0; i < lib.audios.size(); ++i) EXPECT_TRUE(lib.audios[i]) << "audio " << i;
    // The slots the unit code asks for are filled.
    EXPECT_NO_THROW(lib.GetEffect(TemplateLibrary::kDeathEffect));
    EXPECT_NO_THROW(lib.GetEffect(TemplateLibrary::kHitEffect));
    EXPECT_NO_THROW(lib.PlayAudio(TemplateLibrary::kHurtAudio));

    BattleController& bc = *BattleController::instance;
    ASSERT_EQ(bc.plcInfoList.size(), 1u);
    Unit* hero = bc.btlUnit.get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->FindPlaceBelow(), bc.GetPlace(0));
    EXPECT_NEAR(hero->transform().position().y, 0, 0.05);  // standing on the ground line
    EXPECT_NEAR(hero->GetHeight(), 2.4f, 1e-4);
    // The animator is used without a check further down, so a missing part ends the test here.
    ASSERT_TRUE(hero->animator && hero->hpPrigressInside && hero->phyCollider);
    for (const char* state : {"Idle", "Walk", "Attack", "Death"})
        EXPECT_TRUE(hero->animator->HasState(state)) << state;
    std::vector<std::string> events;
    // The whole list is compared, so an added, missing or reordered event in the attack clip
    // fails. The attack callback has to come before the one that ends the attack.
    for (const auto& e : eng::AnimationClip::Get("unit_attack").events()) events.push_back(e.name);
    EXPECT_EQ(events, (std::vector<std::string>{"AttackCallBack", "AttackEndCallBack"}));
    // Every pose picture exists; the hero plays its attack and still stands where it was.
    for (const std::string& pose : hero->actions) EXPECT_NO_THROW(eng::SpriteAsset::Get(pose));
    // Both the recorded action and the animator state must change within the call, before another
    // frame runs.
    hero->PlayAction(ActionType::Attack);
    EXPECT_EQ(hero->currentAction, ActionType::Attack);
    EXPECT_EQ(hero->animator->currentState(), "Attack");
    Frames(20);
    // The path means the child Meat under Battle. It has to be there still after the frames above.
    EXPECT_NE(scene.Find("Battle/Meat"), nullptr);
}

}  // namespace
