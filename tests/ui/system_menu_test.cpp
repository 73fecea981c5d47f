// The system menu: its window driven through the real modal run (the hints of greyed-out file
// entries, cancelling, a greyed-out entry that does not end the menu, the rows with and without
// the hero-story entry), the enable mask of the map screen's menu, and the map screen's menu
// loop with what its entries do to the frame, the filter manager, the layers and the markers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/input.h"
#include "screens/strategy_screen.h"
#include "tests/data/save_test_world.h"
#include "tests/rules/test_world.h"
#include "tests/ui/settings_harness.h"
#include "text/message_manager.h"
#include "tools/databuild/message_writer.h"
#include "ui/computer_control.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/message_win.h"
#include "ui/system/system_menu.h"
#include "tests/support/map_screen_reset.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;
using W = zorel::test::World;

// This is the source text that Messages compiles. Tests compare against GetMessage(13628), the
// form the message set hands out, not against this literal.
constexpr const char* kSaveHint = "存檔暫不可用";
// "No saved game.", in the game's code page.
constexpr const char* kNoSaveData = "\xB5\x4C\xAB\x4F\xA6\x73\xB8\xEA\xAE\xC6\xA1\x43";

// Shared by the window tests and the map tests. It supplies a small message set and builds input
// scripts, whose passes the modal run consumes one after another, from menu rows instead of raw
// coordinates.
class SystemMenuHarness : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        Messages({{13628, kSaveHint}, {13594, "back to the title?"}, {13593, "leave the story?"}});
        GetMessageManager().ClearArgs();
    }
    void TearDown() override {
        ReleaseMessageSet();
        // Some tests set this global to 1 and leave it so. Clearing it here keeps the next test
        // from starting with events held back.
        EventsSuppressed = 0;
        SettingsHarness::TearDown();
    }
    // Replaces the whole message set, so an id missing from the map is gone afterwards, even if
    // SetUp had supplied it. The assertions return from this helper only; the calling test carries
    // on after a failure.
    void Messages(const std::map<std::uint32_t, std::string>& sources) {
        std::map<std::uint32_t, std::string> programs;
        for (const auto& [id, source] : sources) {
            std::string error;
            ASSERT_TRUE(databuild::CompileMessageProgram(source, &programs[id], &error)) << error;
        }
        // The old set is released before messageImage_ is rewritten, because the attached set was
        // given a pointer into that same string.
        ReleaseMessageSet();
        ASSERT_TRUE(databuild::MessageSetImage(programs, &messageImage_));
        ASSERT_TRUE(AttachMessageSet(messageImage_.data(), messageImage_.size()));
    }
    // A click and one more idle pass.
    static std::vector<PopupPass> Click(int x, int y) { return Then(LeftClick(x, y), {{{x, y, 0}}}); }
    static std::vector<PopupPass> Idle(int n = 12) { return std::vector<PopupPass>(static_cast<std::size_t>(n), PopupPass{{5, 5, 0}}); }
    // The point inside the menu's row (counting shown rows only) of a menu with that many rows.
    static SViewPoint Row(int row, int rows) {
        // The anchor depends on the window's height, so the row count must match what the menu
        // really shows. Eight rows give 7 * 40 + 28 + 12 + 114 = 434, nine give 474, and a wrong
        // count would shift the click.
        const int h = (rows - 1) * 40 + 28 + 12 + 114;
        const SAnchor at = GetDialogAnchor(kSystemMenuWidth, h);
        // Rows are 40 apart, with a further gap of 12 before the seventh. Row 6 therefore lies at
        // 30 + 240 + 12 = 282 below the anchor; the last 20 and 10 move the point inside the
        // entry.
        return {at.x + 50 + 20, at.y + 30 + 40 * row + (row >= 6 ? 12 : 0) + 10};
    }
    static std::vector<PopupPass> ClickRow(int row, int rows = 8) {
        const SViewPoint p = Row(row, rows);
        return Click(p.x, p.y);
    }
    // Records the key guide shown while the cursor rests on a row. The result is written when the
    // script runs, not when it is built, so the string behind the pointer must outlive the run. A
    // missing frame or guide is recorded as empty.
    static std::vector<PopupPass> Hover(int row, int rows, std::string* guide) {
        const SViewPoint p = Row(row, rows);
        const auto note = [guide] {
            const CFrame* frame = GetCurrentFrame();
            *guide = frame != nullptr && frame->keyGuide != nullptr ? frame->keyGuide : "";
        };
        // The cursor reaches the entry in the second pass and its update reads it in the third.
        return {{{p.x, p.y, 0}}, {{p.x, p.y, 0}}, {{p.x, p.y, 0}}, {{p.x, p.y, 0}, false, note}};
    }

    // A member, not a local of Messages, so that the bytes handed to AttachMessageSet stay
    // allocated until TearDown has released the set.
    std::string messageImage_;
};

