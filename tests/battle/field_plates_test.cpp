// The plates over the battle field and their manager: the unit plate's style by zoom, its gauge,
// speech width, progress and marks, the object plates' sprites, the hover filter table, which
// plate wins under the mouse, the nearest thing in the field and the leader's face tint.
#include "battle/screen/field_plate_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/screen/field_plates.h"
#include "battle/war_field.h"
#include "render/view_module.h"
#include "render/view_module_battle.h"
#include "tests/battle/plate_fixture.h"
#include "ui/prims/draw_context.h"
#include "tests/ui/bare_stations.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"

namespace zorel::test {
namespace {

// The states are walked from near to far, but the style does not simply shrink with them: the
// passage between levels 0 and 1 asks for a medium plate although both its ends ask for a full
// one. Ordering the styles by level number alone would break that step.
TEST(FieldPlates, ZoomingOutTurnsFullPlatesMediumThenCompactUnlessHovered) {
    CViewModuleBattle camera;
    const struct {
        int state;
        FieldPlateStyle unhovered;
    } steps[] = {{kBattleLevel0, kPlateFull},   {kBattleLevel0To1, kPlateMedium}, {kBattleLevel1, kPlateFull},
                 {kBattleLevel2, kPlateMedium}, {kBattleLevel3, kPlateCompact},   {kBattleLevel4, kPlateCompact}};
    for (const auto& s : steps) {
        camera.state = s.state;
        const bool far = camera.IsHighView();
        const bool middle = camera.IsMiddleView();
        // The low and the closest view count as one close range, so three flags cover the camera
        // states. SelectFieldPlateStyle() is handed these flags and not the level number, so they
        // must be read again after each change of state.
        const bool close = camera.IsLowView() || camera.IsClosestView();
        EXPECT_EQ(SelectFieldPlateStyle(false, far, middle, close), s.unhovered) << "state " << s.state;
        // The same flags with the first argument true must give the full style at each step, so it
        // outranks even levels 3 and 4, which are compact otherwise.
        EXPECT_EQ(SelectFieldPlateStyle(true, far, middle, close), kPlateFull) << "hovered, selected or the setting";
    }
}

TEST(FieldPlates, MoraleAboveTenThousandSetsTheOverMarkAndFillsAsTenThousand) {
    // Values above 10000 are cut to 10000 before they are divided by the third argument: 10000 /
    // 8000 is 1.25, which is then capped at 1. The full scale itself is measured against 10000, so
    // 8000 gives 0.8.
    const SFieldPlateGauge over = MakeFieldPlateGauge(15000, 12000, 8000);
    EXPECT_EQ(over.over, 1);
    EXPECT_FLOAT_EQ(over.base, 1.0f) << "10000 against a full scale of 8000, capped";
    EXPECT_FLOAT_EQ(over.effective, 1.0f);
    EXPECT_FLOAT_EQ(over.full, 0.8f);
    // Below 10000 the base share is 4000 / 8000 = 0.5. The second value alone would give 5000 /
    // 8000 = 0.625, yet 0.5 is expected: the effective share does not rise above the base share.
    const SFieldPlateGauge plain = MakeFieldPlateGauge(4000, 5000, 8000);
    EXPECT_EQ(plain.over, 0);
    EXPECT_FLOAT_EQ(plain.base, 0.5f);
    EXPECT_FLOAT_EQ(plain.effective, 0.5f);
}

TEST(FieldPlates, SpeechWidthFollowsTheCharactersAndLongTextsAreCutWhole) {
    SBattleSerifuPlate speech;
    // Two bytes make one character, so the 20 bytes here count as ten. The second byte of each
    // pair lies in the ASCII range, so code that walks the text byte by byte would mistake it for
    // a character of its own.
    speech.SetText("\xA4\x40\xA4\x41\xA4\x42\xA4\x43\xA4\x44\xA4\x45\xA4\x46\xA4\x47\xA4\x48\xA4\x49", 7, 1);
    EXPECT_FLOAT_EQ(speech.Width(), 220.0f) << "10 double-byte characters";
    // 64 characters and one more byte: the cut falls on a whole character.
    std::string longText;
    for (int i = 0; i < 64; ++i) longText += "\xA4\x40";
    longText = "A" + longText;
    speech.SetText(longText.c_str(), 7, 1);
    const std::size_t n = std::strlen(speech.text.data());
    EXPECT_LE(n, 127u);
    // With whole pairs after the single byte the length is 1 + 2k, at most 1 + 2 * 63 = 127 out of
    // the 129 bytes given. An even length would mean that the last pair lost its second byte and a
    // lone first byte stands before the terminator.
    EXPECT_EQ(n % 2, 1u) << "the leading byte and whole characters only";
}

TEST(FieldPlates, ProgressAndMarkFollowTheAiState) {
    const std::array<int, 3> timers = {240, 120, 480};
    // The timers are the same for all rows, so only the two states move the progress. In state 15
    // a second state of 19 fills the bar, while 0 and 18 leave it at half; state 3 has no progress
    // although none of the timers is zero.
    const struct {
        int state;
        int second;
        float progress;
    } progress[] = {{28, 0, 0.5f}, {29, 0, 0.25f}, {15, 0, 0.5f}, {15, 19, 1.0f}, {15, 18, 0.5f}, {3, 0, 0.0f}};
    for (const auto& c : progress) EXPECT_FLOAT_EQ(GetFieldPlateProgress(c.state, timers, c.second), c.progress) << c.state;
    // The conditions have a rank. The first flag gives 0 although the second and the last are set
    // too; the second flag then gives 2, or 3 when the third argument is 5. Without both, state 15
    // gives 1 and the last flag gives 4; -1 is what remains when nothing applies.
    EXPECT_EQ(GetFieldPlateMark(true, true, 0, 28, true), 0);
    EXPECT_EQ(GetFieldPlateMark(false, true, 0, 28, false), 2);
    EXPECT_EQ(GetFieldPlateMark(false, true, 5, 28, false), 3);
    EXPECT_EQ(GetFieldPlateMark(false, false, 0, 15, false), 1);
    EXPECT_EQ(GetFieldPlateMark(false, false, 0, 3, true), 4);
    EXPECT_EQ(GetFieldPlateMark(false, false, 0, 3, false), -1);
}

TEST(FieldPlates, GateAndSiegePlatesTakeTheirSpriteFromTheSideFlag) {
    EXPECT_EQ(GetObjectPlateSprite(0), 1735) << "a weapon of the other side, or the player's own gates";
    EXPECT_EQ(GetObjectPlateSprite(1), 1734);
}

// Adds nothing to its base. GoogleTest wants one fixture class per suite, and the FieldPlates
// suite already uses plain TEST, so the tests that need a field take a suite name of their own.
class FieldPlatesOnField : public PlateFieldTest {};

TEST_F(FieldPlatesOnField, NoPlateOpensWhileATacticTargetIsChosen) {
    CBattleButaiInfoPlateWin& plate = Root().plates.unitPlates[0];
    plate.Attach(true);
    Root().command = kWarCommandTactics;
    Root().commandParam = 5;
    plate.Open();
    EXPECT_EQ(plate.isOpen, 0);
    // The same command with 300 in place of 5 lets the plate open, so the block hangs on the
    // parameter and not on the tactics command alone.
    Root().commandParam = 300;
    plate.Open();
    EXPECT_EQ(plate.isOpen, 1);
    plate.Detach();
    Root().command = -1;
}

TEST_F(FieldPlatesOnField, TheFullStyleSettingForcesFullPlates) {
    CBattleButaiInfoPlateWin& plate = Root().plates.unitPlates[0];
    plate.Attach(false);
    plate.fullStyle = 1;
    EXPECT_EQ(plate.CurrentStyle(), kPlateFull);
    plate.Detach();
}

TEST_F(FieldPlatesOnField, TheNumberBaseNarrowsUnderTheCompactStyle) {
    ScopedBareStations stations;
    CreateViewModule(kViewModuleBattle);
    // The cast is valid only because the module just created is the battle one. A null pointer
    // stays null through it, so the check below still catches a missing module.
    auto* camera = static_cast<CViewModuleBattle*>(GetCurrentViewModule());
    ASSERT_NE(camera, nullptr);
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CBattleButaiInfoPlateWin& plate = Root().plates.unitPlates[0];
    plate.Attach(false);
    plate.SetUnit(&a);
    plate.SetPoint({100.0f, 200.0f, 0.5f, 1.0f});
    plate.SetVisible(true);
    // The edges follow from the point (100, 200). The right edge is x + 58 and the height runs
    // from y + 33 to y + 53 in both styles; only the left edge moves, from x in the medium style
    // to x + 16 in the compact one. The base is thus 58 or 42 wide.
    const struct {
        const char* name;
        int cameraState;
        float left, right;
    } cases[] = {{"far: compact", kBattleLevel3, 116.0f, 158.0f}, {"middle: medium", kBattleLevel2, 100.0f, 158.0f}};
    for (const auto& c : cases) {
        // One plate is drawn twice with nothing but the camera state changed, so Draw() has to
        // work out its style and edges anew and keep nothing from the round before.
        camera->state = c.cameraState;
        plate.Draw();
        const CPrimSprt& base = plate.NumberBase();
        EXPECT_TRUE(ShowsSprite(base, 1695)) << c.name;
        EXPECT_FLOAT_EQ(base.left, c.left) << c.name;
        EXPECT_FLOAT_EQ(base.right, c.right) << c.name;
        EXPECT_FLOAT_EQ(base.top, 233.0f) << c.name;
        EXPECT_FLOAT_EQ(base.bottom, 253.0f) << c.name;
    }
    plate.Detach();
    DestroyViewModule();
}

// The troop kind's icon stands on the number's base: it is queued after the base (whose centre
// is translucent), in the medium and the full style alike.
TEST_F(FieldPlatesOnField, TheTroopKindsIconIsDrawnOverTheNumbersBase) {
    ScopedBareStations stations;
    CreateViewModule(kViewModuleBattle);
    auto* camera = static_cast<CViewModuleBattle*>(GetCurrentViewModule());
    ASSERT_NE(camera, nullptr);
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CBattleButaiInfoPlateWin& plate = Root().plates.unitPlates[0];
    plate.Attach(false);
    plate.SetUnit(&a);
    plate.SetPoint({100.0f, 200.0f, 0.5f, 1.0f});
    plate.SetVisible(true);
    for (const int state : {kBattleLevel2, kBattleLevel0}) {
        camera->state = state;
        Prim2DContext list;
        Prim2DContext* const previous = g_Prim2DContext;
        // The plate queues into whatever list the global pointer names. Pointing it at a local
        // list means that only this plate's prims are found in the ranges below.
        g_Prim2DContext = &list;
        plate.Draw();
        // The pointer must go back before the round ends: the list is a local of the loop body,
        // and the global would otherwise point at a destroyed object.
        g_Prim2DContext = previous;
        int at = 0;
        int base = -1;
        int icon = -1;
        for (int i = 0; i < list.RangeCount(); ++i) {
            // Each entry is a half-open chain, from its first prim up to but not including its
            // end. The counter runs on across the entries, so it gives a prim's place in the whole
            // queue and places from different ranges can be compared. Prims are recognised by
            // address, since the plate queues its own members.
            for (CPrim* p = list.Entry(i).first; p != list.Entry(i).end; p = p->Next(), ++at) {
                if (p == &plate.NumberBase()) base = at;
                if (p == &plate.TroopKindIcon()) icon = at;
            }
        }
        // A position of -1 means that the prim was not queued. Without these two checks an icon at
        // 0 and a missing base at -1 would pass the comparison that follows.
        ASSERT_GE(base, 0) << "camera state " << state;
        ASSERT_GE(icon, 0) << "camera state " << state;
        EXPECT_GT(icon, base) << "camera state " << state;
    }
    plate.Detach();
    DestroyViewModule();
}

// A unit's line is written on its speech plate: the plate and then the line's glyphs are queued.
TEST_F(FieldPlatesOnField, AUnitsLineIsWrittenOnItsSpeechPlate) {
    ScopedBareStations stations;
    ASSERT_TRUE(InitGlyphTable());
    // The destructor empties the glyph lists on any way out of the test. Being declared after the
    // stations, this object is destroyed before them, so the lists are reset while the stations
    // still stand.
    struct Glyphs {
        ~Glyphs() { ResetGlyphDrawLists(); }
    } glyphs;
    ResetGlyphDrawLists();
    CreateViewModule(kViewModuleBattle);
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CBattleButaiInfoPlateWin& plate = Root().plates.unitPlates[0];
    plate.Attach(true);
    plate.SetUnit(&a);
    plate.SetPoint({100.0f, 200.0f, 0.5f, 1.0f});
    plate.SetVisible(true);
    plate.speech.SetText("abc", 7, 7);
    plate.speech.visible = 1;
    Prim2DContext list;
    Prim2DContext* const previous = g_Prim2DContext;
    g_Prim2DContext = &list;
    plate.Draw();
    g_Prim2DContext = previous;
    int at = 0;
    int back = -1;
    int line = -1;
    for (int i = 0; i < list.RangeCount(); ++i) {
        for (CPrim* p = list.Entry(i).first; p != list.Entry(i).end; p = p->Next(), ++at) {
            if (p == &plate.speech.plate) back = at;
            if (p == &plate.speech.font) line = at;
        }
    }
    EXPECT_GE(back, 0) << "the speech plate";
    EXPECT_GT(line, back) << "the line on the plate";
    plate.Detach();
    DestroyViewModule();
}

// ---------------------------------------------------------------------------------------------

TEST(PlateManager, TheFilterModesSetTheirFlags) {
    CBattleFieldPlateManager m;
    const struct {
        int mode;
        FieldFilterFlags flags;
    } cases[] = {{0, {1, 1, 1, 1, 1, 1, 1, 1}}, {2, {0, 1, 0, 0, 0, 0, 0, 0}}, {3, {0, 0, 0, 0, 1, 1, 1, 1}},
                 {4, {0, 0, 0, 0, 0, 0, 0, 0}}, {10, {1, 0, 0, 0, 1, 0, 0, 0}}, {13, {0, 0, 0, 0, 1, 0, 0, 0}},
                 {14, {0, 0, 0, 0, 0, 0, 0, 0}}};
    for (const auto& c : cases) {
        // One manager goes through all modes, so each call must write all eight flags: mode 2 has
        // to clear seven that mode 0 set. Modes 4 and 14 both end with no flag set, and only the
        // stored mode tells them apart.
        m.SetFilterMode(c.mode);
        EXPECT_EQ(m.filterMode, c.mode);
        EXPECT_EQ(m.filterFlags, c.flags) << "mode " << c.mode;
    }
}

TEST(PlateManager, TheNearest3DCandidateWinsAndATieKeepsTheFirst) {
    const SFieldHoverCandidate found[] = {
        {kHoverUnit, -1, nullptr, 5000.0f}, {kHoverCamp, 2, nullptr, 4000.0f}, {kHoverGate, 1, nullptr, 4000.0f}};
    // The unit at 5000 is listed first and still loses, so distance counts before order. Camp and
    // gate tie at 4000 and the camp stands earlier, so a later candidate must be strictly nearer
    // to win. With a count of 0 the array is not looked at, and the kind is none.
    const SFieldHoverCandidate best = ChooseNearestCandidate(found, 3);
    EXPECT_EQ(best.kind, kHoverCamp);
    EXPECT_EQ(best.index, 2);
    EXPECT_EQ(ChooseNearestCandidate(found, 0).kind, kHoverNone);
}

TEST(PlateManager, FaceTintsPulseByMoraleAndTacticReadiness) {
    using Rgba = std::array<std::uint8_t, 4>;
    for (const int c : {0, 7, 15, 44}) EXPECT_EQ(ComputeFaceTint(0, c, false, false, false).rgba, (Rgba{255, 64, 64, 255})) << "steady red";
    // At count 0 this is the same red as for morale 0; the difference shows at count 15, where
    // 1499 has reached white and 0 is still red.
    EXPECT_EQ(ComputeFaceTint(1499, 0, false, false, false).rgba, (Rgba{255, 64, 64, 255}));
    EXPECT_EQ(ComputeFaceTint(1499, 15, false, false, false).rgba, (Rgba{255, 255, 255, 255})) << "pulsing red";
    EXPECT_EQ(ComputeFaceTint(2000, 30, false, false, false).rgba, (Rgba{254, 254, 254, 255}));
    const SFaceTint gold = ComputeFaceTint(3000, 15, false, false, true);
    EXPECT_TRUE(gold.tacticReady);
    EXPECT_EQ(gold.rgba, (Rgba{127, 94, 0, 255}));
    EXPECT_EQ(ComputeFaceTint(3000, 0, false, false, true).rgba, (Rgba{0, 0, 0, 255})) << "the gold pulse's dark end";
    // Morale and count are those of the gold case above; only the last argument differs, so the
    // gold hangs on that flag and not on the morale.
    EXPECT_EQ(ComputeFaceTint(3000, 15, false, false, false).rgba, (Rgba{255, 255, 255, 255}));
    // Morale 0 would be red, but grey is expected: the list is checked before the morale. The
    // fourth argument then turns the grey to white, not to red, so it too goes ahead of the
    // morale.
    EXPECT_EQ(ComputeFaceTint(0, 0, true, false, false).rgba, (Rgba{100, 100, 100, 255})) << "outside a shown list";
    EXPECT_EQ(ComputeFaceTint(0, 0, true, true, false).rgba, (Rgba{255, 255, 255, 255}));
}

class PlateManagerOnField : public PlateFieldTest {
protected:
    // The base fixture goes first here and last in TearDown(), because the plates are reached
    // through its Root().
    void SetUp() override {
        PlateFieldTest::SetUp();
        Root().plates.SetUp(true);
    }
    void TearDown() override {
        Root().plates.TearDown();
        PlateFieldTest::TearDown();
    }
    // The unit plate shows the unit at (px, py), its hover area 48 x 48 from x + 5.
    void Show(int plate, CWarUnit* unit, int px, int py) {
        CBattleButaiInfoPlateWin& p = Root().plates.unitPlates[static_cast<std::size_t>(plate)];
        p.SetVisible(true);
        p.SetPoint({static_cast<float>(px), static_cast<float>(py), 0.5f, 1.0f});
        // The unit is written straight into the field. A visible plate whose unit is null is
        // passed over by FindPlateAt(), which the tests below use to take a unit plate out of the
        // way.
        p.unit = unit;
    }
};

TEST_F(PlateManagerOnField, OfTwoPlatesUnderTheMouseTheLaterWinsAndUnitsComeFirst) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& b = Unit(1, W::kLiu, 1, 10500.0f, 10000.0f);
    CBattleFieldPlateManager& m = Root().plates;
    CBattleJinInfoPlateWin& camp = m.campPlates[2];
    camp.SetVisible(true);
    camp.index = 2;
    camp.x = 90;
    camp.y = 90;
    Show(46, &a, 100, 100);
    Show(47, &b, 110, 100);
    m.SetFilterMode(0);
    // Plate 46 covers x from 105 to 153 and plate 47 from 115 to 163, so the point at x = 130 lies
    // in both and the higher index decides.
    ASSERT_TRUE(m.FindPlateAt(130, 120));
    EXPECT_EQ(m.hoveredKind, kHoverUnit);
    EXPECT_EQ(m.hoveredIndex, 47);
    EXPECT_EQ(m.hoveredUnit, &b);
    EXPECT_EQ(b.hovered, 1) << "the hovered unit is marked";
    m.ClearHover();
    EXPECT_EQ(b.hovered, 0);
    m.unitPlates[46].unit = nullptr;
    m.unitPlates[47].unit = nullptr;
    ASSERT_TRUE(m.FindPlateAt(130, 120));
    EXPECT_EQ(m.hoveredKind, kHoverCamp) << "the camp plate once no unit plate is there";
    EXPECT_EQ(m.campPlates[2].highlight, 1);
}

// Every kind of plate under the mouse: the unit plate wins, then the siege weapon's, the camp's
// and the gate's, each taken away in turn.
TEST_F(PlateManagerOnField, UnitPlatesComeBeforeSiegeCampAndGatePlatesInThatOrder) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CBattleFieldPlateManager& m = Root().plates;
    Show(47, &a, 110, 100);
    // The array is in the expected order of rank, and all three plates get the same corner, so
    // position cannot decide between them. The table of winners has the unit plate in front, which
    // makes objects[k - 1] the plate of winners[k].
    CBattleObjectPlateWin* const objects[] = {&m.heikiPlates[3], &m.campPlates[2], &m.gatePlates[1]};
    const int indices[] = {3, 2, 1};
    for (std::size_t k = 0; k < 3; ++k) {
        objects[k]->SetVisible(true);
        objects[k]->index = indices[k];
        objects[k]->x = 120;
        objects[k]->y = 110;
    }
    m.SetFilterMode(0);
    const struct {
        const char* name;
        int kind;
        int index;
    } winners[] = {{"the unit plate", kHoverUnit, 47},
                   {"the siege weapon's plate", kHoverHeiki, 3},
                   {"the camp's plate", kHoverCamp, 2},
                   {"the gate's plate", kHoverGate, 1}};
    for (std::size_t k = 0; k < 4; ++k) {
        ASSERT_TRUE(m.FindPlateAt(130, 120)) << winners[k].name;
        EXPECT_EQ(m.hoveredKind, winners[k].kind) << winners[k].name;
        EXPECT_EQ(m.hoveredIndex, winners[k].index) << winners[k].name;
        m.ClearHover();
        // The winner goes, and the next kind is under the mouse alone.
        if (k == 0) m.unitPlates[47].unit = nullptr;
        if (k >= 1) objects[k - 1]->SetVisible(false);
    }
}

