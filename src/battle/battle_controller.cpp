/*
 * Runs one battle from scene load to defeat: it wires buttons and layouts, gives units their
 * records, plays the opening, keeps the HUD current and finds ground points on the map. Awake
 * prepares the shared layouts and the start position; Start then builds the places and binds the
 * records before it begins the opening. The opening is a chain of tween callbacks, BeginOpening to
 * RevealBattleUnit to HandControlOver, and the last step sets canControl and starts the waves.
 * Update refreshes the display regardless of canControl, but reads the keyboard and handles death
 * only once it is set. Clicks, tweens and routines that finish later hold handles and look the
 * object up again when they run.
 */
#include "battle/battle_controller.hpp"

#include <algorithm>
#include <cmath>

#include "battle/hub/unit_info_panel.hpp"
#include "combat/ai/cover_point_manager.hpp"
#include "combat/weapons/weapon_tlz.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/hks_layout.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "core/display_object_manager.hpp"
#include "battle/ui/select_layout.hpp"
#include "battle/ui/tip_layout.hpp"
#include "battle/ui/charge_button.hpp"
#include "battle/ui/guide_panel.hpp"
#include "battle/ui/progress_display.hpp"
#include "battle/ui/skill_button.hpp"
#include "battle/world/day_night_sky.hpp"
#include "battle/world/wave_spawner.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "skills/active_skill.hpp"
#include "skills/config_factory.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(BattleController);

// Null when there is no battle unit or when it has no record yet, so callers must check. The
// pointer is borrowed from the unit; fetch it anew each time, because SetAttributes can give the
// unit another record.
UnitAttributes* BattleController::GetBattleUnitAttributes() const {
    Unit* unit = btlUnit.get();
    return unit ? unit->attributes.get() : nullptr;
}

// Static state is reset and the shared layout instances are set before the buttons are bound. The
// start position is chosen here, ahead of the opening that Start plays.
void BattleController::Awake() {
    instance = this;
    // A new battle starts with no layout shown, whatever the last scene left behind.
    GameState::openPanelCount = 0;
    GameState::pausingPanelCount = 0;
    BaseLayout::ResetEscape();
    TipLayout::instance = tipLayout.get();
    SelectLayout::instance = sltLayout.get();
    // Remembers the spirit stones held when the battle begins, since PlayerData's own count is the
    // live one that the HUD shows.
    preLingshi = PlayerData::GetInstance()->spiritStones;
    // hksLayout is held as a plain BaseLayout, so the cast finds out whether it has an option list
    // to build. A missing layout or one of another kind is passed over.
    if (auto* options = dynamic_cast<HKSLayout*>(hksLayout.get())) options->BuildOptionList();
    // After the third boss the reward cards open this battle's victory panel.
    eng::Handle<BattleController> self(this);
    // The callback sits in a static member and can outlast this scene. It therefore captures a
    // handle, and a call after the controller is gone does nothing.
    DisplayObjectManager::showReward = [self] {
        if (BattleController* bc = self.get())
            if (SlmtLayout* result = bc->slmtLayout.get()) result->ShowReward();
    };
    // Until the opening zoom has settled, the resting size is the size the scene gave.
    if (eng::Camera* cam = mCamera.get()) initSize = cam->orthographicSize();
    BindButtons();
    if (eng::UiButton* change = btnChange.get())
        if (!PlayerData::GetInstance()->secondWeapon) change->object().SetActive(false);
    CollectSpawnZones();
    ApplyDifficultyStart();
    ApplyAudioSettings();
    SetUpCaptions();
}

namespace {

// Binds a click to a member function without keeping the controller alive: the handle is resolved
// on each click, and a click after the controller is gone is ignored. A scene may leave a button
// out, in which case nothing is bound.
template <class Handler>
void BindClick(eng::UiButton* button, BattleController& bc, Handler handler) {
    if (!button) return;
    eng::Handle<BattleController> self(&bc);
    button->AddOnClick([self, handler] {
        if (BattleController* c = self.get()) (c->*handler)();
    });
}

float MoveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

void Move(eng::Object* o, eng::Vec3 to) {
    if (o) o->transform().SetPosition(to);
}

eng::Vec3 PositionOf(eng::Object* o) {
    return o ? o->transform().position() : eng::Vec3{};
}

}  // namespace

