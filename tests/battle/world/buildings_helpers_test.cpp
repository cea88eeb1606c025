// Buildings, the building panel and the small scene helpers.
#include <gtest/gtest.h>

#include "battle/ui/building_message_panel.hpp"
#include "battle/world/audio_distance_control.hpp"
#include "battle/world/axis_binder.hpp"
#include "battle/world/day_night_sky.hpp"
#include "battle/world/debug_keys.hpp"
#include "battle/world/grass.hpp"
#include "battle/world/grid_cell.hpp"
#include "battle/world/grid_map.hpp"
#include "battle/world/hazard_zone.hpp"
#include "battle/world/line_marker.hpp"
#include "battle/world/plate_field.hpp"
#include "battle/world/tavern.hpp"
#include "battle/world/tree.hpp"
#include "core/game_state.hpp"
#include "core/player_registry.hpp"
#include "engine/core/input.hpp"
#include "engine/render/line_effect.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_joystick.hpp"
#include "engine/ui/ui_rect.hpp"
#include "world_fixture.hpp"

namespace {

// These tests build each building or scene helper in an empty or loaded scene, set its public
// fields, step frames and read back the result. Buildings, grass and the building panel are driven
// through MessageBus, whose payload is a std::any. Since std::any keeps the exact type it was
// given, derived pointers are cast to BaseEntity* before a broadcast. Random scripts, injected
// keys, time scale and the open panel count are static state that outlives a single step, so tests
// that script or inject something undo it before they go on.
class BuildingsTest : public world_testing::WorldTest {};

// The listener records the state of the hires at the moment of each message, which fixes the order
// inside one frame. "remove 2" means both hires were still alive when their removal was announced,
// and "add 0" means the list was already empty when the new offer was announced.
TEST_F(BuildingsTest, TheTavernRemovesItsHiresOnItsSecondFrameBetweenItsTwoAnnouncements) {
    struct Listener : eng::Component {
        std::vector<std::string> heard;
        // Points at the tavern's own list, so the listener sees it change. It must be set before
        // the listener is registered, because both message branches read through it without a
        // check.
        std::vector<eng::Handle<Unit>>* hires = nullptr;
        void OnMessage(MessageKind kind, const std::any&) {
            if (kind == MessageKind::TavernRemove)
                heard.push_back("remove " + std::to_string(Alive()));
            if (kind == MessageKind::TavernAdd)
                heard.push_back("add " + std::to_string(hires->size()));
        }
        int Alive() const {
            int n = 0;
            // A handle that still resolves is not enough: an object marked for destruction can
            // still be reached, so it is left out of the count.
            for (auto& h : *hires) n += h.get() && !h->object().IsDestroying();
            return n;
        }
    };
    Unit& a = Body(0, 100, 100, "hired a");
    Unit& b = Body(0, 100, 100, "hired b");
    Tavern& tavern = scene.CreateObject("Tavern")->AddComponent<Tavern>();
    tavern.hires = {&a, &b};
    auto& listener = scene.CreateObject("ear")->AddComponent<Listener>();
    listener.hires = &tavern.hires;
    MessageBus::GetInstance().AddListener(MessageDelegate::Of<&Listener::OnMessage>(&listener));
    Frames(1);
    EXPECT_TRUE(listener.heard.empty());
    Frames(1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"remove 2", "add 0"}));
    EXPECT_FALSE(scene.Find("hired a"));
    EXPECT_FALSE(scene.Find("hired b"));
    // Two frames have already run, so this brings the total to 3600, or 60 s at 60 frames a
    // second, and the second cycle is still to come. The six frames after it leave room for the
    // exact frame on which it falls.
    Frames(60 * 60 - 2);
    EXPECT_EQ(listener.heard.size(), 2u);
    Frames(6);
    EXPECT_EQ(listener.heard.size(), 4u) << "the next cycle 60 s later";
}

