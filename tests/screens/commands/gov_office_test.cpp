// The government office: which family buttons each post sees and may press, the locks of the
// story, the column's layout, the switch from one family menu to another without leaving, the
// councils that fall due and the restoring at the end of a visit.
#include "screens/commands/gov_office_win.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "command/command_frame.h"
#include "command/seichou_commands.h"
#include "data/ninmujou.h"
#include "screens/commands/command_state.h"
#include "screens/commands/player_dispatch.h"
#include "screens/commands/new_game_opening.h"
#include "screens/strategy_screen.h"
#include "render/view_module.h"
#include "stage/core/stage.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/map_screen_reset.h"
#include "tests/support/still_watch.h"
#include "tests/ui/popup_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// Bit i of a mask stands for button 167 + i.
constexpr unsigned Ids(std::initializer_list<int> ids) {
    // Bit 0 is button 167 and bit 10 is button 177. An id below 167 would make the shift count
    // negative, which is not valid in C++.
    unsigned mask = 0;
    for (int id : ids) mask |= 1u << (id - 167);
    return mask;
}
// Eleven buttons give bits 0 to 10, so this is 0x7FF; the leave button alone is bit 10, 0x400.
constexpr unsigned kAll = Ids({167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177});
constexpr unsigned kLeaveOnly = Ids({177});

// Puts an office window over the standard scenario, on day 100 with Cao as the player. The helpers
// fill the window's entry by hand and read its column back as bit masks, so most tests need
// neither open the window nor run a frame.
class GovOfficeTest : public PopupHarness {
protected:
    // 24 << 20 is 24 MiB. The mapping is made with MAP_NORESERVE, so pages cost memory only once
    // they are touched.
    static constexpr std::size_t kHeapRegion = 24u << 20;

    void SetUp() override {
        PopupHarness::SetUp();
        // The game heap works inside a region the fixture owns, so each test starts with a new,
        // zero-filled one. It has to exist before Init and must outlive Detach.
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        LoadTestTexts({});
        // 12528 is the reason shown for a locked family, 10361 the answer when summoned officers
        // are missing, and 12105 the line the entry checks are expected to say.
        LoadTestMessages({{12528, "locked by the story"},
                          {10361, "not everyone has come"},
                          {12104, "reports"},
                          {12105, "letters to write"},
                          {12106, "a free hand"}});
        world.BuildStandardScenario();
        // The council tests count from this day: a letter with value 100 is due today, one with
        // 101 tomorrow.
        world.SetDay(100);
        world.SetPlayer(W::kCao);
        ResetMapScreen();
        // Layer counts, loop mode and the executed flag are globals that outlive a test, so they
        // are put back to a known state before the window code runs.
        ResetCommandLayerCounts();
        g_CommandExecuted = 0;
        StrategyLoopMode = kLoopRun;
        StartMessageLog();
    }
    void TearDown() override {
        // The order runs against SetUp: the log stops first, messages and texts are released while
        // the heap is still attached, and the region is unmapped only after Detach.
        StopMessageLog();
        g_CommandExecuted = 0;
        StrategyLoopMode = kLoopRun;
        ResetMapScreen();
        ReleaseMessageSet();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        PopupHarness::TearDown();
    }