void BattleController::BindButtons() {
    BindClick(btnAAA.get(), *this, &BattleController::OpenLevelUpLayout);
    BindClick(btnChange.get(), *this, &BattleController::OnChangeClicked);
    BindClick(btnJump.get(), *this, &BattleController::OnJumpClicked);
    BindClick(btnBuffer.get(), *this, &BattleController::OpenBufferLayout);
    BindClick(btnExit.get(), *this, &BattleController::OnExitClicked);
}

// Game mode 0 or below keeps the placement from the scene, as does a scene without drop points.
// Otherwise the hero and the objects around it move together to one random drop point.
void BattleController::ApplyDifficultyStart() {
    if (PlayerData::GetInstance()->gameMode <= 0) return;
    eng::Object* drops = dropPointsTr.get();
    if (!drops || drops->children().empty()) return;
    // The last drop point is never the start; with one point it is that one.
    int count = int(drops->children().size());
    // With 4 points the pick is 0, 1 or 2. The single-point case is split off because the range
    // would otherwise be empty.
    int pick = count > 1 ? eng::Random::Range(0, count - 1) : 0;
    eng::Vec3 point = drops->children()[std::size_t(pick)]->transform().position();
    Move(kcTr1.get(), point + eng::Vec3(0, 8, 0));
    // kcTr1 has to move first, because kcTr2 copies its new position and the mark below is then
    // read from kcTr2.
    Move(kcTr2.get(), PositionOf(kcTr1.get()));
    eng::Vec3 mark = kcTr2 ? PositionOf(kcTr2.get()) : point + eng::Vec3(0, 8, 0);
    if (Unit* hero = btlUnit.get()) Move(&hero->object(), mark);
    Move(fa.get(), mark);
    Move(wa.get(), mark);
}

// Both preferences default to 1, so a player who has never touched the settings hears everything.
// The music setting switches only this battle's own source, while the sound setting pauses audio
// as a whole.
void BattleController::ApplyAudioSettings() {
    if (eng::AudioSource* music = audioSource.get())
        music->SetEnabled(eng::Prefs::GetInt(kMusicPrefKey, 1) == 1);
    if (eng::Prefs::GetInt(kSoundPrefKey, 1) != 1) eng::Audio::PauseAll();
}

void BattleController::SetUpCaptions() {
    // Gives null for an index past the end of the list as well as for an empty entry, so a scene
    // with fewer labels works with the fixed loops below.
    auto label = [this](std::size_t i) { return i < texts.size() ? texts[i].get() : nullptr; };
    if (TextTable::languageIndex == 1) {
        const int sizes[3] = {16, 20, 12};
        for (std::size_t i = 0; i < 3; ++i)
            if (eng::UiText* t = label(i)) t->SetFontSize(sizes[i]);
    }
    // Labels 0 and 1 get no caption here, so the keys are shifted by two: texts[2] takes
    // kCaptionKeys[0] and texts[7] takes kCaptionKeys[5].
    for (std::size_t i = 2; i < 8; ++i)
        if (eng::UiText* t = label(i)) t->SetText(TextTable::GetText(kCaptionKeys[i - 2]));
}

