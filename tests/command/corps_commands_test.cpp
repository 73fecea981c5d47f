// Founding a corps and re-organising the corps of a force, by the player's dialog and by the
// computer's order.
#include "command/corps_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "data/game.h"
#include "data/juushin_skill.h"
#include "screens/command_plans.h"
#include "dialogs/gundan_hensei_dlg.h"
#include "dialogs/gundan_shinsetsu_dlg.h"
#include "rules/bushou_identity.h"
#include "rules/gundan_rules.h"
#include "rules/record_ids.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kFreeCorps = 3;

class CorpsCommandsTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        for (int id = 11265; id <= 11313; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        world.SetPlayer(W::kCao);
        // Of rank to lead a corps (class 1 or above).
        for (const int id : {W::kCaoRen, W::kXun}) world.Officer(id).merit = 20000;
        // The player's founding dialog is confirmed as the candidate was filled.
        InstallGundanShinsetsuDialogDouble([](CCmdGundanShinsetsuParam&) { return true; });
        zorel::test::BeginStillWatchCase();
        StartMessageLog();
    }
    void TearDown() override {
        StopMessageLog();
        InstallGundanHenseiDialogDouble(nullptr);
        InstallGundanShinsetsuDialogDouble(nullptr);
        zorel::test::EndStillWatchCase();
        CommandRulesTest::TearDown();
    }

    // Cao names Cao Ren leader of a corps seated at Chenliu, the candidate filled as the menu
    // (the player's ruler) or the computer's handler (another ruler) fills it.
    bool Found(int leader = W::kCaoRen) {
        CCmdGundanShinsetsuParam a;
        a.actorId = W::kCao;
        a.leaderId = leader;
        (void)a.cityList.push_back(&world.City(W::kChenliu));
        a.Refresh();
        CCmdGundanShinsetsuExec b;
        b.CopyFrom(a);
        b.Init();
        return b.Run();
    }
    [[nodiscard]] int HistoryCount() { return world.Game().state.jishouCount; }
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(CorpsCommandsTest, WhyACorpsCannotBeFoundedOrReorganised) {
    char reason[kCommandReasonSize];
    EXPECT_TRUE(CCmdGundanShinsetsuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "");
    EXPECT_TRUE(CCmdGundanHenseiExec::CanExecute(W::kCao, reason));

    world.SetLock(command_lock::kCorpsFounding, true);
    world.SetLock(command_lock::kCorpsReorganisation, true);
    EXPECT_FALSE(CCmdGundanShinsetsuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
    EXPECT_FALSE(CCmdGundanHenseiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
    world.SetLock(command_lock::kCorpsFounding, false);
    world.SetLock(command_lock::kCorpsReorganisation, false);

    // Shu's one corps: nothing to re-organise; without its city the missing city speaks first.
    EXPECT_FALSE(CCmdGundanHenseiExec::CanExecute(W::kLiu, reason));
    EXPECT_STREQ(reason, "M11283");
    world.AddCity(W::kXinye, TestWorld::kNone);
    EXPECT_FALSE(CCmdGundanHenseiExec::CanExecute(W::kLiu, reason));
    EXPECT_STREQ(reason, "M11282");

    world.AddCity(W::kXinye, W::kShuMain);

    // Shu: nobody of rank to lead a corps; then Guan seated at Xinye, its one city.
    EXPECT_FALSE(CCmdGundanShinsetsuExec::CanExecute(W::kLiu, reason));
    EXPECT_STREQ(reason, "M11266");
    world.Officer(W::kZhang).merit = 20000;
    ASSERT_GE(CreateGundan(W::kGuan, W::kXinye), 0);
    EXPECT_FALSE(CCmdGundanShinsetsuExec::CanExecute(W::kLiu, reason));
    EXPECT_STREQ(reason, "M11267");

    // Wei at four corps: 11265 though Xuchang and Xun are still there to choose.
    ASSERT_GE(CreateGundan(W::kCaoRen, W::kChenliu), 0);
    world.AddCorps(5, W::kWei);
    (void)world.Force(W::kWei).gundanList.Add(5);
    EXPECT_FALSE(CCmdGundanShinsetsuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M11265");
}

TEST_F(CorpsCommandsTest, TheFoundingSceneInPersonOrByMessenger) {
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        bool together;
    } cases[] = {{"apart", false}, {"together", true}};
    for (const auto& c : cases) {
        CRecordSnapshot start;
        start.Take();
        if (c.together) world.Officer(W::kCaoRen).SetPresentCityId(W::kXuchang);
        StartSoundLog();
        const int before = HistoryCount();
        ASSERT_TRUE(Found()) << c.name;
        const std::vector<std::string> sound = TakeSoundLog();
        StopSoundLog();
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_EQ(world.Corps(kFreeCorps).GetLeaderId(), W::kCaoRen) << c.name;
        EXPECT_EQ(world.City(W::kChenliu).gundanId, kFreeCorps);
        EXPECT_EQ(world.Officer(W::kCaoRen).GetPost(), 4);
        EXPECT_EQ(HistoryCount(), before + 1);
        EXPECT_EQ(c.together, world.Officer(W::kCao).KnowsBushou(W::kCaoRen)) << c.name;
        EXPECT_EQ(c.together, Logged(sound, "Voice 90 10 14") && Logged(sound, "Voice 117 14 10")) << c.name;
        EXPECT_EQ(!c.together, Logged(sound, "Voice 128 10 971")) << c.name;
        EXPECT_EQ(!c.together, Logged(log, "Speaker 10 M11276")) << c.name;
        EXPECT_EQ(TakeStillWatch(), c.together ? V{"still 29 x3"} : V{"none x2"})
            << "his own capital's office, " << c.name;
        EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground()) << "the office popped again, " << c.name;
        EXPECT_EQ(c.together, Logged(sound, "Bgm 33")) << "the office's music, " << c.name;
        EXPECT_TRUE(WorldIsConsistent(world.Game())) << c.name;
        start.RestoreWithCorps();
        (void)TakeStillWatch();
    }
}

TEST_F(CorpsCommandsTest, TheSeatIsTheLeadersHomeElseTheStrongestCity) {
    const struct {
        int leader, soldiersX, soldiersC, goldX, goldC, foodX, foodC, seat;
    } cases[] = {
        {W::kCaoRen, 9000, 100, 0, 0, 0, 0, W::kChenliu},  // his home city, however few soldiers
        {W::kDian, 9000, 100, 0, 0, 0, 0, W::kXuchang},
        {W::kDian, 100, 101, 0, 0, 0, 0, W::kChenliu},     // one soldier more
        {W::kDian, 100, 100, 10, 20, 90, 0, W::kChenliu},  // the soldiers tie: the more gold
        {W::kDian, 100, 100, 10, 10, 0, 1, W::kChenliu},   // then the more food
        {W::kDian, 100, 100, 10, 10, 1, 0, W::kXuchang},
        {W::kDian, 100, 100, 10, 10, 5, 5, W::kXuchang},   // and then the lower id
    };
    for (const auto& c : cases) {
        world.City(W::kXuchang).heiJinkou = c.soldiersX;
        world.City(W::kChenliu).heiJinkou = c.soldiersC;
        world.City(W::kXuchang).kin = c.goldX;
        world.City(W::kChenliu).kin = c.goldC;
        world.City(W::kXuchang).hyourou = c.foodX;
        world.City(W::kChenliu).hyourou = c.foodC;
        CCmdGundanShinsetsuParam p;
        p.actorId = W::kCao;
        p.leaderId = c.leader;
        (void)p.cityList.push_back(&world.City(W::kChenliu));
        (void)p.cityList.push_back(&world.City(W::kXuchang));
        p.Refresh();
        EXPECT_EQ(p.seatCityId, c.seat) << c.leader << " " << c.soldiersC << " " << c.goldC << " " << c.foodC;
        EXPECT_EQ(p.mode, 0) << "the player's ruler decides";
    }
    CCmdGundanShinsetsuParam p;
    p.actorId = 1300;
    p.leaderId = W::kDian;
    p.Refresh();
    EXPECT_EQ(p.leaderId, -1) << "no actor resets the candidate";
}

// The leaders offered for a new corps: those without a key-retainer skill first, then the higher
// sum of the four abilities, then by reading. Four of Wei's officers in service, two with a skill
// (a class of 2 or below) and two abilities each.
TEST_F(CorpsCommandsTest, TheLeadersWithoutAKeyRetainerSkillComeFirstThenTheAbler) {
    CJuushinSkill& skill = world.Game().juushinSkills[0];
    skill.value = 2;
    CJuushinSkill& beyond = world.Game().juushinSkills[1];
    beyond.value = 3;
    const struct {
        int officer;
        int skill;  // the key-retainer skill id (255 none)
        int ability;
    } officers[] = {
        {W::kCaoRen, 0, 90},   // a skill, able
        {W::kXun, 255, 50},    // no skill, less able
        {W::kDian, 255, 90},   // no skill, able
        {W::kXiahou, 1, 51},   // a skill of class 3: none
    };
    CCmdGundanShinsetsuParam p;
    for (const auto& o : officers) {
        CBushou& b = world.Officer(o.officer);
        b.juushinSkillId = static_cast<std::uint8_t>(o.skill);
        b.ability.fill(static_cast<std::uint8_t>(o.ability));
        (void)p.leaderList.push_back(&b);
    }
    p.SortLeaders();
    std::vector<int> order;
    for (const CBushou* b : p.leaderList) order.push_back(b->id);
    EXPECT_EQ(order, (std::vector<int>{W::kDian, W::kXiahou, W::kXun, W::kCaoRen}));
}

// The seat comes into the corps with its founding and is not passed on again with the others.
TEST_F(CorpsCommandsTest, TheSeatIsMovedOnce) {
    CCmdGundanShinsetsuParam p;
    p.actorId = W::kCao;
    p.leaderId = W::kCaoRen;
    (void)p.cityList.push_back(&world.City(W::kLuoyang));
    (void)p.cityList.push_back(&world.City(W::kChenliu));
    p.Refresh();
    StartCommandTrace();
    ASSERT_TRUE(p.Run());
    std::vector<std::string> moves;
    for (const std::string& line : TakeCommandTrace())
        if (line.rfind("CityGundan", 0) == 0) moves.push_back(line);
    StopCommandTrace();
    EXPECT_EQ(moves, std::vector<std::string>{"CityGundan 4 3"});
    EXPECT_EQ(world.City(W::kChenliu).gundanId, kFreeCorps);
    EXPECT_EQ(world.City(W::kLuoyang).gundanId, kFreeCorps);
}

// A refused founding (the leader already leads a corps) shows nothing and writes no history.
TEST_F(CorpsCommandsTest, ARefusedFoundingChangesNothing) {
    CRecordSnapshot start;
    start.Take();
    const int before = HistoryCount();
    EXPECT_FALSE(Found(W::kXiahou));
    EXPECT_TRUE(start.Delta().empty());
    EXPECT_EQ(HistoryCount(), before);
    EXPECT_TRUE(TakeMessageLog().empty());
}

// The same founding by the player's menu and by a computer ruler's order changes the same records.
TEST_F(CorpsCommandsTest, TheMenuAndTheComputerFoundAlike) {
    CRecordSnapshot start;
    start.Take();
    ASSERT_TRUE(Found());
    const std::vector<std::string> menu = start.Delta();
    start.RestoreWithCorps();
    world.SetPlayer(TestWorld::kNone);
    ASSERT_TRUE(Found());
    // The computer's order without the player's officer leaves no history.
    std::vector<std::string> computer = start.Delta();
    computer.push_back("game jishouCount 0 -> 1");
    EXPECT_EQ(computer, menu);
    (void)TakeMessageLog();

    // With the player's officer the new leader, the computer's appointment scene and fanfare.
    start.RestoreWithCorps();
    world.SetPlayer(W::kCaoRen);
    ASSERT_TRUE(Found());
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(Logged(log, "Speaker 987 M11280") && Logged(log, "Wait M11313"));
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"none x2", "still 21 x2", "still 19 x1", "still 21 x1"}));
}