    // Bit i is the index in the button array. It matches Ids because the column holds ids 167 to
    // 177 in order, so button 168 is index 1 and bit 1.
    static unsigned Shown(const CSeichouMainWinBase& office) {
        unsigned mask = 0;
        // The qualified CCmnView::IsVisible calls the base view's version directly, without
        // virtual dispatch.
        for (std::size_t i = 0; i < office.buttons.size(); ++i)
            if (office.buttons[i].CCmnView::IsVisible()) mask |= 1u << i;
        return mask;
    }
    // A hidden button is not counted even if its enabled flag is set, so this mask is always a
    // subset of Shown.
    static unsigned Enabled(const CSeichouMainWinBase& office) {
        unsigned mask = 0;
        for (std::size_t i = 0; i < office.buttons.size(); ++i)
            if (office.buttons[i].CCmnView::IsVisible() && office.buttons[i].IsEnabled()) mask |= 1u << i;
        return mask;
    }
    // Stands in for a visit: it sets who is where, then works out the column and the locks again.
    // Changes to posts or story locks reach the buttons through this call, so tests repeat it
    // after each change.
    static void Refresh(CSeichouMainWinBase& office, int officer, int city) {
        office.entry.officer = officer;
        office.entry.city = city;
        office.LayoutButtons();
        office.RefreshEnabled();
    }
    // A council letter of the player's officer in his city, due on the day, summoning the officers.
    CNinmujou& CouncilLetter(int day, std::initializer_list<int> officers) {
        // The letter sits at index 30 with kind 40, and the tests edit it later through
        // ninmujous[30]. Target word 0 names the city and letterValue the day.
        CNinmujou& letter = world.GiveLetter(30, 40, officers);
        letter.SetTargetWord(0, W::kXuchang);
        letter.letterValue = day;
        return letter;
    }

    TestWorld world;
    void* region_ = nullptr;
};

// A plain TEST is enough here, because only the constant family table is read and no world or heap
// is needed.
TEST(GovOfficeFamilies, TheColumnInItsOrderWithItsPicturesAndLocks) {
    struct Row {
        int id, kind, locks;
    };
    // Columns are button id, picture kind and number of lock bits. A family with 0 locks, as the
    // leave button has, can never be locked by the story.
    constexpr Row kRows[] = {{167, 63, 3}, {168, 54, 3}, {169, 55, 3}, {170, 64, 2}, {171, 56, 4}, {172, 57, 7},
                             {173, 60, 2}, {174, 58, 7}, {175, 59, 4}, {176, 61, 3}, {177, 62, 0}};
    // The sizes are compared first, so that the loop below cannot read past the end of kRows.
    ASSERT_EQ(std::size(kRows), kOfficeFamilies.size());
    for (std::size_t i = 0; i < kOfficeFamilies.size(); ++i) {
        EXPECT_EQ(kOfficeFamilies[i].id, kRows[i].id);
        EXPECT_EQ(kOfficeFamilies[i].imageKind, kRows[i].kind) << kRows[i].id;
        EXPECT_EQ(kOfficeFamilies[i].lockCount, kRows[i].locks) << kRows[i].id;
    }
    // The groups of bits, by family: diplomacy runs over two bytes, appointment and reward too.
    const SOfficeFamily* diplomacy = FindOfficeFamily(172);
    ASSERT_NE(diplomacy, nullptr);
    // Counted as byte * 8 + bit, the first lock is 1 * 8 + 4 = 12 and the last 2 * 8 + 2 = 18.
    // That is a span of seven, the same as the family's lock count.
    EXPECT_EQ(diplomacy->locks[0].byte, 1);
    EXPECT_EQ(diplomacy->locks[0].bit, 4);
    EXPECT_EQ(diplomacy->locks[6].byte, 2);
    EXPECT_EQ(diplomacy->locks[6].bit, 2);
    // 166 and 178 lie just outside the column at either end, and the lookup answers null for both.
    EXPECT_EQ(FindOfficeFamily(166), nullptr);
    EXPECT_EQ(FindOfficeFamily(178), nullptr);
}

