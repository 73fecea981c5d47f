// The three menus over armies: which buttons the army's terms show and enable, where the shown
// buttons stand, the unit lists of a split and a send, and which armies of a group a group order
// reaches and which of them answers it.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/call_log.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/city.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/state_stack.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "screens/army_list_win.h"
#include "screens/commands/army_menus.h"
#include "sound/sound_entry.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/army_choice_script.h"
#include "tests/screens/map_input_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {



// The shown and enabled ids of a table, in button order.
template <class Rule>
std::pair<std::vector<int>, std::vector<int>> Table(Rule rule, const SArmyMenuTerms& t, int first, int count) {
    std::pair<std::vector<int>, std::vector<int>> out;
    for (int i = 0; i < count; ++i) {
        // The rule takes a button's index, while the expectations use ids: index 7 of a table that
        // starts at 1515 is button 1522.
        const SMenuButtonState s = rule(t, i);
        if (s.shown) out.first.push_back(first + i);
        if (s.enabled) out.second.push_back(first + i);
    }
    return out;
}

// The base for most cases: an army under the player's control with three units, enough for a
// split. A case then sets the flag it is about, so a changed button can be traced to that flag.
SArmyMenuTerms Own() {
    SArmyMenuTerms t;
    t.controlled = true;
    t.units = 3;
    return t;
}

// The bit of a lock counts from kArmyLockFirst: the first lock gives 1, the third gives 4. The
// number must lie within eight of the first, since a lower one makes the shift negative and a
// higher one is cut off by the cast to eight bits.
constexpr std::uint8_t LockBit(int n) { return static_cast<std::uint8_t>(1u << (n - kArmyLockFirst)); }

