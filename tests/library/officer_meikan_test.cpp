// The officer encyclopaedia: which records are listed and counted, the sort that keeps locked
// officers last, the locked line, the officer page's portrait pages and voice wait, the host's
// round through list, page and picture view, and the scenario load that nothing reads meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/background_jobs.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "engine/system/system.h"
#include "library/extras_menu.h"
#include "library/library_controls.h"
#include "library/meikan_lists.h"
#include "library/officer_meikan.h"
#include "platform/kernel.h"
#include "tests/ui/settings_harness.h"
#include "text/columns/bushou_columns.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "tools/databuild/name_table_writer.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

using zorel::test::PopupPass;

std::uint64_t g_meikanTestNow = 0;
std::uint64_t MeikanTestClock() { return g_meikanTestNow; }

// An officer of the first scenario: listed with class 0-3, ability values in order.
struct SOfficer {
    int id;
    int kind;
    bool unlocked;
    int ability;  // the second base ability (column 23)
};

class OfficerMeikanTest : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        ClearOfficers();
        GetPlayRecord().bushouFlag.fill(0);
        SetMeikanClock(&MeikanTestClock);
        g_meikanTestNow = 5000;
    }
    void TearDown() override {
        SetMeikanClock(nullptr);
        SetMeikanScenarioLoader(nullptr);
        ClearOfficers();
        GetPlayRecord().bushouFlag.fill(0);
        SettingsHarness::TearDown();
    }
    static void ClearOfficers() {
        for (int i = 0; i < CBushou::kCount; ++i) GetGameData().bushous[static_cast<std::size_t>(i)].ClearWithId(i);
    }
    static void Add(const std::vector<SOfficer>& officers) {
        for (const SOfficer& o : officers) {
            CBushou& b = GetGameData().bushous[static_cast<std::size_t>(o.id)];
            b.kind = static_cast<std::uint8_t>(o.kind);
            b.state = 0;
            b.baseAbility = {50, static_cast<std::uint8_t>(o.ability), 50, 50};
            GetPlayRecord().bushouFlag[static_cast<std::size_t>(o.id)] = o.unlocked ? 1 : 0;
        }
    }
    static std::vector<int> Ids(const std::vector<CBushou*>& rows) {
        std::vector<int> out;
        for (const CBushou* b : rows) out.push_back(b->id);
        return out;
    }
    // The usual cast: unlocked 3, 7 and 9; locked 1, 4 and 8; 5 registered (class 4), 6 cleared.
    static void AddCast() {
        Add({{1, 0, false, 70}, {3, 1, true, 40}, {4, 2, false, 20}, {5, 4, true, 99},
             {7, 3, true, 90}, {8, 0, false, 60}, {9, 2, true, 10}});
    }
    // The page opened over the encyclopaedia's rows, showing officer 3.
    static void OpenPageOnThree(CBushouMeikanDetail& detail) {
        int chosen = -1;
        int top = -1;
        detail.Open();
        detail.Setup(BuildMeikanRows(&chosen, &top));
        detail.SelectBushou(3);
    }
};

TEST_F(OfficerMeikanTest, ListsClassesZeroToThreeAndCountsTheUnlocked) {
    AddCast();
    GetGameData().bushous[6].kind = 255;  // a cleared record reads -1
    const SMeikanCounts counts = CountMeikanBushou();
    EXPECT_EQ(counts.listed, 6);
    EXPECT_EQ(counts.unlocked, 3);
    int chosen = -1;
    int top = -1;
    EXPECT_EQ(Ids(BuildMeikanRows(&chosen, &top)), (std::vector<int>{3, 7, 9, 1, 4, 8}));
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(top, 3);
    EXPECT_FALSE(IsMeikanBushouUnlocked(1300));
    EXPECT_FALSE(IsMeikanBushouUnlocked(-1));

    // Nothing unlocked: every listed officer, none chosen (the host then starts at 0).
    GetPlayRecord().bushouFlag.fill(0);
    chosen = top = -1;
    EXPECT_EQ(Ids(BuildMeikanRows(&chosen, &top)), (std::vector<int>{1, 3, 4, 7, 8, 9}));
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(CountMeikanBushou().unlocked, 0);
}

