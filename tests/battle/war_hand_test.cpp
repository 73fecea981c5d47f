// The player's hand in a running battle, driven as a player drives it: mouse moves, presses and
// releases and keys fed through the headless back end, the frame's mouse dispatch reaching the
// battle input control. A camera looking straight down maps 50 world units to a pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "battle/ai/war_missions.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/screen/damage_numbers.h"
#include "battle/screen/effect_popups.h"
#include "battle/war_effect_slots.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "app/archive.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "platform/input.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/siege_fixture.h"
#include "tests/support/war_mode_heap.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

// A unit at screen column 200 stands at world x 200 * 50 = 10000. Camera, unit placement and
// expected cells share this factor, so a screen point and its world place always convert exactly.
constexpr float kHandScale = 50.0f;

// World height is dropped and success is always returned, so no point counts as off the screen in
// these tests.
bool HandProject(const float world[3], float screen[2]) {
    screen[0] = world[0] / kHandScale;
    screen[1] = world[2] / kHandScale;
    return true;
}
// Inverse of HandProject on the ground plane: pixel (700, 400) gives (35000, 0, 20000, 1). The
// ground point is written even when a negative coordinate makes the result false.
bool HandUnproject(int x, int y, float ground[4]) {
    ground[0] = static_cast<float>(x) * kHandScale;
    ground[1] = 0.0f;
    ground[2] = static_cast<float>(y) * kHandScale;
    ground[3] = 1.0f;
    return x >= 0 && y >= 0;
}
const SWarTestCamera kHandCamera{&HandProject, &HandUnproject};
// The same camera whose pointer ray runs level along +z, 400 above the ground point under the
// pointer, so that it meets an upright gate part standing across it.
void HandRay(int x, int y, float origin[3], float direction[3]) {
    // The result can be ignored because HandUnproject fills ground before it judges the point, so
    // the ray's origin is defined for negative coordinates too.
    float ground[4];
    (void)HandUnproject(x, y, ground);
    origin[0] = ground[0];
    // For a part whose foot is at height 0, 400 lies inside the 750 that can be hit above the
    // foot, so the level ray neither passes over nor under it.
    origin[1] = 400.0f;
    origin[2] = ground[2];
    direction[0] = 0.0f;
    direction[1] = 0.0f;
    direction[2] = 1.0f;
}
// Every SetUp installs kHandCamera, so a test that needs the ray has to install this one again
// after each Restart.
const SWarTestCamera kHandRayCamera{&HandProject, &HandUnproject, &HandRay};

// The battle: the player (Cao) commands side 0 with units 0-2; Liu's unit 3 stands on side 1.
class HandBattle : public BattleStageTest {
public:
    // The framework's test body has to be defined before this class can be created as an ordinary
    // object. WarHandTest holds it as a member and calls Start and Stop itself.
    void TestBody() override {}
    // Order matters here: the stage fixture first, then the heap check, then the war mode, and
    // only then the units. The mode is asked to enter the battle last, when the commanders and all
    // four units are in place.
    void Start() {
        BattleStageTest::SetUp();
        ASSERT_TRUE(heap_.Ok());
        CreateWarMode();
        ASSERT_NE(GetWarMode(), nullptr);
        SetWarClockTickForTest(0);
        ASSERT_TRUE(GetWarMode()->Prepare());
        world_.SetPlayer(W::kCao);
        SetCommander(0, W::kCao);
        SetCommander(1, W::kLiu);
        // Units 0-2 share the row z = 200 * 50 = 10000 at x = 10000, 22500 and 35000. Unit 3
        // stands below unit 1 at z = 25000. WarHandTest::X and Y give the same places in pixels
        // and must change together with these lines.
        Join(0, W::kCao, 0, At(0), At(0));
        Join(1, W::kXiahou, 0, At(1), At(0));
        Join(2, W::kDian, 0, At(2), At(0));
        Join(3, W::kLiu, 1, At(1), 500.0f * kHandScale);
        CWarMode& mode = *GetWarMode();
        mode.stageIndex = BattleStages::kField;
        mode.resumeFlag = 1;
        mode.nextState = kWarStateStart;
        // One update is not relied on to reach the running state: the mode is stepped twice and
        // the assertion below holds it to having arrived.
        UpdateWarMode();
        UpdateWarMode();
        ASSERT_EQ(mode.state, kWarStateRun);
    }
    // The war mode's state is reset while the stage fixture still stands, the reverse of the order
    // in Start.
    void Stop() {
        ResetWarModeState();
        BattleStageTest::TearDown();
    }
    // The world place of screen point n on the fixture's row of units.
    static float At(int n) { return static_cast<float>(200 + 250 * n) * kHandScale; }
    using BattleStageTest::PlaceCamp;
    // Changes only who the player is; the commanders and units stay as Start placed them. Since
    // Start makes Cao the player again, this has to follow a Restart.
    void PlayAs(int officer) { world_.SetPlayer(officer); }
    CBattleBase& TheBase() { return Base(); }
    // Returns the live record in the game data, not a copy, so what a test writes through it is
    // what the battle reads.
    CBattleButai& Record(int index) { return world_.Game().battleButais[static_cast<std::size_t>(index)]; }
    WarModeHeap heap_;
};

