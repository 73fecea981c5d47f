// The banquet of the player's officer: its availability, the menu of the means, the banquet
// recorded for five days later, the tests by which guests come, and what the player sees on the
// day.
#include "command/enkai_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/bushou_behavior.h"
#include "sound/jingle.h"
#include "tests/support/record_list_player.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"
#include "turn/bushou_behavior.h"
#include "turn/gathering.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/fade_filter.h"
#include "ui/system/menu_select.h"

namespace zorel::test {
namespace {

using W = World;

// Index of the item record that GiveWine fills. A served banquet must carry this same number in
// paramWord[0], where a paid one carries -1.
constexpr int kWine = 186;
constexpr int kLock = 8 * 8 + 2;

// The menu as the player sees it, answered from a script (the last entry once it is used up).
std::vector<std::vector<std::string>> g_menus;
// These live outside the fixture because the menu double is installed as a plain function pointer
// and has no object to keep its script in. SetUp empties both, so picks left unused by one test do
// not answer the menus of the next.
std::vector<int> g_picks;
// Copies the entries into strings before answering, so a test can compare them after Run has
// returned. With picks {0, 0} the first two menus get entry 0 and a third would get count - 1, the
// entry that gives up. A pick is not checked against count.
int ScriptedMenu(int count, const char* const* entries) {
    g_menus.emplace_back(entries, entries + count);
    if (g_picks.empty()) return count - 1;
    const int pick = g_picks.front();
    g_picks.erase(g_picks.begin());
    return pick;
}

// The search resumes one character after the start of a match, so overlapping matches count too:
// "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class EnkaiCommandTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Each text carries its own id, and {i0} makes the first integer slot visible. A test can
        // then tell from the shown string both which message was used and with which number.
        for (int id = 12530; id <= 12550; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id) + " {i0}";
        messages[12528] = "M12528";
        messages[12535] = "M12535 {i0} {i1}";
        // These overwrite texts from the loop to drop the slot, because the menu test compares
        // whole entries and expects a bare "M12532" and "M12534".
        messages[12532] = "M12532";
        messages[12534] = "M12534";
        LoadMessages(messages);
        world.SetPlayer(W::kCao);
        world.SetDay(40);
        g_menus.clear();
        g_picks.clear();
        InstallMenuSelectDouble(&ScriptedMenu);
        zorel::test::BeginStillWatchCase();
        GetJingleLog().clear();
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    // The double, the scripted answers and the still watch are global, so they are put back here.
    // The base class goes last, since the loop before it still works on the world's records.
    void TearDown() override {
        InstallMenuSelectDouble(nullptr);
        SetQuestionAnswers({});
        zorel::test::EndStillWatchCase();
        // A kind of kKindCount or above marks a record that is not running, as with the 255 an
        // ended one shows. The others are closed through EndBushouBehavior, which also releases
        // the officers, rather than by wiping the record.
        for (CBushouBehavior& b : world.Game().bushouBehaviors)
            if (b.kind < CBushouBehavior::kKindCount) EndBushouBehavior(b.id);
        CommandRulesTest::TearDown();
    }

    void SetMoney(int money) { world.Game().player.money = money; }
    // Gives the item everything the banquet looks at: its kind, its owner and the hold state. The
    // value goes into codeE, which is one byte, so it must stay within 0 to 255. The reference
    // points into the world's own table.
    CItem& GiveWine(int id, int value) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        item.itemKind = 22;
        item.codeE = static_cast<std::uint8_t>(value);
        item.ownerId = W::kCao;
        item.holdState = 1;
        return item;
    }
    // The player's way through the command: the list of items is filled before Run, as the menu
    // and the item list draw on it. True means that a banquet was recorded, false that the player
    // gave up or said no.
    bool RunBanquet() {
        CCmdEnkaiExec banquet;
        banquet.Reset();
        banquet.host = W::kCao;
        ListEnkaiItems(banquet.wineItems);
        return banquet.Run();
    }
    // Follows the officer's behaviorId into the table; a negative id means he has no action and
    // gives null. The pointer shows the live record, so copy it if it must survive later changes.
    const CBushouBehavior* HostAction() {
        const int id = world.Officer(W::kCao).behaviorId;
        return id >= 0 ? &world.Game().bushouBehaviors[static_cast<std::size_t>(id)] : nullptr;
    }
};