TEST_F(GovOfficeTest, EachPostSeesAndMayPressItsFamilies) {
    struct Case {
        const char* name;
        int officer, city;
        unsigned shown, enabled;
    };
    // Against the full column, corps lacks 172 and 175, retainer lacks 167 and 175, and
    // cityRetainer lacks 167, 172 and 175.
    const unsigned corps = Ids({167, 168, 169, 170, 171, 173, 174, 176, 177});
    const unsigned retainer = Ids({168, 169, 170, 171, 172, 173, 174, 176, 177});
    const unsigned cityRetainer = Ids({168, 169, 170, 171, 173, 174, 176, 177});
    // A serving officer without a post holds post 12, which sees no stratagems.
    const unsigned plain = Ids({168, 169, 170, 173, 174, 177});
    // Shown follows the post and enabled also follows the city. The two differ for Xiahou and Li
    // in Xuchang: their buttons stay in view, but only leave can be pressed.
    const Case cases[] = {
        {"the ruler in his city", W::kCao, W::kXuchang, kAll, kAll},
        {"the ruler in a city of another corps", W::kCao, W::kPuyang, kAll, kAll},
        {"a corps leader in a city of his corps", W::kXiahou, W::kPuyang, corps, corps},
        {"a corps leader in a city of another corps", W::kXiahou, W::kXuchang, corps, kLeaveOnly},
        {"the force's first key retainer in his city", W::kXun, W::kXuchang, retainer, retainer},
        {"a city's key retainer in his city", W::kLi, W::kChenliu, cityRetainer, cityRetainer},
        {"a city's key retainer elsewhere", W::kLi, W::kXuchang, cityRetainer, kLeaveOnly},
        {"a plain officer in his city", W::kBian, W::kXuchang, plain, plain},
        {"an officer of another force", W::kLiu, W::kXuchang, kLeaveOnly, kLeaveOnly},
        {"a city that names none", W::kCao, 60, kLeaveOnly, kLeaveOnly},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps visibility and reasons from the case before out of the
        // masks.
        CSeichouMainWinBase office;
        Refresh(office, c.officer, c.city);
        EXPECT_EQ(Shown(office), c.shown) << c.name;
        EXPECT_EQ(Enabled(office), c.enabled) << c.name;
    }
}

TEST_F(GovOfficeTest, AFamilyLockedWholeIsDisabledWithTheStorysReason) {
    CSeichouMainWinBase office;
    // Two of the three domestic bits: still open.
    world.SetLock(0, true);
    // Locks 0 and 1 belong to button 168, whose third bit is lock 2. One open bit is enough to
    // keep a family usable.
    world.SetLock(1, true);
    Refresh(office, W::kCao, W::kXuchang);
    EXPECT_EQ(Enabled(office), kAll);
    // reasons runs parallel to buttons, so index 1 is button 168. A family that is still open has
    // an empty reason.
    EXPECT_STREQ(office.reasons[1].data(), "");
    // All three, and every other family's bits as well: only the leave button stays.
    for (int lock = 0; lock < 5 * 8; ++lock) world.SetLock(lock, true);
    Refresh(office, W::kCao, W::kXuchang);
    EXPECT_EQ(Shown(office), kAll);
    EXPECT_EQ(Enabled(office), kLeaveOnly);
    // The bound i + 1 < size leaves out the last entry, the leave button, whose reason is checked
    // to be empty afterwards.
    for (std::size_t i = 0; i + 1 < office.buttons.size(); ++i)
        EXPECT_STREQ(office.reasons[i].data(), "locked by the story") << kOfficeFamilies[i].id;
    EXPECT_STREQ(office.reasons.back().data(), "");
    // One bit of the diplomacy group cleared: diplomacy alone opens again.
    world.SetLock(2 * 8 + 1, false);
    Refresh(office, W::kCao, W::kXuchang);
    // Lock 2 * 8 + 1 = 17 falls inside the diplomacy span of 12 to 18, so clearing it opens 172
    // and no other family.
    EXPECT_EQ(Enabled(office), Ids({172, 177}));
    EXPECT_TRUE(IsOfficeFamilyLocked(167));
    EXPECT_FALSE(IsOfficeFamilyLocked(172));
    // All the other bits are still set here, yet 177 stays open because it has no lock bits of its
    // own.
    EXPECT_FALSE(IsOfficeFamilyLocked(177));
}