TEST_F(OfficerMeikanTest, EverySortKeepsTheLockedLastAndAReClickInvertsBothGroups) {
    AddCast();
    int chosen = -1;
    int top = -1;
    const std::vector<CBushou*> start = BuildMeikanRows(&chosen, &top);
    std::vector<CBushou*> rows = start;
    SortMeikanRows(rows, 23, 1);
    EXPECT_EQ(Ids(rows), (std::vector<int>{9, 3, 7, 4, 8, 1}));
    SortMeikanRows(rows, 23, 0);
    EXPECT_EQ(Ids(rows), (std::vector<int>{7, 3, 9, 1, 8, 4}));
    // Every column of the list's preset: the unlocked three come first whatever the order.
    for (int column : {5, 6, 22, 23, 24, 25, 18, 20, 11}) {
        for (int direction : {0, 1}) {
            SCOPED_TRACE(testing::Message() << column << " " << direction);
            rows = start;
            SortMeikanRows(rows, column, direction);
            for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(IsMeikanBushouUnlocked(rows[i]->id), i < 3);
        }
    }
    EXPECT_EQ(MeikanValueColumn(31), 23);
    EXPECT_EQ(MeikanValueColumn(30), 22);
    EXPECT_EQ(MeikanValueColumn(33), 25);
    EXPECT_EQ(MeikanValueColumn(34), 34);
}

TEST_F(OfficerMeikanTest, TheListsHeaderOfColumn31SortsByColumn23AndALockedLineShowsOnlyTheNames) {
    AddCast();
    int chosen = -1;
    int top = -1;
    CBushouMeikanList list;
    list.Open();
    list.Setup(BuildMeikanRows(&chosen, &top));
    ASSERT_EQ(list.visibleColumnIds[3], 31);
    GetWindowLayers().activated = &list.columnButtons[3];
    list.SortByColumn();
    GetWindowLayers().activated = nullptr;
    std::vector<CBushou*> shown;
    list.CopyRows(&shown);
    std::vector<CBushou*> expected = shown;
    SortMeikanRows(expected, 23, GetBushouColumnDefaultSort(23));
    EXPECT_EQ(Ids(shown), Ids(expected));
    EXPECT_EQ(list.sortColumn, 23);
    // The same header again: the other way.
    GetWindowLayers().activated = &list.columnButtons[3];
    list.SortByColumn();
    GetWindowLayers().activated = nullptr;
    list.CopyRows(&shown);
    SortMeikanRows(expected, 23, GetBushouColumnDefaultSort(23) == 0 ? 1 : 0);
    EXPECT_EQ(Ids(shown), Ids(expected));

    // The lines: an unlocked officer's cells all shown, a locked one's only columns 5 and 6.
    for (const CBushouMeikanListLine& line : list.lineObjects) {
        if (line.row.record == nullptr) continue;
        SCOPED_TRACE(line.row.record->id);
        const bool unlocked = IsMeikanBushouUnlocked(line.row.record->id);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(line.cells[static_cast<std::size_t>(i)].IsVisible(), unlocked || i < 2) << i;
        EXPECT_EQ(line.CellColour(), unlocked ? 9 : 12);
    }
    list.Close();
}

