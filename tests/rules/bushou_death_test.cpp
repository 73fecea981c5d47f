// The death of an officer as scenarios over the standard world: what the player is told, what is
// handed on and to whom, the sworn groups, the avengers and the coalition; the heir, the senior of
// a list and the year of death as tables. The world check runs after every test.
#include "rules/bushou_death.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/bonds.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

// Fixture for running one death at a time. A test arranges the standard world, calls
// ProcessBushouDeath and compares whole logs: messages and sounds are drained by their Take calls,
// while History() keeps growing, so a second death in the same test has to look past the earlier
// entries.
class DeathTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        // Each entry gives the shape of a message's arguments, o for an officer and i for a
        // number, and the expected log lines follow it. With "o0 o1 i0", history 13188 logs "13 22
        // 1": Dian is dead, Zhang killed him, and the cause is 1. An absent killer is logged as
        // -1.
        Load({{12354, "o0 o1"}, {12356, "o0"},        {13188, "o0 o1 i0"}, {13189, "o0 o1 i0 i1 i2"},
              {13190, "o0"},    {13191, "o0 o1"},     {13192, "o0"},       {13193, ""},
              {13194, "o0 o1 o2"}, {13207, "o0 o1"},  {13208, "o0"},       {13209, "o0 o1"},
              {13210, "o0 o1 o2"}, {13211, "o0 o1"},  {13212, "o0 o1"}, {13277, "o0"}, {13200, "o0"}, {13201, "o0 o1"}});
        // The default player is a free officer, so a death in Wei or Shu is not one of his own
        // force. Tests that expect a notice for an ordinary officer choose another player first.
        // The two logs are drained afterwards so that a test sees just its own lines.
        world.SetPlayer(W::kWander);
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }

    // The end state of a death: post 17, no home city, corps, letter, bonds, spouses, items or
    // sworn group.
    void ExpectBare(int id) {
        // State 5 is the dead state; the record stays readable under its id. The empty value
        // depends on the field: 0xFF in the byte-sized ids, -1 in the signed ones.
        const CBushou& b = world.Officer(id);
        EXPECT_EQ(b.state, 5) << id;
        EXPECT_EQ(b.post, 17) << id;
        EXPECT_EQ(b.cityId, 0xFF) << id;
        EXPECT_EQ(b.gundanId, 0xFF) << id;
        EXPECT_EQ(b.ninmujouId, -1) << id;
        EXPECT_EQ(b.swornGroupId, -1) << id;
        for (std::int16_t spouse : b.spouseId) EXPECT_EQ(spouse, -1) << id;
        for (std::int16_t partner : b.kizunaPartnerId) EXPECT_EQ(partner, -1) << id;
        for (std::uint8_t bond : b.kizunaId) EXPECT_EQ(bond, 0xFF) << id;
    }

    CItem& GiveItem(int item, int owner, int kind) {
        CItem& i = world.Game().items[static_cast<std::size_t>(item)];
        i.id = static_cast<std::uint16_t>(item);
        i.itemKind = static_cast<std::uint8_t>(kind);
        i.itemType = 0;
        // Hold state 1 means in play, which the death-year table relies on: it overwrites this
        // with 0 for an item that must not count. Type 0 likewise keeps the item out of that
        // calculation until a row sets type 5.
        i.holdState = 1;
        i.ownerId = static_cast<std::uint16_t>(owner);
        return i;
    }
};

TEST_F(DeathTest, ARulerDiesInAStoryEvent) {
    // The form by id takes no cause, and the logs show cause 0 for it. The notice appears although
    // the player belongs to no force, because the dead man is a ruler.
    ProcessBushouDeathById(W::kCao, -1, -1, true, true, -1);
    EXPECT_EQ(TakeSoundLog(), (Log{"Se 10"})) << "no voice for a story event";
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13189 10 -1 200 1 0", "Close", "Message 13201 10 17", "Close"}))
        << "a ruler: the notice form, then his successor";
    EXPECT_EQ(History(), (Log{"13188 10 -1 0", "13200 17"}));
    EXPECT_FALSE(AnyWordSent());
    ExpectBare(W::kCao);
    EXPECT_EQ(world.Officer(W::kBian).spouseId[0], -1) << "his widow";
    EXPECT_EQ(world.Force(W::kWei).rulerId, W::kPi) << "his son succeeds him";
}