TEST_F(GovOfficeTest, ALongReasonIsCutOnACharacterBoundary) {
    // The fixture's messages are released before the long text is loaded in their place; TearDown
    // releases the new set.
    ReleaseMessageSet();
    std::string longText;
    // Nine characters five times make 45, or 90 bytes at two bytes each, well over what a reason
    // can hold.
    for (int i = 0; i < 5; ++i) longText += "此指令目前無法執行";
    LoadTestMessages({{12528, longText}});
    world.SetLock(0, true);
    world.SetLock(1, true);
    world.SetLock(2, true);
    CSeichouMainWinBase office;
    Refresh(office, W::kCao, W::kXuchang);
    const std::string reason = office.reasons[1].data();
    ASSERT_FALSE(reason.empty());
    // The three checks together allow one length only. Below 64, even and at least 62 means 62
    // bytes, or 31 whole characters; a cut at 63 would split the 32nd.
    EXPECT_LT(reason.size(), 64u);
    EXPECT_EQ(reason.size() % 2, 0u) << "whole double-byte characters only";
    EXPECT_GE(reason.size(), 62u) << "as much as fits";
}

TEST_F(GovOfficeTest, TheColumnOpensAGapBeforeTheAppointmentsAndTheLeaveButton) {
    CSeichouMainWinBase office;
    Refresh(office, W::kCao, W::kXuchang);
    // Buttons step by 38, but 228 to 274 and 350 to 396 are steps of 46, which is 8 more for the
    // gap.
    const int expected[] = {0, 38, 76, 114, 152, 190, 228, 274, 312, 350, 396};
    for (std::size_t i = 0; i < office.buttons.size(); ++i) {
        // buttonAt is the worked-out place and buttons[i].y the place in use; they agree once the
        // office is no longer opening.
        EXPECT_EQ(office.buttonAt[i].y, expected[i]) << kOfficeFamilies[i].id;
        EXPECT_EQ(office.buttons[i].y, expected[i]) << kOfficeFamilies[i].id;
    }
    // A separator takes the y of the button just above its gap: index 6 at 228 and index 9 at 350.
    EXPECT_EQ(office.separatorAt[0].y, 228);
    EXPECT_EQ(office.separatorAt[1].y, 350);
    // An officer without a post (no council, no stratagem, no reward, no supplies): the gap comes
    // after the mission button all the same.
    Refresh(office, W::kBian, W::kXuchang);
    // Bian sees indices 1, 2, 3, 6, 7 and 10. Index 6 is the fourth of these and stands at 3 * 38
    // = 114, index 7 follows at 160 and the leave button at 206. Hidden buttons take up no room.
    EXPECT_EQ(office.buttonAt[6].y, 3 * 38);
    EXPECT_EQ(office.buttonAt[7].y, 3 * 38 + 46);
    EXPECT_EQ(office.buttonAt[10].y, 3 * 38 + 46 + 46);
    EXPECT_EQ(office.separatorAt[0].y, 3 * 38);
    // Indices 8 and 9 are hidden, so the second separator moves up to index 7, the last button
    // shown before leave.
    EXPECT_EQ(office.separatorAt[1].y, 3 * 38 + 46);
    // While the office opens the buttons wait off the window.
    office.opening = 1;
    office.LayoutButtons();
    EXPECT_EQ(office.buttons[1].x, -284);
}

