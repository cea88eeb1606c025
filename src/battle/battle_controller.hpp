#pragma once
// The controller of the battle scene. While a battle runs it is the one instance through which
// the rest of the battle reaches the player's battle unit, the map places, the camera, the
// unit container, the toasts and the layouts; routines that must outlive the entity that
// started them run on it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/world/map_place.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class Animator;
class AudioSource;
class Camera;
class UiButton;
class UiImage;
class UiText;
}  // namespace eng
class EquipmentItem;
class Unit;
class Weapon;
class UnitAttributes;
class ActiveSkill;
class BaseLayout;
class TipLayout;
class SelectLayout;
class SlmtLayout;
class CoverPointManager;
class GuidePanel;
class WeaponTLZ;
class HotWheel;
class WaveSpawner;
class DayNightSky;
class ProgressDisplay;
class SkillButton;
class ChargeButton;

// Colour kinds of the small toast.
enum class ToastColor : int { Normal = 0, Yellow = 1, Red = 2 };

class BattleController : public eng::Component {
  public:
    // The controller of the running battle scene; none outside a battle.
    static inline BattleController* instance = nullptr;

    // Child names inside a place object: its ground line and its chain of sub-places.
    static constexpr const char* kEdgeChildName = "Edge";
    static constexpr const char* kSubPlacesName = "SubPlaces";
    // Layer the ground lines are put on, so downward rays find them.
    static constexpr const char* kGroundLayerName = "Ground";

    // --- Scene links ---
    // The player's battle unit.
    eng::Handle<Unit> btlUnit;
    // Container whose children are the map places.
    eng::Handle<eng::Object> placeTr;
    // Container of every unit of the battle; the battle counts as started once it is active.
    eng::Handle<eng::Object> unitTr;
    // The battle camera (orthographic).
    eng::Handle<eng::Camera> mCamera;
    // Container whose children are the points where enemies drop in.
    eng::Handle<eng::Object> dropPointsTr;
    // The opening: the first grows in before the battle unit shows, the second shrinks away
    // before control begins.
    eng::Handle<eng::Object> startUnit;
    eng::Handle<eng::Object> startEffect;
    // The two opening marks; above difficulty 0 they and the hero move to a drop point.
    eng::Handle<eng::Object> kcTr1;
    eng::Handle<eng::Object> kcTr2;
    // Decorations standing at the hero's start, hidden during the opening.
    eng::Handle<eng::Object> fa;
    eng::Handle<eng::Object> wa;
    // The scene's music.
    eng::Handle<eng::AudioSource> audioSource;
    // Weapon candidates: each object holds its weapon on the child named kWeaponChildName.
    std::vector<eng::Handle<eng::Object>> wpobjs;
    std::vector<eng::Handle<eng::Object>> wpobjs2;
    std::vector<eng::Handle<eng::Object>> fqobjs;
    // The layouts. The level-up layout also opens when a kill levels the hero.
    eng::Handle<BaseLayout> lvUpLayout;
    eng::Handle<BaseLayout> hksLayout;
    eng::Handle<BaseLayout> hksDesLayout;
    // The end panel: defeat, summary and victory reward.
    eng::Handle<SlmtLayout> slmtLayout;
    eng::Handle<BaseLayout> bufferLayout;
    // The battle's tip and question layouts; they become the scene's instances at creation.
    eng::Handle<TipLayout> tipLayout;
    eng::Handle<SelectLayout> sltLayout;
    // The AI reaches the battle's cover points through this.
    eng::Handle<CoverPointManager> coverManager;
    // The new player's guide: the boss countdown and the pickups show its two steps.
    eng::Handle<GuidePanel> guidePanel;
    // The toast labels; each sits in a parent that is shown, scaled and hidden as a whole.
    eng::Handle<eng::UiText> textToast;
    eng::Handle<eng::UiText> textToastMain;
    // The container of the enemy spawn zones (children 0 to 8).
    eng::Handle<eng::Object> enemyArea;
    // Where enemies appear at night: a near point of the zone the hero entered last; may be none.
    eng::Handle<eng::Object> nearPosTr;
    // The sky whose time of day paces the waves; the world's own sky when the scene leaves it
    // unset.
    eng::Handle<DayNightSky> dayNightSky;
    // The boss tracker; may be absent.
    eng::Handle<ProgressDisplay> progressDisplay;
    // The active skill's two buttons; the held weapon's skill shows one of them.
    eng::Handle<ChargeButton> btnChargeBtn;
    eng::Handle<SkillButton> btnSkillBtn;

    // --- HUD links (each optional) ---
    eng::Handle<eng::UiText> textHP, textHdd, textAtk, textNl, textWF, textFF, textCrt, textCrtS,
        textEva, textSpd, textJingjie, textLingShi, textLv, textMsg;
    // Static captions; 2 to 7 take translated texts at creation.
    std::vector<eng::Handle<eng::UiText>> texts;
    // Bars: hit points, the hit points lagging behind, shield, experience, skill-choice gauge.
    eng::Handle<eng::UiImage> progressHp, progressHp2, progressDun, progressExp, progressHKS;
    // Skill-ready markers of the held weapon and of the reserve weapon.
    eng::Handle<eng::Object> skOpObj, skOpObj2;
    // The status tip row: child 0 is its frame, children 1 and up one tip per status kind.
    eng::Handle<eng::Object> bufferTip;
    eng::Handle<eng::UiButton> btnAAA, btnChange, btnJump, btnBuffer, btnExit;
    // The gauge button; its animator pulses it while a full gauge waits.
    eng::Handle<eng::UiButton> hksBtn;