// The toolkit harness is the base and the battle fixture a member, so one test has both the input
// passes of the one and the battle of the other. SetUp and TearDown chain the two by hand.
class WarHandTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        battle_.Start();
        SetWarTestCamera(&kHandCamera);
        // The mouse dispatch reaches the battle's input only while that control is on the layer,
        // so it is attached before the first pass is run.
        GetWarOperate()->AttachToLayer();
        // Taken afresh on each SetUp, because Restart builds the battle again in the middle of a
        // test.
        root_ = GetWarField();
        ASSERT_NE(root_, nullptr);
        // A pass with the mouse at rest lets the latches and input states settle.
        (void)RunPass({0, 0, 0});
    }
    // Restart calls this too, so it must leave everything ready for another SetUp. The camera goes
    // first, then the battle, then the toolkit beneath it.
    void TearDown() override {
        SetWarTestCamera(nullptr);
        battle_.Stop();
        ToolkitHarness::TearDown();
    }

    // The screen point of unit n.
    // Far enough apart that the command menu opened beside one unit covers no other.
    static int X(int n) { return 200 + 250 * (n == 3 ? 1 : n); }
    // With X this gives (200, 200), (450, 200), (700, 200) for the player's units and (450, 500)
    // for the enemy. A box along the row y = 200 therefore takes the first three and leaves unit 3
    // out.
    static int Y(int n) { return n == 3 ? 500 : 200; }
    CWarUnit* Unit(int n) { return GetWarUnitObject(n); }
    // Writes the number straight into the record and does no renumbering, so a test can set up
    // group layouts that no order produced.
    void Group(int n, int group) { battle_butai_field::SetOrderGroup(battle_.Record(n), group); }
    // Nothing selected, no command, the command list closed.
    void Drop() {
        // False drops the selection along with the command; true, as the Ctrl box test uses it,
        // keeps the units selected.
        root_->CancelCommand(false);
        root_->CloseUnitCmdWindow(true, false);
    }

    // A press at one point and a release at another, with keys held through both.
    void Drag(int x0, int y0, int x1, int y1, int button = kMouseLeft, std::initializer_list<std::uint8_t> held = {}) {
        // Five passes are run: keys down with the button up, press, move, release, keys up. The
        // keys go down a pass before the press and come up a pass after the release, so both ends
        // of the drag see them held. Equal start and end points make it a click.
        std::vector<std::pair<std::uint8_t, bool>> down;
        std::vector<std::pair<std::uint8_t, bool>> up;
        for (const std::uint8_t k : held) {
            down.emplace_back(k, true);
            up.emplace_back(k, false);
        }
        (void)RunPass({x0, y0, 0, down});
        (void)RunPass({x0, y0, button});
        (void)RunPass({x1, y1, button});
        (void)RunPass({x1, y1, 0});
        (void)RunPass({x1, y1, 0, up});
    }
    void Click(int n, std::initializer_list<std::uint8_t> held = {}) { Drag(X(n), Y(n), X(n), Y(n), kMouseLeft, held); }
    // Held keys are listed before the key itself and go down in the same pass. The pointer rests
    // at (0, 0), away from every unit, so only the keys act.
    void Key(std::uint8_t code, std::initializer_list<std::uint8_t> held = {}) {
        std::vector<std::pair<std::uint8_t, bool>> keys;
        for (const std::uint8_t k : held) keys.emplace_back(k, true);
        keys.emplace_back(code, true);
        (void)RunPass({0, 0, 0, keys});
        // The list is reused for the key-up pass. Every key pressed is also released, so nothing
        // stays held for the next step of the test.
        keys.clear();
        for (const std::uint8_t k : held) keys.emplace_back(k, false);
        keys.emplace_back(code, false);
        (void)RunPass({0, 0, 0, keys});
    }
    // A click on the command list's row of the command kind; false when the list does not show it.
    bool ChooseInList(int kind) {
        // A row carries its command as the button id kUnitCmdRowIdFirst + kind. Only the first
        // rowCount rows are looked at, since the list may hold more buttons than it shows.
        const CBattleUnitCmdListWindow& list = root_->unitCmdWin.list;
        for (int row = 0; row < list.rowCount; ++row) {
            const CBattleCommandButton& button = list.rows[static_cast<std::size_t>(row)];
            if (button.GetId() != kUnitCmdRowIdFirst + kind) continue;
            // The button's place is asked for on the screen, and the click goes to its middle, so
            // the choice travels through the real mouse dispatch.
            const SViewPoint at = GetAbsolutePosition(button);
            Drag(at.x + button.width / 2, at.y + button.height / 2, at.x + button.width / 2, at.y + button.height / 2);
            // The pass after a click dispatches nothing; the battle input reads the choice in the next.
            (void)RunPass({at.x + button.width / 2, at.y + button.height / 2, 0});
            return true;
        }
        return false;
    }
    // The twenty battle unit records as the save writes them, order groups left out.
    std::vector<std::uint8_t> RecordBytes() {
        // Sized for twenty records plus 64 spare bytes; the resize at the end cuts it to what the
        // archive really wrote, so two results compare by content alone.
        std::vector<std::uint8_t> bytes(20u * CBattleButai::kSaveBytes + 64u);
        CArchive archive;
        EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        for (CBattleButai& r : GetGameData().battleButais) {
            // The group is cleared on a copy, so taking the bytes does not disturb the battle.
            // Without this, a clicked order and a direct ExecuteWarCommand call could differ by
            // group number alone.
            CBattleButai copy = r;
            battle_butai_field::SetOrderGroup(copy, 0);
            EXPECT_TRUE(copy.Serialize(archive));
        }
        bytes.resize(archive.Position());
        return bytes;
    }
    // Units 0-2 selected by a Ctrl box round them.
    void BoxAll() {
        // The Ctrl box adds to the selection, so it has to start from nothing. It runs from (180,
        // 180) to (720, 220), 20 pixels beyond units 0 and 2.
        Drop();
        const std::vector<std::pair<std::uint8_t, bool>> ctrl{{platform::kKeyLeftControl, true}};
        (void)RunPass({X(0) - 20, Y(0) - 20, 0, ctrl});
        (void)RunPass({X(0) - 20, Y(0) - 20, kMouseLeft});
        (void)RunPass({X(2) + 20, Y(2) + 20, kMouseLeft});
        (void)RunPass({X(2) + 20, Y(2) + 20, 0});
        (void)RunPass({X(2) + 20, Y(2) + 20, 0, {{platform::kKeyLeftControl, false}}});
        (void)RunPass({0, 0, 0});
    }
    void Restart() {
        // Gives the same starting battle again, so that orders given by clicks and by direct calls
        // can be compared. Unit pointers taken earlier must not be used afterwards; ask Unit(n)
        // again.
        TearDown();
        SetUp();
    }
    std::vector<int> Selected() {
        std::vector<int> out;
        // The selection is filled from the front and the first null ends it. Each pointer becomes
        // its index in the unit store, in the order the units were selected, so the tests can also
        // check that order.
        for (const CWarUnit* u : root_->selection) {
            if (u == nullptr) break;
            out.push_back(static_cast<int>(u - root_->unitStore.data()));
        }
        return out;
    }

    HandBattle battle_;
    // Borrowed from the running battle and renewed by SetUp; nothing here frees it.
    CWarField* root_ = nullptr;
};