TEST_F(GovOfficeTest, ADueCouncilStartsEvenWithSummonedOfficersMissing) {
    // Xiahou is in Puyang, not in the council's city.
    CouncilLetter(100, {W::kCao, W::kXiahou});
    // With the second argument true the call only answers whether a council would start; with
    // false, as further down, it also speaks to the player.
    EXPECT_TRUE(RunDueCouncil(true, true, false)) << "its day has come";
    world.Game().ninmujous[30].letterValue = 101;
    EXPECT_FALSE(RunDueCouncil(true, true, false)) << "tomorrow's council waits for everyone";
    EXPECT_TRUE(TakeMessageLog().empty()) << "a check alone tells nothing";
    EXPECT_FALSE(RunDueCouncil(true, false, false));
    const std::vector<std::string> log = TakeMessageLog();
    // The log must hold a line before front() may be used, so this check ends the test if it is
    // empty.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("not everyone has come"), std::string::npos) << log.front();
    // Everyone summoned is here: tomorrow's council may start today.
    world.Game().ninmujous[30].bushouId[1] = static_cast<std::int16_t>(W::kXun);
    // Xun takes Xiahou's place in the list and is in Xuchang. The letter is still dated 101, so
    // the answer changes through attendance alone.
    EXPECT_TRUE(RunDueCouncil(true, true, false));
    // A letter of another kind, or for another city, holds no council.
    world.Game().ninmujous[30].letterKind = 12;
    EXPECT_FALSE(RunDueCouncil(true, true, false));
    world.Game().ninmujous[30].letterKind = 41;
    world.Game().ninmujous[30].SetTargetWord(0, W::kChenliu);
    EXPECT_FALSE(RunDueCouncil(true, true, false));
}

TEST_F(GovOfficeTest, OnEntryTheOfficerSaysWhatTheForceWants) {
    struct Case {
        const char* name;
        int officer, city;
        std::uint8_t hasLetter;
        std::string said;
    };
    const Case cases[] = {
        {"letters to write", W::kCao, W::kXuchang, 1, "letters to write"},
        {"another corps' city: no word", W::kXiahou, W::kXuchang, 1, ""},
        {"another force's city: no checks", W::kLiu, W::kXuchang, 1, ""},
    };
    for (const Case& c : cases) {
        CSeichouMainWinBase office;
        office.entry.officer = c.officer;
        office.entry.city = c.city;
        office.entry.hasLetter = c.hasLetter;
        // The checks run straight from the entry fields, without opening the window. hasLetter is
        // 1 in every case, so who speaks depends on the officer and the city alone.
        office.RunOfficeEntryChecks();
        std::string said;
        // A spoken line reads "Speaker", a number, then the text. Position 8 is where the number
        // starts, so in "Speaker 12 hello" the next space is at 10 and the text begins at 11. With
        // no such space npos + 1 wraps to 0 and the whole line is kept.
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Speaker ", 0) == 0) said += line.substr(line.find(' ', 8) + 1);
        EXPECT_EQ(said, c.said) << c.name;
    }
}

TEST_F(GovOfficeTest, ClickingAnotherFamilySwitchesMenusWithoutLeaving) {
    CSeichouMainWin office;
    office.entry.officer = W::kCao;
    office.entry.city = W::kXuchang;
    office.Open();
    // The office stands where the main bar stands, below the header.
    const SAnchor bar = GetMainCmdWinAnchor(GetHeaderWinAnchor().y, 110);
    EXPECT_EQ(office.x, bar.x);
    EXPECT_EQ(office.y, bar.y);
    EXPECT_GT(office.y, GetHeaderWinAnchor().y);
    // The opening is ended by hand. With opening still set, LayoutButtons would leave the buttons
    // off the window and the scripted click would find nothing.
    office.opening = 0;
    office.layoutDone = 1;
    office.LayoutButtons();
    office.RefreshEnabled();
    // Each pass notes the family whose menu is open; the buttons take a size the script can click
    // (the bare stations draw no pictures).
    std::vector<int> menus;
    // The pass records -1 when no family menu is open, so a menu that closed too early would show
    // up in the list.
    const PopupPass note{{5, 5, 0}, false, [&menus, &office] {
                             const CMainCmdButton* b = GetOfficeFamilyMenuButton();
                             menus.push_back(b != nullptr ? b->GetId() : -1);
                             for (CMainCmdButton& button : office.buttons) {
                                 button.width = 100;
                                 button.height = 30;
                             }
                         }};
    // Taken after the layout, since the click needs the button's final place. The offset of 10, 10
    // falls inside the 100 by 30 size that the first pass sets.
    const SViewPoint domestic = GetAbsolutePosition(office.buttons[1]);
    const PopupPass idle{{5, 5, 0}};
    // The first note sees the starting menu, the click asks for the other family, two idle passes
    // let the switch happen, the second note sees the result and the right click closes that menu.
    Script(Then(Then({note}, LeftClick(domestic.x + 10, domestic.y + 10)), Then({idle, idle, note}, RightClick())));
    // An activated button is what the command loop acts on. Index 2 is button 169, so the run
    // starts in the military menu.
    Layers().activated = &office.buttons[2];
    const bool stay = RunMainCommandLoop(&office);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(menus, (std::vector<int>{169, 168})) << "military, then domestic at once";
    EXPECT_EQ(GetOfficeFamilyMenuButton(), nullptr);
    // Both the button left behind and the one switched to must lose their forced highlight.
    EXPECT_EQ(office.buttons[1].forcedHover, 0);
    EXPECT_EQ(office.buttons[2].forcedHover, 0);
    EXPECT_TRUE(stay) << "the office stays open";
    office.Close();
}