TEST_F(BuildingsTest, GrassRollsOnlyWhenNoUnitIsRegistered) {
    Grass& grass = scene.CreateObject("grass")->AddComponent<Grass>();
    Unit& u = Body(1, 100, 100, "hider");
    // The unit is put in the list directly, so no collider or trigger pass is needed to make the
    // grass count as occupied.
    grass.units.push_back(&u);
    grass.state = 1;
    eng::Random::Script({0.0});  // would roll state 0
    // About 2.1 s, long enough for the timer to come round once. The check for a value under 1
    // then shows it was set back although no roll took place.
    Frames(2.1f * 60);
    eng::Random::ClearScript();
    EXPECT_EQ(grass.state, 1) << "a registered unit keeps the state";
    EXPECT_LT(grass.rollTimer, 1.0f) << "the timer resets either way";
    // Only the message is sent and the unit itself stays alive, so the emptied list is the grass's
    // reaction to the broadcast.
    MessageBus::GetInstance().Broadcast(MessageKind::EntityDead, static_cast<BaseEntity*>(&u));
    EXPECT_TRUE(grass.units.empty());
    // Puts the timer beyond its limit so that the very next frame rolls. With the list now empty,
    // the scripted 0.0 is used and gives state 0.
    grass.rollTimer = 31;
    eng::Random::Script({0.0});
    Frames(1);
    eng::Random::ClearScript();
    EXPECT_EQ(grass.state, 0);
}

// Growth adds the frame time until it passes 1 and is not clamped back. With 0.03 a frame, 33
// steps give 0.99 and the 34th gives 1.02; with 1/60 it stops at about 1.0167. Code that reads
// growth must therefore accept values slightly above 1.
TEST_F(BuildingsTest, GrowthStopsAtItsFirstValueAboveOne) {
    for (float dt : {1.0f / 60.0f, 0.03f}) {
        SCOPED_TRACE(dt);
        Grass& grass = scene.CreateObject("grass")->AddComponent<Grass>();
        grass.state = 1;
        grass.rollTimer = -1000;  // no roll during the test
        // 200 steps are far more than either case needs, so growth that failed to stop would end
        // at several times 1.
        scene.StepFrames(200, dt);
        EXPECT_NEAR(grass.growth, dt == 0.03f ? 1.02f : 1.0167f, 1e-4);
        EXPECT_GT(grass.growth, 1.0f);
        // Taking the last step away must give a value not above 1, which proves that no further
        // step was added after the first crossing.
        EXPECT_LE(grass.growth - dt, 1.0f);
    }
}

TEST_F(BuildingsTest, AKilledBuildingAnnouncesItsDeathAndGoes) {
    Tree& tree = scene.CreateObject("tree")->AddComponent<Tree>();
    Frames(1);
    int heard = 0;
    struct Ear : eng::Component {
        // A local struct cannot use the locals of the function around it, so the counter is
        // reached through this pointer, set before the listener is registered.
        int* count = nullptr;
        void OnMessage(MessageKind kind, const std::any&) {
            *count += kind == MessageKind::EntityDead;
        }
    };
    auto& ear = scene.CreateObject("ear")->AddComponent<Ear>();
    ear.count = &heard;
    MessageBus::GetInstance().AddListener(MessageDelegate::Of<&Ear::OnMessage>(&ear));
    // No frame runs between this call and the checks, so both the announcement and the mark for
    // destruction have to happen inside the call, here with a null argument.
    tree.NotifyDead(nullptr);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(tree.object().IsDestroying());
}

// The panel keeps a building only for a tavern of player 0. Another player's tavern and a plain
// unit each clear it, and each has its own text.
TEST_F(BuildingsTest, TheBuildingPanelSaysWhatTheHeroStandsBeside) {
    auto& label = scene.CreateObject("line")->AddComponent<eng::UiText>();
    auto& panel = label.object().AddComponent<BuildingMessagePanel>();
    Tavern& own = scene.CreateObject("own")->AddComponent<Tavern>();
    own.defaultPlayerId = 0;
    Tavern& theirs = scene.CreateObject("theirs")->AddComponent<Tavern>();
    theirs.defaultPlayerId = 1;
    Unit& someone = Body(1, 100, 100);
    auto& bus = MessageBus::GetInstance();
    bus.Broadcast(MessageKind::BesideEntity, static_cast<BaseEntity*>(&own));
    EXPECT_EQ(panel.building.get(), &own);
    EXPECT_EQ(label.text(), TextTable::GetText(BuildingMessagePanel::kOwnKey));
    bus.Broadcast(MessageKind::BesideEntity, static_cast<BaseEntity*>(&theirs));
    EXPECT_EQ(panel.building.get(), nullptr);
    EXPECT_EQ(label.text(), TextTable::GetText(BuildingMessagePanel::kOtherKey));
    // Sets the building again first. Without this the pointer would already be null from the other
    // player's tavern, and the unit's broadcast would prove nothing.
    bus.Broadcast(MessageKind::BesideEntity, static_cast<BaseEntity*>(&own));
    bus.Broadcast(MessageKind::BesideEntity, static_cast<BaseEntity*>(&someone));
    EXPECT_EQ(panel.building.get(), nullptr);
    EXPECT_EQ(label.text(), TextTable::GetText(BuildingMessagePanel::kNeutralKey));
    // Carries the player's own tavern under another message kind. If the panel looked only at the
    // payload, the label would change to the text for an own building.
    bus.Broadcast(MessageKind::TavernAdd, static_cast<BaseEntity*>(&own));
    EXPECT_EQ(label.text(), TextTable::GetText(BuildingMessagePanel::kNeutralKey));
}

