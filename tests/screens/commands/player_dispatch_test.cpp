// The player officer's command dispatch: its table (the layers round each command and what the
// menu gets back), the layer counters after every row, the sortie from the gate with the focused
// city, which place-menu entries are shown for whom, the mission marks, the city buttons, the
// bar and its city buttons back after the commands that hide them, and the command area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "dialogs/cmd_dlg_base.h"
#include "march/target_func.h"
#include "rules/command_state.h"
#include "screens/commands/command_state.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/player_dispatch.h"
#include "tests/screens/commands/city_buildings_in_area.h"
#include "tests/support/social_wnd_script.h"
#include "tests/screens/map_input_harness.h"
#include "dialogs/facility_work_dlg.h"
#include "dialogs/item_kounyuu_dlg.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;
using Result = EPlayerDispatchResult;

class PlayerDispatchTest : public MapScreenHarness {
protected:
    ScopedSocialWndScript socialScript_;
    void SetUp() override {
        MapScreenHarness::SetUp();
        sorties.clear();
        previousRunner_ = SetPlayerSortieRunner(&RecordSortie);
    }
    void TearDown() override {
        (void)SetPlayerSortieRunner(previousRunner_);
        MapScreenHarness::TearDown();
    }
    TestWorld& World() { return map_.world; }
    static void Focus(int city) { Screen().m_FocusTarget = city >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(city)) : nullptr; }
    // The player's officer with his post, state, home and present city.
    void Player(int officer, int post, int state, int home, int present) {
        World().SetPlayer(officer);
        CBushou& b = World().Officer(officer);
        b.post = static_cast<std::uint8_t>(post);
        b.state = static_cast<std::uint8_t>(state);
        b.cityId = static_cast<std::uint8_t>(home);
        b.presentCityId = static_cast<std::uint8_t>(present);
    }
    static std::array<int, 2> Counters() { return {Layers().DisableCounter(7), Layers().DisableCounter(8)}; }

    struct Sortie {
        int officer;
        int city;
        std::array<int, 2> counters;
    };
    static bool RecordSortie(int officer, int city) {
        sorties.push_back({officer, city, Counters()});
        return sortieRuns;
    }
    static inline std::vector<Sortie> sorties;
    static inline bool sortieRuns = false;

private:
    PlayerSortieRunner previousRunner_ = nullptr;
};

TEST_F(PlayerDispatchTest, TheTableHoldsEveryCommandInIdOrder) {
    struct Row {
        int first, last;
        bool layersOff;
        Result result;
    };
    const Row expected[] = {
        {224, 225, false, Result::kClosesWhenRan}, {226, 226, false, Result::kStays},
        {227, 227, false, Result::kClosesWhenRan}, {228, 231, true, Result::kClosesWhenRan},
        {235, 235, false, Result::kCloses},        {236, 236, true, Result::kCloses},
        {237, 237, true, Result::kClosesWhenRan},  {238, 238, true, Result::kCloses},
        {239, 239, false, Result::kClosesWhenRan}, {240, 240, true, Result::kClosesWhenRan},
        {241, 242, false, Result::kStays},         {243, 243, false, Result::kClosesWhenRan},
        {244, 246, true, Result::kClosesWhenRan},  {247, 247, false, Result::kClosesWhenRan},
        {248, 251, true, Result::kClosesWhenRan},  {279, 288, false, Result::kStays},
    };
    std::vector<SPlayerDispatchRow> want;
    for (const Row& r : expected)
        for (int id = r.first; id <= r.last; ++id) want.push_back({id, r.layersOff, r.result, nullptr});
    int count = 0;
    const SPlayerDispatchRow* rows = GetPlayerDispatchRows(&count);
    ASSERT_EQ(count, static_cast<int>(want.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i].id, want[static_cast<std::size_t>(i)].id) << i;
        EXPECT_EQ(rows[i].layersOff, want[static_cast<std::size_t>(i)].layersOff) << rows[i].id;
        EXPECT_EQ(rows[i].result, want[static_cast<std::size_t>(i)].result) << rows[i].id;
    }
    for (int id : {-1, 0, 223, 232, 234, 252, 278, 289, 3222}) EXPECT_EQ(FindPlayerDispatchRow(id), nullptr) << id;
}

