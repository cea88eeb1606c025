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
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class Camera;
class UiButton;
class UiText;
}  // namespace eng
class Unit;
class UnitAttributes;
class ActiveSkill;
class BaseLayout;
class TipLayout;
class SelectLayout;
class CoverPointManager;
class WeaponTLZ;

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
    // The level-up layout; a kill that levels the killer opens it with pause.
    eng::Handle<BaseLayout> lvUpLayout;
    // The battle's tip and question layouts; they become the scene's instances at creation.
    eng::Handle<TipLayout> tipLayout;
    eng::Handle<SelectLayout> sltLayout;
    // The AI reaches the battle's cover points through this.
    eng::Handle<CoverPointManager> coverManager;
    // The toast labels; each sits in a parent that is shown, scaled and hidden as a whole.
    eng::Handle<eng::UiText> textToast;
    eng::Handle<eng::UiText> textToastMain;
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
    // Player input steers the battle unit only while this is set.
    bool canControl = false;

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

    // --- Units ---
    // A copy of the unit template at the index under the unit container, with the record the
    // configuration factory builds for its name. Not moved, and the spawn cap does not apply.
    Unit* SpawnUnit(int index);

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
};