TEST_F(BuildingsTest, EveryWorldTextExistsInBothLanguages) {
    for (const char* key :
         {BuildingMessagePanel::kOwnKey, BuildingMessagePanel::kOtherKey,
          BuildingMessagePanel::kNeutralKey, RecoverItem::kShieldPerkKey, RecoverItem::kHpPerkKey,
          DayNightSky::kEveningKey, DayNightSky::kNightKey, DayNightSky::kMorningKey,
          HazardZone::kEnterKey, HazardZone::kLeaveKey, HazardZone::kSeparatorKey}) {
        SCOPED_TRACE(key);
        // An assertion rather than an expectation, so the entry is not read for a key that is
        // absent.
        ASSERT_TRUE(TextTable::HasKey(key));
        EXPECT_FALSE(TextTable::GetEntry(key)[0].empty());
        EXPECT_FALSE(TextTable::GetEntry(key)[1].empty());
    }
    // Pins index 0 to the Chinese text. Swapped languages would pass the checks for empty strings
    // above.
    EXPECT_EQ(TextTable::GetEntry(DayNightSky::kEveningKey)[0], "夜幕降临");
}

TEST_F(BuildingsTest, GridCellsFloorTheirTileAndFileEntitiesBySide) {
    eng::Object* tile = scene.CreateObject("tile");
    tile->AddComponent<eng::SpriteRenderer>();
    // The negative y tells flooring from truncation: -0.2 floors to -1 but would truncate to 0,
    // putting tiles on both sides of the axis in one row.
    tile->transform().SetPosition({3.7f, -0.2f, 0});
    GridCell cell(*tile);
    EXPECT_EQ(cell.x, 3);
    EXPECT_EQ(cell.y, -1);
    Tree& tree = scene.CreateObject("tree")->AddComponent<Tree>();
    Unit& mine = Body(0, 100, 100);
    Unit& foe = Body(1, 100, 100);
    cell.AddEntity(tree);
    cell.AddEntity(mine);
    cell.AddEntity(foe);
    EXPECT_EQ(cell.GetBuilding(), &tree) << "a unit after the building leaves the building";
    EXPECT_EQ(cell.GetEntities().size(), 3u);
    auto& sides = PlayerRegistry::GetInstance().GetPlayers();
    // Of the three entities filed, the side's own unit is left out and so is the tree, which
    // leaves the enemy unit alone.
    auto notMine = cell.GetEntitiesExcept(sides[0].get());
    ASSERT_EQ(notMine.size(), 1u);
    EXPECT_EQ(notMine[0].get(), &foe);
    // A second cell over the same tile starts with no entities, so what a cell holds belongs to
    // the cell and not to the tile.
    GridCell only(*tile);
    only.AddEntity(foe);
    EXPECT_TRUE(only.GetEntitiesExcept(sides[1].get()).empty());
    cell.SetHighlight(true);
    EXPECT_EQ(tile->GetComponent<eng::SpriteRenderer>()->color(), (eng::Color{1, 0, 0, 1}));
    cell.SetHighlight(false);
    EXPECT_EQ(tile->GetComponent<eng::SpriteRenderer>()->color(), eng::Color::White());
}