TEST_F(PlayerDispatchTest, WithoutAPlayerOfficerNothingRunsAndTheLayersEndAsTheyStarted) {
    World().SetPlayer(-1);
    Focus(W::kXuchang);
    const std::array<int, 2> before = Counters();
    int count = 0;
    const SPlayerDispatchRow* rows = GetPlayerDispatchRows(&count);
    for (int i = 0; i < count; ++i) {
        const SPlayerDispatchRow& row = rows[i];
        if (row.id == cmdid::kStreetVisit || row.id == cmdid::kOfficeEnter) continue;  // they run their windows
        const bool stays = RunPlayerCommand(row.id);
        EXPECT_EQ(stays, row.result != Result::kCloses) << row.id;
        EXPECT_EQ(Counters(), before) << row.id;
    }
    EXPECT_TRUE(RunPlayerCommand(3222)) << "no row: the menu stays";
    EXPECT_TRUE(RunPlayerCommand(-1));
}

TEST_F(PlayerDispatchTest, TheSortieRunsForThePlayerAndTheFocusedCityOrHisHome) {
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    const std::array<int, 2> before = Counters();
    Focus(W::kChenliu);
    sortieRuns = false;
    EXPECT_TRUE(RunPlayerCommand(cmdid::kGateSortie)) << "a sortie not applied keeps the menu";
    Focus(-1);
    sortieRuns = true;
    EXPECT_FALSE(RunPlayerCommand(cmdid::kGateSortie));
    ASSERT_EQ(sorties.size(), 2u);
    EXPECT_EQ(sorties[0].officer, W::kCao);
    EXPECT_EQ(sorties[0].city, W::kChenliu);
    EXPECT_EQ(sorties[1].city, W::kXuchang) << "no city focused: his home city";
    EXPECT_EQ(sorties[0].counters, before) << "the sortie leaves the layers on";
    EXPECT_EQ(Counters(), before);
}

TEST_F(PlayerDispatchTest, MissionSlotsReachTheLetterWindowAndNoCommand) {
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    StartCallLog();
    for (int id = cmdid::kMissionSlotFirst; id <= cmdid::kMissionSlotLast; ++id) EXPECT_TRUE(RunPlayerCommand(id)) << id;
    for (const std::string& line : TakeCallLog()) EXPECT_NE(line.rfind("PlayerCommand", 0), 0u) << line;
    StopCallLog();
    EXPECT_TRUE(sorties.empty());
}

TEST_F(PlayerDispatchTest, TheSortieEntryByPost) {
    // Cao's home is Xuchang (corps kWeiMain of kWei); Puyang is kWei's too but of corps kWeiEast.
    struct Case {
        int post;
        int focus;
        bool shown;
    };
    for (const Case& c : {Case{0, W::kPuyang, true}, Case{1, W::kPuyang, true}, Case{3, W::kPuyang, true},
                          Case{0, W::kXinye, false}, Case{4, W::kChenliu, true}, Case{5, W::kPuyang, false},
                          Case{7, W::kChenliu, true}, Case{8, W::kXuchang, true}, Case{9, W::kChenliu, false},
                          Case{11, W::kXuchang, true}, Case{12, W::kXuchang, false}}) {
        Player(W::kCao, c.post, 3, W::kXuchang, W::kXuchang);
        Focus(c.focus);
        EXPECT_EQ(IsPlayerCommandShown(cmdid::kGateSortie), c.shown) << "post " << c.post << " at " << c.focus;
    }
    // Posts 2, 6 and 10 never see it, wherever they look.
    for (int post : {2, 6, 10})
        for (int city = 0; city < Map::kCityCount; ++city) {
            Player(W::kCao, post, 3, W::kXuchang, W::kXuchang);
            Focus(city);
            EXPECT_FALSE(IsPlayerCommandShown(cmdid::kGateSortie)) << "post " << post << " at " << city;
        }
}