TEST_F(WarHandTest, AReleaseUnderFourPixelsFromItsPressIsAClick) {
    // The diagonal cases show that straight distance counts. (2, 2) is about 2.83 pixels and a
    // click although its sum is 4; (3, 3) is about 4.24 and no click although neither axis reaches
    // 4.
    const struct {
        int dx;
        int dy;
        bool click;
    } cases[] = {{0, 0, true}, {3, 0, true}, {2, 2, true}, {4, 0, false}, {0, 4, false}, {3, 3, false}};
    for (const auto& c : cases) {
        // A drag that is no click must leave the selection empty, which shows only if the unit
        // picked by the case before has been dropped.
        Drop();
        Drag(X(0), Y(0), X(0) + c.dx, Y(0) + c.dy);
        EXPECT_EQ(Selected(), c.click ? std::vector<int>{0} : std::vector<int>{}) << c.dx << ", " << c.dy;
        if (c.click) {
            EXPECT_EQ(root_->command, kWarCommandOrder);
            EXPECT_EQ(root_->cmdPending, 1);
            EXPECT_EQ(Unit(0)->selected, 1);
        }
    }
}

TEST_F(WarHandTest, AnEnemyIsNeverSelectedAndCtrlTogglesOwnUnits) {
    Click(3);
    EXPECT_TRUE(Selected().empty()) << "the player cannot command the enemy";
    Click(0);
    Click(1, {platform::kKeyLeftControl});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
    Click(3, {platform::kKeyRightControl});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1})) << "not even with Ctrl";
    // Ctrl on a unit already selected takes it out again: unit 0 leaves, unit 1 moves up to be the
    // only entry, and unit 0's own flag is cleared with it.
    Click(0, {platform::kKeyRightControl});
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_EQ(Unit(0)->selected, 0);
    Click(1, {platform::kKeyLeftControl});
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(root_->command, -1) << "the last unit dropped cancels the command";
}

TEST_F(WarHandTest, ACtrlDragDrawsTheRectangleAndItsReleaseAddsTheUnitsInIt) {
    Click(0);
    const std::vector<std::pair<std::uint8_t, bool>> ctrl{{platform::kKeyLeftControl, true}};
    // True ends the pending command but leaves unit 0 selected, so the box that follows has
    // something to add to.
    root_->CancelCommand(true);
    (void)RunPass({X(1) - 20, Y(1) - 20, 0, ctrl});
    (void)RunPass({X(1) - 20, Y(1) - 20, kMouseLeft});
    (void)RunPass({X(2) + 20, Y(2) + 20, kMouseLeft});
    EXPECT_TRUE(root_->rectLineWin.IsOpen());
    const CBattleRectLine& line = root_->rectLineWin.line;
    // The line keeps its corner and size: (430, 180), width 700 - 450 + 40 = 290, height 40.
    EXPECT_EQ((std::array<std::int32_t, 4>{line.x, line.y, line.width, line.height}),
              (std::array<std::int32_t, 4>{X(1) - 20, Y(1) - 20, X(2) - X(1) + 40, 40}));
    (void)RunPass({X(2) + 20, Y(2) + 20, 0});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2})) << "the box adds to the selection";
    (void)RunPass({X(2) + 20, Y(2) + 20, 0, {{platform::kKeyLeftControl, false}}});
    EXPECT_FALSE(root_->rectLineWin.IsOpen());
    // A plain drag draws nothing.
    (void)RunPass({X(1), Y(1), kMouseLeft});
    (void)RunPass({X(2), Y(2), kMouseLeft});
    EXPECT_FALSE(root_->rectLineWin.IsOpen());
}

TEST_F(WarHandTest, TheDigitKeysOneToFiveCallTheOrderGroups) {
    // The keyboard device's digit keys 1-5 are key usages 30-34 of the battle's keys.
    const struct {
        std::uint8_t key;
        int group;
    } keys[] = {{platform::kKey1, 1}, {platform::kKey2, 2}, {platform::kKey3, 3}, {platform::kKey4, 4}, {platform::kKey5, 5}};
    for (const auto& k : keys) {
        // Only unit 1 carries the group under test; the others are set to 0 so that numbers from
        // the case before cannot add units.
        for (int n = 0; n < 3; ++n) Group(n, n == 1 ? k.group : 0);
        Drop();
        Key(k.key);
        EXPECT_EQ(Selected(), std::vector<int>{1}) << "group " << k.group;
        EXPECT_EQ(root_->command, kWarCommandOrder);
    }
    // With Ctrl the group joins the selection.
    Drop();
    // Unit 0 holds group 2, unit 1 group 3, and unit 2 still has 0 from the loop, so key 4 below
    // finds nobody.
    Group(0, 2);
    Group(1, 3);
    Key(platform::kKey2);
    Key(platform::kKey3, {platform::kKeyLeftControl});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
    Key(platform::kKey3);
    EXPECT_EQ(Selected(), std::vector<int>{1}) << "without Ctrl the group replaces the selection";
    Key(platform::kKey4);
    EXPECT_EQ(Selected(), std::vector<int>{1}) << "a group nobody carries changes nothing";
}