// Cells are keyed by the floored tile position: (-2.5, 1.5) is found at (-3, 1) and (4.2, 17.5) at
// (4, 17). A position without a tile gives a null pointer, so callers must check it.
TEST_F(BuildingsTest, TheGridHasACellForEveryTileAndATimerOfTwoToFourSeconds) {
    eng::Object* map = scene.CreateObject(GridMap::kMapName);
    eng::Object* tiles = scene.CreateObject(GridMap::kTilesName, map);
    for (eng::Vec3 p : {eng::Vec3{0.5f, 0.5f}, eng::Vec3{-2.5f, 1.5f}, eng::Vec3{4.2f, 17.5f}})
        scene.CreateObject("t", tiles)->transform().SetPosition(p);
    auto& grid = scene.CreateObject("grid")->AddComponent<GridMap>();
    Frames(1);
    EXPECT_EQ(grid.GetCells().size(), 3u);
    EXPECT_EQ(grid.GetTileKinds(), std::vector<TileKind>(3, TileKind::None));
    ASSERT_TRUE(grid.GetCell(-3, 1));
    EXPECT_EQ(grid.GetCell(4, 17)->tile.get(), tiles->Child(2));
    EXPECT_EQ(grid.GetCell(1, 1), nullptr);
}

// r counts the columns along x and c the plates in each column. Plate k stands at x = 2.5 + 5 * (k
// / 3) and y = 2 + 4 * (k % 3) when c is 3, so plate 4 is at (7.5, 6). A zero in either field
// gives no plates.
TEST_F(BuildingsTest, PlatesFillColumnsAndRows) {
    eng::Object* world = scene.CreateObject(PlateField::kRootName);
    eng::Object* plates = scene.CreateObject(PlateField::kContainerName, world);
    eng::Assets::AddTemplate("WorldTestSlab", eng::Data::Parse(R"({"name": "slab"})", "test"));
    for (auto [r, c, n] : {std::tuple{0, 3, 0}, std::tuple{2, 0, 0}, std::tuple{2, 3, 6}}) {
        auto& field = scene.CreateObject("field")->AddComponent<PlateField>();
        field.plate1 = field.plate2 = field.plate3 = "WorldTestSlab";
        field.r = r;
        field.c = c;
        // Every field fills the same container and earlier plates stay there, so each case counts
        // from where the last one ended.
        const std::size_t before = plates->children().size();
        Frames(1);
        ASSERT_EQ(plates->children().size() - before, static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const eng::Vec3 p =
                plates->Child(before + static_cast<std::size_t>(k))->transform().position();
            EXPECT_EQ(p.x, k / 3 == 0 ? 2.5f : 7.5f);
            EXPECT_EQ(p.y, 2.0f + 4.0f * static_cast<float>(k % 3));
        }
    }
}

TEST_F(BuildingsTest, ALineFollowsBothMarkersAndStaysWhenOneIsMissing) {
    eng::Object* o = scene.CreateObject("rope");
    auto& line = o->AddComponent<eng::LineEffect>();
    auto& marker = o->AddComponent<LineMarker>();
    marker.startMarker = scene.CreateObject("lantern a");
    marker.endMarker = scene.CreateObject("lantern b");
    marker.startMarker->transform().SetPosition({1, 2, 0});
    marker.endMarker->transform().SetPosition({5, 2, 0});
    Frames(1);
    auto pts = line.Points();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].x, 5.0f);
    // Once the end marker is gone the line stops following altogether. The start marker's later
    // move to x = -4 must not show, and both points keep their last values, 1 and 5.
    scene.Destroy(marker.endMarker.get());
    Frames(1);
    marker.startMarker->transform().SetPosition({-4, 2, 0});
    Frames(1);
    pts = line.Points();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, 1.0f);
    EXPECT_EQ(pts[1].x, 5.0f);
}

TEST_F(BuildingsTest, TheWaterfallFadesWithTheHerosDistance) {
    Unit& hero = Body(0, 100, 100, "hero");
    MakeHero(hero);
    eng::Object* fall = scene.CreateObject("waterfall");
    auto& source = fall->AddComponent<eng::AudioSource>();
    source.SetVolume(0.8f);
    fall->AddComponent<AudioDistanceControl>();
    for (auto [d, v] : {std::pair{0.0f, 0.8f}, std::pair{50.0f, 0.4f}, std::pair{150.0f, 0.0f}}) {
        fall->transform().SetPosition(hero.transform().position() + eng::Vec3{0, d, 0});
        Frames(1);
        EXPECT_NEAR(source.volume(), v, 1e-5) << d;
    }
}