TEST_F(EnkaiCommandTest, TheMenuOffersTheMeansAtHandAndGivingUpRecordsNothing) {
    struct Case {
        bool wine;
        int money;
        std::vector<std::string> entries;
    };
    // Item only, gold only, then both. Serving comes before paying and giving up is last, so entry
    // 0 means paying when there is no item. The 100 in the gold entry is the price from the
    // integer slot.
    const Case cases[] = {
        {true, 0, {"M12532", "M12534"}},
        {false, 100, {"M12533 100", "M12534"}},
        {true, 500, {"M12532", "M12533 100", "M12534"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.size());
        // The item record outlives a row, so the second row has to take away the wine that the
        // first one gave.
        world.Game().items[kWine].ownerId = c.wine ? W::kCao : kNoId16;
        if (c.wine) (void)GiveWine(kWine, 10);
        SetMoney(c.money);
        g_menus.clear();
        // No picks are set in this test, so ScriptedMenu answers with the last entry in every row.
        EXPECT_FALSE(RunBanquet()) << "the last entry gives up";
        ASSERT_EQ(g_menus.size(), 1u);
        EXPECT_EQ(g_menus[0], c.entries);
        EXPECT_EQ(HostAction(), nullptr);
    }
}

TEST_F(EnkaiCommandTest, AnEntryIsCutToFiftyBytesOnACharacterBoundary) {
    // One byte and then double-byte characters: the fiftieth byte would split the twenty-fifth.
    std::string serve = "A";
    for (int n = 0; n < 30; ++n) serve += "\xE5\xAE\xB4";  // one character of two bytes in the game's code page
    // SetUp has already loaded a set, which is released before this one takes its place.
    ReleaseMessageSet();
    LoadMessages({{12532, serve}, {12534, "M12534"}});
    (void)GiveWine(kWine, 10);
    EXPECT_FALSE(RunBanquet());
    ASSERT_EQ(g_menus.size(), 1u);
    // One byte and 24 characters of two bytes make 49. A twenty-fifth would need bytes 50 and 51,
    // so it is dropped whole.
    EXPECT_EQ(g_menus[0][0].size(), 49u);
}

TEST_F(EnkaiCommandTest, ClosingTheItemListBringsTheMenuBackAndServingRecordsTheItem) {
    (void)GiveWine(kWine, 10);
    SetMoney(0);
    // Both picks are the serving entry: the first opens the item list that gets closed, the second
    // opens it again after the menu has come back.
    g_picks = {0, 0};
    zorel::test::ScopedItemListPlayer items;
    // The -1 closes the list without a choice, and the 0 takes its first row on the second
    // showing.
    items.Choose({-1, 0});
    ASSERT_TRUE(RunBanquet());
    EXPECT_EQ(g_menus.size(), 2u) << "the menu came back";
    const std::string shown = TakeShownMessages();
    EXPECT_EQ(Count(shown, "M12531"), 2) << shown;
    EXPECT_NE(shown.find("YesNo M12536 5"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Speaker 10 M12537"), std::string::npos) << shown;
    const CBushouBehavior* action = HostAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->kind, 22);
    EXPECT_EQ(action->startDay, 40);
    // Five days after the start: 40 + 5 = 45, the same 5 that the question showed.
    EXPECT_EQ(action->dueDay, 45);
    EXPECT_EQ(action->paramWord[0], kWine);
    EXPECT_EQ(action->bushouId[0], W::kCao);
    EXPECT_EQ(world.Game().items[kWine].ownerId, W::kCao) << "the item is used on the day";
}

TEST_F(EnkaiCommandTest, PayingAsksForTheHundredGoldAndANoRecordsNothing) {
    SetMoney(300);
    g_picks = {0, 0};
    // Only the first question gets a no. That no ends the command instead of reopening the menu:
    // otherwise the second pick would be used up and a banquet recorded in the same run. The
    // second run's question has no scripted answer and passes as a yes.
    SetQuestionAnswers({false});
    EXPECT_FALSE(RunBanquet());
    EXPECT_EQ(HostAction(), nullptr);
    ASSERT_TRUE(RunBanquet());
    EXPECT_NE(TakeShownMessages().find("YesNo M12535 5 100"), std::string::npos);
    ASSERT_NE(HostAction(), nullptr);
    EXPECT_EQ(HostAction()->paramWord[0], -1);
    EXPECT_EQ(world.Game().player.GetMoney(), 300) << "the gold is taken on the day";
}

TEST_F(EnkaiCommandTest, AComputerHostsBanquetIsRecordedAsThePlayersWithoutAQuestion) {
    SetMoney(300);
    g_picks = {0};
    ASSERT_TRUE(RunBanquet());
    // Taken by value, so that the comparison below does not depend on the live record while the
    // second banquet is being written.
    const CBushouBehavior player = *HostAction();
    CCmdEnkaiExec banquet;
    banquet.Reset();
    banquet.host = W::kXun;
    ASSERT_TRUE(banquet.Run());
    EXPECT_EQ(g_menus.size(), 1u) << "no menu for him";
    const int id = world.Officer(W::kXun).behaviorId;
    // Checked before the cast below, because a negative id would turn into a huge index.
    ASSERT_GE(id, 0);
    const CBushouBehavior& computer = world.Game().bushouBehaviors[static_cast<std::size_t>(id)];
    EXPECT_EQ(computer.kind, player.kind);
    EXPECT_EQ(computer.dueDay, player.dueDay);
    EXPECT_EQ(computer.paramWord[0], player.paramWord[0]);
    EXPECT_EQ(computer.bushouId[0], W::kXun);
}

// The conditions change one at a time on the same command object, so every step relies on the
// money, item and lock left by the step before.
TEST_F(EnkaiCommandTest, TheCommandNeedsAWineItemOrAHundredGoldAndAnOpenLock) {
    CCmdEnkaiExec banquet;
    banquet.Reset();
    // Starts out filled so that the empty string after a success proves the buffer was cleared,
    // not merely left alone.
    char reason[64] = "x";
    SetMoney(99);
    EXPECT_FALSE(banquet.CanExecute(reason));
    EXPECT_STREQ(reason, "M12530 100");
    SetMoney(100);
    EXPECT_TRUE(banquet.CanExecute(reason));
    EXPECT_STREQ(reason, "");
    SetMoney(0);
    (void)GiveWine(kWine, 0);
    EXPECT_TRUE(banquet.CanExecute(reason)) << "a wine item will do";
    world.Game().items[kWine].holdState = 0;
    EXPECT_FALSE(banquet.CanExecute(reason)) << "only one he holds in play";
    world.SetLock(kLock, true);
    EXPECT_FALSE(banquet.CanExecute(reason));
    // At this point he has neither gold nor a held item, so the lock's message here shows that the
    // lock is tested before the means.
    EXPECT_STREQ(reason, "M12528");
}

TEST_F(EnkaiCommandTest, TheRecordIsTakenFirstTheDueDayHeldInSixteenBitsAndAnEarlierActionLeft) {
    SetMoney(300);
    world.AddAction(3, 0, 0, 80, {W::kCao});
    // 65533 + 5 would be 65538, past the 65535 that sixteen bits hold. The due day must stop at
    // 65535 and not wrap round to 2.
    world.SetDay(65533);
    g_picks = {0};
    ASSERT_TRUE(RunBanquet());
    EXPECT_EQ(world.Game().bushouBehaviors[3].kind, 255) << "his work ended first";
    ASSERT_NE(HostAction(), nullptr);
    EXPECT_EQ(HostAction()->dueDay, 65535);
    // Frees the officer again, so that the -1 checked after the failed Apply means that nothing
    // was attached to him.
    EndBushouBehavior(world.Officer(W::kCao).behaviorId);

    // Every record taken: nothing changes.
    for (CBushouBehavior& b : world.Game().bushouBehaviors) b.kind = 0;
    CCmdEnkaiExec banquet;
    banquet.Reset();
    banquet.host = W::kCao;
    // Called without Run, so no menu or question comes in between and the false can only come from
    // the lack of a free record.
    EXPECT_FALSE(banquet.Apply());
    EXPECT_EQ(world.Officer(W::kCao).behaviorId, -1);
    for (CBushouBehavior& b : world.Game().bushouBehaviors) b.Clear();
}

TEST_F(EnkaiCommandTest, ANegativeClosenessLowersTheThresholdAndAboveThirtyCountsAsThirty) {
    const CBushou* host = &world.Officer(W::kCao);
    const CBushou* guest = &world.Officer(W::kXun);
    int lowOnly = 0;
    int zeroOnly = 0;
    // The answer depends on the day, so 120 days from 0 to 595 are sampled and the outcomes
    // counted.
    for (int day = 0; day < 600; day += 5) {
        world.SetDay(day);
        // Sets how the guest regards the host and asks at once. Within one pass the day stays the
        // same, so two answers can differ only through the closeness.
        const auto accepts = [&](int closeness) {
            world.SetIntimacyMark(W::kXun, W::kCao, closeness);
            return WillAcceptEnkaiInvitation(host, guest, nullptr);
        };
        const bool low = accepts(-50);
        const bool zero = accepts(0);
        if (low && !zero) ++lowOnly;
        if (zero && !low) ++zeroOnly;
        EXPECT_EQ(accepts(30), accepts(90)) << day;
    }
    EXPECT_EQ(lowOnly, 0);
    // Without this the test would also pass if closeness had no effect at all, since lowOnly would
    // be 0 then too.
    EXPECT_GT(zeroOnly, 0);
    EXPECT_FALSE(WillAcceptEnkaiInvitation(guest, host, nullptr)) << "the player's officer is asked, never drawn";
}

TEST_F(EnkaiCommandTest, AnEnemyEitherWayOrAPoorRelationKeepsACandidateAway) {
    const CBushou* cao = &world.Officer(W::kCao);
    const CBushou* xun = &world.Officer(W::kXun);
    EXPECT_FALSE(IsEnkaiGuestExcluded(cao, xun));
    EXPECT_TRUE(IsEnkaiGuestExcluded(cao, nullptr));
    world.SetIntimacyMark(W::kXun, W::kCao, -60);
    EXPECT_TRUE(IsEnkaiGuestExcluded(cao, xun)) << "he thinks too little of the host";
    // Each mark is set back before the next case, so that only one reason for exclusion is at work
    // at a time. The first officer named is the one who holds the opinion.
    world.SetIntimacyMark(W::kXun, W::kCao, 0);
    world.SetIntimacyMark(W::kCao, W::kXun, -60);
    EXPECT_FALSE(IsEnkaiGuestExcluded(xun, cao)) << "the player's officer is never too poor";
    EXPECT_FALSE(IsEnkaiGuestExcluded(cao, xun)) << "and asks whom he likes";
    world.SetIntimacyMark(W::kBian, W::kXun, -60);
    EXPECT_TRUE(IsEnkaiGuestExcluded(&world.Officer(W::kBian), xun)) << "a computer host asks no one he thinks little of";
    world.SetIntimacyMark(W::kBian, W::kXun, 0);
    world.SetIntimacyMark(W::kCao, W::kXun, 0);
    // One grudge, held by one side only, must exclude the pair whichever of the two is the host.
    world.SetGrudge(W::kXun, W::kCao);
    EXPECT_TRUE(IsEnkaiGuestExcluded(cao, xun));
    EXPECT_TRUE(IsEnkaiGuestExcluded(xun, cao));
}

// The banquet's day as the player sees it, over a gathering put together by hand.
class EnkaiResultTest : public EnkaiCommandTest {
protected:
    // Puts the guests in directly, so neither the exclusion nor the acceptance test has a say. An
    // itemId of -1 means that no item is served. The guests are pointers to the world's officers,
    // and their order here need not be the order of arrival.
    CGathering Gathering(int itemId, std::vector<int> guests) {
        CGathering g;
        g.InitGathering(W::kCao, itemId);
        for (int id : guests) g.guests.push_back(&world.Officer(id));
        return g;
    }
};

TEST_F(EnkaiResultTest, ClosenessComesOnlyFromAServedItemOfValueToAGuestOfAKnownTrait) {
    struct Case {
        bool item;
        int value;
        int trait;
        bool closer;
    };
    // The first row meets every condition; each of the others breaks just one: no item served, no
    // value, or a trait of 3 or 255 that does not count.
    const Case cases[] = {
        {true, 100, 2, true}, {false, 100, 2, false}, {true, 0, 2, false}, {true, 100, 3, false}, {true, 100, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.value << " " << c.trait);
        (void)GiveWine(kWine, c.value);
        for (int id : {W::kXun, W::kBian, W::kPi}) world.Officer(id).profileCodeG = static_cast<std::uint8_t>(c.trait);
        // Replaces the whole player record to drop the timers an earlier row has started, which is
        // why the player's officer has to be set again right after.
        world.Game().player = CPlayer{};
        world.SetPlayer(W::kCao);
        // He owns the wine in every row, but the second passes -1: what counts is the item served,
        // not the one in his hands.
        ShowEnkaiResult(Gathering(c.item ? kWine : -1, {W::kXun, W::kBian, W::kPi}));
        const std::string shown = TakeShownMessages();
        EXPECT_EQ(shown.find("M12549") != std::string::npos, c.closer) << shown;
        EXPECT_EQ(world.Game().player.GetDayStampB(W::kXun) > 40, c.closer) << "his timer runs 30 days";
    }
}

TEST_F(EnkaiResultTest, GuestsArriveInTheReportOrderAndTheSceneRunsWithTheJingle) {
    world.Officer(W::kXun).SetKnowsBushou(W::kCao, true);
    world.Officer(W::kBian).intimacyTotal = 10;
    // Handed over as Pi, Bian, Xun and expected as Xun, Pi, Bian, so the order seen must come from
    // the sorting. The number after each message is the place in line from 0, and the host's own
    // line gives the total of 3.
    ShowEnkaiResult(Gathering(-1, {W::kPi, W::kBian, W::kXun}));
    const std::string shown = TakeShownMessages();
    const std::size_t xun = shown.find("Speaker 11 M12545 0");
    const std::size_t pi = shown.find("Speaker 17 M12544 1");
    const std::size_t bian = shown.find("Speaker 16 M12544 2");
    ASSERT_NE(xun, std::string::npos) << shown;
    ASSERT_NE(pi, std::string::npos) << shown;
    ASSERT_NE(bian, std::string::npos) << shown;
    EXPECT_LT(xun, pi) << "who knows the host first";
    EXPECT_LT(pi, bian) << "then the lower standing";
    EXPECT_NE(shown.find("Speaker 10 M12546 3"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Message M12548"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Message M12550"), std::string::npos) << shown;
    EXPECT_EQ(GetJingleLog().front(), "Jingle 147");
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"still 8 x9"}));
}