    // --- State ---
    // Top-level map places in the order of the place container's children.
    std::vector<std::unique_ptr<MapPlace>> plcInfoList;
    // A place's ground-line object to its record, for top-level places and sub-places alike.
    std::map<const eng::Object*, MapPlace*> placeMap;
    // An active skill whose button was held in the air, cast on landing; none otherwise.
    std::weak_ptr<ActiveSkill> openSkill;
    // How hard a shattering unit throws its fragments out from its position.
    float explosionForce = 10.0f;
    // Skill-choice gauge points.
    int hksVal = 0;
    // Game time since the battle began; units created later in a long battle grow with it.
    float bianQing = 0;
    // Every hit-point change is multiplied by this (bosses can switch damage off with 0).
    float hjc = 1;
    // When set, every boss that comes switches damage off (hjc 0).
    bool hjcBl = false;
    // The spawn zones that feed the waves, in child order.
    std::vector<eng::Handle<WaveSpawner>> ems;
    // The zone the next wave turn draws from.
    int nextZoneIndex = 0;
    // Bosses so far (0 to 3), the real seconds left until the next one, and the rest after one.
    int bossIndex = 0;
    float bossCountdown = 0;
    float bossRest = 0;
    // Player input steers the battle unit only while this is set.
    bool canControl = false;
    // Spirit stones at the start, so the result can tell what this battle earned.
    int preLingshi = 0;
    // The points the gauge needs; it grows by half each time the gauge fills.
    int hksThreshold = 50;
    bool hksPending = false;
    // The camera's resting size: its size at creation, then what the opening zoom reached.
    float initSize = 0;
    // While above 0 (game seconds) a weapon change is refused.
    float weaponLockOut = 0;
    // The weapon in the hero's hand; none until the weapons are equipped.
    eng::Handle<Weapon> mainWeapon;
    // The entity the camera follows; none means the battle unit.
    eng::Handle<eng::Object> cameraEntity;
    // The battle unit's hot wheel while it runs: the direction controls steer it instead of
    // the unit. Set by the wheel's skill, cleared by the wheel when it ends.
    eng::Handle<HotWheel> hotWheel;

    // Child of a candidate object that holds its weapon.
    static constexpr const char* kWeaponChildName = "Weapon";
    // Game seconds between two weapon changes.
    static constexpr float kWeaponLockOut = 2.0f;
    // The HUD's fixed texts: the separator of current and maximum, the percent suffix.
    static constexpr const char* kHpSeparator = "/";
    static constexpr const char* kPercent = "%";
    // Text keys of the captions texts 2 to 7.
    static constexpr const char* kCaptionKeys[6] = {"hud_caption_status", "hud_caption_shield",
                                                    "hud_caption_stones", "hud_caption_level",
                                                    "hud_caption_jump",   "hud_caption_change"};
    // The exit button's label, and the refusal shown when the held art forbids a change.
    static constexpr const char* kExitText = "离开";
    static constexpr const char* kWeaponRefusedKey = "hud_weapon_refused";
    // Stored settings: music and sound on (1) or off.
    static constexpr const char* kMusicPrefKey = "music";
    static constexpr const char* kSoundPrefKey = "sound";

    // The battle unit's record, or none when there is no battle unit or it has no record.
    UnitAttributes* GetBattleUnitAttributes() const;
    // Gives every unit under the unit container its record: the first the player's, the others
    // the configured record of their unit name.
    void BindUnitRecords();

    // --- Map places ---
    // Fills a record from a place object: its ground line in world space sorted left to right,
    // its bounds, and its sub-places.
    void BuildPlace(MapPlace& record, eng::Object* placeObject);
    // Builds one record per child of the place container (replacing any earlier ones).
    void BuildPlaces();
    // The top-level place at the index clamped into the list; none when there are no places.
    MapPlace* GetPlace(int index);
    // A point on the first place, from the one below the unit onwards in the direction of the
    // offset, that reaches farther than the offset from the unit.
    PlacePoint FindNextPlacePoint(Unit& unit, float offset);
    // As FindNextPlacePoint, starting at a given place and measuring from x; a place right
    // under the unit gives a point straight below or above it.
    PlacePoint FindPlacePointFrom(int index, float x, float offset, Unit& unit);
    // The sort order of ground points.
    static int ComparePointsByX(eng::Vec2 a, eng::Vec2 b);

    // --- Toasts ---
    // The small toast: the text in the colour kind, scaling in from half size, then held.
    void ShowToast(const std::string& text, ToastColor color);
    // The main toast: the text in the label colour, the panel scaling in from half size.
    void ShowMainToast(const std::string& text, eng::Color color);
    // The mark-up the small toast wraps around its text.
    static std::string ToastMarkup(const std::string& text, ToastColor color);