TEST_F(CorpsCommandsTest, ReorganisingMovesALeadersHomeCityLast) {
    // Wei East, holding Luoyang besides Puyang, Xiahou's home, goes whole into the main corps,
    // its seat listed first.
    world.AddCity(W::kLuoyang, W::kWeiEast);
    CCmdGundanHenseiParam a;
    a.actorId = W::kCao;
    a.Refresh();
    CCmdGundanHenseiExec b;
    b.CopyFrom(a);
    b.Init();
    EXPECT_EQ(b.cityList.size(), 4u);
    InstallGundanHenseiDialogDouble([](CCmdGundanHenseiParam& p) {
        p.moveList = {{W::kPuyang, W::kWeiMain}, {W::kLuoyang, W::kWeiMain}, {99, W::kWeiMain}, {W::kXuchang, 200}};
        return true;
    });
    const int before = HistoryCount();
    StartCommandTrace();
    ASSERT_TRUE(b.Run());
    std::vector<std::string> moves;
    for (const std::string& line : TakeCommandTrace())
        if (line.rfind("CityGundan", 0) == 0) moves.push_back(line);
    StopCommandTrace();
    EXPECT_EQ(moves, (std::vector<std::string>{"CityGundan 4 0", "CityGundan 2 0"}))
        << "Puyang, the home of Wei East's leader, moves after Luoyang; bad ids are dropped";
    for (const int city : {W::kPuyang, W::kLuoyang, W::kXuchang}) EXPECT_EQ(world.City(city).gundanId, W::kWeiMain) << city;
    EXPECT_EQ(HistoryCount(), before + 1);
    EXPECT_EQ(world.Game().jishous[static_cast<std::size_t>(world.Game().state.jishouNewest)].text.data(), std::string("M11289"));

    // Cancelled: nothing.
    InstallGundanHenseiDialogDouble([](CCmdGundanHenseiParam&) { return false; });
    CRecordSnapshot start;
    start.Take();
    EXPECT_FALSE(b.Run());
    EXPECT_TRUE(start.Delta().empty());
}