TEST_F(WarHandTest, RenumberingGivesSeveralUnitsAFreeGroupAndDropsLonelyOnes) {
    Group(0, 3);
    Group(1, 3);
    Group(2, 3);
    Group(3, 1);  // the enemy's numbers do not count
    // True starts a new selection with this unit and false adds to it, so units 0 and 1 are
    // selected and unit 2 is not.
    root_->AddToSelection(Unit(0), true);
    root_->AddToSelection(Unit(1), false);
    // The own units use only 3 and the enemy's 1 is not counted, so the lowest free number is 1.
    // Renumbering then gives that number to both selected units.
    EXPECT_EQ(FindFreeOrderGroup(), 1);
    EXPECT_EQ(root_->RenumberOrderGroup(), 1);
    const auto group = [this](int n) { return battle_butai_field::GetOrderGroup(battle_.Record(n)); };
    EXPECT_EQ(group(0), 1);
    EXPECT_EQ(group(1), 1);
    EXPECT_EQ(group(2), 0) << "left alone with group 3, the third unit loses it";
    root_->AddToSelection(Unit(2), true);
    Group(2, 4);
    EXPECT_EQ(root_->RenumberOrderGroup(), 0);
    EXPECT_EQ(group(2), 0) << "a single unit ordered clears its group";
    for (int g = 1; g <= 5; ++g) Group(g % 3, g);
    Group(0, 5);
    Group(1, 4);
    Group(2, 3);
    // The own units now carry 5, 4 and 3, so 1 is the lowest number left.
    EXPECT_EQ(FindFreeOrderGroup(), 1);
    Group(0, 1);
    Group(1, 2);
    // With 1, 2 and 3 in use, the search goes on to 4.
    EXPECT_EQ(FindFreeOrderGroup(), 4);
}