TEST(ArmyMenuTable, TheArmysTermsDecideEachButton) {
    struct Case {
        const char* name;
        SArmyMenuTerms terms;
        std::vector<int> shown;
        std::vector<int> enabled;
    };
    // Default terms stand for an army the player does not control; the letter cases below build on
    // them too.
    SArmyMenuTerms foreign;
    SArmyMenuTerms battle = Own();
    battle.inBattle = true;
    SArmyMenuTerms lost = Own();
    lost.reorganiseHidden = true;
    SArmyMenuTerms duel = Own();
    duel.oneOnOne = true;
    SArmyMenuTerms offered = Own();
    offered.battleOffered = true;
    // Starts from the offered battle, so the case shows that a council takes away button 1519
    // along with the other commands.
    SArmyMenuTerms council = offered;
    council.council = true;
    SArmyMenuTerms selecting = Own();
    selecting.selecting = true;
    SArmyMenuTerms firstVisit = foreign;
    firstVisit.missionFirst = true;
    SArmyMenuTerms secondVisit = foreign;
    secondVisit.missionSecond = true;
    // Starts from the second visit, whose letter button 1521 would be shown; the one-on-one has to
    // remove it and leave 1522.
    SArmyMenuTerms missionDuel = secondVisit;
    missionDuel.oneOnOne = true;
    // Shown and enabled differ in one case: in battle 1515, 1517 and 1523 stay visible but cannot
    // be pressed, while 1518 takes the place of 1516. In the other cases a button that cannot be
    // used is hidden.
    const Case cases[] = {
        {"another force's army", foreign, {1522}, {1522}},
        {"an own army", Own(), {1515, 1516, 1517, 1522, 1523}, {1515, 1516, 1517, 1522, 1523}},
        {"in battle", battle, {1515, 1517, 1518, 1522, 1523}, {1518, 1522}},
        {"the base city lost", lost, {1515, 1517, 1522, 1523}, {1515, 1517, 1522, 1523}},
        {"a one-on-one runs", duel, {1522}, {1522}},
        {"the player's battle", offered, {1515, 1516, 1517, 1519, 1522, 1523}, {1515, 1516, 1517, 1519, 1522, 1523}},
        {"a council runs", council, {1522}, {1522}},
        {"a selection runs", selecting, {1516, 1517, 1522, 1523}, {1516, 1517, 1522, 1523}},
        {"the letter before the first visit", firstVisit, {1520, 1522}, {1520, 1522}},
        {"the letter after the first visit", secondVisit, {1521, 1522}, {1521, 1522}},
        {"the letter while a one-on-one runs", missionDuel, {1522}, {1522}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [shown, enabled] = Table(ArmyMenuButtonState, c.terms, kArmyMenuMoveId, 9);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST(ArmyMenuTable, EachLockBitDisablesItsCommandInEveryMenu) {
    struct Case {
        // The lock's number and the ids it must disable, gathered over the three menus. Lock 80,
        // for example, takes 1515 from the army's menu and 1528 from the group's.
        int lock;
        std::vector<int> disabled;
    };
    const Case cases[] = {
        {80, {1515, 1528}}, {81, {1524, 1529}}, {82, {1516}}, {83, {1525}},
        {84, {1517, 1526, 1530}}, {85, {1518}}, {86, {1519}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        SArmyMenuTerms free = Own();
        // Without an offered battle button 1519 would be disabled from the start, and lock 86
        // would have nothing to take away.
        free.battleOffered = true;
        SArmyMenuTerms locked = free;
        locked.locks = LockBit(c.lock);
        std::vector<int> lost;
        // Both states are needed: 1518 is enabled in battle, while buttons such as 1516 are
        // enabled outside it. One pass would miss the locks of the other state.
        for (bool battle : {false, true}) {
            // The two sets of terms change together, so the lock bit stays their one difference
            // and a lost button can be blamed on it.
            free.inBattle = locked.inBattle = battle;
            // The tables cover 1515 to 1523, 1524 to 1527 and 1528 to 1530. The braced list needs
            // tuples of one type, so the three rule functions must keep the same signature.
            const auto rules = {std::make_tuple(&ArmyMenuButtonState, kArmyMenuMoveId, 9),
                                std::make_tuple(&ArmyOtherButtonState, kArmyOtherHaltId, 4),
                                std::make_tuple(&ArmyGroupButtonState, kArmyGroupMoveId, 3)};
            for (const auto& [rule, first, count] : rules) {
                const auto before = Table(rule, free, first, count).second;
                const auto after = Table(rule, locked, first, count).second;
                EXPECT_EQ(Table(rule, free, first, count).first, Table(rule, locked, first, count).first)
                    << "a lock hides nothing";
                // Collects the ids enabled without the lock and missing with it. The second search
                // keeps an id that is lost in both battle states from being listed twice.
                for (const int id : before)
                    if (std::find(after.begin(), after.end(), id) == after.end() &&
                        std::find(lost.begin(), lost.end(), id) == lost.end())
                        lost.push_back(id);
            }
        }
        // The vectors are compared in order, and the ids arrive by battle state and menu, so they
        // are sorted to match the ascending expectations.
        std::sort(lost.begin(), lost.end());
        EXPECT_EQ(lost, c.disabled);
    }
}

TEST(ArmyMenuTable, OtherCommandsAndTheGroup) {
    SArmyMenuTerms one = Own();
    one.units = 1;
    EXPECT_EQ(Table(ArmyOtherButtonState, one, kArmyOtherHaltId, 4).second, (std::vector<int>{1524, 1526, 1527}))
        << "a one-unit army cannot split";
    // Battle hides none of these four buttons but leaves 1527 as the one that can be pressed.
    SArmyMenuTerms battle = Own();
    battle.inBattle = true;
    EXPECT_EQ(Table(ArmyOtherButtonState, battle, kArmyOtherHaltId, 4).first,
              (std::vector<int>{1524, 1525, 1526, 1527}));
    EXPECT_EQ(Table(ArmyOtherButtonState, battle, kArmyOtherHaltId, 4).second, (std::vector<int>{1527}));
    SArmyMenuTerms selecting;
    selecting.selecting = true;
    EXPECT_TRUE(Table(ArmyGroupButtonState, selecting, kArmyGroupMoveId, 3).first.empty());
}

// Runs the menus on the map harness with a game heap of its own. The tests set up army records,
// point a menu at an army with SetGunzei and read the buttons or records that result.
class ArmyMenuTest : public MapScreenHarness {
protected:
    static constexpr std::size_t kHeapRegion = 24u << 20;

    void SetUp() override {
        // An anonymous mapping gives the heap zero-filled pages, and MAP_NORESERVE asks for no
        // swap to be set aside for the whole region.
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        // The heap comes first, before the texts, the messages and the harness are set up; a
        // failed assertion here leaves SetUp and the test body is skipped.
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        LoadTestTexts({});
        LoadTestMessages({{12572, "RETURN?"}});
        MapScreenHarness::SetUp();
    }
    void TearDown() override {
        // Undoes SetUp in reverse. The heap is detached before its region is unmapped, so that it
        // does not keep pointing at pages that are gone.
        MapScreenHarness::TearDown();
        ReleaseMessageSet();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
    }
    // The player's officer leads the army: it takes his orders.
    static void Command(int army) {
        MapFixture::ArmyRecord(army).leaderId = static_cast<std::uint16_t>(GetPlayerBushouId());
    }
    static GunzeiInfoRef Ref(int army) {
        GunzeiInfoRef ref;
        ref.armyId = army;
        return ref;
    }
    // Start of the heap's mapping, kept from SetUp so that TearDown can unmap it.
    void* region_ = nullptr;
};

TEST_F(ArmyMenuTest, AForeignArmyShowsOnlyItsInformationInASmallWindow) {
    CStrategyWinMgr& s = Screen();
    s.m_GunzeiCmdWin.SetGunzei(Ref(Map::kHostileArmyA));
    std::vector<int> shown;
    for (int i = 0; i < COnMapGunzeiCommandWin::kButtons; ++i)
        if (s.m_GunzeiCmdWin.Button(i).visible != 0) shown.push_back(s.m_GunzeiCmdWin.Button(i).GetId());
    EXPECT_EQ(shown, std::vector<int>{1522});
    // Button 1522 has index 7 yet stands at the top: the hidden buttons before it leave no gap,
    // and the window shrinks to match.
    EXPECT_EQ(s.m_GunzeiCmdWin.Button(7).y, 1);
    EXPECT_EQ(s.m_GunzeiCmdWin.width, 110);
    EXPECT_EQ(s.m_GunzeiCmdWin.height, 40);

    // The leader is written before SetGunzei, because that call works out the buttons from the
    // army's record.
    Command(Map::kFriendlyArmyA);
    s.m_GunzeiCmdWin.SetGunzei(Ref(Map::kFriendlyArmyA));
    EXPECT_TRUE(s.m_GunzeiCmdWin.Button(0).visible != 0) << "an own army can be moved";
    const int last = s.m_GunzeiCmdWin.Button(8).y;
    // Buttons 7 and 8 are neighbours among the shown ones, so their distance is one row of 32.
    EXPECT_EQ(s.m_GunzeiCmdWin.Button(7).y + 32, last);
    s.m_GunzeiCmdWin.SetGunzei(Ref(1000));
    EXPECT_EQ(s.m_GunzeiCmdWin.record.armyId, Map::kFriendlyArmyA) << "a bad id leaves the menu alone";
}

// The city that pays for a re-organisation: the own city on the army's node; on another node the
// force's capital while the force still holds it, else the button is hidden; on no node none.
TEST_F(ArmyMenuTest, TheReorganisationIsPaidByTheOwnCityHereElseTheHeldCapital) {
    CStrategyWinMgr& s = Screen();
    Command(Map::kFriendlyArmyA);
    CGunzeiFunc* army = MapFixture::Army(Map::kFriendlyArmyA);
    ASSERT_NE(army, nullptr);
    const int capital = GetForceCapitalIdById(World::kWei);
    ASSERT_GE(capital, 0);
    // Were the capital Chenliu itself, the first case could not tell the city on the node from the
    // fallback to the capital.
    ASSERT_NE(capital, World::kChenliu);
    CNode* roadPoint = nullptr;
    // Takes the first node that has no target, which serves as a road point without a city;
    // indexes without a node are skipped.
    for (std::uint32_t e = 0; e < 200 && roadPoint == nullptr; ++e) {
        CNode* n = FindNodeByElementIndex(e);
        if (n != nullptr && n->GetTarget() == nullptr) roadPoint = n;
    }
    ASSERT_NE(roadPoint, nullptr);
    CCity& capitalCity = GetGameData().cities[static_cast<std::size_t>(capital)];
    // The cases overwrite the capital's corps in the shared game data, so the old value is kept to
    // restore it for the next case and after the loop.
    const std::uint8_t heldBy = capitalCity.gundanId;
    // The capital counts as lost once it belongs to a corps of another force; Xinye's corps
    // provides one.
    const std::uint8_t hostileCorps = GetGameData().cities[World::kXinye].gundanId;
    struct Case {
        const char* name;
        CNode* node;
        bool capitalLost;
        // The city expected to pay, or -1 when there is none, in which case the button must be
        // hidden as well.
        int city;
        bool shown;
    };
    const Case cases[] = {
        {"an own city", GetNode(World::kChenliu), false, World::kChenliu, true},
        {"another force's city", GetNode(World::kXinye), false, capital, true},
        {"a road point", roadPoint, false, capital, true},
        {"a road point, the capital lost", roadPoint, true, -1, false},
        {"an own city, the capital lost", GetNode(World::kChenliu), true, World::kChenliu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        capitalCity.gundanId = c.capitalLost ? hostileCorps : heldBy;
        army->SetCurrentNode(c.node);
        // SetGunzei runs again for each case, after the node and the capital have been changed, so
        // that the city and the button are worked out afresh.
        s.m_GunzeiCmdWin.SetGunzei(Ref(Map::kFriendlyArmyA));
        EXPECT_EQ(s.m_GunzeiCmdWin.reorganiseCity, c.city);
        EXPECT_EQ(s.m_GunzeiCmdWin.Button(1).visible != 0, c.shown);
    }
    capitalCity.gundanId = heldBy;
}

TEST_F(ArmyMenuTest, ASplitMarksAtMostAllButOneUnit) {
    CStrategyWinMgr& s = Screen();
    COnMapGunzeiSonotaCommandWin& menu = s.m_GunzeiSonotaCmdWin;
    menu.SetGunzei(Ref(Map::kFriendlyArmyA));
    // Replaces the unit list after SetGunzei, so that the split works on three entries whatever
    // the army's record holds.
    menu.units = std::vector<int>{Map::kFriendlyArmyA, 900, 901};
    ScopedArmyChoiceScript script;
    // The script tries to mark all three units. The limit handed to the choice is what counts: 3
    // units less the one that must stay gives 2.
    ScopedArmyChoiceScript::Butai({0, 1, 2});
    menu.RunSplit();
    EXPECT_EQ(ScopedArmyChoiceScript::LastLimit(), 2);
}

TEST_F(ArmyMenuTest, TheDiplomaticLetterLeadsToTheArmyOfTheTargetForcesRuler) {
    CGame& game = GetGameData();
    constexpr int kLetter = 600;
    CNinmujou& letter = game.ninmujous[kLetter];
    // The letter names its target force here, and the player's officer points to the letter
    // through ninmujouId; the mission rule needs both links.
    letter.targetWord[0] = static_cast<std::int16_t>(Map::kHostileForce);
    CBushou& player = *GetPlayerBushou();
    player.ninmujouId = kLetter;
    // The target force's ruler rides in its army C.
    ASSERT_EQ(game.forces[Map::kHostileForce].GetRulerId(), World::kLiu);
    // Guards the table below: its cases rely on the ruler being in army C and not in army A.
    ASSERT_EQ(GetBushouGunzeiIdById(World::kLiu), Map::kHostileArmyC);
    struct Case {
        const char* name;
        int kind;
        int stage;
        int army;
        bool rulerless;
        int expected;  // 0 none, 1 the first move, 2 the second
    };
    // Kinds 32 to 34 lead to a visit and kind 30 does not. Stage -1 gives the first move, 0 the
    // second and 1 none. Army A is refused while the force has a ruler elsewhere, and accepted
    // once there is none.
    const Case cases[] = {
        {"an alliance letter before the visit, the ruler's army", 32, -1, Map::kHostileArmyC, false, 1},
        {"a truce letter after the visit, the ruler's army", 34, 0, Map::kHostileArmyC, false, 2},
        {"the visit under way", 33, 1, Map::kHostileArmyC, false, 0},
        {"another army of the force", 33, 0, Map::kHostileArmyA, false, 0},
        {"any army of a force without a ruler", 33, 0, Map::kHostileArmyA, true, 2},
        {"a letter of another kind", 30, 0, Map::kHostileArmyC, false, 0},
        {"the player's own force", 33, 0, Map::kFriendlyArmyA, false, 0},
    };
    const std::uint16_t ruler = game.forces[Map::kHostileForce].rulerId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        letter.letterKind = static_cast<std::uint8_t>(c.kind);
        SetBushouMissionStage(player, c.stage);
        // 0xFFFF marks a force without a ruler; the other cases put the saved ruler back, so their
        // order does not matter.
        game.forces[Map::kHostileForce].rulerId = c.rulerless ? 0xFFFF : ruler;
        EXPECT_EQ(GetArmyMissionMove(c.army), c.expected);
        COnMapGunzeiCommandWin& menu = Screen().m_GunzeiCmdWin;
        menu.SetGunzei(Ref(c.army));
        // The menu must agree with the rule: move 1 shows button 5 and move 2 shows button 6, and
        // a result of 0 shows neither.
        EXPECT_EQ(menu.Button(5).visible != 0, c.expected == 1);
        EXPECT_EQ(menu.Button(6).visible != 0, c.expected == 2);
    }
    game.forces[Map::kHostileForce].rulerId = ruler;
}

TEST_F(ArmyMenuTest, ARightPressOnTheOtherCommandsGoesBackToTheArmysMenu) {
    CStrategyWinMgr& s = Screen();
    Command(Map::kFriendlyArmyA);
    COnMapGunzeiSonotaCommandWin& menu = s.m_GunzeiSonotaCmdWin;
    menu.SetGunzei(Ref(Map::kFriendlyArmyA));
    s.m_GunzeiCmdWin.SetGunzei(Ref(Map::kFriendlyArmyA));
    // The handler belongs to the screen and reacts when the menu is done; it is what brings the
    // army's menu back.
    menu.SetHandler(&s, &CStrategyWinMgr::OnArmyOtherCommandDone);
    menu.Open();
    s.m_SubWinOpen = true;
    (void)TakeSoundLog();
    UpdateInput({5, 5, 2});
    menu.Input();
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_TRUE(s.m_GunzeiCmdWin.IsVisible()) << "back to the army's menu";
    // The log was emptied before the press, so this one entry belongs to the right press and not
    // to the opening.
    EXPECT_EQ(TakeSoundLog(), std::vector<std::string>{"Se 2"});
}

using ArmyGroupTest = ArmyMenuTest;

TEST_F(ArmyGroupTest, OnlyTheArmyOfTheGroupsLeaderAnswersAndEveryOwnArmyMarches) {
    CStrategyWinMgr& s = Screen();
    COnMapGunzeiGroupCommandWin& group = s.m_GunzeiGroupCmdWin;
    // The player's officer, the ruler, leads army A; B and C take their orders from him.
    Command(Map::kFriendlyArmyA);
    for (const int army : {Map::kFriendlyArmyB, Map::kFriendlyArmyC}) MapFixture::ArmyRecord(army).orderPost = 0;
    group.SetGunzeiList({Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC});
    EXPECT_EQ(group.GetGroupLeader(), GetPlayerBushouId());
    // Sets a voice cue so that the answer leaves a line in the sound log; it is set back to -1 at
    // the end, so that later tests do not inherit it.
    SetOfficerVoiceCue(812);
    (void)TakeSoundLog();
    group.OrderGroupMove(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(World::kChenliu))));
    std::vector<std::string> voices;
    // Other sounds may be logged with the order, so the lines that begin with VoiceCue are picked
    // out before counting.
    for (const std::string& line : TakeSoundLog())
        if (line.rfind("VoiceCue", 0) == 0) voices.push_back(line);
    ASSERT_EQ(voices.size(), 1u) << "one voice for the group";
    // The space before the id keeps it from matching the tail of a longer number, such as 12
    // within 112.
    EXPECT_NE(voices[0].find(" " + std::to_string(GetPlayerBushouId())), std::string::npos) << voices[0];
    for (const int army : {Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC})
        EXPECT_EQ(MapFixture::ArmyRecord(army).placeWordB, 0xFFFF) << "army " << army << " marches";
    SetOfficerVoiceCue(-1);
}


TEST_F(ArmyGroupTest, AGroupOrderReachesOnlyTheGroupsOwnArmies) {
    CStrategyWinMgr& s = Screen();
    COnMapGunzeiGroupCommandWin& group = s.m_GunzeiGroupCmdWin;
    for (const int army : {Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC}) Command(army);
    // The hostile army stands between own armies and C comes last, so the order has to pass over
    // an entry and go on.
    group.SetGunzeiList({Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kHostileArmyA, Map::kFriendlyArmyC});
    // Puts C in battle through its state stack, while its leader remains the player's officer; the
    // battle alone must exclude it.
    ASSERT_TRUE(MapFixture::Army(Map::kFriendlyArmyC)->StateStack().Push(kStateInBattle, nullptr, nullptr, 0));
    // A known mark in each record: an army that takes the order has it replaced by 0xFFFF, and one
    // left alone still reads 7.
    for (const int army : {Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kHostileArmyA, Map::kFriendlyArmyC})
        MapFixture::ArmyRecord(army).placeWordB = 7;
    group.OrderGroupMove(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(World::kChenliu))));
    EXPECT_EQ(MapFixture::ArmyRecord(Map::kFriendlyArmyA).placeWordB, 0xFFFF) << "ordered";
    EXPECT_EQ(MapFixture::ArmyRecord(Map::kFriendlyArmyB).placeWordB, 0xFFFF) << "ordered";
    EXPECT_EQ(MapFixture::ArmyRecord(Map::kHostileArmyA).placeWordB, 7) << "another force's army is left alone";
    EXPECT_EQ(MapFixture::ArmyRecord(Map::kFriendlyArmyC).placeWordB, 7) << "an army in battle is left alone";
    const int leader = group.GetGroupLeader();
    EXPECT_GE(leader, 0);
}