// Places, records, the gauge button and the exit label are set up for every scene. What follows
// the startUnit check belongs to the opening and is skipped in a scene without one.
void BattleController::Start() {
    eng::Time::targetFrameRate = 60;
    BuildPlaces();
    BindUnitRecords();
    BindClick(hksBtn.get(), *this, &BattleController::OnSkillGaugeClicked);
    // A sky assigned by the scene wins. Otherwise the roots are searched in order and the first
    // one found is kept.
    if (!dayNightSky)
        for (eng::Object* root : scene().roots())
            if (auto* sky = root->GetComponentInChildren<DayNightSky>(true)) {
                dayNightSky = sky;
                break;
            }
    if (eng::UiButton* exit = btnExit.get())
        if (auto* t = exit->object().GetComponentInChildren<eng::UiText>(true))
            TextTable::SetTranslatedText(*t, kExitText);
    // A scene without an opening (the plain fight, a test's bare battle) keeps its units as
    // placed and its clock and control as they are.
    if (!startUnit) return;
    SetCameraTarget(nullptr);
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Unit* hero = btlUnit.get();
    if (hero) {
        if (FSM* machine = hero->GetFSM()) machine->canMoveAtk = false;
        hero->PlayAction(ActionType::Idle, true);
    }
    // Every unit waits out of sight until the opening reveals it.
    if (eng::Object* units = unitTr.get()) units->SetActive(false);
    ChangeWeapon();
    EquipAccessory();
    BeginOpening();
    StartRoutine(OpeningZoom(eng::Handle<BattleController>(this)));
}

// Start calls this only after checking startUnit, which is why grow is used here without a check.
// The object starts at zero scale, and the end of its growth triggers the next stage.
void BattleController::BeginOpening() {
    if (eng::Object* o = fa.get()) o->SetActive(false);
    if (eng::Object* o = wa.get()) o->SetActive(false);
    eng::Object* grow = startUnit.get();
    grow->transform().SetLocalScale({0, 0, 0});
    eng::Handle<BattleController> self(this);
    eng::Tweens::Scale(grow, 0.6f, 4.0f).OnComplete([self] {
        if (BattleController* bc = self.get()) bc->RevealBattleUnit();
    });
}

// Waits one frame after the units are switched on before it shows the hero's picture and sets the
// pose. The unit is looked up after the wait because it may be gone by then.
eng::Routine BattleController::ShowPoseNextFrame(eng::Handle<Unit> unit) {
    co_await eng::NextFrame();
    Unit* hero = unit.get();
    if (!hero) co_return;
    if (eng::SpriteRenderer* picture = hero->sprite.get()) picture->object().SetActive(true);
    hero->SetActionPose(4);
}

// Second stage of the opening: the grown object goes and the real units appear. The hero's picture
// stays hidden until ShowPoseNextFrame brings it back already in its pose.
void BattleController::RevealBattleUnit() {
    if (eng::Object* grow = startUnit.get()) scene().Destroy(grow);
    if (eng::Object* o = fa.get()) o->SetActive(true);
    if (eng::Object* o = wa.get()) o->SetActive(true);
    if (eng::Object* units = unitTr.get()) units->SetActive(true);
    if (Unit* hero = btlUnit.get()) {
        if (eng::SpriteRenderer* picture = hero->sprite.get()) picture->object().SetActive(false);
        StartRoutine(ShowPoseNextFrame(eng::Handle<Unit>(hero)));
        // Far longer than the shrinking effect is meant to last, so the hero cannot be hurt before
        // the player has control. HandControlOver sets it back to 0.
        hero->invincibleTime = 99999;
    }
    eng::Object* shrink = startEffect.get();
    // Without a shrinking effect there is no tween to wait for, so control is handed over at once;
    // otherwise the waves would not be started from here.
    if (!shrink) {
        HandControlOver();
        return;
    }
    eng::Handle<BattleController> self(this);
    eng::Tweens::Scale(shrink, 0.0f, 1.0f).OnComplete([self] {
        if (BattleController* bc = self.get()) bc->HandControlOver();
    });
}

// Ends the opening by both routes, after the shrink tween or directly when there is no effect.
// Protection ends before the waves start, so the hero meets them with normal rules.
void BattleController::HandControlOver() {
    if (Unit* hero = btlUnit.get()) hero->invincibleTime = 0;
    if (eng::Object* shrink = startEffect.get()) scene().Destroy(shrink);
    canControl = true;
    StartWaves();
}