TEST_F(DeathTest, NoticeOffHistoryOn) {
    // The two flags after the corps argument are separate: the first controls the notice, with its
    // sound, and the second the history entry. Here the killer is Zhang, so 13188 carries 22 and
    // cause 1, death in battle.
    ProcessBushouDeath(Rec(W::kDian), W::kZhang, -1, false, true, -1, kDeathInBattle, false);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_EQ(History(), (Log{"13188 13 22 1"}));
    ExpectBare(W::kDian);
}

TEST_F(DeathTest, AnOfficerWhoDoesNotMatterDiesWithoutANotice) {
    // The notice is requested, yet nothing is shown: Dian is no ruler and the player is not in his
    // force. The flag permits a notice but does not force one.
    ProcessBushouDeath(Rec(W::kDian), -1, -1, true, false, -1, kDeathOfAge, false);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_TRUE(History().empty());
    ExpectBare(W::kDian);
}

TEST_F(DeathTest, AnOfficerOfThePlayersForceDiesOfAge) {
    world.SetPlayer(W::kLi);
    ProcessBushouDeath(Rec(W::kDian), -1, -1, true, false, -1, kDeathOfAge, false);
    // Death of age adds a voice line ahead of the sound effect; the death in battle of Pi, also
    // told to a player of his force, has the effect without that line.
    EXPECT_EQ(TakeSoundLog(), (Log{"VoiceKind 130 13 10", "Se 10"}));
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 13 13189 13 -1 200 1 3", "Close"})) << "with his face";
}

TEST_F(DeathTest, TheLastServingOfficerEndsTheForceBeforeTheSuccession) {
    // Force 5 is built with a single corps, city and officer, and officer 60 holds the posts of
    // ruler, corps leader and governor at once. His death therefore leaves nobody to serve, and
    // every one of those links has to be released.
    world.AddForce(5);
    world.AddCorps(9, 5);
    (void)world.Force(5).gundanList.Add(9);
    world.AddCity(7, 9);
    world.AddServing(60, 9, 7);
    world.MakeRuler(5, 60);
    world.MakeGundanLeader(9, 60);
    world.MakeTaishu(7, 60);
    ProcessBushouDeath(Rec(60), -1, 9, false, false, -1, kDeathOfAge, false);
    EXPECT_EQ(GetJingleLog(), (Log{"Jingle 17", "EndJingle"})) << "the force falls, loudly";
    EXPECT_EQ(world.Force(5).rulerId, 0xFFFF) << "and nobody succeeds him";
    EXPECT_EQ(world.City(7).gundanId, 0xFF);
    EXPECT_EQ(world.Corps(9).forceId, 0xFF);
    ExpectBare(60);
}

