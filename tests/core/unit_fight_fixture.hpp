#pragma once
// A small battlefield for the fight tests: a battle controller, a template library with the
// effects and the card the units use, floating combat text that the tests can read back, and
// fighters built the way the battle builds them (state machine, brain, body, picture, bound to
// a record). Spy passives write what they hear into one shared log.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/ui/combat_text_anchor.hpp"
#include "battle/ui/combat_text_label.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "core/core_fixture.hpp"
#include "core/display_object_manager.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/core/assets.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/camera.hpp"
#include "engine/core/data.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_text.hpp"

namespace fight_testing {

// What a spy heard, one line per hook call: "name.Hook(amount)".
using Log = std::vector<std::string>;

// A passive skill that logs every hook and can shift the amounts it hands on.
class SpyPassive : public PassiveSkill {
  public:
    SpyPassive(std::string n, Log* l) : spyName(std::move(n)), log(l) {}

    std::string spyName;
    Log* log;
    // Added to the amount by the hooks of the hit road.
    int onAttackAdd = 0;
    int onHitAdd = 0;
    int onHpChangeAdd = 0;
    int onDealtAdd = 0;
    int onTakenAdd = 0;
    int throwAnswer = 0;
    // The flags the last hook saw.
    int lastFlags = 0;
    // The owner's hit points when its dealt hook ran.
    int ownerHpAtDealt = -1;

    int OnAttack(Unit&, int amount, int flags, AttackDistance, Skill*) override {
        return Note("OnAttack", amount, flags) + onAttackAdd;
    }
    int OnHit(Unit*, int amount, int flags, AttackDistance, Skill*) override {
        return Note("OnHit", amount, flags) + onHitAdd;
    }
    int OnHpChange(int amount, bool, int flags) override {
        return Note("OnHpChange", amount, flags) + onHpChangeAdd;
    }
    int OnDamageDealt(Unit&, int amount, int flags, AttackDistance, Skill*) override {
        if (Unit* o = owner.get()) ownerHpAtDealt = o->attributes->GetHp();
        return Note("OnDamageDealt", amount, flags) + onDealtAdd;
    }
    int OnDamageTaken(Unit&, int amount, int flags, AttackDistance, Skill*) override {
        return Note("OnDamageTaken", amount, flags) + onTakenAdd;
    }
    int OnThrowHit(Throw&) override { return throwAnswer; }

  private:
    int Note(const char* hook, int amount, int flags) {
        lastFlags = flags;
        log->push_back(spyName + "." + hook + "(" + std::to_string(amount) + ")");
        return amount;
    }
};

// One floating text as the player saw it.
struct Shown {
    FloatingTextType type;
    int number;
    std::string text;
};

class FightTest : public core_testing::CoreTest {
  protected:
    static constexpr const char* kPuff = "FightTestPuff";
    static constexpr const char* kCard = "FightTestCard";

    FightTest() {
        DisplayObjectManager::ResetInstance();
        DisplayObjectManager::showReward = nullptr;
        eng::Assets::AddTemplate(kPuff, eng::Data::Parse(R"({"name": "FightTestPuff"})", "test"));
        eng::Assets::AddTemplate(kCard, eng::Data::Parse(R"({
            "name": "FightTestCard",
            "children": [
                {"name": "Picture", "components": [{"type": "SpriteRenderer"}]},
                {"name": "Frame", "components": [{"type": "SpriteRenderer"}]}
            ]})",
                                                         "test"));

        eng::Object* shelf = scene.CreateObject("library");
        library = &shelf->AddComponent<TemplateLibrary>();
        library->effects.resize(TemplateLibrary::kHitEffect + 1);
        library->effects[TemplateLibrary::kDeathEffect] = kPuff;
        library->effects[TemplateLibrary::kHitEffect] = kPuff;
        library->others.push_back(kCard);
        library->audios.resize(TemplateLibrary::kHurtAudio + 1);
        library->audios[TemplateLibrary::kHurtAudio] =
            &scene.CreateObject("hurt cry")->AddComponent<eng::AudioSource>();

        eng::Object* cam = scene.CreateObject("camera");
        camera = &cam->AddComponent<eng::Camera>();
        texts = &scene.CreateObject("combat texts")->AddComponent<CombatTextManager>();
        texts->mainCamera = camera;

        battle = &StartBattle(nullptr);
        toast = &scene.CreateObject("toast")->AddComponent<eng::UiText>();
        mainToast = &scene.CreateObject("main toast")->AddComponent<eng::UiText>();
        battle->textToast = toast;
        battle->textToastMain = mainToast;
    }
    ~FightTest() override {
        DisplayObjectManager::ResetInstance();
        DisplayObjectManager::showReward = nullptr;
        eng::Time::timeScale = 1;
    }

    // A fighter on a side with full hit points, no defence, no critical hits and no dodge.
    Unit& Fighter(int side, int maxHp = 100, const std::string& name = "fighter") {
        eng::Object* o = scene.CreateObject(name);
        o->AddComponent<FSM>();
        auto& body = o->AddComponent<eng::Rigidbody>();
        body.SetGravityScale(0);
        auto& picture = scene.CreateObject("Picture", o)->AddComponent<eng::SpriteRenderer>();
        Unit& u = o->AddComponent<Unit>();
        o->AddComponent<HumanAI>();
        u.sprite = &picture;
        u.defaultPlayerId = side;
        auto record = std::make_shared<UnitAttributes>();
        record->name = name;
        record->SetBaseStats(maxHp, 10, 0, 0, 0, 0, 100);
        record->crtBase = 0;
        u.SetAttributes(record);
        return u;
    }

    // Makes the unit the player's battle unit.
    void MakeHero(Unit& u) { battle->btlUnit = &u; }

    std::shared_ptr<SpyPassive> Spy(Unit& u, const std::string& name) {
        auto spy = std::make_shared<SpyPassive>(name, &log);
        spy->Bind(u);
        return spy;
    }

    // Every floating text on screen, oldest first.
    std::vector<Shown> Texts() const {
        std::vector<Shown> out;
        for (eng::Object* child : texts->object().children()) {
            auto* anchor = child->GetComponent<CombatTextAnchor>();
            if (!anchor || !child->activeSelf()) continue;
            const CombatTextLabel* label = anchor->textLabel.get();
            if (!label) continue;
            out.push_back({label->combatTextType, label->shownNumber(), label->shownText()});
        }
        return out;
    }
    // Lets the floating texts of earlier steps expire, so the next check sees only new ones.
    void ClearTexts() {
        for (eng::Object* child : texts->object().children()) scene.Destroy(child);
        Frames(1);
    }

    Log log;
    TemplateLibrary* library = nullptr;
    eng::Camera* camera = nullptr;
    CombatTextManager* texts = nullptr;
    BattleController* battle = nullptr;
    eng::UiText* toast = nullptr;
    eng::UiText* mainToast = nullptr;
};

}  // namespace fight_testing