// The plan's clicks turned into moves and applied in two passes: every city ends in the planned
// corps, and every corps left in the force holds its leader's seat.
TEST_F(CorpsCommandsTest, ThePlannedMovesLeaveEveryCorpsWithItsSeat) {
    world.AddCity(W::kLuoyang, W::kWeiEast);
    const struct {
        const char* name;
        int city;
        int slot;
        std::map<int, int> corps;  // city -> corps after
    } cases[] = {
        {"the east corps merged through its seat", W::kPuyang, 0,
         {{W::kXuchang, W::kWeiMain}, {W::kChenliu, W::kWeiMain}, {W::kPuyang, W::kWeiMain}, {W::kLuoyang, W::kWeiMain}}},
        {"one city handed over", W::kLuoyang, 0,
         {{W::kXuchang, W::kWeiMain}, {W::kChenliu, W::kWeiMain}, {W::kPuyang, W::kWeiEast}, {W::kLuoyang, W::kWeiMain}}},
        {"a city handed to the east", W::kChenliu, 1,
         {{W::kXuchang, W::kWeiMain}, {W::kChenliu, W::kWeiEast}, {W::kPuyang, W::kWeiEast}, {W::kLuoyang, W::kWeiEast}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordSnapshot start;
        start.Take();
        CCmdGundanHenseiParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdGundanHenseiExec b;
        b.CopyFrom(a);
        b.Init();
        CGundanHenseiPlan plan;
        plan.Build(b.cityList.ToVector(), -1);
        ASSERT_NE(ApplyHenseiClick(plan, c.city, c.slot, [](int, int) { return true; }), EHenseiClick::kRefused);
        std::vector<SGundanHenseiMove> moves;
        CollectHenseiMoves(plan, moves);
        InstallGundanHenseiDialogDouble([&moves](CCmdGundanHenseiParam& p) {
            p.moveList = moves;
            return true;
        });
        ASSERT_TRUE(b.Run());
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
        for (const auto& [city, corps] : c.corps) EXPECT_EQ(world.City(city).gundanId, corps) << city;
        for (const std::uint16_t corps : world.Force(W::kWei).gundanList) {
            const CGundan* g = FindGundan(corps);
            ASSERT_NE(g, nullptr);
            const CBushou* leader = FindBushou(g->GetLeaderId());
            ASSERT_NE(leader, nullptr);
            EXPECT_EQ(world.City(leader->GetCityId()).gundanId, corps) << "corps " << corps << " holds its seat";
        }
        start.RestoreWithCorps();
    }
}

}  // namespace
}  // namespace zorel::test