TEST_F(EnkaiResultTest, WithoutGuestsTheHostSpeaksAloneAndTheFadesStillRun) {
    // A value no fade of the scene leaves behind, so the 60 read at the end shows that a fade was
    // really started.
    GetCurrentFade().duration = 1;
    ShowEnkaiResult(Gathering(-1, {}));
    const std::string shown = TakeShownMessages();
    EXPECT_NE(shown.find("Speaker 10 M12547"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("M12548"), std::string::npos) << "no banquet scene";
    EXPECT_EQ(shown.find("M12550"), std::string::npos);
    EXPECT_TRUE(GetJingleLog().empty());
    const std::vector<std::string> sounds = TakeSoundLog();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Voice 93 10 10"), sounds.end()) << "his voice";
    EXPECT_EQ(GetCurrentFade().direction, CFade::kFadeIn);
    EXPECT_EQ(GetCurrentFade().duration, 60u) << "faded out and in again";
}

TEST_F(EnkaiResultTest, ABanquetWithoutThePlayersOfficerShowsNothing) {
    CGathering g;
    // Neither the host Xun nor the guest Bian is the player's officer, who is Cao from SetUp.
    g.InitGathering(W::kXun, -1);
    g.guests = {&world.Officer(W::kBian)};
    ShowEnkaiResult(g);
    EXPECT_TRUE(TakeShownMessages().empty());
    EXPECT_TRUE(TakeStillWatch().empty());
}

}  // namespace
}  // namespace zorel::test