TEST_F(PlayerDispatchTest, PlaceEntriesShownByWhereTheOfficerStands) {
    struct Case {
        const char* what;
        int post, state, home, present, focus;
        std::vector<int> shown;  // of 235-251
    };
    const std::vector<int> streets = {245, 247, 248, 249, 250};
    auto with = [&streets](std::vector<int> more) {
        more.insert(more.end(), streets.begin(), streets.end());
        std::sort(more.begin(), more.end());
        return more;
    };
    for (const Case& c : {
             Case{"ruler at home", 0, 3, W::kXuchang, W::kXuchang, W::kXuchang, with({235, 242, 243})},
             // Standing in a city of another force, he still sees the office of his own force's city.
             Case{"ruler away, own city focused", 0, 3, W::kXuchang, W::kXinye, W::kChenliu, with({235, 243})},
             Case{"ruler away, where he stands", 0, 3, W::kXuchang, W::kXinye, W::kXinye, with({241, 242})},
             Case{"a plain officer away from home", 13, 3, W::kXuchang, W::kChenliu, W::kChenliu,
                  with({235, 241, 242, 244})},
             Case{"free officer in an unowned city", 13, 2, W::kLuoyang, W::kLuoyang, W::kLuoyang, with({239, 242})},
             Case{"nothing focused", 13, 3, W::kXuchang, W::kXuchang, -1, with({})},
             Case{"a free officer, nothing focused", 13, 2, W::kXuchang, W::kXuchang, -1, with({239})},
         }) {
        Player(W::kXun, c.post, c.state, c.home, c.present);
        if (c.post == 0) Player(W::kCao, c.post, c.state, c.home, c.present);
        Focus(c.focus);
        std::vector<int> got;
        for (int id = cmdid::kPlaceEntryFirst; id <= cmdid::kPlaceEntryLast; ++id)
            if (IsPlayerCommandShown(id)) got.push_back(id);
        EXPECT_EQ(got, c.shown) << c.what;
    }
    World().SetPlayer(-1);
    Focus(W::kXuchang);
    for (int id = cmdid::kPlaceEntryFirst; id <= cmdid::kPlaceEntryLast; ++id)
        EXPECT_FALSE(IsPlayerCommandShown(id)) << "no player's officer: " << id;
    for (int id : {234, 252, 279}) EXPECT_FALSE(IsPlayerCommandShown(id)) << id;
}

TEST_F(PlayerDispatchTest, WorkButtonsAreMarkedAndShownByTheOpenLetter) {
    Player(W::kXun, 13, 3, W::kXuchang, W::kXuchang);
    Focus(W::kXuchang);
    struct Case {
        int kind;
        int button;
    };
    for (const Case& c : {Case{0, 228}, Case{1, 229}, Case{2, 230}, Case{11, 231}}) {
        CNinmujou& letter = World().GiveLetter(0, c.kind, {W::kXun});
        letter.targetWord[c.kind == 11 ? 0 : 1] = static_cast<std::int16_t>(W::kXuchang);
        letter.goalWord[0] = 1000;  // far from reached
        World().Officer(W::kXun).SetMissionValue(1, 0);
        for (int id = cmdid::kCityMarket; id <= cmdid::kCityBarracks; ++id) {
            EXPECT_EQ(IsPlayerCommandMarked(id), id == c.button) << "kind " << c.kind << ", button " << id;
            EXPECT_EQ(IsCityButtonHighlighted(id), id == c.button) << "kind " << c.kind << ", button " << id;
        }
        // Looking at another city, the bar shows none of the work buttons.
        Focus(W::kChenliu);
        EXPECT_FALSE(IsCityButtonHighlighted(c.button)) << c.kind;
        Focus(W::kXuchang);
        // A letter already achieved marks nothing.
        World().Officer(W::kXun).SetMissionValue(1, 1000);
        for (int id = cmdid::kCityMarket; id <= cmdid::kCityBarracks; ++id)
            EXPECT_FALSE(IsPlayerCommandMarked(id)) << "achieved, kind " << c.kind << ", button " << id;
    }
}