TEST_F(PlateManagerOnField, InModeFourNothingIsHoveredAndModeThreeTakesTheOtherSideOnly) {
    world_.SetPlayer(W::kCao);
    CWarUnit& own = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& other = Unit(1, W::kLiu, 1, 10500.0f, 10000.0f);
    CBattleFieldPlateManager& m = Root().plates;
    // Both plates lie on the same spot and the later one would win, so the own unit sits on plate
    // 1 on purpose: mode 3 can find the other unit on plate 0 only by skipping plate 1.
    Show(1, &own, 100, 100);
    Show(0, &other, 100, 100);
    m.SetFilterMode(4);
    EXPECT_FALSE(m.FindPlateAt(120, 120));
    EXPECT_EQ(m.hoveredKind, kHoverNone);
    EXPECT_EQ(own.hovered + other.hovered, 0) << "no mark";
    m.SetFilterMode(3);
    ASSERT_TRUE(m.FindPlateAt(120, 120));
    EXPECT_EQ(m.hoveredUnit, &other) << "plate 1 holds an own unit, passed over";
    m.SetFilterMode(5);
    // No ClearHover() stands between the two searches, so this one has to replace the earlier hit
    // by itself.
    ASSERT_TRUE(m.FindPlateAt(120, 120));
    EXPECT_EQ(m.hoveredUnit, &own);
}