TEST_F(OfficerMeikanTest, ThePagesVoiceWaitsASecondAndANewOfficerRestartsIt) {
    AddCast();
    CBushouMeikanDetail detail;
    OpenPageOnThree(detail);
    EXPECT_EQ(detail.GetSelectedBushou(), 3);
    EXPECT_EQ(detail.voicedOfficer, 3);
    EXPECT_EQ(detail.voicePending, 1);
    EXPECT_EQ(detail.voiceStamp, 5000u);
    g_meikanTestNow = 5999;
    detail.Update();
    EXPECT_EQ(detail.voicePending, 1) << "not before 1000 ms";
    // Another officer before then: the wait starts again from now.
    g_meikanTestNow = 5500;
    detail.SelectBushou(7);
    EXPECT_EQ(detail.voiceStamp, 5500u);
    // The same officer again changes nothing.
    g_meikanTestNow = 5800;
    detail.OnBushouSelected(7);
    EXPECT_EQ(detail.voiceStamp, 5500u);
    g_meikanTestNow = 6499;
    detail.Update();
    EXPECT_EQ(detail.voicePending, 1);
    g_meikanTestNow = 6500;
    detail.Update();
    EXPECT_EQ(detail.voicePending, 0) << "played at 1000 ms";
    // A locked officer waits for nothing, and his portrait is covered.
    detail.SelectBushou(4);
    EXPECT_EQ(detail.voicePending, 0);
    detail.DrawProfile();
    EXPECT_TRUE(detail.portraitCovered);
    EXPECT_FALSE(detail.pictureButton.IsVisible());
    EXPECT_EQ(detail.shownPicture, -1);
    detail.SelectBushou(3);
    detail.DrawProfile();
    EXPECT_FALSE(detail.portraitCovered);
    EXPECT_TRUE(detail.pictureButton.IsVisible());
    detail.Close();
}

// The skill markers show the levels of a met officer only, and the hovered one's balloon stands
// above it for its skill; the page takes its markers and balloon off the layers when it closes.
TEST_F(OfficerMeikanTest, TheHoveredSkillMarkerShowsItsBalloonAndTheMarkersLeaveWithThePage) {
    AddCast();
    GetGameData().bushous[3].skillLevel[2] = 12;  // read as 9
    GetGameData().bushous[4].skillLevel[2] = 5;   // locked: not shown
    int chosen = -1;
    int top = -1;
    CBushouMeikanDetail detail;
    detail.Open();
    detail.Setup(BuildMeikanRows(&chosen, &top));
    CWindowLayerSet& layers = GetWindowLayers();
    struct Case {
        int officer;
        int level;
        int colour;
    };
    for (const Case& c : {Case{3, 9, 9}, Case{4, 0, 12}}) {
        detail.SelectBushou(c.officer);
        detail.DrawProfile();
        const CCmnSkillMarkerString& marker = detail.skillMarkers[2];
        EXPECT_TRUE(marker.IsVisible()) << c.officer;
        EXPECT_EQ(marker.level, c.level) << c.officer;
        EXPECT_EQ(marker.value.colourSlot, c.colour) << c.officer;
        const std::string text = marker.GetText();
        EXPECT_EQ(text.size() > 0 && text.back() == '9', c.level == 9) << text;
    }
    EXPECT_EQ(detail.skillMarkers[0].GetId(), kMeikanFirstSkillMarkerId);
    EXPECT_EQ(detail.skillMarkers[19].GetId(), kMeikanFirstSkillMarkerId + 19);
    layers.hovered = &detail.skillMarkers[7];
    detail.UpdateSkillBalloon();
    ASSERT_TRUE(detail.skillBalloon.IsVisible());
    EXPECT_EQ(detail.skillBalloon.skillId, 7);
    const SViewPoint at = GetAbsolutePosition(detail.skillMarkers[7]);
    EXPECT_EQ(detail.skillBalloon.x, at.x);
    EXPECT_EQ(detail.skillBalloon.y, at.y - detail.skillBalloon.height);
    layers.hovered = &detail.pictureButton;
    detail.UpdateSkillBalloon();
    EXPECT_FALSE(detail.skillBalloon.IsVisible());
    layers.hovered = nullptr;
    detail.Close();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer)) {
            EXPECT_NE(control, &detail.skillBalloon);
            for (const CCmnSkillMarkerString& marker : detail.skillMarkers) EXPECT_NE(control, &marker);
        }
}

TEST_F(OfficerMeikanTest, VoiceKindsFollowTheirTable) {
    struct Case {
        int type, kind;
    };
    for (const Case& c : {Case{0, 0}, Case{17, 17}, Case{18, 1}, Case{19, 18}, Case{25, 0}, Case{26, 23}, Case{37, 24},
                          Case{42, 3}, Case{43, -1}, Case{-1, -1}}) {
        EXPECT_EQ(GetMeikanVoiceKind(c.type), c.kind) << c.type;
    }
}