    // --- Camera ---
    // The camera follows the entity; none means the battle unit.
    void SetCameraTarget(eng::Object* entity);
    // A short zoom pulse: out to twice the size over 2 s, a hold of 1 s, back to the resting
    // size over 1 s. Pulses never overlap.
    void ZoomCamera();
    // Changes the camera size over the seconds, replacing a change still running.
    void TweenCameraSize(float size, float seconds);
    // Shows or hides the HUD tip of a status kind; the row goes with its last tip.
    void SetBuffTip(int index, bool shown);

    // --- Skill-choice gauge ---
    // Opens the option list when a full gauge waits and the hero lives.
    void OpenSkillChoice();
    void OnSkillGaugeClicked();

    // --- Input and weapons ---
    void PressDirectionOne();   // left
    void PressDirectionZero();  // right
    void PressUp();
    void PressDown();
    void EndSDWalk();
    void RequestWeaponChange();
    void ChangeWeapon();
    // Equips the candidate's weapon when it is of the item's kind; none otherwise.
    Weapon* EquipFromItem(const EquipmentItem& item, eng::Object* candidate);
    // The weapon held under the candidate's child named kWeaponChildName; none without one.
    static Weapon* WeaponOf(eng::Object* candidate);
    void OpenLevelUpLayout();
    void OpenBufferLayout();
    void OnChangeClicked() { RequestWeaponChange(); }
    void OnJumpClicked();
    void OnExitClicked();

    // --- Units ---
    // A copy of the unit template at the index under the unit container, with the record the
    // configuration factory builds for its name. Not moved, and the spawn cap does not apply.
    Unit* SpawnUnit(int index);

    // --- Waves and bosses ---
    // The unit container refuses wave spawns once it holds this many.
    static constexpr int kUnitCap = 100;
    // Units of template 0 that pour in when the player gets control.
    static constexpr int kOpeningWave = 40;
    static constexpr int kBossCount = 3;
    // The zones the middle difficulty switches on for the waves.
    static constexpr const char* kLevelOneZones[3] = {"渡口", "十字坡", "东野"};
    // Text keys of the countdown and the boss toast; the blank message.
    static constexpr const char* kCountdownKey = "wave_boss_countdown";
    static constexpr const char* kBossToastKey = "wave_boss_toast";
    static constexpr const char* kBlankMessage = "";
    // A copy of units[index] (or boss[index]) under the unit container at a drop point, or at
    // the night point after dark. Waves are refused at the cap (none); bosses are not.
    Unit* SpawnEnemy(int index, bool boss);
    // Starts the wave routine (the opening does when it hands control over): 2 game s later
    // the opening batch, then one unit of the current zone a turn until every zone ran out.
    eng::RoutineHandle StartWaves();
    // Game seconds between two wave turns at the present time of day and difficulty.
    float WaveInterval() const;
    // The time of day of the battle's sky: 0 day, 1 evening, 2 night (day without a sky).
    int TimeOfDay() const;
    // A unit's name as the player reads it.
    static std::string DisplayName(const Unit& unit);

    // --- Weapon effects the battle outlives ---
    // The lightning staff's slow on a struck unit: after 0.6 s the bolt goes and the staff
    // (while it exists) turns spent; 3 s later the unit gets both amounts back in full. Run
    // here so that hiding or losing the staff cannot lose the give-back.
    static eng::Routine RestoreLater(eng::Handle<Unit> unit, eng::Handle<eng::Object> bolt,
                                     eng::Handle<WeaponTLZ> staff, int moveSpeed,
                                     int attackSpeed);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void RunToast(eng::UiText* label);
    void BindButtons();
    void ApplyDifficultyStart();
    void ApplyAudioSettings();
    void SetUpCaptions();
    void EquipAccessory();
    void BeginOpening();
    void RevealBattleUnit();
    void HandControlOver();
    void FollowCamera();
    void RefreshStatTexts();
    void RefreshBars();
    void RefreshGauge();
    void RefreshReadyMarkers();
    void ReadKeyboard();
    void EndWalkOnRelease();
    void CollectSpawnZones();
    void UpdateBossCountdown();
    void SetMessage(const std::string& text);
    void BindSkillButtons(Weapon& held);
    static eng::Routine WaveRoutine(eng::Handle<BattleController> self);
    eng::Animator* GaugeAnimator() const;
    // Runs a size change: start + clamp(p / d) × (end − start) as p goes from 0 to d.
    eng::TweenHandle RunCameraSize(float from, float to, float seconds);
    static eng::Routine OpeningZoom(eng::Handle<BattleController> self);
    static eng::Routine ZoomBack(eng::Handle<BattleController> self);
    static eng::Routine FailureAfter(eng::Handle<BattleController> self);
    static eng::Routine ShowPoseNextFrame(eng::Handle<Unit> unit);

    bool zoomPulse_ = false;
    eng::TweenHandle sizeTween_;
    bool deathSeen_ = false;
};