// An object plate with its 40 numbers showing asks the 2-D list for two ranges (its group of prims
// and its gauge) and one for each number, the camp icon in its number's range: every prim of them
// reached once, the highlight and each number's digit, prefix and icon among them.
TEST_F(PlateManagerOnField, AnObjectPlateQueuesEachPrimOnceInFewRanges) {
    ScopedBareStations stations;
    CBattleFieldPlateManager& m = Root().plates;
    struct Case {
        const char* name;
        CBattleObjectPlateWin* plate;
        int glow;
        bool campIcon;
    };
    const Case cases[] = {{"camp", &m.campPlates[0], 887, true},
                          {"gate", &m.gatePlates[0], 1726, false},
                          {"siege weapon", &m.heikiPlates[0], 1726, false}};
    for (const Case& c : cases) {
        // Each round starts all 40 numbers again, with the value 7, so the digit to look for is
        // sprite 966 + 7 = 973.
        for (CBattleJinDamage& n : m.campPlates[0].numbers) n.Start(7);
        for (CBattleDamage& n : m.gatePlates[0].numbers) n.Start(7);
        for (CBattleDamage& n : m.heikiPlates[0].numbers) n.Start(7);
        c.plate->SetVisible(true);
        c.plate->highlight = 1;
        Prim2DContext list;
        Prim2DContext* const previous = g_Prim2DContext;
        g_Prim2DContext = &list;
        c.plate->Draw();
        g_Prim2DContext = previous;
        EXPECT_EQ(list.RangeCount(), 2 + kFieldPlateNumbers) << c.name;
        std::vector<const CPrim*> seen;
        std::map<int, int> sprites;
        for (int i = 0; i < list.RangeCount(); ++i) {
            for (CPrim* p = list.Entry(i).first; p != list.Entry(i).end; p = p->Next()) {
                // Each prim is noted before the cast, so those that are no sprites also count in
                // the search for duplicates.
                seen.push_back(p);
                const auto* sprite = dynamic_cast<const CPrimSprt*>(p);
                if (sprite == nullptr) continue;
                for (const int id : {c.glow, 966 + 7, 977, 964})
                    if (ShowsSprite(*sprite, id)) ++sprites[id];
            }
        }
        // Sorting brings equal addresses side by side, which is what adjacent_find needs to see a
        // prim that was queued twice.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << c.name << ": a prim queued twice";
        EXPECT_GE(sprites[c.glow], 1) << c.name << ": the highlight (the bare atlas may give the icon its cell too)";
        EXPECT_EQ(sprites[966 + 7], kFieldPlateNumbers) << c.name;
        EXPECT_EQ(sprites[977], kFieldPlateNumbers) << c.name;
        EXPECT_EQ(sprites[964], c.campIcon ? kFieldPlateNumbers : 0) << c.name;
    }
}

}  // namespace
}  // namespace zorel::test