// Goes by position under unitTr: child 0 is the player's unit and later children are looked up by
// their unitName. A child without a Unit still uses up its index, so the player's unit has to stay
// first.
void BattleController::BindUnitRecords() {
    eng::Object* units = unitTr.get();
    if (!units) return;
    const ConfigFactory& configs = ConfigFactory::GetInstance();
    const auto& children = units->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Unit* unit = children[i]->GetComponent<Unit>();
        // A unit that was given its record before the battle started keeps it.
        if (!unit || unit->attributes) continue;
        if (i == 0) {
            // The player's own unit: the hub's record when there is one, else the start record.
            auto record = UnitInfoPanel::unit
                              ? UnitInfoPanel::unit
                              : configs.CreateUnitAttributes(ConfigFactory::kPlayerKey);
            // The record goes on before the shield is raised, and the amount comes from that same
            // record's maximum.
            unit->SetAttributes(record);
            unit->RaiseShield(record->GetMaxShield());  // it starts with a full shield
        } else {
            unit->SetAttributes(configs.CreateUnitAttributes(unit->unitName));
        }
    }
}

// The display is refreshed before the canControl check, so texts and bars are already right during
// the opening. Keyboard input and the boss countdown come last and stop once the hero is dead.
void BattleController::Update() {
    // Scaled frame time: the battle clock runs at the game speed and stops under a layout.
    bianQing += eng::Time::deltaTime;
    FollowCamera();
    RefreshStatTexts();
    RefreshBars();
    RefreshGauge();
    RefreshReadyMarkers();
    EndWalkOnRelease();
    if (!canControl) return;
    Unit* hero = btlUnit.get();
    if (hero && hero->IsDead()) {
        // Every frame, so nothing else the hero is doing can replace the fall.
        hero->PlayAction(ActionType::Death, true);
        // The death branch runs every frame, so this flag makes sure that only one failure routine
        // is started.
        if (!deathSeen_) {
            deathSeen_ = true;
            StartRoutine(FailureAfter(eng::Handle<BattleController>(this)));
        }
        return;
    }
    ReadKeyboard();
    UpdateBossCountdown();
}

// Leaves three seconds for the fall to be seen before the failure panel opens. The scene may be
// left in that time, hence the fresh lookup of the controller after the wait.
eng::Routine BattleController::FailureAfter(eng::Handle<BattleController> self) {
    co_await eng::WaitSeconds(3);
    BattleController* bc = self.get();
    if (!bc) co_return;
    if (SlmtLayout* result = bc->slmtLayout.get()) result->ShowFailure();
}

// Attack, crit rate and the current shield come from the unit itself, and the other combat values
// from its record. The realm name comes from the perk system and the spirit stones from
// PlayerData. Labels the scene leaves out are skipped before their text is built.
void BattleController::RefreshStatTexts() {
    UnitAttributes* rec = GetBattleUnitAttributes();
    Unit* hero = btlUnit.get();
    if (!rec || !hero) return;
    auto set = [](eng::Handle<eng::UiText>& h, const std::string& text) {
        // The label renders again only when its text changes.
        if (eng::UiText* t = h.get()) t->SetText(text);
    };
    auto caption = [](const char* key) { return TextTable::GetText(key); };
    if (textHP)
        set(textHP, std::to_string(rec->GetHp()) + kHpSeparator + std::to_string(rec->GetMaxHp()));
    if (textHdd)
        set(textHdd,
            std::to_string(hero->hudun) + kHpSeparator + std::to_string(rec->GetMaxShield()));
    if (textAtk) set(textAtk, caption("hud_attack") + std::to_string(hero->GetAttack()));
    if (textNl) set(textNl, caption("hud_inner_power") + std::to_string(rec->GetInnerPower()));
    if (textWF)
        set(textWF, caption("hud_external_defence") + std::to_string(rec->GetExternalDefence()));
    if (textFF) set(textFF, caption("hud_inner_defence") + std::to_string(rec->GetInnerDefence()));
    if (textSpd) set(textSpd, caption("hud_attack_speed") + std::to_string(rec->GetAttackSpeed()));
    if (textCrt)
        set(textCrt, caption("hud_crit_rate") + std::to_string(hero->GetCritRate()) + kPercent);
    if (textCrtS)
        set(textCrtS, caption("hud_crit_damage") + std::to_string(rec->GetCritDamage()) + kPercent);
    if (textEva)
        set(textEva, caption("hud_dodge_rate") + std::to_string(rec->GetDodgeRate()) + kPercent);
    if (textJingjie) set(textJingjie, PerkSystem::GetInstance().GetRealmName());
    if (textLingShi) set(textLingShi, std::to_string(PlayerData::GetInstance()->spiritStones));
}