TEST_F(GovOfficeTest, LeavingRestoresTheOfficerUnlessTheGameIsQuitting) {
    struct Case {
        const char* name;
        int loopMode;
        int locationAfter;
    };
    const Case cases[] = {
        {"the loop plays on", kLoopRun, 0},
        {"the game ends", kLoopEnd, 1},
        {"the loop is left", kLoopLeave, 1},
    };
    for (const Case& c : cases) {
        CBushou& cao = world.Officer(W::kCao);
        cao.locationKind = 1;
        // He starts in Chenliu while the visit is to Xuchang, so finding Xuchang afterwards shows
        // that the exit set the city.
        cao.SetPresentCityId(W::kChenliu);
        SSeichouAudienceArgs args;
        args.Fill(W::kCao, W::kXuchang);
        // The office's first pass ends the visit with the leave button; the mode is set meanwhile.
        int officeModeSeen = -1;
        Script({{{5, 5, 0}, false, [&c, &officeModeSeen] {
                     officeModeSeen = GetStage().officeMode;
                     StrategyLoopMode = c.loopMode;
                     g_OfficeLeaveRequest = 1;
                 }}});
        // The counters of layers 7 and 8 are noted before the visit and compared after it, since a
        // switch-off without its switch-on would keep that layer blocked.
        const int layersBefore = GetWindowLayers().DisableCounter(7);
        const int layers8Before = GetWindowLayers().DisableCounter(8);
        const bool left = RunSeichouMainWindow(args);
        EXPECT_TRUE(left) << c.name;
        EXPECT_EQ(cao.GetLocationKind(), c.locationAfter) << c.name;
        // When the game ends or the loop is left, his location stays at 1 and nothing is asked
        // about his city.
        if (c.locationAfter == 0) {
            EXPECT_EQ(cao.GetPresentCityId(), W::kXuchang) << c.name;
        }
        EXPECT_EQ(GetWindowLayers().DisableCounter(7), layersBefore) << c.name << ": every off has its on";
        EXPECT_EQ(GetWindowLayers().DisableCounter(8), layers8Before) << c.name;
        EXPECT_EQ(officeModeSeen, 1) << c.name << ": the stage is in office mode while the office runs";
        EXPECT_EQ(GetStage().officeMode, 0) << c.name;
        EXPECT_EQ(g_OfficeOpen, 0) << c.name;
        EXPECT_EQ(GetCurrentOfficeWin(), nullptr) << c.name;
        // The mode set inside the pass is global and would carry over into the next case.
        StrategyLoopMode = kLoopRun;
    }
}