// The governor's office entry is marked at his own city when a free letter of his seat waits,
// and nowhere else; with every letter taken it is not.
TEST_F(PlayerDispatchTest, TheGovernorsOfficeMarkWaitsAtHisOwnCity) {
    Player(W::kCaoRen, 8, 3, W::kChenliu, W::kChenliu);
    struct Case {
        const char* what;
        int focus;
        bool lettersTaken;
        bool marked;
    };
    const Case cases[] = {
        {"at home, a letter free", W::kChenliu, false, true},
        {"elsewhere, a letter free", W::kXuchang, false, false},
        {"at home, every letter taken", W::kChenliu, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CNinmujou& letter : World().Game().ninmujous) letter.letterKind = c.lettersTaken ? 0 : 0xFF;
        Focus(c.focus);
        EXPECT_EQ(IsPlayerCommandMarked(cmdid::kOfficeEnter), c.marked);
    }
}

// The office entry's mark by the officer's post class: the ruler anywhere in his own force, a
// force key retainer only at home and only once the next-proposal day has come (that day itself
// counts), a letter of his own marking it only once achieved, and an office letter for the focused
// city marking it wherever he stands.
TEST_F(PlayerDispatchTest, TheOfficeMarkByPostClassProposalDayAndOwnLetter) {
    enum class Own { None, Open, Achieved, OfficeHere };
    struct Case {
        const char* what;
        int officer, post, home, focus;
        bool lettersFree;
        int nextDay;  // days from today
        Own own;
        bool marked;
    };
    const Case cases[] = {
        {"ruler at home, nothing free", W::kCao, 0, W::kXuchang, W::kXuchang, false, 0, Own::None, false},
        {"ruler at home, a letter free", W::kCao, 0, W::kXuchang, W::kXuchang, true, 0, Own::None, true},
        {"ruler in another city of his force", W::kCao, 0, W::kXuchang, W::kChenliu, true, 0, Own::None, true},
        {"ruler in another force's city", W::kCao, 0, W::kXuchang, W::kXinye, true, 0, Own::None, false},
        {"ruler, his letter open", W::kCao, 0, W::kXuchang, W::kXuchang, false, 0, Own::Open, false},
        {"ruler, his letter achieved", W::kCao, 0, W::kXuchang, W::kXuchang, false, 0, Own::Achieved, true},
        {"ruler, an office letter for a city of another force", W::kCao, 0, W::kXuchang, W::kXinye, false, 0,
         Own::OfficeHere, true},
        {"key retainer, the proposal day today", W::kXun, 1, W::kXuchang, W::kXuchang, true, 0, Own::None, true},
        {"key retainer, the proposal day tomorrow", W::kXun, 1, W::kXuchang, W::kXuchang, true, 1, Own::None, false},
        {"key retainer, the day past", W::kXun, 1, W::kXuchang, W::kXuchang, true, -1, Own::None, true},
        {"key retainer away from home", W::kXun, 1, W::kXuchang, W::kChenliu, true, 0, Own::None, false},
        {"key retainer, nothing free", W::kXun, 1, W::kXuchang, W::kXuchang, false, 0, Own::None, false},
        {"key retainer, his letter achieved", W::kXun, 1, W::kXuchang, W::kXuchang, false, 1, Own::Achieved, true},
    };
    const std::uint16_t keptDay = World().Game().state.dayCount;
    World().Game().state.dayCount = 100;
    const int today = World().Game().GetDayCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CNinmujou& letter : World().Game().ninmujous) letter.letterKind = c.lettersFree ? 0xFF : 0;
        Player(c.officer, c.post, 3, c.home, c.home);
        World().Officer(c.officer).ninmujouId = -1;
        if (c.own != Own::None) {
            CNinmujou& letter = World().GiveLetter(0, c.own == Own::OfficeHere ? 40 : 0, {c.officer});
            letter.targetWord[0] = static_cast<std::int16_t>(c.focus);
            letter.targetWord[1] = static_cast<std::int16_t>(c.home);
            letter.goalWord[0] = 1000;
            World().Officer(c.officer).SetMissionValue(1, c.own == Own::Achieved ? 1000 : 0);
        }
        SetPlayerNextMissionDay(today + c.nextDay);
        Focus(c.focus);
        EXPECT_EQ(IsPlayerCommandMarked(cmdid::kOfficeEnter), c.marked);
        World().Officer(c.officer).ninmujouId = -1;
    }
    SetPlayerNextMissionDay(0);
    World().Game().state.dayCount = keptDay;
}