void BattleController::RefreshBars() {
    UnitAttributes* rec = GetBattleUnitAttributes();
    Unit* hero = btlUnit.get();
    if (!rec || !hero) return;
    float hp = rec->GetHpRatio();
    if (eng::UiImage* bar = progressHp.get()) bar->SetFillAmount(hp);
    // The second health bar trails the first at 0.05 of the bar per second of scaled time and
    // snaps when less than 0.01 away. A drop from 0.8 to 0.5 thus takes about 5.8 seconds to catch
    // up, and the bar stands still while the clock is stopped.
    if (eng::UiImage* lag = progressHp2.get()) {
        float shown = lag->fillAmount();
        if (std::abs(shown - hp) < 0.01f)
            lag->SetFillAmount(hp);
        else
            lag->SetFillAmount(MoveTowards(shown, hp, 0.05f * eng::Time::deltaTime));
    }
    if (eng::UiImage* bar = progressDun.get()) {
        // A record without a shield shows an empty bar, which also avoids dividing by zero. With
        // 30 of 120 the bar shows 0.25.
        int max = rec->GetMaxShield();
        bar->SetFillAmount(max > 0 ? float(hero->hudun) / float(max) : 0.0f);
    }
    if (eng::UiImage* bar = progressExp.get()) bar->SetFillAmount(hero->GetExpRatio());
}

void BattleController::RefreshGauge() {
    if (PerkSystem::GetInstance().IsMaxRealm()) {
        // Nothing left to learn: the gauge shows full and never opens the list.
        if (eng::UiImage* bar = progressHKS.get()) bar->SetFillAmount(1);
        return;
    }
    // A threshold of 0 or less counts as a full gauge. The cast matters: 7 of 10 must give 0.7,
    // where whole-number division would give 0.
    float ratio = hksThreshold > 0 ? float(hksVal) / float(hksThreshold) : 1.0f;
    if (eng::UiImage* bar = progressHKS.get()) bar->SetFillAmount(ratio);
    // hksPending makes a full gauge act once instead of every frame. OpenSkillChoice clears it
    // when the list really opens and switches the pulse off again, so the pulse stays on only
    // while the choice has to wait.
    if (ratio >= 1 && !hksPending) {
        hksPending = true;
        if (eng::Animator* pulse = GaugeAnimator()) pulse->SetEnabled(true);
        OpenSkillChoice();
    }
}

eng::Animator* BattleController::GaugeAnimator() const {
    eng::UiButton* button = hksBtn.get();
    return button ? button->object().GetComponent<eng::Animator>() : nullptr;
}

// Nothing is spent until the checks have passed: with no layout, or with a missing or dead hero,
// the points, the threshold and the pending flag stay as they are.
void BattleController::OpenSkillChoice() {
    // Without its option list (a bare battle) the gauge keeps its points and waits.
    if (!hksPending || !hksLayout) return;
    Unit* hero = btlUnit.get();
    if (!hero || hero->IsDead()) return;
    if (BaseLayout* choice = hksLayout.get()) choice->Open(true);
    hksPending = false;
    if (eng::Animator* pulse = GaugeAnimator()) pulse->SetEnabled(false);
    // Puts the button back to its plain size, whatever scale the stopped pulse left it at.
    if (eng::UiButton* button = hksBtn.get()) button->object().transform().SetLocalScale({1, 1, 1});
    // Points beyond the threshold are not carried over. The next threshold is half as large again,
    // cut to a whole number: 10 becomes 15, then 22, then 33.
    hksVal = 0;
    hksThreshold = int(float(hksThreshold) * 1.5f);
}