TEST_F(GovOfficeTest, TheOfficeStandsOverItsBackgroundUntilItIsLeft) {
    ScopedStillWatch stills;
    CBushou& cao = world.Officer(W::kCao);
    cao.locationKind = 1;
    cao.SetPresentCityId(W::kXuchang);
    SSeichouAudienceArgs args;
    args.Fill(W::kCao, W::kXuchang);
    std::vector<std::int32_t> seen;
    Script({{{5, 5, 0}, false, [&seen] {
                 // The stack has to be read while the office runs, because it is taken down on the
                 // way out. Copying all of it also shows that there is just one background.
                 for (const SStillBgEntry& entry : GetStillBgWinMgr()->stack) seen.push_back(entry.id);
                 g_OfficeLeaveRequest = 1;
             }}});
    EXPECT_TRUE(RunSeichouMainWindow(args));
    // The ruler in his own capital: the office where a ruler resides, in its form for his own city.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{29})) << "the office's background while it runs";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground()) << "taken down with the office";
}

TEST_F(GovOfficeTest, AnOfficerWithAnArmyLeavesTheOfficeWithTheCameraBackOnTheMap) {
    struct Case {
        const char* name;
        int location;
        bool reset;
    };
    const Case cases[] = {
        {"in the city", 0, false},
        {"with an army", 3, true},
        {"in a unit", 4, true},
    };
    for (const Case& c : cases) {
        CBushou& cao = world.Officer(W::kCao);
        cao.locationKind = static_cast<std::uint8_t>(c.location);
        // The request is a flag that stays set, so it is cleared before each visit; otherwise the
        // case before could answer for this one.
        GetViewModuleSlot()->resetRequest = 0;
        SSeichouAudienceArgs args;
        args.Fill(W::kCao, W::kXuchang);
        Script({{{5, 5, 0}, false, [] { g_OfficeLeaveRequest = 1; }}});
        (void)RunSeichouMainWindow(args);
        EXPECT_EQ(GetViewModuleSlot()->resetRequest != 0, c.reset) << c.name;
        // Quitting skips the camera.
        cao.locationKind = static_cast<std::uint8_t>(c.location);
        // The same officer makes the same visit again, now with the loop being left. Even
        // locations 3 and 4 must then ask for no camera reset.
        GetViewModuleSlot()->resetRequest = 0;
        Script({{{5, 5, 0}, false, [] {
                     StrategyLoopMode = kLoopLeave;
                     g_OfficeLeaveRequest = 1;
                 }}});
        (void)RunSeichouMainWindow(args);
        EXPECT_EQ(GetViewModuleSlot()->resetRequest, 0) << c.name << " while leaving the loop";
        StrategyLoopMode = kLoopRun;
    }
    // The view slot is global, so no request is left behind for later tests.
    GetViewModuleSlot()->resetRequest = 0;
}

TEST_F(GovOfficeTest, AfterTheOfficeTheLoopRunsAgainWhenTheClockShowsItRunning) {
    struct Case {
        const char* name;
        bool clockStopped;
        bool panelRequest;
        int modeAfter;
    };
    const Case cases[] = {
        {"the clock runs", false, false, kLoopRun},
        {"the clock is stopped", true, false, kLoopPaused},
        {"the leave asks for the map's panels", false, true, kLoopPaused},
    };
    // The clock button is reached through this global pointer, which is set for this test and
    // cleared at its end.
    g_StrategyScreen = &GetStrategyWinMgr();
    for (const Case& c : cases) {
        world.Officer(W::kCao).locationKind = 1;
        g_StrategyScreen->m_HeaderWin.timeControl.button.stopped = c.clockStopped ? 1 : 0;
        StrategyLoopMode = kLoopRun;
        SSeichouAudienceArgs args;
        args.Fill(W::kCao, W::kXuchang);
        int modeInside = -1;
        Script({{{5, 5, 0}, false, [&c, &modeInside] {
                     // Read first in the pass, before the leave button below can change the mode
                     // itself.
                     modeInside = StrategyLoopMode;
                     // The leave button's own answer, then the office's end.
                     g_OfficeMapPanelRequest = c.panelRequest ? 1 : 0;
                     if (CSeichouMainWinBase* office = GetCurrentOfficeWin(); office != nullptr) {
                         // The leave button is run by a nested call to the command loop. With a
                         // panel request pending it sets the mode to paused, and that must hold
                         // after the office closes although the clock shows running.
                         Layers().activated = &office->buttons.back();
                         (void)RunMainCommandLoop(office);
                     }
                     // The nested call only handles the button and its result is dropped, so this
                     // request is what ends the outer office.
                     g_OfficeLeaveRequest = 1;
                 }}});
        EXPECT_TRUE(RunSeichouMainWindow(args)) << c.name;
        EXPECT_EQ(modeInside, kLoopPaused) << c.name << ": the office pauses the loop";
        EXPECT_EQ(StrategyLoopMode, c.modeAfter) << c.name;
    }
    // The button is set through the pointer, so this has to come before the pointer is cleared.
    g_StrategyScreen->m_HeaderWin.timeControl.button.stopped = 1;
    g_StrategyScreen = nullptr;
}