// A head of a unit (ruler, corps leader, governor) finds the office entry marked when his force
// raised a notice on one of the letter slots 3-8 of his organisation, or while the game's council
// byte is set (for his slot 2); others are not marked by either. The notice flag 2 is not the
// council byte.
TEST_F(PlayerDispatchTest, AHeadsOfficeEntryIsMarkedByANoticeOnLetterSlotsThreeToEightOrTheCouncil) {
    struct Case {
        const char* what;
        int officer, post, home;
        int flag;  // the notice flag raised, -1 none
        bool council;
        bool marked;
    };
    const Case cases[] = {
        {"ruler, no notice", W::kCao, 0, W::kXuchang, -1, false, false},
        {"ruler, slot 2", W::kCao, 0, W::kXuchang, 2, false, false},
        {"ruler, slot 3", W::kCao, 0, W::kXuchang, 3, false, true},
        {"ruler, slot 8", W::kCao, 0, W::kXuchang, 8, false, true},
        {"ruler, the council", W::kCao, 0, W::kXuchang, -1, true, true},
        {"corps leader, slot 4", W::kXiahou, 4, W::kPuyang, 4, false, true},
        {"corps leader, the council", W::kXiahou, 4, W::kPuyang, -1, true, true},
        {"governor, no notice", W::kCaoRen, 8, W::kChenliu, -1, false, false},
        {"governor, slot 2", W::kCaoRen, 8, W::kChenliu, 2, false, false},
        {"governor, slot 5", W::kCaoRen, 8, W::kChenliu, 5, false, true},
        {"governor, the council", W::kCaoRen, 8, W::kChenliu, -1, true, true},
        {"city key retainer, slot 5", W::kLi, 9, W::kChenliu, 5, false, false},
        {"city key retainer, the council", W::kLi, 9, W::kChenliu, -1, true, false},
        {"force key retainer, slot 5", W::kXun, 1, W::kXuchang, 5, false, false},
        {"force key retainer, the council", W::kXun, 1, W::kXuchang, -1, true, false},
    };
    // Every letter record taken: no free letter of his seat marks the entry by itself.
    for (CNinmujou& letter : World().Game().ninmujous) letter.letterKind = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player(c.officer, c.post, 3, c.home, c.home);
        Focus(c.home);
        ClearPlayerOrderNotices();
        if (c.flag >= 0) SetPlayerNoticeFlag(c.flag, true);
        SetCouncilNoticeOn(c.council);
        EXPECT_EQ(IsPlayerCommandMarked(cmdid::kOfficeEnter), c.marked);
    }
    ClearPlayerOrderNotices();
    SetCouncilNoticeOn(false);
}

// The diplomacy entries of the office by the letter's progress: 236 after a failed attempt (below
// 0) at the ruler's home, 237 and 238 while the letter waits for its first step (exactly 0).
TEST_F(PlayerDispatchTest, TheDiplomacyEntriesFollowTheLettersProgress) {
    Player(W::kXun, 1, 3, W::kXuchang, W::kXuchang);
    CNinmujou& letter = World().GiveLetter(0, 30, {W::kXun});
    letter.targetWord[0] = static_cast<std::int16_t>(W::kShu);
    World().Officer(W::kLiu).cityId = static_cast<std::uint8_t>(W::kXinye);
    struct Case {
        int progress;
        int focus;
        bool shown236, shown237, shown238;
    };
    const Case cases[] = {
        {-1, W::kXinye, true, false, false},  {0, W::kXinye, false, true, true},
        {1, W::kXinye, false, false, false},  {-1, W::kXuchang, false, false, false},
        {0, W::kXuchang, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " at " << c.focus);
        World().Officer(W::kXun).missionProgress = static_cast<std::uint16_t>(static_cast<std::int16_t>(c.progress));
        Focus(c.focus);
        EXPECT_EQ(IsPlayerCommandShown(236), c.shown236);
        EXPECT_EQ(IsPlayerCommandShown(237), c.shown237);
        EXPECT_EQ(IsPlayerCommandShown(238), c.shown238);
    }
    // Another city of the target force than its ruler's home: 237 without 238.
    World().Officer(W::kLiu).cityId = static_cast<std::uint8_t>(W::kLuoyang);
    World().Officer(W::kXun).missionProgress = 0;
    Focus(W::kXinye);
    EXPECT_TRUE(IsPlayerCommandShown(237));
    EXPECT_FALSE(IsPlayerCommandShown(238));
}