// A click only shows the description; it neither opens the choice nor spends the gauge.
void BattleController::OnSkillGaugeClicked() {
    if (BaseLayout* description = hksDesLayout.get()) description->Open(true);
}

void BattleController::RefreshReadyMarkers() {
    Unit* hero = btlUnit.get();
    if (!hero) return;
    // A marker shows while its weapon's active skill is charged; a weapon without one hides it.
    auto mark = [](eng::Object* marker, Weapon* weapon) {
        // With no weapon in the slot the marker keeps the state it had.
        if (!marker || !weapon) return;
        ActiveSkill* skill = weapon->actSk.get();
        marker->SetActive(skill && skill->GetEnergyRatio() >= 1);
    };
    mark(skOpObj2.get(), hero->weapon2.get());
    mark(skOpObj.get(), hero->currentWeapon.get());
}

void BattleController::OnDestroy() {
    // Another controller may already have put itself here in its Awake. The check keeps this one's
    // late destruction from clearing that newer instance.
    if (instance == this) instance = nullptr;
}

// The quoted names are the keys handed to the reader, separate from the C++ member names. When a
// member is renamed, its string must stay as it is or the scene data must change with it.
void BattleController::Read(eng::FieldReader& f) {
    f.Field("btlUnit", btlUnit);
    f.Field("placeTr", placeTr);
    f.Field("unitTr", unitTr);
    f.Field("mCamera", mCamera);
    f.Field("dropPointsTr", dropPointsTr);
    f.Field("startUnit", startUnit);
    f.Field("startEffect", startEffect);
    f.Field("kcTr1", kcTr1);
    f.Field("kcTr2", kcTr2);
    f.Field("fa", fa);
    f.Field("wa", wa);
    f.Field("audioSource", audioSource);
    f.Field("wpobjs", wpobjs);
    f.Field("wpobjs2", wpobjs2);
    f.Field("fqobjs", fqobjs);
    f.Field("lvUpLayout", lvUpLayout);
    f.Field("hksLayout", hksLayout);
    f.Field("hksDesLayout", hksDesLayout);
    f.Field("slmtLayout", slmtLayout);
    f.Field("bufferLayout", bufferLayout);
    f.Field("tipLayout", tipLayout);
    f.Field("sltLayout", sltLayout);
    f.Field("textHP", textHP);
    f.Field("textHdd", textHdd);
    f.Field("textAtk", textAtk);
    f.Field("textNl", textNl);
    f.Field("textWF", textWF);
    f.Field("textFF", textFF);
    f.Field("textCrt", textCrt);
    f.Field("textCrtS", textCrtS);
    f.Field("textEva", textEva);
    f.Field("textSpd", textSpd);
    f.Field("textJingjie", textJingjie);
    f.Field("textLingShi", textLingShi);
    f.Field("textLv", textLv);
    f.Field("textMsg", textMsg);
    f.Field("texts", texts);
    f.Field("progressHp", progressHp);
    f.Field("progressHp2", progressHp2);
    f.Field("progressDun", progressDun);
    f.Field("progressExp", progressExp);
    f.Field("progressHKS", progressHKS);
    f.Field("skOpObj", skOpObj);
    f.Field("skOpObj2", skOpObj2);
    f.Field("bufferTip", bufferTip);
    f.Field("btnAAA", btnAAA);
    f.Field("btnChange", btnChange);
    f.Field("btnJump", btnJump);
    f.Field("btnBuffer", btnBuffer);
    f.Field("btnExit", btnExit);
    f.Field("hksBtn", hksBtn);
    f.Field("textToast", textToast);
    f.Field("textToastMain", textToastMain);
    f.Field("explosionForce", explosionForce);
    f.Field("hjc", hjc);
    f.Field("coverManager", coverManager);
    f.Field("enemyArea", enemyArea);
    f.Field("nearPosTr", nearPosTr);
    f.Field("dayNightSky", dayNightSky);
    f.Field("progressDisplay", progressDisplay);
    f.Field("guidePanel", guidePanel);
    f.Field("btnChargeBtn", btnChargeBtn);
    f.Field("btnSkillBtn", btnSkillBtn);
    f.Field("hjcBl", hjcBl);
}