TEST_F(DeathTest, ItemsGoToTheHeirButNotTheYouthItemBeforeTwenty) {
    // The game year is 200 and age counts the birth year as one: 200 - 182 + 1 = 19, and 200 - 181
    // + 1 = 20. Kind 22 is the youth item, kind 3 an ordinary one that passes to Rui in both
    // rounds.
    for (const auto& [birth, gotYouthItem] : {std::pair{182, false}, std::pair{181, true}}) {
        world.BuildStandardScenario();
        world.SetPlayer(W::kWander);
        world.Officer(W::kRui).birthYear = static_cast<std::uint16_t>(birth);  // 19, then 20 years old
        GiveItem(5, W::kPi, 22);
        GiveItem(6, W::kPi, 3);
        ProcessBushouDeath(Rec(W::kPi), -1, -1, true, false, -1, kDeathInBattle, false);
        EXPECT_EQ(world.Game().items[6].ownerId, W::kRui) << birth;
        // The youth item he keeps goes to his force's store as he leaves his corps.
        EXPECT_EQ(world.Game().items[5].ownerId, gotYouthItem ? W::kRui : kNoId16) << birth;
        EXPECT_EQ(world.Game().items[5].holderPlace, gotYouthItem ? kNoId8 : W::kWei) << birth;
        ExpectBare(W::kPi);
        // The check after the test sees just the last world. Each round rebuilds the scenario, so
        // the first round's result has to be checked here before it is replaced.
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
}

TEST_F(DeathTest, ThePlayersOfficerIsToldOfHisInheritance) {
    world.SetPlayer(W::kRui);
    GiveItem(6, W::kPi, 3);
    ProcessBushouDeath(Rec(W::kPi), -1, -1, true, false, -1, kDeathInBattle, false);
    EXPECT_EQ(TakeSoundLog(), (Log{"Se 10", "Voice 113 971 19"}));
    // The second speaker, 971, addresses the heir: 13194 names the speaker, then Rui (19), then
    // the dead Pi (17). It comes after the death notice has been closed.
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 17 13189 17 -1 200 1 1", "Close", "Speaker 971 13194 971 19 17", "Close"}));
}

TEST_F(DeathTest, WithoutAnHeirNothingIsHandedOnAndHisItemsGoToHisForce) {
    GiveItem(7, W::kLi, 3);
    ProcessBushouDeath(Rec(W::kLi), -1, -1, false, false, -1, kDeathOfAge, false);
    // An item in a force's store has no owner and carries the force id as its holder place. An
    // item lost with its owner would fail the second check.
    EXPECT_EQ(world.Game().items[7].ownerId, kNoId16);
    EXPECT_EQ(world.Game().items[7].holderPlace, W::kWei);
    ExpectBare(W::kLi);
}

TEST_F(DeathTest, SwornGroupsOfThreeAndTwo) {
    ProcessBushouDeath(Rec(W::kLiu), -1, -1, false, false, -1, kDeathOfAge, false);
    // The group id is itself the id of a member, so the death of the officer it names means the
    // survivors must all be given a new one.
    EXPECT_EQ(world.Officer(W::kGuan).swornGroupId, W::kGuan) << "the eldest of the two left names the group";
    EXPECT_EQ(world.Officer(W::kZhang).swornGroupId, W::kGuan);
    ProcessBushouDeath(Rec(W::kXiahou), -1, -1, false, false, -1, kDeathOfAge, false);
    EXPECT_EQ(world.Officer(W::kCaoRen).swornGroupId, -1) << "a group of two dissolves";
    ExpectBare(W::kLiu);
    ExpectBare(W::kXiahou);
}

TEST_F(DeathTest, BondsOnBothSidesAndThePlayersBondList) {
    world.Game().kizunas[40].bondGrade = 1;
    // The two sides use different slots, 2 for Dian and 4 for Li. Clearing the survivor's side
    // therefore has to find the partner by id and cannot reuse the dead man's slot number.
    world.SetBond(W::kDian, 2, W::kLi, 40);
    world.SetBond(W::kLi, 4, W::kDian, 40);
    ProcessBushouDeath(Rec(W::kDian), -1, -1, false, false, -1, kDeathOfAge, false);
    EXPECT_EQ(world.Officer(W::kLi).kizunaPartnerId[4], -1);
    EXPECT_EQ(world.Officer(W::kLi).kizunaId[4], 0xFF);

    // The player's officer keeps his bonds in the player record.
    world.SetPlayer(W::kXun);
    // This list is indexed by the other officer's id and holds the bond id, 0xFF for none. It must
    // be cleared together with Li's own slot, or the next player officer would inherit a bond with
    // Li that belonged to Xun.
    auto& list = world.Game().player.kizunaWithPlayer;
    list[W::kLi] = 40;
    world.SetBond(W::kLi, 1, W::kXun, 40);
    ProcessBushouDeath(Rec(W::kXun), -1, -1, false, false, -1, kDeathOfAge, false);
    EXPECT_EQ(list[W::kLi], 0xFF);
    EXPECT_EQ(world.Officer(W::kLi).kizunaPartnerId[1], -1);
    EXPECT_FALSE(AnyWordSent());
    EXPECT_NE(world.Game().player.bushouId, W::kXun) << "the succession found him an heir";
    ExpectBare(W::kXun);
}

TEST_F(DeathTest, ThePlayersOfficerDeclinesToAvenge) {
    // Xun kills Zhang; Liu (the player's officer) and Guan are his sworn brothers.
    world.SetPlayer(W::kLiu);
    world.AddServing(50, W::kShuMain, W::kXinye);
    world.Officer(50).intimacy[W::kZhang] = 80;
    world.SetIntimacyMark(50, W::kZhang, 80);
    SetQuestionAnswers({false});
    ProcessBushouDeath(Rec(W::kZhang), W::kXun, -1, true, false, -1, kDeathInBattle, false);
    // One question is asked, to the player's officer, about the dead Zhang (22) and the killer Xun
    // (11). Guan is turned against Xun without being asked.
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 22 13189 22 11 200 1 1", "Close", "YesNo 13207 22 11"}));
    EXPECT_EQ(world.Officer(W::kLiu).linkedId4, W::kXun) << "still names the killer";
    EXPECT_EQ(world.Officer(W::kLiu).intimacy[W::kXun], -100) << "still loses 200";
    EXPECT_EQ(world.Officer(W::kGuan).linkedId4, W::kXun);
    EXPECT_EQ(world.Officer(50).linkedId4, -1) << "not bound to him";
    // Officer 50 had a regard of 80 for Zhang, so his regard for the killer drops by 80 / 2 = 40.
    // He has neither oath nor bond with Zhang, so he loses regard without naming Xun as his enemy.
    EXPECT_EQ(world.Officer(50).intimacy[W::kXun], -40) << "half his regard for the dead";
    ExpectBare(W::kZhang);
}

TEST_F(DeathTest, AnAvengerInTheKillersForceLeavesIt) {
    // Li of Wei is bound to Zhang of Shu, whom Xun of Wei kills.
    world.SetPlayer(W::kXun);
    world.Game().kizunas[40].bondGrade = 2;
    world.SetBond(W::kLi, 0, W::kZhang, 40);
    SetQuestionAnswers({true});
    ProcessBushouDeath(Rec(W::kZhang), W::kXun, -1, true, false, -1, kDeathInBattle, false);
    EXPECT_EQ(world.Officer(W::kLi).linkedId4, -1) << "Li serves the killer's force: he is not turned";
    ExpectBare(W::kZhang);

    // The second half reverses the outcome: the killer is again in Li's force, but the dead man is
    // now Li's own ruler, so the bond outweighs his service.
    world.BuildStandardScenario();
    world.SetPlayer(W::kXun);
    world.Game().kizunas[40].bondGrade = 2;
    world.SetBond(W::kLi, 0, W::kCao, 40);  // Li is bound to his ruler
    (void)TakeMessageLog();
    // History keeps the entries of the first half, so the count taken here marks where the new
    // ones begin.
    const std::size_t before = History().size();
    ProcessBushouDeath(Rec(W::kCao), W::kXiahou, -1, true, true, -1, kDeathByExecution, false);
    EXPECT_EQ(world.Officer(W::kLi).linkedId4, W::kXiahou);
    EXPECT_EQ(world.Officer(W::kLi).state, 2) << "an avenger in the killer's force leaves it";
    Log history = History();
    history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(history[0], "13188 10 12 2");
    EXPECT_EQ(history[1], "13209 15 12") << "an avenger of the player's force";
    EXPECT_EQ(history[2], "12356 15");
}

TEST_F(DeathTest, TheCoalitionLeadersRulerDies) {
    world.Game().state.coalitionLeaderForce = W::kShu;
    world.Game().state.coalitionTargetForce = W::kWei;
    ProcessBushouDeath(Rec(W::kLiu), -1, -1, true, true, -1, kDeathOfAge, false);
    // The coalition is ended before the succession: 13190 names Cao, the target's ruler, and just
    // then does 13200 name Guan.
    EXPECT_EQ(History(), (Log{"13188 20 -1 3", "13190 10", "13200 21"}));
    const Log messages = TakeMessageLog();
    // Each message is followed by its Close, so the three messages stand at the even places 0, 2
    // and 4.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[2], "Message 13191 10 20");
    EXPECT_EQ(messages[4], "Message 13201 20 21") << "Guan succeeds him";
    EXPECT_FALSE(AnyWordSent());
    EXPECT_EQ(world.Game().state.coalitionTargetForce, 0xFF) << "dissolved";
}

TEST_F(DeathTest, TheCoalitionTargetsRulerDies) {
    world.Game().state.coalitionLeaderForce = W::kShu;
    world.Game().state.coalitionTargetForce = W::kWei;
    // This value makes the difference between the two halves: with it the target's fall is
    // recorded as 13277, while the same death without it is recorded as 13192. The coalition ends
    // in both.
    world.Force(W::kShu).miscCodeC = 1;
    // The history flag is off, yet the coalition and succession entries are still written. The
    // flag governs the death's own entry, not what follows from it.
    ProcessBushouDeath(Rec(W::kCao), W::kZhang, -1, false, false, -1, kDeathInBattle, false);
    const Log first = History();
    EXPECT_NE(std::find(first.begin(), first.end(), "13277 10"), first.end()) << "the member's victory";
    EXPECT_EQ(first.back(), "13200 17") << "then the succession";
    EXPECT_EQ(world.Game().state.coalitionLeaderForce, 0xFF);

    world.BuildStandardScenario();
    world.SetPlayer(W::kWander);
    world.Game().state.coalitionLeaderForce = W::kShu;
    world.Game().state.coalitionTargetForce = W::kWei;
    ProcessBushouDeath(Rec(W::kCao), W::kZhang, -1, false, false, -1, kDeathInBattle, false);
    const Log second = History();
    EXPECT_NE(std::find(second.begin(), second.end(), "13192 10"), second.end());
    EXPECT_FALSE(AnyWordSent());
    EXPECT_EQ(world.Game().state.coalitionLeaderForce, 0xFF) << "dissolved";
}

TEST_F(DeathTest, PickSeniorAndDeathYear) {
    struct Senior {
        const char* what;
        std::vector<int> list;
        int want;
    };
    // Seniority is decided by age first, then by being the ruler, then by this total. Bian and Xun
    // appear in both list orders, and Xun is expected each time, so the place in the list does not
    // decide.
    world.Officer(W::kXun).intimacyTotal = 5;
    world.Officer(W::kBian).birthYear = 163;  // as old as Xun
    const Senior seniors[] = {
        {"empty", {}, -1},
        {"one", {W::kPi}, W::kPi},
        {"the older", {W::kPi, W::kXiahou, W::kQing}, W::kXiahou},
        {"the ruler at equal age", {W::kXiahou, W::kCao}, W::kCao},
        {"the larger standing total at equal age", {W::kBian, W::kXun}, W::kXun},
        {"the lower id at last", {W::kXun, W::kBian}, W::kXun},
    };
    world.Officer(W::kCao).birthYear = 160;
    for (const Senior& s : seniors) {
        std::vector<CBushou*> list;
        for (int id : s.list) list.push_back(Rec(id));
        EXPECT_EQ(PickSeniorBushou(list), s.want) << s.what;
    }

    struct Year {
        const char* what;
        int thirdYear;
        int profileFlag;
        std::vector<std::pair<int, int>> items;  // effect value of effect-type-5 items in play
        int state;
        int want;
    };
    // The year starts from thirdYear. A long life adds 20 (230 + 20 = 250), and items add their
    // best value, not their sum: 3 and 8 give 238, not 241. The result is capped at 350, and a
    // dead officer gets neither addition.
    const Year years[] = {
        {"plain", 230, 0, {}, 3, 230},
        {"capped at 350", 400, 0, {}, 3, 350},
        {"a long life", 230, 1, {}, 3, 250},
        {"the best item", 230, 0, {{3, 1}, {8, 1}}, 3, 238},
        {"an item out of play", 230, 0, {{8, 0}}, 3, 230},
        {"the dead keep their year", 230, 1, {{8, 1}}, 5, 230},
    };
    for (const Year& y : years) {
        // Item numbers restart at 100 for every row, so a row with fewer items would otherwise
        // still count one left over from the row before.
        for (CItem& item : world.Game().items) item.ownerId = 0xFFFF;
        CBushou& zhang = world.Officer(W::kZhang);
        zhang.thirdYear = static_cast<std::uint16_t>(y.thirdYear);
        zhang.profileFlag = static_cast<std::uint8_t>(y.profileFlag);
        int n = 100;
        for (const auto& [value, inPlay] : y.items) {
            CItem& item = GiveItem(n++, W::kZhang, 1);
            item.itemType = 5;
            item.itemValue = static_cast<std::int16_t>(value);
            item.holdState = static_cast<std::uint8_t>(inPlay);
        }
        // The last row marks Zhang as dead just for the calculation. Putting his state back keeps
        // him from standing in the world as dead with his posts and bonds still set.
        const std::uint8_t state = zhang.state;
        zhang.state = static_cast<std::uint8_t>(y.state);
        EXPECT_EQ(GetBushouDeathYear(&zhang), y.want) << y.what;
        zhang.state = state;
    }
    for (CItem& item : world.Game().items) item.ownerId = 0xFFFF;
    EXPECT_EQ(GetBushouDeathYear(nullptr), 0);
}

TEST_F(DeathTest, HeirOrder) {
    // Cao's heir: his son before his daughter (older or not), then his wife.
    EXPECT_EQ(FindBushouHeirById(W::kCao, W::kWei, {}), W::kPi);
    // The list holds officers to be passed over. With son and daughter both excluded, the choice
    // falls to the wife.
    EXPECT_EQ(FindBushouHeirById(W::kCao, W::kWei, {Rec(W::kPi), Rec(W::kQing)}), W::kBian);
    // A child in a force hostile to the given one is passed over.
    EXPECT_EQ(FindBushouHeirById(W::kCao, W::kShu, {Rec(W::kQing), Rec(W::kBian)}), -1);
    // No suitable heir is reported as -1, and the unused id 1300 below gives the same answer.
    EXPECT_EQ(FindBushouHeirById(W::kLi, W::kWei, {}), -1);
    EXPECT_EQ(FindBushouHeirById(1300, W::kWei, {}), -1);
}

}  // namespace
}  // namespace zorel::test