TEST_F(OfficerMeikanTest, WithoutTheGalleryTablesAnOfficerHasOnePageAndNoPortrait) {
    // The tables come with the past-portrait pack; without it every read is none.
    EXPECT_EQ(GetMeikanPortrait(3, 0), -1);
    EXPECT_EQ(CountMeikanPortraits(3), 0);
    EXPECT_EQ(CBushouMeikanDetail::LastPortraitPage(3), 0);
    EXPECT_EQ(GetMeikanPortraitCaption(1), -1);
    EXPECT_EQ(GetMeikanEventPicture(3, 0), -1);
    EXPECT_EQ(GetMeikanPortrait(1300, 0), -1);
    EXPECT_EQ(GetMeikanPictureBase(4), 1404);
}

TEST_F(OfficerMeikanTest, AGalleryTableReadsAsTheBuilderWroteItAndNothingPastItsEnd) {
    std::string image;
    std::string error;
    ASSERT_TRUE(databuild::GalleryTableImage("0 1 2\n1 3 4 5\n3 -1 7\n", 12, 1300, 0, &image, &error)) << error;
    ASSERT_EQ(image.size(), 1300u * 12 * 2);
    struct Case {
        long index;
        int value;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, -1}, Case{12, 3}, Case{14, 5}, Case{36, -1}, Case{37, 7},
                          Case{1300L * 12, -1}, Case{-1, -1}}) {
        EXPECT_EQ(ReadMeikanTableValue(image.data(), static_cast<std::uint32_t>(image.size()), c.index), c.value)
            << c.index;
    }
    // A table cut inside officer 1's row: his third value and all after it read as none.
    EXPECT_EQ(ReadMeikanTableValue(image.data(), 12 * 2 + 5, 13), 4);
    EXPECT_EQ(ReadMeikanTableValue(image.data(), 12 * 2 + 5, 14), -1);
    EXPECT_FALSE(databuild::GalleryTableImage("0 1 2 3\n", 3, 10, 1, &image, &error)) << "more values than the row";
    EXPECT_FALSE(databuild::GalleryTableImage("10 1\n", 3, 10, 0, &image, &error)) << "a row past the table";
}

// The counter's value stands up to its point at its full glyph size: "12/345" is about three times
// wider than a glyph, where a 20-pixel box would narrow it.
TEST_F(OfficerMeikanTest, TheCounterValueEndsAtItsPointAtFullSize) {
    ASSERT_TRUE(InitGlyphTable());
    ResetGlyphDrawLists();
    CTextLabel label;
    CTextLabel value;
    DrawLibraryCounter(&label, &value, 12, 345, 754, 23, 914, 43);
    ASSERT_GT(value.prim.count, 0u);
    ASSERT_NE(value.prim.records, nullptr);
    STextSize size;
    value.Measure(&size);
    EXPECT_GT(size.width, 40.0f);
    EXPECT_NEAR(value.prim.records[0].x0, 914.0f - size.width, 1.0f) << "the value ends at its point";
    float bottom = -1e9f;
    for (std::uint32_t i = 0; i < value.prim.count; ++i) bottom = std::max(bottom, value.prim.records[i].y1);
    EXPECT_NEAR(bottom, 43.0f, 1.0f);
    EXPECT_NEAR(value.prim.records[0].x1 - value.prim.records[0].x0, 20.0f, 0.05f) << "not narrowed";
    ResetGlyphDrawLists();
}