// ---------------------------------------------------------------- map places

int BattleController::ComparePointsByX(eng::Vec2 a, eng::Vec2 b) {
    if (a.x < b.x) return -1;
    if (a.x > b.x) return 1;
    return 0;
}

// Fills a record from its scene object and then calls itself for the sub-places. The record must
// already be at its final address, because placeMap and the parent links of its sub-places keep
// raw pointers to it.
void BattleController::BuildPlace(MapPlace& record, eng::Object* placeObject) {
    record.object = placeObject;
    if (eng::Object* edge = placeObject->FindChild(kEdgeChildName)) {
        placeMap[edge] = &record;
        edge->SetLayer(eng::Layers::FromName(kGroundLayerName));
        if (auto* line = edge->GetComponent<eng::EdgeCollider>()) {
            for (eng::Vec2 p : line->points()) {
                // Collider points are local to the edge object. The offset is added before the
                // transform so that rotation and scale apply to it too: point (1, 0) with offset
                // (0, 2) on an unscaled, unrotated edge at (10, 5) becomes (11, 7).
                eng::Vec3 w = edge->transform().TransformPoint(eng::Vec3(p + line->offset(), 0));
                record.points.push_back(w.xy());
            }
        }
        std::stable_sort(record.points.begin(), record.points.end(),
                         [](eng::Vec2 a, eng::Vec2 b) { return ComparePointsByX(a, b) < 0; });
        // Must follow the loop and the sort, as the bounds are taken from the finished points. A
        // place without an edge child skips this and has no points.
        record.ComputeBounds();
    }
    if (eng::Object* subs = placeObject->FindChild(kSubPlacesName)) {
        for (std::size_t i = 0; i < subs->children().size(); ++i) {
            auto sub = std::make_unique<MapPlace>();
            // This index counts within the parent, not within plcInfoList, so it must not be
            // passed to GetPlace.
            sub->index = int(i);
            sub->parent = &record;
            BuildPlace(*sub, subs->children()[i]);
            // Moving the unique_ptr does not move the record itself, so the pointers stored while
            // it was built stay valid.
            record.subPlaces.push_back(std::move(sub));
        }
    }
}

// The list owns the records and placeMap only points at them, so both are cleared together. A
// MapPlace pointer taken before a rebuild must not be used afterwards.
void BattleController::BuildPlaces() {
    plcInfoList.clear();
    placeMap.clear();
    eng::Object* container = placeTr.get();
    if (!container) return;
    for (std::size_t i = 0; i < container->children().size(); ++i) {
        auto place = std::make_unique<MapPlace>();
        // The index equals the position in plcInfoList, which is what lets FindNextPlacePoint walk
        // to neighbours by counting.
        place->index = int(i);
        BuildPlace(*place, container->children()[i]);
        plcInfoList.push_back(std::move(place));
    }
}

// An index outside the list gives the nearest end: with 5 places, -1 gives place 0 and 9 gives
// place 4. The result is null only when there are no places.
MapPlace* BattleController::GetPlace(int index) {
    if (plcInfoList.empty()) return nullptr;
    index = std::clamp(index, 0, int(plcInfoList.size()) - 1);
    return plcInfoList[std::size_t(index)].get();
}

namespace {

// Whether some point of the place lies farther than |offset| from x.
bool ReachesBeyond(const MapPlace& place, float x, float offset) {
    // Only the size of the offset counts, on both sides of x, and the comparison is strict. With x
    // 10 and offset -5, a point at 4 qualifies (6 is more than 5) while one at 15 does not. A
    // place without points never qualifies.
    float reach = std::abs(offset);
    return std::any_of(place.points.begin(), place.points.end(),
                       [&](eng::Vec2 p) { return reach < std::abs(x - p.x); });
}

// The middle of the last place looked at, when none qualified. A place without ground points
// has no middle; its record's corner stands in so the caller still gets a point on it.
PlacePoint MiddleOf(MapPlace* place) {
    if (!place) return {};
    if (place->points.empty())
        return {place, place->object ? place->object->transform().position().xy() : eng::Vec2{}};
    return {place, place->GetRandomMiddlePoint()};
}

}  // namespace