// Needs no battle: the parts are handed in directly and the result is the index of the part hit,
// or -1.
TEST(WarGatePick, TheRayMeetsAPartWithin375AsideAndFromItsFootTo750Above) {
    std::array<SWarGatePartFace, 4> parts{};
    // The part stands across z with its foot at height 100. It can be hit from x 625 to 1375 and
    // from height 100 to 850, both ends included, hence the misses at 624, 1376, 99 and 851.
    parts[1] = {true, {1000.0f, 100.0f, 5000.0f}, {0.0f, 0.0f, 1.0f}};
    // Turned a quarter, this part spreads along z from 2625 to 3375, so rays at z 3000 and 3200
    // both hit. The rays come at part 1 from behind and at this one from the front, and either
    // side counts.
    parts[2] = {true, {8000.0f, 0.0f, 3000.0f}, {-1.0f, 0.0f, 0.0f}};
    const struct {
        std::array<float, 3> origin;
        std::array<float, 3> direction;
        int part;
    } cases[] = {
        {{1000.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1},
        {{1375.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1},
        {{1376.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, -1},
        {{624.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, -1},
        {{1000.0f, 850.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1},
        {{1000.0f, 851.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, -1},
        {{1000.0f, 99.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, -1},
        {{0.0f, 400.0f, 5000.0f}, {1.0f, 0.0f, 0.0f}, -1},  // along the face of part 1
        {{0.0f, 400.0f, 3000.0f}, {1.0f, 0.0f, 0.0f}, 2},
        {{0.0f, 400.0f, 3200.0f}, {1.0f, 0.0f, 0.0f}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickGatePartAlongRay(c.origin.data(), c.direction.data(), parts), c.part)
            << c.origin[0] << " " << c.origin[1] << " " << c.origin[2];
    }
    // Two parts on the ray: the nearer wins.
    parts[3] = {true, {1000.0f, 100.0f, 2000.0f}, {0.0f, 0.0f, -1.0f}};
    const float o[3] = {1000.0f, 400.0f, 0.0f};
    const float d[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(PickGatePartAlongRay(o, d, parts), 3);
    parts[3].standing = false;
    EXPECT_EQ(PickGatePartAlongRay(o, d, parts), 1) << "a fallen part is not picked";
}

TEST_F(WarHandTest, TheDeploymentPhasePicksUnitsAndMovesThemIntoAHeldCamp) {
    root_->deployPhase = 1;
    // The last argument names the holder: 1 for side 0, the player's, and 2 for side 1.
    battle_.PlaceCamp(2, 30000.0f, 20000.0f, 1);
    battle_.PlaceCamp(3, 40000.0f, 20000.0f, 2);
    Click(0);
    EXPECT_EQ(root_->boxList[0], Unit(0));
    EXPECT_TRUE(Selected().empty()) << "the deployment picks into its own list";
    Click(1, {platform::kKeyLeftShift});
    EXPECT_EQ(root_->boxList[1], Unit(1));
    EXPECT_EQ(Unit(1)->selected, 1);
    // The set-up window is disabled while units wait in the pick, and enabled again below once
    // they have been placed.
    EXPECT_EQ(root_->butaiSetWin.enabled, 0);
    Click(3);
    EXPECT_EQ(root_->boxList[1], Unit(1)) << "an enemy click changes nothing";
    EXPECT_EQ(root_->clickedUnit, nullptr);
    // The camp of the other side keeps the pick; the own side's camp takes the units (the hover
    // held while the manager is busy).
    root_->plates.busy = 1;
    root_->plates.hoveredKind = 1;
    root_->plates.hoveredIndex = 3;
    // No unit stands at (600, 600). The camp is chosen by the plate hovered, not by where the
    // click lands.
    Drag(600, 600, 600, 600);
    EXPECT_EQ(root_->boxList[0], Unit(0));
    root_->plates.hoveredIndex = 2;
    Drag(600, 600, 600, 600);
    EXPECT_EQ(root_->boxList[0], nullptr);
    // The unit is put exactly on the camp's place, which shows that the whole pick moves and not
    // just its first unit.
    float p[3];
    GetWarUnitRecordPosition(Unit(1), p);
    EXPECT_FLOAT_EQ(p[0], 30000.0f);
    EXPECT_FLOAT_EQ(p[2], 20000.0f);
    EXPECT_EQ(root_->butaiSetWin.enabled, 1);
    // A right click empties the pick.
    root_->plates.ClearHover();
    // With the hover cleared and the manager free again, the next click picks a unit instead of
    // sending the pick to camp 2.
    root_->plates.busy = 0;
    Click(2);
    Drag(X(2), Y(2), X(2), Y(2), kMouseRight);
    EXPECT_EQ(root_->boxList[0], nullptr);
    EXPECT_EQ(Unit(2)->selected, 0);
    // The set-up window's end ends the phase.
    root_->butaiSetWin.answer = 1;
    (void)RunPass({0, 0, 0});
    EXPECT_EQ(root_->deployPhase, 0);
}

TEST_F(WarHandTest, ChoosingACommandHoldsTheClockAndCancellingGivesItsSpeedBack) {
    const struct {
        bool pausedBefore;
        int speed;
    } cases[] = {{false, 93}, {false, 91}, {true, 92}};
    for (const auto& c : cases) {
        // The list of the case before is closed first, so that giving back its held speed cannot
        // overwrite the header values set next.
        Drop();
        root_->headerWin.speedCode = c.speed;
        root_->headerWin.pauseByte = c.pausedBefore ? 1 : 0;
        Click(0);
        ASSERT_TRUE(root_->unitCmdWin.IsOpen());
        EXPECT_EQ(root_->headerWin.pauseByte, 1);
        EXPECT_EQ(root_->headerWin.speedButtonsEnabled, 0);
        // The root keeps what it must give back. From a running clock it stores the speed, such as
        // 93; from a paused one it stores 94, and the cancel then leaves the pause on while the
        // header still shows 92.
        EXPECT_EQ(root_->speedCode, c.pausedBefore ? 94 : c.speed);
        EXPECT_EQ(root_->pauseByte, 1);
        Drag(X(0), Y(0), X(0), Y(0), kMouseRight);
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(root_->unitCmdWin.IsOpen());
        EXPECT_EQ(root_->headerWin.pauseByte, c.pausedBefore ? 1 : 0) << c.speed;
        EXPECT_EQ(root_->headerWin.speedCode, c.speed);
        EXPECT_EQ(root_->headerWin.speedButtonsEnabled, 1);
        // Zero in both fields means that nothing is held, so a later choice starts from the
        // header's own values.
        EXPECT_EQ(root_->speedCode, 0);
        EXPECT_EQ(root_->pauseByte, 0);
    }
}

TEST_F(WarHandTest, ThePlayerUnitButtonSelectsThePlayersUnitOrAddsItWithCtrl) {
    const CControlHandler& button = root_->userButaiInfoWin.playerUnitButton;
    ASSERT_TRUE(button.IsSet()) << "the battle's windows hand the button to the root";
    Drop();
    // Another unit is selected first, so that replacing the selection and adding to it give
    // different results.
    root_->SelectUnit(Unit(1), false);
    button();
    EXPECT_EQ(Selected(), std::vector<int>{0}) << "the player's unit alone";
    Drop();
    root_->SelectUnit(Unit(1), false);
    (void)RunPass({0, 0, 0, {{platform::kKeyLeftControl, true}}});
    button();
    (void)RunPass({0, 0, 0, {{platform::kKeyLeftControl, false}}});
    EXPECT_EQ(Selected(), (std::vector<int>{1, 0})) << "Ctrl adds it";
}

TEST_F(WarHandTest, TheWaypointsShowTheirLevelMarkersAndTheCursorTheNextOneWithShift) {
    // A reference to the live slots, so the search below sees the markers as they stand after each
    // update.
    const CWarEffectSlots& slots = *GetWarEffectSlots();
    // The variant of the unit's level marker with the key; -1 none.
    const auto marker = [&](int key) {
        for (const auto& m : slots.levelMarkers)
            if (m.owner == Unit(0) && m.key == key) return static_cast<int>(m.variant);
        return -1;
    };
    // The cursor's marker has the key after the last waypoint. It takes variant 1 only if a click
    // would store another point: Shift held and fewer than five stored. Four with Shift gives 1; a
    // full five, or no Shift, gives 0.
    const struct {
        int stored;
        bool shift;
        int cursorVariant;
    } cases[] = {{4, true, 1}, {5, true, 0}, {4, false, 0}};
    for (const auto& c : cases) {
        Drop();
        root_->SelectUnit(Unit(0), false);
        root_->waypointCount = c.stored;
        for (int i = 0; i < c.stored; ++i) root_->waypoints[static_cast<std::size_t>(i)] = {HandBattle::At(i), 0.0f, 300.0f, 1.0f};
        const std::vector<std::pair<std::uint8_t, bool>> shift{{platform::kKeyLeftShift, c.shift}};
        (void)RunPass({650, 420, 0, shift});
        // The pass above only moves the pointer and sets Shift. If it had dropped the selection,
        // no marker would belong to the unit and the checks below would say nothing.
        ASSERT_EQ(root_->selection[0], Unit(0));
        // The battle frame's marker step with the pointer on open ground.
        root_->UpdateBattleMarkers();
        for (int i = 0; i < c.stored; ++i) EXPECT_EQ(marker(i), 1) << "waypoint " << i << " of " << c.stored;
        EXPECT_EQ(marker(c.stored), c.cursorVariant) << c.stored << (c.shift ? " with Shift" : " without");
        (void)RunPass({650, 420, 0, {{platform::kKeyLeftShift, false}}});
    }
}

TEST_F(WarHandTest, TheUnitsUnderTheDragRectangleAreMarkedInTheBoxEdgesIncluded) {
    const auto inBox = [&] {
        std::vector<int> out;
        for (int n = 0; n < 4; ++n)
            if (Unit(n)->inBox != 0) out.push_back(n);
        return out;
    };
    // The rectangle starts on unit 0 at (200, 200). A right edge of 450 just touches unit 1 and
    // 449 misses it. A bottom of 500 puts unit 3 on the corner, so the enemy is marked too
    // although it can never be selected.
    const struct {
        int right;
        int bottom;
        std::vector<int> marked;
    } cases[] = {
        {X(1), Y(0), {0, 1}},
        {X(1) - 1, Y(0), {0}},
        {X(1), Y(3), {0, 1, 3}},
    };
    for (const auto& c : cases) {
        root_->rectLineWin.OpenRect(X(0), Y(0), c.right - X(0), c.bottom - Y(0));
        root_->UpdateBattleMarkers();
        EXPECT_EQ(inBox(), c.marked) << c.right << ", " << c.bottom;
        root_->rectLineWin.Close();
    }
    // The flags are worked out anew on each update, so one more with the rectangle closed is what
    // clears them.
    root_->UpdateBattleMarkers();
    EXPECT_TRUE(inBox().empty()) << "no drag, no box";
}

TEST_F(WarHandTest, TheWithdrawalIsAskedAndOnlyYesEndsTheBattle) {
    // The double is shared by the whole test program, so the one in force is kept and put back at
    // the end.
    const YesNoBoxDouble saved = GetYesNoBoxDouble();
    // No comes first because yes ends the battle, which would leave nothing to refuse.
    for (const bool yes : {false, true}) {
        // The plus turns each lambda into a plain function pointer, which gives both branches of
        // the choice the same type.
        InstallYesNoBoxDouble(yes ? +[](const char*) { return true; } : +[](const char*) { return false; });
        Click(0);
        ResetBattleRecords(true);
        EXPECT_EQ(root_->overFlag, yes ? 1 : 0);
        EXPECT_EQ(Selected().empty(), yes) << "yes drops the selection";
        EXPECT_FALSE(IsBattlePaused());
    }
    InstallYesNoBoxDouble(saved);
}

TEST_F(WarHandTest, TheBalloonsAttachToTheOpenCommandListElseToTheCursorPointOnTheScreen) {
    BoxAll();
    ASSERT_TRUE(root_->unitCmdWin.IsOpen());
    std::array<float, 4> anchor{};
    root_->GetBalloonAnchor(anchor);
    const CBattleUnitCmdListWindow& list = root_->unitCmdWin.list;
    const SViewPoint at = GetAbsolutePosition(list);
    EXPECT_EQ(anchor, (std::array<float, 4>{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(list.width),
                                            static_cast<float>(list.height)}));
    Drop();
    vhgl::S_VECTOR4& cursor = MapCursorPoint();
    const vhgl::S_VECTOR4 kept = cursor;
    // (15000, 0, 6000) in the world projects to screen point (300, 120). A point has no extent, so
    // width and height are expected as 0.
    cursor = {300.0f * kHandScale, 0.0f, 120.0f * kHandScale, 1.0f};
    root_->GetBalloonAnchor(anchor);
    // The cursor is shared state; it is put back before the check, so the result of the check
    // cannot leave it changed.
    cursor = kept;
    EXPECT_EQ(anchor, (std::array<float, 4>{300.0f, 120.0f, 0.0f, 0.0f}));
}

TEST_F(WarHandTest, AnAttackThroughTheListOrdersEverySelectedUnitAsTheComputersCallDoes) {
    BoxAll();
    ASSERT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(root_->unitCmdWin.IsOpen());
    EXPECT_EQ(root_->unitCmdWin.groupMenu, 1);
    ASSERT_TRUE(ChooseInList(kWarCommandAttack));
    EXPECT_EQ(root_->command, kWarCommandAttack);
    EXPECT_FALSE(root_->unitCmdWin.IsOpen());
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2})) << "a command with a target stays pending";
    EXPECT_TRUE(GetWarOperate()->IsOnLayer());
    // With the attack pending, a click on the enemy names the target; without a command the same
    // click would do nothing.
    Click(3);
    EXPECT_EQ(root_->command, -1);
    EXPECT_TRUE(Selected().empty());
    // The units are listed out of order, so taking simply the first one would give unit 2 and
    // fail.
    WarUnitList acting{Unit(2), Unit(0), Unit(1)};
    EXPECT_EQ(PickVoicedUnit(acting), Unit(0)) << "the lowest unit id speaks";
    for (int n = 0; n < 3; ++n) EXPECT_EQ(GetOrderTargetIndex(Unit(n), 0), 3) << n;
    // The clicked result is kept as bytes because Restart throws the battle away. The same orders
    // are then given directly in a fresh battle, and both sets of records must agree byte for
    // byte.
    const std::vector<std::uint8_t> clicked = RecordBytes();
    Restart();
    for (int n = 0; n < 3; ++n) {
        ResetOrdersKeepingKind24(Unit(n)->record);
        ASSERT_TRUE(ExecuteWarCommand(Unit(n), kWarCommandAttack, kWarTargetUnit, 3, -1, nullptr, n == 0, true));
    }
    EXPECT_EQ(RecordBytes(), clicked);
}

TEST_F(WarHandTest, FiveWaypointsGoFirstAsGeneralOrdersThenTheAttack) {
    Click(0);
    ASSERT_TRUE(ChooseInList(kWarCommandAttack));
    // Six Shift clicks go along the row y = 400 at x = 400 to 450, on open ground between the
    // units and the enemy.
    for (int w = 0; w < 6; ++w) Drag(400 + 10 * w, 400, 400 + 10 * w, 400, kMouseLeft, {platform::kKeyLeftShift});
    EXPECT_EQ(root_->waypointCount, 5) << "a sixth waypoint is ignored";
    Click(3);
    EXPECT_EQ(root_->command, -1);
    const std::vector<std::uint8_t> clicked = RecordBytes();
    Restart();
    // The orders are reset once, before the first waypoint. A reset between the calls would lose
    // the waypoints given before it.
    ResetOrdersKeepingKind24(Unit(0)->record);
    for (int w = 0; w < 5; ++w) {
        // The cell is worked out from the same world point the click meant: for w = 2, pixel 420
        // gives x 21000 and z 20000.
        const int cell = WorldToCellIndex(static_cast<float>(400 + 10 * w) * kHandScale, 400.0f * kHandScale);
        ASSERT_TRUE(ExecuteWarCommand(Unit(0), kWarCommandOrder, kWarTargetCell, cell, -1, nullptr, false, w == 0));
    }
    ASSERT_TRUE(ExecuteWarCommand(Unit(0), kWarCommandAttack, kWarTargetUnit, 3, -1, nullptr, true, false));
    EXPECT_EQ(RecordBytes(), clicked);
}

TEST_F(WarHandTest, CommandsWithoutATargetRunAtOnceForTheSelectionAsTheComputersCallDoes) {
    // None of them is offered to the fixture's units on a field; the list takes the choice as a
    // click on its row would.
    for (const int kind : {kWarCommandRetreat, kWarCommandReleaseGroup, 12, 23}) {
        SCOPED_TRACE(kind);
        BoxAll();
        ASSERT_TRUE(root_->unitCmdWin.IsOpen());
        // Puts the choice into the list directly; the pass after it lets the battle input read and
        // run it.
        root_->unitCmdWin.list.Choose(kind, -1);
        (void)RunPass({0, 0, 0});
        EXPECT_EQ(root_->command, -1) << "run at once";
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(root_->unitCmdWin.IsOpen());
        const std::vector<std::uint8_t> clicked = RecordBytes();
        Restart();
        for (int n = 0; n < 3; ++n) {
            // The outcome of the direct call is not asserted, since a command may be refused for
            // these units. What counts is that both ways leave the same records.
            ResetOrdersKeepingKind24(Unit(n)->record);
            (void)ExecuteWarCommand(Unit(n), kind, kWarTargetNone, 0, 0, nullptr, true, true);
        }
        EXPECT_EQ(RecordBytes(), clicked);
        Restart();
    }
}

TEST_F(WarHandTest, AMoveThroughTheListGoesToTheCellAsTheComputersCallDoes) {
    Click(1);
    ASSERT_TRUE(ChooseInList(kWarCommandMove));
    // Open ground, 100 pixels below unit 2, so the pick falls on a cell at world (35000, 15000)
    // and not on a unit.
    Drag(700, 300, 700, 300);
    EXPECT_EQ(root_->command, -1);
    const std::vector<std::uint8_t> clicked = RecordBytes();
    Restart();
    ResetOrdersKeepingKind24(Unit(1)->record);
    ASSERT_TRUE(ExecuteWarCommand(Unit(1), kWarCommandMove, kWarTargetCell, WorldToCellIndex(700.0f * kHandScale, 300.0f * kHandScale), -1,
                                  nullptr, true, true));
    EXPECT_EQ(RecordBytes(), clicked);
}

TEST_F(WarHandTest, OrdersPickedOnAUnitOrACampChangeTheRecordsAsTheComputersCallDoes) {
    // Unit 1 joins the player's unit 0 (a unit of its own side); it attacks camp 5, held by side 1,
    // whose place lies at screen point (700, 400).
    const struct {
        int kind;
        int x;
        int y;
        int targetKind;
        int target;
    } cases[] = {
        {kWarCommandJoinGroup, X(0), Y(0), kWarTargetUnit, 0},
        {kWarCommandAttack, 700, 400, kWarTargetCamp, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        battle_.PlaceCamp(5, 700.0f * kHandScale, 400.0f * kHandScale, 2);
        Click(1);
        ASSERT_EQ(Selected(), std::vector<int>{1});
        root_->unitCmdWin.list.Choose(c.kind, -1);
        (void)RunPass({0, 0, 0});
        ASSERT_EQ(root_->command, c.kind) << "waits for its pick";
        // Taken so that the pick can be shown to have changed something. Otherwise two untouched
        // battles would also compare as equal.
        const std::vector<std::uint8_t> before = RecordBytes();
        Drag(c.x, c.y, c.x, c.y);
        EXPECT_EQ(root_->command, -1) << "the pick gave the order";
        const std::vector<std::uint8_t> clicked = RecordBytes();
        EXPECT_NE(clicked, before);
        Restart();
        // Restart builds the battle without this camp, so it is placed again before the direct
        // call can aim at it.
        battle_.PlaceCamp(5, 700.0f * kHandScale, 400.0f * kHandScale, 2);
        ResetOrdersKeepingKind24(Unit(1)->record);
        ASSERT_TRUE(ExecuteWarCommand(Unit(1), c.kind, c.targetKind, c.target, -1, nullptr, true, true));
        EXPECT_EQ(RecordBytes(), clicked);
        Restart();
    }
}

// Only side 1 attacks the gates: an attack aimed at a standing gate part by a unit of side 0 gives
// no order, by a unit of side 1 it goes for the part as the computer's call does.
TEST_F(WarHandTest, AGatePartPickedForSideZeroIsIgnoredAndForSideOneAttacked) {
    constexpr int kX = 700;
    constexpr int kY = 300;
    constexpr int kPart = 1;
    auto standGate = [] {
        CWarGateManager* gates = GetWarGateManager();
        ASSERT_NE(gates, nullptr);
        UseGateCity(GetGameData(), *gates, 3, BattleStages::kCity);
        SetGateDurability(GetGameData(), *gates, kPart, 2000);
        SWarGatePart& part = gates->parts[kPart];
        part.active = 1;
        // The ray starts above (35000, 15000) and runs along +z, so the part is set 1000 further
        // on, at z 16000. Its foot is at 0 and the ray passes at 400, within its height.
        part.position = {static_cast<float>(kX) * kHandScale, 0.0f, static_cast<float>(kY) * kHandScale + 1000.0f, 1.0f};
        part.facing = {0.0f, 0.0f, -1.0f, 0.0f};
        // Installed here because the Restart before each use has put back the camera without a
        // ray.
        SetWarTestCamera(&kHandRayCamera);
    };
    const struct {
        int officer;
        int unit;
        bool ordered;
    } cases[] = {{World::kCao, 0, false}, {World::kLiu, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        Restart();
        // Unit 3 can be selected only when its own officer is the player, so the second case plays
        // as Liu.
        battle_.PlayAs(c.officer);
        standGate();
        (void)RunPass({kX, kY, 0});
        int part = -1;
        // The pick is checked by itself first, so a later missing order comes from the side's rule
        // and not from a ray that met nothing.
        ASSERT_TRUE(root_->PickGatePart(part));
        ASSERT_EQ(part, kPart) << "the pointer's ray meets the part";
        Click(c.unit);
        ASSERT_EQ(Selected(), std::vector<int>{c.unit});
        root_->unitCmdWin.list.Choose(kWarCommandAttack, -1);
        (void)RunPass({0, 0, 0});
        ASSERT_EQ(root_->command, kWarCommandAttack);
        const std::vector<std::uint8_t> before = RecordBytes();
        Drag(kX, kY, kX, kY);
        const std::vector<std::uint8_t> clicked = RecordBytes();
        if (!c.ordered) {
            EXPECT_EQ(root_->command, kWarCommandAttack) << "still waiting for a pick";
            EXPECT_EQ(clicked, before);
            // A refused pick leaves no order that a direct call could be compared with.
            continue;
        }
        EXPECT_EQ(root_->command, -1);
        EXPECT_NE(clicked, before);
        Restart();
        battle_.PlayAs(c.officer);
        standGate();
        ResetOrdersKeepingKind24(Unit(c.unit)->record);
        // Gate parts are numbered after the camps in the same target range, so part 1 is
        // kBattleCamps + 1.
        ASSERT_TRUE(ExecuteWarCommand(Unit(c.unit), kWarCommandAttack, kWarTargetCamp, kBattleCamps + kPart, -1, nullptr, true, true));
        EXPECT_EQ(RecordBytes(), clicked);
    }
}

TEST_F(WarHandTest, TheHoveredPlateOpensItsOwnBalloon) {
    // Kind 2 is a siege weapon's plate, 3 a gate part's.
    const struct {
        int kind;
        const CBattlePanelWin* open;
    } cases[] = {{1, &root_->jinBalloon}, {2, &root_->heikiBalloon}, {3, &root_->gateBalloon}};
    for (const auto& c : cases) {
        // Closes the balloon left by the case before; otherwise two could be found open.
        ResetWarFieldWindows(root_);
        // The hover target held as it is (the manager resolves none while busy).
        root_->plates.busy = 1;
        root_->plates.hoveredKind = c.kind;
        root_->plates.hoveredIndex = 1;
        (void)RunPass({0, 0, 0});
        root_->plates.busy = 0;
        const std::array<const CBattlePanelWin*, 3> panels = {&root_->jinBalloon, &root_->heikiBalloon, &root_->gateBalloon};
        // All three are checked, so a second balloon opening along with the right one fails too. A
        // closed balloon has target -1.
        for (const CBattlePanelWin* b : panels) {
            EXPECT_EQ(b->IsOpen(), b == c.open) << "kind " << c.kind;
            EXPECT_EQ(b->target, b == c.open ? 1 : -1);
        }
    }
}

TEST_F(WarHandTest, AUnitOfSideOneAtTheGoalCostsSideZeroSpiritAndIsRewardedOnce) {
    for (int n = 0; n < 3; ++n) {
        // The value is first brought down by the full range and then raised by 5000, so each unit
        // starts from the same number whatever the fixture gave it.
        battle_.Record(n).SubThirdCount(CBattleButai::kThirdCountMax);
        battle_.Record(n).AddThirdCount(5000);
    }
    CBattleBase& base = battle_.TheBase();
    const int enemy = battle_.Record(3).GetThirdCount();
    // Each arrival takes 1500: 5000 becomes 3500, then 2000. The loss repeats, while breakthrough
    // and merit keep the values of the first time.
    for (const int expected : {3500, 2000}) {
        // Setting the field stands for the arrival; the pass handles it and puts it back to -1, so
        // one arrival is dealt with once.
        root_->goalUnit = 3;
        (void)RunPass({0, 0, 0});
        EXPECT_EQ(root_->goalUnit, -1);
        for (int n = 0; n < 3; ++n) EXPECT_EQ(battle_.Record(n).GetThirdCount(), expected) << n;
        // The -1500 rises over each unit of side 0 as the number taken.
        int shown = 0;
        // Entries and popups run side by side: entry i tells whether the slot is used and for
        // which unit, popup i what it shows.
        const CBattleEffectAnimeUIManager& numbers = root_->effectAnimeUi;
        for (std::size_t i = 0; i < numbers.entries.size(); ++i) {
            if (numbers.entries[i].inUse == 0 || numbers.entries[i].unit == nullptr) continue;
            EXPECT_EQ(numbers.popups[i].mode, C2DEffectAnimeUI::kDigits);
            ++shown;
        }
        // At least three, not exactly three, because numbers from the first arrival may still be
        // rising when the second is counted.
        EXPECT_GE(shown, 3);
        EXPECT_EQ(battle_base_field::GetBreakthrough(base), 1);
        EXPECT_EQ(battle_base_field::GetMerit(base, 1, 0), 10) << "the breakthrough is paid once";
    }
    EXPECT_EQ(battle_.Record(3).GetThirdCount(), enemy) << "side 1 loses nothing";
}

// Taking the headquarters is the success of the mission to take it, reported before the taken
// headquarters could count as the mission's failure.
TEST_F(WarHandTest, AUnitOfSideOneAtTheGoalAchievesTheMissionToTakeTheHeadquarters) {
    SWarMission m;
    m.state = MISSION_ACTIVE;
    m.kind = MISSION_TAKE_HEADQUARTERS;
    // Set far ahead so that the deadline cannot decide the mission before the arrival does.
    m.deadlineDay = 30000;
    SetWarMission(0, m);
    root_->goalUnit = 3;
    (void)RunPass({0, 0, 0});
    // Both effects are looked for after the same single pass: the headquarters counts as taken,
    // and the mission has still ended as a success.
    EXPECT_EQ(battle_base_field::GetBreakthrough(battle_.TheBase()), 1);
    EXPECT_EQ(GetWarMission(0).state, MISSION_SUCCEEDED);
}

}  // namespace
}  // namespace zorel::test