// ---------------------------------------------------------------------------------------------
// The window

class SystemMenuWindowTest : public SystemMenuHarness {};

// Flags are indexed by entry, and 0 greys an entry out. The enabled rows and the greyed-out
// settings row are the counter-cases: they must leave the guide empty.
TEST_F(SystemMenuWindowTest, OnlyGreyedOutFileEntriesExplainThemselves) {
    struct Case {
        const char* what;
        std::array<std::uint8_t, 9> flags;
        int row;
        std::string hint;
    };
    const std::array<std::uint8_t, 9> all{1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<Case> cases = {
        {"save greyed out", {0, 1, 1, 1, 1, 1, 1, 1, 1}, 0, "SAVE"},
        {"load greyed out", {1, 0, 1, 1, 1, 1, 1, 1, 1}, 1, kNoSaveData},
        {"save enabled", all, 0, ""},
        {"load enabled", all, 1, ""},
        {"settings greyed out", {1, 1, 0, 1, 1, 1, 1, 1, 1}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting text differs from every expected hint, so a case that expects an empty
        // guide cannot pass unless the hover step really ran.
        std::string guide = "untouched";
        // Hovering never ends the modal run, so a right click follows it; without one the run
        // would have no scripted way out.
        Script(Then(Hover(c.row, 8, &guide), RightClick()));
        EXPECT_EQ(RunSystemMenuWindow(c.flags.data(), 0, false), kSystemMenuCancel);
        // "SAVE" is only a tag in the table. It is replaced here by the text of message 13628 as
        // the message set returns it.
        const std::string expected = c.hint == "SAVE" ? std::string(GetMessage(13628)) : c.hint;
        EXPECT_EQ(guide, expected);
    }
}

TEST_F(SystemMenuWindowTest, TheSaveHintIsCutOnAWholeCharacter) {
    // Forty double-byte characters: the 63-byte hint keeps 31 of them, never half of the 32nd.
    std::string longHint;
    for (int i = 0; i < 40; ++i) longHint += "存";
    Messages({{13628, longHint}});
    const std::array<std::uint8_t, 9> flags{0, 1, 1, 1, 1, 1, 1, 1, 1};
    std::string guide;
    Script(Then(Hover(0, 8, &guide), RightClick()));
    (void)RunSystemMenuWindow(flags.data(), 0, false);
    // 31 * 2 = 62. A 63rd byte would fit the limit but would be the first half of the next
    // character.
    EXPECT_EQ(guide.size(), 62u);
    EXPECT_EQ(guide, std::string(GetMessage(13628)).substr(0, 62));
}

TEST_F(SystemMenuWindowTest, RightClickEscapeAndTheCloseButtonCancel) {
    // The same height formula as in Row, for eight rows. The close button is placed from the
    // window's bottom edge, so its click depends on this value.
    const int h = 7 * 40 + 28 + 12 + 114;
    const SAnchor at = GetDialogAnchor(kSystemMenuWidth, h);
    struct Case {
        const char* what;
        std::vector<PopupPass> script;
        Strings sounds;
    };
    const std::vector<Case> cases = {
        {"right click", RightClick(), {"Se 2"}},
        {"Escape", Keys({platform::kKeyEscape}), {"Se 2"}},
        {"close button", Click(at.x + 105 + 8 + 10, at.y + h - 52 + 8 + 10), {"Se 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        (void)TakeSoundLog();
        EXPECT_EQ(RunSystemMenuWindow(nullptr, 0, false), kSystemMenuCancel);
        // The log was emptied just before the run, so it holds this run's sounds only: exactly one
        // cancel sound for each way out.
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_TRUE(ScriptDone());
    }
    // The frame loop ending the menu counts as cancel too.
    Script({{{5, 5, 0}, true}});
    EXPECT_EQ(RunSystemMenuWindow(nullptr, 0, false), kSystemMenuCancel);
}

TEST_F(SystemMenuWindowTest, AGreyedOutEntryDoesNotEndTheMenu) {
    const std::array<std::uint8_t, 9> flags{0, 1, 1, 1, 1, 1, 1, 1, 1};
    Script(Then(ClickRow(0), ClickRow(2)));
    // Result 2 together with a finished script shows that the first click was consumed without
    // ending the run and that the menu still took the second one.
    EXPECT_EQ(RunSystemMenuWindow(flags.data(), 0, false), 2);
    EXPECT_TRUE(ScriptDone());
}

// The result names the entry, not the row on screen. Without the hero-story entry, number 7, the
// row below it moves up, so row 7 returns 8; with the entry, row 7 returns 7 and row 8 returns 8.
// Rows above it are the same in both layouts.
TEST_F(SystemMenuWindowTest, TheRowsCloseUpWithoutTheHeroStoryEntryAndKeepTheirResults) {
    struct Case {
        bool hero;
        int row;
        int result;
    };
    for (const Case& c : {Case{false, 6, 6}, Case{false, 7, 8}, Case{true, 7, 7}, Case{true, 8, 8}, Case{false, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero << " row " << c.row);
        // The row count follows the hero flag, because the extra row makes the window taller and
        // moves its anchor.
        Script(ClickRow(c.row, c.hero ? 9 : 8));
        EXPECT_EQ(RunSystemMenuWindow(nullptr, 0, c.hero), c.result);
        EXPECT_TRUE(ScriptDone());
    }
    // The guide stays up with the filter after a choice, and goes with a cancel.
    Script(ClickRow(2));
    (void)RunSystemMenuWindow(nullptr, 0, false);
    EXPECT_TRUE(GetFilterWinMgr()->IsVisible());
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, kSystemMenuGuide);
    // This run starts with the guide left up by the choice before it, so the checks below show
    // that a cancel takes down even a guide that was already there.
    Script(RightClick());
    (void)RunSystemMenuWindow(nullptr, 0, false);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
}

// ---------------------------------------------------------------------------------------------
// The map screen's menu

class SystemMenuMapTest : public SystemMenuHarness {
protected:
    // Builds on the window harness, then exchanges its heap for a larger one and sets up a
    // scenario with Cao as the player. The heap must be in place before the world and the map
    // managers are built or reset.
    void SetUp() override {
        SystemMenuHarness::SetUp();
        // A slot holds 4 MiB: the map tests' heap is larger than the settings' one.
        GetGameHeap().Detach();
        // aligned_alloc wants a size that is a multiple of the alignment; 64 MiB is a multiple of
        // 4096.
        bigRegion_ = std::aligned_alloc(4096, kBigHeap);
        ASSERT_NE(bigRegion_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(bigRegion_, kBigHeap));
        world_.BuildStandardScenario();
        world_.SetPlayer(W::kCao);
        // Location kind 1 is the starting point in which saving is allowed; the mask test returns
        // to it before each case.
        world_.Officer(W::kCao).SetLocationKind(1);
        ASSERT_TRUE(platform::CreateUserFolders());
        ResetMapScreen();
        ResetGunzeiManager();
        ResetBattleResolutions();
        // The tests that leave the menu without ending the frame expect to find this same mode
        // afterwards.
        StrategyLoopMode = kLoopPaused;
    }
    // Order matters. The pending load is released while the large heap is still attached, the
    // region is freed only after Detach, and the settings heap is attached again before the base
    // TearDown runs.
    void TearDown() override {
        SetWarFieldPresent(false);
        SetBattleAdvicePresent(false);
        StrategyLoopMode = kLoopPaused;
        ReleasePendingLoad();
        GetGameHeap().Detach();
        std::free(bigRegion_);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        SystemMenuHarness::TearDown();
    }
    // A slot file whose header is valid (the body is not needed to list it).
    static void PutSlot(int slot) {
        // Writes the header area alone, through the same build and write functions that make a
        // valid header, so that the slot counts as loadable.
        SSaveSlotHeader header;
        InitSaveHeader(header);
        BuildSaveHeader(header, "kept");
        std::vector<std::uint8_t> area(kSaveHeaderAreaSize);
        ASSERT_TRUE(WriteSaveHeader(header, area.data()));
        std::string path;
        ASSERT_TRUE(SaveSlotPath(path, slot));
        ASSERT_TRUE(platform::WriteFileAtomically(path, area.data(), area.size()));
    }
    static std::array<std::uint8_t, 9> Mask() {
        // The mask starts as zeros, so an entry that BuildSystemMenuMask failed to write would
        // read as greyed out and fail the checks for 1.
        std::array<std::uint8_t, 9> mask{};
        BuildSystemMenuMask(mask.data());
        return mask;
    }

    static constexpr std::size_t kBigHeap = 64u << 20;
    void* bigRegion_ = nullptr;
    zorel::test::TestWorld world_;
};

// Only the save entry varies between the cases. Load stays at 1 because slot 4 holds a valid
// header, and the other seven entries are expected to be 1 throughout.
TEST_F(SystemMenuMapTest, TheEnableMask) {
    PutSlot(4);
    struct Case {
        const char* what;
        void (*arrange)(zorel::test::TestWorld&);
        bool save;
    };
    const std::vector<Case> cases = {
        {"on the map", [](zorel::test::TestWorld&) {}, true},
        {"location kind 3", [](zorel::test::TestWorld& w) { w.Officer(W::kCao).SetLocationKind(3); }, true},
        {"location kind 4", [](zorel::test::TestWorld& w) { w.Officer(W::kCao).SetLocationKind(4); }, true},
        {"location kind 5", [](zorel::test::TestWorld& w) { w.Officer(W::kCao).SetLocationKind(5); }, false},
        {"location kind 6", [](zorel::test::TestWorld& w) { w.Officer(W::kCao).SetLocationKind(6); }, false},
        {"location kind out of range", [](zorel::test::TestWorld& w) { w.Officer(W::kCao).locationKind = 9; }, false},
        {"story events held back", [](zorel::test::TestWorld&) { EventsSuppressed = 1; }, false},
        {"busy in a city",
         [](zorel::test::TestWorld& w) {
             // A city alone does not decide it. Kind 2 with behaviour id 0xFFFF blocks saving,
             // while the next case, also kind 2 but with an action of kind 20, allows it.
             w.Officer(W::kCao).SetLocationKind(2);
             w.Officer(W::kCao).behaviorId = 0xFFFF;
         },
         false},
        {"in a city with an action of kind 20",
         [](zorel::test::TestWorld& w) {
             (void)w.AddAction(0, 20, 0, 5, {W::kCao});
             w.Officer(W::kCao).SetLocationKind(2);
         },
         true},
        {"a battle showing its view",
         [](zorel::test::TestWorld& w) {
             w.Game().state.sceneMode = 2;
             // The war field has to be made present first, because the next line writes through
             // the pointer that GetWarField returns.
             SetWarFieldPresent(true);
             GetWarField()->battleView = true;
         },
         false},
        {"a guided battle",
         [](zorel::test::TestWorld& w) {
             w.Game().state.sceneMode = 2;
             // Two conditions meet here: the battle advice is present and the scenario number is
             // 51. The next case keeps the advice but uses scenario 50, and saving is allowed
             // again.
             w.Game().state.scenarioNo = 51;
             SetBattleAdvicePresent(true);
         },
         false},
        {"the battle advice outside a guided battle",
         [](zorel::test::TestWorld& w) {
             w.Game().state.sceneMode = 2;
             w.Game().state.scenarioNo = 50;
             SetBattleAdvicePresent(true);
         },
         true},
        {"a battle view on the map", [](zorel::test::TestWorld&) {
             // The view flag is the same as in the earlier battle case, but sceneMode is 0 here,
             // so it must not block saving.
             SetWarFieldPresent(true);
             GetWarField()->battleView = true;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the starting point before each case. The player's behaviour id and added actions
        // are not reset, so a new case that depends on them has to set them itself.
        world_.Officer(W::kCao).SetLocationKind(1);
        world_.Game().state.sceneMode = 0;
        world_.Game().state.scenarioNo = 0;
        EventsSuppressed = 0;
        SetWarFieldPresent(false);
        SetBattleAdvicePresent(false);
        c.arrange(world_);
        const std::array<std::uint8_t, 9> mask = Mask();
        EXPECT_EQ(mask[kMenuSave], c.save ? 1 : 0);
        EXPECT_EQ(mask[kMenuLoad], 1);
        for (int e = 2; e < 9; ++e) EXPECT_EQ(mask[static_cast<std::size_t>(e)], 1) << e;
    }
    // Without a valid slot there is nothing to load.
    std::string path;
    // Slot 4 is the only one this test wrote. With its file removed, the load entry must go to 0.
    ASSERT_TRUE(SaveSlotPath(path, 4));
    ASSERT_TRUE(platform::RemoveFile(path));
    EXPECT_EQ(Mask()[kMenuLoad], 0);
}

// Puts recognisable values in everything the menu borrows, opens and cancels it, and expects each
// value back. The state during the run is sampled too, since otherwise a menu that changed nothing
// would also pass.
TEST_F(SystemMenuMapTest, ClosingPutsTheMapScreenBack) {
    CFilterWinMgr& manager = *GetFilterWinMgr();
    manager.Caption().captionImage = 40;
    std::strcpy(manager.Caption().caption, "caption");
    manager.SetVisible(false);
    CWindowLayerSet& layers = Layers();
    // The counters are compared with their values before the menu, not with zero, so the test
    // holds whatever the layers' state was at the start.
    std::array<int, kWindowLayerCount> counters{};
    for (int l = 0; l < kWindowLayerCount; ++l) counters[static_cast<std::size_t>(l)] = layers.DisableCounter(l);
    SetWarFieldPresent(true);
    // Neither starting value is the expected one, so a sampling step that never ran would fail the
    // checks.
    int markersDuring = -1;
    bool menuOpenDuring = false;
    const auto note = [&] {
        markersDuring = ArmyMarkersShown;
        menuOpenDuring = GetWarField()->menuOpen;
    };
    Script(Then({{{5, 5, 0}, false, note}}, RightClick()));
    CFieldOperate control;
    control.RunSystemMenu();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(markersDuring, 0);
    EXPECT_TRUE(menuOpenDuring);
    EXPECT_EQ(ArmyMarkersShown, 1);
    EXPECT_FALSE(GetWarField()->menuOpen);
    EXPECT_EQ(manager.Caption().captionImage, 40);
    EXPECT_STREQ(manager.Caption().caption, "caption");
    // The filter was hidden before the menu opened, so it must be hidden again, not merely left as
    // the menu had it.
    EXPECT_FALSE(manager.IsVisible());
    for (int l = 0; l < kWindowLayerCount; ++l) EXPECT_EQ(layers.DisableCounter(l), counters[static_cast<std::size_t>(l)]) << l;
    EXPECT_EQ(StrategyLoopMode, kLoopPaused);
    EXPECT_EQ(GetCurrentFrame()->state, kFrameRunning);
}

// Choosing the return to the title lifts the hold on events while the question is up, and
// answering no must put it back. The value goes 1, 0, 1.
TEST_F(SystemMenuMapTest, DecliningTheReturnToTheTitleKeepsEventsHeldBack) {
    EventsSuppressed = 1;
    bool heldDuringQuestion = true;
    const auto note = [&] { heldDuringQuestion = EventsSuppressed != 0; };
    // The idle passes let the question open before it is sampled and answered with N. The menu
    // then comes back, which is why a right click is needed to leave it.
    Script(Then(Then(ClickRow(6), Idle()), Then({{{5, 5, 0}, false, note}}, Then(Then(Keys({platform::kKeyN}), Idle()), RightClick()))));
    CFieldOperate control;
    control.RunSystemMenu();
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(heldDuringQuestion);
    EXPECT_EQ(EventsSuppressed, 1);
    EXPECT_EQ(StrategyLoopMode, kLoopPaused);
    EXPECT_FALSE(IsComputerControlOn()) << "the answer to the question hands the player's commands to no one";
}

// Writes a real slot from the test world and loads it through the menu. The loaded data is not
// applied here: the frame ends and the buffer stays pending, until TearDown releases it in this
// test.
TEST_F(SystemMenuMapTest, ALoadEndsTheFrameForTheResumeFlow) {
    zorel::test::ClearMapObjects();
    zorel::test::GiveRecordIds(GetGameData());
    ASSERT_TRUE(WriteSaveSlot(2, "kept"));
    StartMessageLog();  // the load question is answered yes
    // The load entry, then the one listed slot in the slot window.
    Script(Then(Then(ClickRow(1), Idle(20)), Click(140 + 91 + 169, 78 + 27 + 58)));
    CFieldOperate control;
    control.RunSystemMenu();
    StopMessageLog();
    EXPECT_TRUE(ScriptDone());
    // Leaving takes three marks together: the loop mode, the frame's state and the window
    // manager's flag. Compare the cancelled menu, which stays paused with the frame running.
    EXPECT_EQ(StrategyLoopMode, kLoopLeave);
    EXPECT_EQ(GetCurrentFrame()->state, 2);
    EXPECT_TRUE(GetStrategyWinMgr().m_Leaving);
    EXPECT_NE(PendingLoadBuffer, nullptr);
    EXPECT_EQ(ArmyMarkersShown, 1);
}

// Both entries leave the map loop in the same way and differ only in the frame's final state: 2
// for the title, kFrameQuit for quitting. Y answers the question that follows the click.
TEST_F(SystemMenuMapTest, QuitAndTheReturnToTheTitleEndTheFrame) {
    struct Case {
        const char* what;
        int row;
        int frameState;
    };
    for (const Case& c : {Case{"return to the title", 6, 2}, Case{"quit, the eighth row", 7, kFrameQuit}}) {
        SCOPED_TRACE(c.what);
        // The first case ends the frame and marks the screen as leaving, so all three marks are
        // set back before the next one; otherwise its checks could pass on old values.
        GetCurrentFrame()->state = kFrameRunning;
        StrategyLoopMode = kLoopPaused;
        GetStrategyWinMgr().m_Leaving = false;
        Script(Then(Then(ClickRow(c.row), Idle()), Keys({platform::kKeyY})));
        CFieldOperate control;
        control.RunSystemMenu();
        EXPECT_EQ(StrategyLoopMode, kLoopLeave);
        EXPECT_EQ(GetCurrentFrame()->state, c.frameState);
        EXPECT_TRUE(GetStrategyWinMgr().m_Leaving);
        EXPECT_EQ(ArmyMarkersShown, 1);
        // Y confirms the question and must not also reach the map as a command.
        EXPECT_FALSE(IsComputerControlOn());
    }
}

}  // namespace