TEST(DialogRowFocusTest, AControlTakesTheFocusWhenEnabledAndVisibleThroughItsParents) {
    struct Case {
        const char* what;
        bool enabled, visible, parentVisible;
        bool focusable;
    };
    const Case cases[] = {
        {"enabled and shown", true, true, true, true},
        {"disabled", false, true, true, false},
        {"hidden", true, false, true, false},
        {"parent hidden", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCmnControl parent;
        parent.SetVisible(c.parentVisible);
        CCmnControl control;
        control.parent = &parent;
        control.SetEnabled(c.enabled);
        control.SetVisible(c.visible);
        CCmnControl other;
        EXPECT_EQ(IsDialogRowFocusableA(SDialogFocusRow{&control, &other}), c.focusable);
        EXPECT_EQ(IsDialogRowFocusableB(SDialogFocusRow{&other, &control}), c.focusable);
        EXPECT_TRUE(IsDialogRowFocusableA(SDialogFocusRow{&other, &control}));
    }
    EXPECT_FALSE(IsDialogRowFocusableA(SDialogFocusRow{}));
    EXPECT_FALSE(IsDialogRowFocusableB(SDialogFocusRow{}));
}

TEST_F(PlayerDispatchTest, TheCommandAreaClampsAndPlacesRectangles) {
    const SViewRect area = GetCommandArea();
    EXPECT_EQ(area.x, GetBottomLeftWinAnchor(64).x + 206);
    EXPECT_EQ(area.y, GetHeaderWinAnchor().y + 110);
    EXPECT_EQ(area.x + area.width, GetMainInfoWinAnchor().x);
    EXPECT_EQ(area.y + area.height, GetJishouLogWinAnchor().y - 32);
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    struct Case {
        const char* what;
        SViewRect in;
        SViewRect clamped;
        SViewRect placed;
    };
    for (const Case& c : {
             Case{"inside", {area.x + 10, area.y + 10, 50, 40}, {area.x + 10, area.y + 10, 50, 40},
                  {area.x + 10, area.y + 10, 50, 40}},
             Case{"left of and above", {area.x - 30, area.y - 5, 50, 40}, {area.x, area.y, 50, 40},
                  {area.x, area.y, 50, 40}},
             Case{"past the right edge", {right - 10, area.y + 10, 50, 40}, {right - 50, area.y + 10, 50, 40},
                  {right - 50, area.y + 10, 50, 40}},
             // Taller than the room below its point: the placement puts it above the point.
             Case{"past the bottom", {area.x + 10, bottom - 20, 50, 40}, {area.x + 10, bottom - 40, 50, 40},
                  {area.x + 10, bottom - 60, 50, 40}},
         }) {
        const SViewRect clamped = ClampRectToCommandArea(c.in);
        const SViewRect placed = PlaceRectInCommandArea(c.in);
        EXPECT_EQ(clamped.x, c.clamped.x) << c.what;
        EXPECT_EQ(clamped.y, c.clamped.y) << c.what;
        EXPECT_EQ(placed.x, c.placed.x) << c.what;
        EXPECT_EQ(placed.y, c.placed.y) << c.what;
        EXPECT_EQ(placed.width, c.in.width) << c.what;
        EXPECT_EQ(placed.height, c.in.height) << c.what;
    }
}

TEST_F(PlayerDispatchTest, TheCommandLayersGoOffAndOnTogetherThroughTheCounters) {
    const std::array<int, 2> before = Counters();
    SetCommandLayersActive(false);
    SetCommandLayersActive(false);
    EXPECT_EQ(Counters(), (std::array<int, 2>{before[0] + 2, before[1] + 2}));
    SetCommandLayersActive(true);
    SetCommandLayersActive(true);
    EXPECT_EQ(Counters(), before);
}

TEST_F(PlayerDispatchTest, EachIdBuildsItsCommandBetweenTheLayersAndGivesItsResult) {
    // The ruler at home, every dialog cancelled: the log names the command's dialog or window,
    // and a dialog sees layers 7 and 8 off when the row switches them.
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    Focus(W::kXuchang);
    const std::array<int, 2> before = Counters();
    std::vector<std::array<int, 2>> seen;
    InstallCityWorkDialogDouble([&seen](ECityWork, SCityWorkParams&) {
        seen.push_back(Counters());
        return false;
    });
    InstallItemKounyuuDialogDouble([&seen](SItemKounyuuDlgParam&) {
        seen.push_back(Counters());
        return false;
    });
    struct Case {
        int id;
        const char* built;  // the first line of the call log, "" for a command that logs nothing
        bool stays;
    };
    for (const Case& c : {
             Case{228, "Dialog CCmdShijouDlgBase", true}, Case{229, "Dialog CCmdNouchiDlgBase", true},
             Case{230, "Dialog CCmdGakushaDlgBase", true}, Case{231, "Dialog CCmdHeishaDlgBase", true},
             Case{246, "Dialog CCmdJunsatsuDlgBase", true}, Case{248, "Dialog CCmdItemKounyuuDlgBase", true},
             Case{226, "", true}, Case{242, "", true},
             Case{235, "SeichouWindow 10 0 1", false}, Case{247, "PickBushouOnSocialWnd 0", true},
         }) {
        seen.clear();
        StartCallLog();
        EXPECT_EQ(RunPlayerCommand(c.id), c.stays) << c.id;
        const std::vector<std::string> log = TakeCallLog();
        StopCallLog();
        if (c.built[0] == '\0') {
            EXPECT_TRUE(log.empty()) << c.id << ": " << log.front();
        } else {
            ASSERT_FALSE(log.empty()) << c.id;
            EXPECT_EQ(log.front(), c.built) << c.id;
        }
        const bool off = FindPlayerDispatchRow(c.id)->layersOff;
        // The command may switch the layers off once more itself (the shop does).
        for (const std::array<int, 2>& during : seen)
            for (std::size_t layer = 0; layer < 2; ++layer)
                EXPECT_GE(during[layer], before[layer] + (off ? 1 : 0)) << c.id;
        if (c.built[0] == 'D') {
            EXPECT_EQ(seen.size(), 1u) << c.id;
        }
        EXPECT_EQ(Counters(), before) << "the layers are back after " << c.id;
    }
    InstallCityWorkDialogDouble(nullptr);
    InstallItemKounyuuDialogDouble(nullptr);
}

TEST_F(PlayerDispatchTest, TheBarComesBackWithItsCityButtonsAfterTheCommandsThatHideIt) {
    // The ruler at home in Xuchang, his city's buildings standing inside the command area: the
    // bar floats its city buttons over them.
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    World().Officer(W::kCao).locationKind = 0;
    Focus(W::kXuchang);
    const CityBuildingsInArea buildings(map_, W::kXuchang);
    ASSERT_TRUE(buildings.Placed());
    CBtnMainCmdBase& bar = Screen().m_MainCmdWin;
    bar.Open();
    bar.Show(true);
    bar.Update();
    const int buttonsBefore = bar.CountVisibleCityButtons();
    ASSERT_GT(buttonsBefore, 0);
    ASSERT_TRUE(Screen().IsMainCmdWinShown());
    const std::array<int, 2> before = Counters();
    InstallItemKounyuuDialogDouble([](SItemKounyuuDlgParam&) { return false; });

    // Each command run to its end as the player leaves it: the office (where the council sits)
    // left at once, the visit with no officer picked, the shop's dialog cancelled.
    struct Case {
        const char* what;
        int id;
        bool leaves;  // the player asks to leave in the command's first pass
    };
    for (const Case& c : {
             Case{"office", cmdid::kOfficeEnter, true},
             Case{"visit", cmdid::kStreetVisit, false},
             Case{"shop", cmdid::kStreetItemPurchase, false},
         }) {
        if (c.leaves) Script({{{5, 5, 0}, false, [] { g_OfficeLeaveRequest = 1; }}});
        (void)RunPlayerCommand(c.id);
        bar.Update();
        EXPECT_TRUE(Screen().IsMainCmdWinShown()) << "the bar is shown after the " << c.what;
        EXPECT_EQ(Counters(), before) << "the bar's and the menus' layers are on after the " << c.what;
        EXPECT_EQ(bar.CountVisibleCityButtons(), buttonsBefore) << "the city buttons after the " << c.what;
        // The next case starts where the player stands again.
        World().Officer(W::kCao).presentCityId = static_cast<std::uint8_t>(W::kXuchang);
        World().Officer(W::kCao).locationKind = 0;
        Focus(W::kXuchang);
    }
    InstallItemKounyuuDialogDouble(nullptr);
    bar.Close();
}

TEST_F(PlayerDispatchTest, TheOfficeLayersSwitchThroughTheCountersAndMarkACommandRun) {
    const auto all = [] {
        std::vector<int> out;
        for (int layer : {9, 7, 8, 3, 2, 1}) out.push_back(Layers().DisableCounter(layer));
        return out;
    };
    const std::vector<int> before = all();
    g_CommandExecuted = 0;
    ShowSeichouWinLayers(false);
    EXPECT_EQ(g_CommandExecuted, 0);
    ShowSeichouWinLayers(true);
    EXPECT_EQ(g_CommandExecuted, 1);
    EXPECT_EQ(all(), before);

    // A command run from a menu marks it too; without the player's officer nothing ran.
    g_CommandExecuted = 0;
    World().SetPlayer(-1);
    (void)RunPlayerCommand(cmdid::kGateSortie);
    EXPECT_EQ(g_CommandExecuted, 0);
    Player(W::kCao, 0, 3, W::kXuchang, W::kXuchang);
    (void)RunPlayerCommand(cmdid::kGateSortie);
    EXPECT_EQ(g_CommandExecuted, 1);
}

TEST_F(PlayerDispatchTest, TheOfficeEntryOpensTheOfficeOfHisHomeCity) {
    // Cao's home is Xuchang; he stands in Chenliu. The office's own loop ends at once with the
    // leave request.
    Player(W::kCao, 0, 3, W::kXuchang, W::kChenliu);
    World().Officer(W::kCao).locationKind = 0;
    Focus(W::kChenliu);
    const std::array<int, 2> before = Counters();
    StartCallLog();
    Script({{{5, 5, 0}, false, [] { g_OfficeLeaveRequest = 1; }}});
    EXPECT_FALSE(RunPlayerCommand(cmdid::kOfficeEnter)) << "the office ran: the menu closes";
    std::vector<std::string> log = TakeCallLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "SeichouWindow " + std::to_string(W::kCao) + " " +
                                                    std::to_string(W::kXuchang) + " 1"),
              log.end())
        << ::testing::PrintToString(log);
    EXPECT_EQ(World().Officer(W::kCao).GetLocationKind(), 0) << "out of the office";
    EXPECT_EQ(World().Officer(W::kCao).GetPresentCityId(), W::kXuchang) << "in the office's city";
    EXPECT_EQ(Counters(), before);
    // Without a home city there is no office.
    World().Officer(W::kCao).cityId = 60;
    EXPECT_FALSE(RunPlayerCommand(cmdid::kOfficeEnter));
    log = TakeCallLog();
    for (const std::string& line : log) EXPECT_NE(line.rfind("SeichouWindow", 0), 0u) << line;
    StopCallLog();
    EXPECT_EQ(Counters(), before);
}

}  // namespace
}  // namespace zorel::test