// The host through its screens, as the player goes: a line, the page, the picture button, back
// from the picture view, back from the page, out of the list.
TEST_F(OfficerMeikanTest, TheHostComesBackToTheSameListAndPage) {
    AddCast();
    // Which screen is up: 2 the picture view (its close button), 1 the page (its picture button),
    // 0 the list.
    std::vector<int> seen;
    auto screen = [] {
        int up = 0;
        for (int layer = 0; layer < kWindowLayerCount; ++layer) {
            for (const CCmnControl* control : GetWindowLayers().Layer(layer)) {
                if (!control->IsVisible()) continue;
                if (control->GetId() == kMeikanStillCloseId) up = 2;
                if (up == 0 && dynamic_cast<const CStringButton*>(control) != nullptr &&
                    control->GetId() == kMeikanPictureButtonId)
                    up = 1;
            }
        }
        return up;
    };
    // An idle pass first: the click is handled in the frame after its last pass.
    auto note = [&seen, screen](std::vector<PopupPass> s) {
        s.push_back({{5, 5, 0}});
        s.push_back({{5, 5, 0}, false, [&seen, screen] { seen.push_back(screen()); }});
        return s;
    };
    // The first line of the list (officer 3), at the list's first line.
    const SAnchor at = GetDialogAnchor(938, 584);
    std::vector<PopupPass> script = note(LeftClick(at.x + 14 + 100, at.y + 88 + 10));
    script = Then(script, note(LeftClick(at.x + 203 + 40, at.y + 452 + 10)));  // the picture button
    script = Then(script, note(RightClick()));  // out of the picture view
    script = Then(script, note(RightClick()));  // out of the page
    script = Then(script, RightClick());        // out of the list
    Script(script);
    EXPECT_TRUE(RunOfficerEncyclopaedia());
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
    // Nothing of the screens is left on the layers, and nothing there is busy.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (const CCmnControl* control : GetWindowLayers().Layer(layer)) {
            EXPECT_FALSE(control->IsBusy()) << "on layer " << layer;
            EXPECT_EQ(dynamic_cast<const CBMIchiranList*>(control), nullptr) << "on layer " << layer;
            EXPECT_EQ(dynamic_cast<const CBushouMeikanStillBase*>(control), nullptr) << "on layer " << layer;
        }
    }
}

// A page whose picture request comes in the pass its input is read, as the picture button and a
// right click pressed together.
class CRequestingDetail : public CBushouMeikanDetail {
public:
    void Input() override {
        const CMouseState* mouse = FindMouseState();
        if ((mouse != nullptr && mouse->IsClick(kMouseLeft)) || IsLibraryCancelPressed()) pictureRequest = 1;
        CBushouMeikanDetail::Input();
    }
};

// A cancel in the pass of a picture request wins: the page ends with 0 and takes the request back,
// so that the host returns to the list and never opens the picture view, the filter and its guide
// left up; the request alone goes on and takes the filter down with its guide for the view.
TEST_F(OfficerMeikanTest, ACancelInThePassOfAPictureRequestWinsAndDropsTheRequest) {
    AddCast();
    struct Case {
        const char* name;
        std::vector<PopupPass> input;
        int result;
        int request;
        int leave;
        bool filterUp;
        int guide;
    };
    const Case cases[] = {
        {"right click", RightClick(), 0, 0, 1, true, kMeikanListGuide},
        {"Escape", Keys({platform::kKeyEscape}), 0, 0, 1, true, kMeikanListGuide},
        {"the request alone", LeftClick(5, 5), 1, 1, 0, false, -1},
    };
    CFilterWinMgr* manager = GetFilterWinMgr();
    ASSERT_NE(manager, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRequestingDetail detail;
        OpenPageOnThree(detail);
        Script(c.input);
        EXPECT_EQ(detail.RunModal(), c.result);
        EXPECT_EQ(detail.pictureRequest, c.request);
        EXPECT_EQ(detail.leave, c.leave);
        EXPECT_EQ(manager->IsVisible(), c.filterUp);
        EXPECT_EQ(manager->Caption().captionImage, c.guide);
        detail.Close();
    }
}

