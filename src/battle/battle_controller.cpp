#include "battle/battle_controller.hpp"

#include <algorithm>

#include "battle/hub/unit_info_panel.hpp"
#include "combat/ai/cover_point_manager.hpp"
#include "combat/weapons/weapon_tlz.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/select_layout.hpp"
#include "battle/ui/tip_layout.hpp"
#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/render/camera.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/animation/tween.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "skills/config_factory.hpp"

JIANGHU_COMPONENT(BattleController);

UnitAttributes* BattleController::GetBattleUnitAttributes() const {
    Unit* unit = btlUnit.get();
    return unit ? unit->attributes.get() : nullptr;
}

void BattleController::Awake() {
    instance = this;
    // A new battle starts with no layout shown, whatever the last scene left behind.
    GameState::openPanelCount = 0;
    GameState::pausingPanelCount = 0;
    TipLayout::instance = tipLayout.get();
    SelectLayout::instance = sltLayout.get();
}

void BattleController::Start() {
    eng::Time::targetFrameRate = 60;
    BuildPlaces();
    BindUnitRecords();
}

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
            unit->SetAttributes(record);
            unit->RaiseShield(record->GetMaxShield());  // it starts with a full shield
        } else {
            unit->SetAttributes(configs.CreateUnitAttributes(unit->unitName));
        }
    }
}

void BattleController::Update() {
    // Scaled frame time: the battle clock runs at the game speed and stops under a layout.
    bianQing += eng::Time::deltaTime;
}

void BattleController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BattleController::Read(eng::FieldReader& f) {
    f.Field("btlUnit", btlUnit);
    f.Field("placeTr", placeTr);
    f.Field("unitTr", unitTr);
    f.Field("mCamera", mCamera);
    f.Field("dropPointsTr", dropPointsTr);
    f.Field("lvUpLayout", lvUpLayout);
    f.Field("tipLayout", tipLayout);
    f.Field("sltLayout", sltLayout);
    f.Field("hksBtn", hksBtn);
    f.Field("textToast", textToast);
    f.Field("textToastMain", textToastMain);
    f.Field("explosionForce", explosionForce);
    f.Field("hjc", hjc);
    f.Field("coverManager", coverManager);
}

// ---------------------------------------------------------------- map places

int BattleController::ComparePointsByX(eng::Vec2 a, eng::Vec2 b) {
    if (a.x < b.x) return -1;
    if (a.x > b.x) return 1;
    return 0;
}

void BattleController::BuildPlace(MapPlace& record, eng::Object* placeObject) {
    record.object = placeObject;
    if (eng::Object* edge = placeObject->FindChild(kEdgeChildName)) {
        placeMap[edge] = &record;
        edge->SetLayer(eng::Layers::FromName(kGroundLayerName));
        if (auto* line = edge->GetComponent<eng::EdgeCollider>()) {
            for (eng::Vec2 p : line->points()) {
                eng::Vec3 w = edge->transform().TransformPoint(eng::Vec3(p + line->offset(), 0));
                record.points.push_back(w.xy());
            }
        }
        std::stable_sort(record.points.begin(), record.points.end(),
                         [](eng::Vec2 a, eng::Vec2 b) { return ComparePointsByX(a, b) < 0; });
        record.ComputeBounds();
    }
    if (eng::Object* subs = placeObject->FindChild(kSubPlacesName)) {
        for (std::size_t i = 0; i < subs->children().size(); ++i) {
            auto sub = std::make_unique<MapPlace>();
            sub->index = int(i);
            sub->parent = &record;
            BuildPlace(*sub, subs->children()[i]);
            record.subPlaces.push_back(std::move(sub));
        }
    }
}

void BattleController::BuildPlaces() {
    plcInfoList.clear();
    placeMap.clear();
    eng::Object* container = placeTr.get();
    if (!container) return;
    for (std::size_t i = 0; i < container->children().size(); ++i) {
        auto place = std::make_unique<MapPlace>();
        place->index = int(i);
        BuildPlace(*place, container->children()[i]);
        plcInfoList.push_back(std::move(place));
    }
}

MapPlace* BattleController::GetPlace(int index) {
    if (plcInfoList.empty()) return nullptr;
    index = std::clamp(index, 0, int(plcInfoList.size()) - 1);
    return plcInfoList[std::size_t(index)].get();
}

namespace {

// Whether some point of the place lies farther than |offset| from x.
bool ReachesBeyond(const MapPlace& place, float x, float offset) {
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

PlacePoint BattleController::FindNextPlacePoint(Unit& unit, float offset) {
    // Without a place under the unit the search starts from the first place.
    MapPlace* below = unit.FindPlaceBelow();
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
    return MiddleOf(last ? last : GetPlace(index));
}

// ---------------------------------------------------------------- toasts

std::string BattleController::ToastMarkup(const std::string& text, ToastColor color) {
    switch (color) {
        case ToastColor::Yellow:
            return "<color=#ffd84a>" + text + "</color>";
        case ToastColor::Red:
            return "<color=#ff4a3d>" + text + "</color>";
        default:
            return text;
    }
}

void BattleController::RunToast(eng::UiText* label) {
    // The label's parent is the toast panel; it grows in, holds, then goes. A later toast
    // restarts the growth but leaves the earlier chain to hide the panel at its own end.
    eng::Object* panel = label->object().parent() ? label->object().parent() : &label->object();
    panel->SetActive(true);
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    eng::Handle<eng::Object> handle(panel);
    eng::Tweens::Scale(panel, 1.0f, 1.0f).OnComplete([handle] {
        eng::Object* p = handle.get();
        if (!p) return;
        eng::Tweens::Scale(p, 1.0f, 2.0f).OnComplete([handle] {
            if (eng::Object* q = handle.get()) q->SetActive(false);
        });
    });
}

void BattleController::ShowToast(const std::string& text, ToastColor color) {
    eng::UiText* label = textToast.get();
    if (!label) {
        eng::Log::Warn("battle", "no toast label in the battle scene; toast '", text,
                       "' not shown");
        return;
    }
    label->SetText(ToastMarkup(text, color));
    RunToast(label);
}

void BattleController::ShowMainToast(const std::string& text, eng::Color color) {
    eng::UiText* label = textToastMain.get();
    if (!label) {
        eng::Log::Warn("battle", "no main toast label in the battle scene; toast '", text,
                       "' not shown");
        return;
    }
    label->SetColor(color);
    label->SetText(text);
    RunToast(label);
}

// ---------------------------------------------------------------- units

Unit* BattleController::SpawnUnit(int index) {
    const eng::TemplateRef& ref = TemplateLibrary::Get().GetUnit(index);
    eng::Object* o = scene().Instantiate(ref.name, unitTr.get());
    auto* unit = o->GetComponent<Unit>();
    if (!unit)
        throw std::logic_error("unit template '" + ref.name + "' (units " + std::to_string(index) +
                               ") has no Unit");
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
    co_await eng::WaitSeconds(WeaponTLZ::kSlowSeconds - WeaponTLZ::kBoltSeconds);
    Unit* u = unit.get();
    if (!u || !u->attributes) co_return;
    u->attributes->AddMoveSpeedBonus(moveSpeed);
    u->attributes->AddAttackSpeedBonus(attackSpeed);
}