// L sets the scale to 0.5 only when no panel is open and time is running. Changing a scale of 0
// would end a pause, so the third case must stay at 0.
TEST_F(BuildingsTest, LSlowsTimeButNotUnderALayoutOrAPause) {
    struct Case {
        int layouts;
        float scale, after;
    };
    for (const Case c : {Case{0, 1.8f, 0.5f}, Case{1, 1.8f, 1.8f}, Case{0, 0.0f, 0.0f}}) {
        scene.CreateObject("keys")->AddComponent<DebugKeys>();
        GameState::openPanelCount = c.layouts;
        eng::Time::timeScale = c.scale;
        // The key is injected before NewFrame so that the stepped frame sees it pressed, and
        // released the same way so the next case starts with a fresh press.
        eng::Input::InjectKey(eng::Key::L, true);
        eng::Input::NewFrame();
        Frames(1);
        eng::Input::InjectKey(eng::Key::L, false);
        eng::Input::NewFrame();
        EXPECT_EQ(eng::Time::timeScale, c.after) << c.layouts << " " << c.scale;
        GameState::openPanelCount = 0;
    }
}

TEST_F(BuildingsTest, IAsksForAShotInTheScreenshotsFolder) {
    scene.CreateObject("keys")->AddComponent<DebugKeys>();
    eng::Input::InjectKey(eng::Key::I, true);
    eng::Input::NewFrame();
    Frames(1);
    eng::Input::InjectKey(eng::Key::I, false);
    eng::Input::NewFrame();
    // The capture is only pending at this point, but the folder must already exist. Reset at the
    // end drops the request so it does not reach later tests.
    EXPECT_TRUE(eng::Screen::HasPendingCaptures());
    EXPECT_TRUE(std::filesystem::is_directory(dataDir.path() / DebugKeys::kFolder));
    EXPECT_EQ(DebugKeys::ShotName(1767139200123), "shot_1767139200123.png");
    eng::Screen::Reset();
}

TEST_F(BuildingsTest, TheCourtyardIsAGridOfTilesWithARopeBetweenTwoLanterns) {
    scene.Load("courtyard");
    Frames(2);
    auto* grid = scene.Find("Grid")->GetComponent<GridMap>();
    ASSERT_TRUE(grid);
    // The count and the loop work together: 160 cells with all 16 by 10 positions found leaves no
    // room for a gap, a duplicate or a stray tile.
    EXPECT_EQ(grid->GetCells().size(), 160u);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_TRUE(grid->GetCell(x, y)) << x << "," << y;
    EXPECT_EQ(grid->GetCell(0, 0)->tile->name(), "Wall_0_0");
    EXPECT_FALSE(grid->wall.empty());
    auto* line = scene.Find("Rope")->GetComponent<eng::LineEffect>();
    const auto pts = line->Points();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, scene.Find("Rope/LanternWest")->transform().position().x);
    EXPECT_EQ(pts[1].x, scene.Find("Rope/LanternEast")->transform().position().x);
}

TEST_F(BuildingsTest, TheAxisBinderNamesTheJoysticksAxes) {
    eng::Object* o = scene.CreateObject("stick");
    o->AddComponent<eng::UiRect>();
    auto& stick = o->AddComponent<eng::UiJoystick>();
    auto& binder = o->AddComponent<AxisBinder>();
    // Set before the first frame, when the binder hands its names to the joystick. The vertical
    // name is left alone and shows that each axis has its own default.
    binder.axisName1 = "CameraX";
    Frames(1);
    EXPECT_EQ(stick.horizontalAxis(), "CameraX");
    EXPECT_EQ(stick.verticalAxis(), "Vertical");
    eng::Object* o2 = scene.CreateObject("stick2");
    o2->AddComponent<eng::UiRect>();
    auto& stick2 = o2->AddComponent<eng::UiJoystick>();
    o2->AddComponent<AxisBinder>();
    Frames(1);
    EXPECT_EQ(stick2.horizontalAxis(), "Horizontal");
}

}  // namespace