TEST_F(GovOfficeTest, TheLeaveButtonAnswersAPendingMapPanelRequest) {
    CSeichouMainWin office;
    office.entry.officer = W::kCao;
    office.entry.city = W::kXuchang;
    office.Open();
    for (const bool requested : {false, true}) {
        // Each round starts from running, so a paused mode afterwards can come only from the
        // request.
        StrategyLoopMode = kLoopRun;
        g_OfficeMapPanelRequest = requested ? 1 : 0;
        Layers().activated = &office.buttons.back();
        // False ends the office, where a family menu that closes gives true and keeps it open.
        EXPECT_FALSE(RunMainCommandLoop(&office)) << "the leave button ends the office";
        EXPECT_EQ(StrategyLoopMode, requested ? kLoopPaused : kLoopRun) << requested;
        // The request is used up by the answer, so a later visit does not pause the loop again.
        EXPECT_EQ(g_OfficeMapPanelRequest, 0) << requested;
    }
    office.Close();
}

TEST_F(GovOfficeTest, TheEntryPlaysAPendingOpeningAndKeepsTheLastOfficersAnswer) {
    // One window serves all cases; only its officer changes, while the city and the letter stay
    // the same.
    CSeichouMainWinBase office;
    office.entry.city = W::kXuchang;
    office.entry.hasLetter = 1;
    struct Case {
        const char* name;
        int officer;   // the office's officer
        int location;  // the player's officer's location kind at the entry
        bool pending;  // the opening still pending afterwards
        bool answered;  // the office's own answer on the letter is said
    };
    const Case cases[] = {
        // The opening played to its end takes the place of the office's own checks.
        {"the player's officer in his office hears the opening", W::kCao, 1, false, false},
        // Not in the office, he is sent there again; the checks go on.
        {"an opening that cannot start stays pending", W::kCao, 0, true, true},
        {"even in another force's city the opening is played", W::kLiu, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An opening that was played is no longer pending, so it is armed again for each case.
        FreshStartFlag = true;
        // The location is set on Cao, the player's officer, even where the office's officer is
        // Liu: the opening looks at the player, the letter check at the entry.
        world.Officer(W::kCao).SetLocationKind(c.location);
        office.entry.officer = c.officer;
        (void)TakeMessageLog();
        office.RunOfficeEntryChecks();
        EXPECT_EQ(IsPlayerOpeningPending(), c.pending);
        std::string said;
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Speaker ", 0) == 0) said += line.substr(line.find(' ', 8) + 1);
        // Searched for rather than compared whole, since the opening may add spoken lines of its
        // own.
        EXPECT_EQ(said.find("letters to write") != std::string::npos, c.answered) << said;
    }
    // The middle case leaves the opening pending, and this global flag would otherwise reach later
    // tests.
    FreshStartFlag = false;
}

}  // namespace
}  // namespace zorel::test