// On the officer's page (lines that only tick) a click on a line shows that officer and never ends
// the run; the right click that follows does, with 0.
TEST_F(OfficerMeikanTest, OnThePageALineClickShowsTheOfficerAndNeverEndsTheRun) {
    AddCast();
    CBushouMeikanDetail detail;
    OpenPageOnThree(detail);
    const CBushouMeikanListLine& second = detail.lineObjects[1];
    ASSERT_NE(second.row.record, nullptr);
    const int officer = second.row.record->id;
    ASSERT_NE(officer, 3);
    const SViewRect r = second.GetAbsoluteRect();
    std::vector<PopupPass> script = {{{r.x + 40, r.y + r.height / 2, 0}}};
    for (const PopupPass& pass : LeftClick(r.x + 40, r.y + r.height / 2)) script.push_back(pass);
    for (int i = 0; i < 4; ++i) script.push_back({{r.x + 40, r.y + r.height / 2, 0}});
    script = Then(script, RightClick());
    Script(script);
    EXPECT_EQ(detail.RunModal(), 0);
    EXPECT_TRUE(ScriptDone()) << "the click did not end the run before the right click";
    EXPECT_EQ(detail.GetSelectedBushou(), officer);
    EXPECT_EQ(detail.leave, 1);
    detail.Close();
}

// The load's job writes the records on the worker while frames run: none of those frames reads a
// record or shows a window that does; the list comes after, over the loaded records.
platform::Event g_meikanGate{platform::ResetMode::Manual};
std::atomic<int> g_meikanLoaded{0};

void MeikanGatedLoad() {
    (void)g_meikanGate.Wait(platform::kInfinite);
    for (int id : {2, 11, 12}) {
        CBushou& b = GetGameData().bushous[static_cast<std::size_t>(id)];
        b.kind = 1;
        b.state = 0;
    }
    g_meikanLoaded.store(1);
}

TEST_F(OfficerMeikanTest, NothingReadsTheRecordsWhileTheScenarioLoads) {
    constexpr std::size_t kBlock = 4 << 20;
    void* block = std::aligned_alloc(64, kBlock);
    ASSERT_NE(block, nullptr);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(block, kBlock, &params);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(StartBackgroundReader());
    g_meikanGate.Reset();
    g_meikanLoaded.store(0);
    SetMeikanScenarioLoader(&MeikanGatedLoad);

    long readsBefore = -1;
    long readsDuring = -1;
    int viewsDuring = -1;
    int runningFrames = 0;
    int listTotal = -1;
    std::vector<PopupPass> script;
    for (int i = 0; i < 8; ++i) {
        script.push_back({{5, 5, 0}, false, [&] {
                              if (!IsBackgroundJobRunning()) return;
                              ++runningFrames;
                              int views = 0;
                              for (int layer = 0; layer < kWindowLayerCount; ++layer)
                                  views += static_cast<int>(GetWindowLayers().Layer(layer).size());
                              if (readsBefore < 0) {
                                  readsBefore = GetMeikanRecordReads();
                                  viewsDuring = views;
                              }
                              readsDuring = GetMeikanRecordReads();
                              if (views != viewsDuring) viewsDuring = -2;
                          }});
    }
    script.push_back({{5, 5, 0}, false, [] { g_meikanGate.Set(); }});
    // Passes wait for the job's end (each one puts itself back until then), then the list is up
    // and a right click leaves it.
    std::function<void()> waitForList;
    waitForList = [&] {
        if (g_meikanLoaded.load() == 0 || IsBackgroundJobRegistered(&LoadEncyclopaediaScenarioJob)) {
            Script(Then({{{5, 5, 0}, false, waitForList}}, RightClick()));
            return;
        }
        listTotal = CountMeikanBushou().listed;
    };
    script.push_back({{5, 5, 0}, false, waitForList});
    script = Then(script, RightClick());
    Script(script);
    EXPECT_TRUE(RunOfficerEncyclopaedia());
    EXPECT_GT(runningFrames, 0) << "frames ran while the job did";
    EXPECT_EQ(readsDuring, readsBefore) << "no record read during the load";
    EXPECT_NE(viewsDuring, -2) << "no window came up during the load";
    EXPECT_EQ(listTotal, 3);
    g_meikanGate.Set();
    ResetBackgroundJobTable();
    system->Release();
    std::free(block);
}

}  // namespace