using ArmyListTest = ArmyMenuTest;

TEST_F(ArmyListTest, TheStripListsThePlayersArmiesAndHidesWithoutOne) {
    CGunzeiListWinBase& list = Screen().m_GunzeiListWin;
    // The list is made visible first, so a hidden strip must come from Update finding no army and
    // not from a closed window.
    list.SetVisible(true);
    list.Update();
    EXPECT_TRUE(list.rows.empty());
    EXPECT_FALSE(list.strip.IsVisible()) << "no army under the player's orders";

    Command(Map::kFriendlyArmyB);
    list.Update();
    EXPECT_EQ(list.rows, std::vector<int>{Map::kFriendlyArmyB});
    EXPECT_TRUE(list.strip.IsVisible());
    // The strip's button carries the army's id, the same value as the row it stands for.
    EXPECT_EQ(list.strip.buttons[0].gunzeiIndex, Map::kFriendlyArmyB);

    // Mode 1 takes B out of the list although the player still leads it. B keeps this mode below,
    // so it adds nothing to the counts of fifteen and sixteen.
    MapFixture::ArmyRecord(Map::kFriendlyArmyB).mode = 1;
    list.Update();
    EXPECT_TRUE(list.rows.empty()) << "an officer's own journey is left out";

    CGame& game = GetGameData();
    // Fills sixteen records, 100 to 115, with armies led by the player.
    for (int k = 0; k < 16; ++k) {
        CGunzei& army = game.gunzeis[static_cast<std::size_t>(100 + k)];
        army.id = static_cast<std::uint16_t>(100 + k);
        army.leaderId = static_cast<std::uint16_t>(GetPlayerBushouId());
        army.mode = 0;
        // At k = 14 the records 100 to 114 are filled, which makes fifteen armies; the update here
        // checks the last count without a scroll bar before the loop adds one more.
        if (k == 14) {
            list.Update();
            EXPECT_EQ(list.rows.size(), 15u);
            EXPECT_FALSE(list.strip.scrolls) << "fifteen armies fit the strip";
        }
    }
    list.Update();
    EXPECT_EQ(list.rows.size(), 16u);
    EXPECT_TRUE(list.strip.scrolls) << "the bar from the sixteenth army";
}

}  // namespace
}  // namespace zorel::test