// The sign of the offset gives the direction through the list, with 0 counting as forward, and its
// size gives the distance to exceed. The unit's own place is tried first: from place 2 with offset
// -5 the order is 2, 1, 0. If none qualifies, the last one tried is used.
PlacePoint BattleController::FindNextPlacePoint(Unit& unit, float offset) {
    // Without a place under the unit the search starts from the first place.
    MapPlace* below = unit.FindPlaceBelow();
    // A sub-place's index is only valid inside its parent, so the walk has to start from the
    // parent's index.
    if (below && below->parent) below = below->parent;
    int i = below ? below->index : 0;
    int step = offset < 0 ? -1 : 1;
    float x = unit.transform().position().x;
    MapPlace* last = nullptr;
    while (i >= 0 && i < int(plcInfoList.size())) {
        MapPlace* place = GetPlace(i);
        last = place;
        if (ReachesBeyond(*place, x, offset)) return MiddleOf(place);
        i += step;
    }
    return MiddleOf(last ? last : GetPlace(0));
}

// Like FindNextPlacePoint, but the caller gives the start index and the x that distances are
// measured from. A place that spans the unit's own x wins at once and keeps that x, so the unit
// need not shift sideways.
PlacePoint BattleController::FindPlacePointFrom(int index, float x, float offset, Unit& unit) {
    int step = offset < 0 ? -1 : 1;
    float unitX = unit.transform().position().x;
    MapPlace* last = nullptr;
    for (int i = index; i >= 0 && i < int(plcInfoList.size()); i += step) {
        MapPlace* place = GetPlace(i);
        last = place;
        if (place->ContainsX(unitX, 0)) return {place, {unitX, place->GetRandomY()}};
        if (ReachesBeyond(*place, x, offset)) return MiddleOf(place);
    }
    // An index outside the list skips the loop, and GetPlace then clamps it to the nearest end.
    // With no places at all the result is an empty PlacePoint.
    return MiddleOf(last ? last : GetPlace(index));
}

// ---------------------------------------------------------------- units

Unit* BattleController::SpawnUnit(int index) {
    const eng::TemplateRef& ref = TemplateLibrary::Get().GetUnit(index);
    eng::Object* o = scene().Instantiate(ref.name, unitTr.get());
    auto* unit = o->GetComponent<Unit>();
    if (!unit)
        throw std::logic_error("unit template '" + ref.name + "' (units " + std::to_string(index) +
                               ") has no Unit");
    // The record is set right after creation, so BindUnitRecords would leave this unit alone. It
    // is looked up by the unitName that the template carries, not by the index.
    unit->SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(unit->unitName));
    return unit;
}

// ---------------------------------------------------------------- weapon effects

eng::Routine BattleController::RestoreLater(eng::Handle<Unit> unit, eng::Handle<eng::Object> bolt,
                                            eng::Handle<WeaponTLZ> staff, int moveSpeed,
                                            int attackSpeed) {
    co_await eng::WaitSeconds(WeaponTLZ::kBoltSeconds);
    if (eng::Object* b = bolt.get()) b->scene().Destroy(b);
    if (WeaponTLZ* w = staff.get()) w->TurnOffLater();
    // Waits only for the remainder, so the speeds return kSlowSeconds after the start and not
    // after both times added up. This needs kSlowSeconds to be no shorter than kBoltSeconds.
    co_await eng::WaitSeconds(WeaponTLZ::kSlowSeconds - WeaponTLZ::kBoltSeconds);
    Unit* u = unit.get();
    if (!u || !u->attributes) co_return;
    // The amounts are added back rather than an old value being restored, so other bonuses gained
    // in the meantime survive. The caller must pass exactly what it took away.
    u->attributes->AddMoveSpeedBonus(moveSpeed);
    u->attributes->AddAttackSpeedBonus(attackSpeed);
}
