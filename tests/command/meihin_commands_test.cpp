// Treasures taken and given: how much an officer cares for a treasure, what the two commands
// write and say, and the candidates' modes and orders.
#include "command/meihin_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "rules/bushou_intimacy.h"
#include "tests/rules/command_fixture.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Exercises how much an officer cares for a treasure and the two commands that move treasures
// between officers and their force's store. SetUp lays out seven items and gives the valid
// officers a loyalty of 80, so a gauge change can be read straight from an item's loyalty value.
// Confiscate and Grant take the menu's road: fill a parameter, refresh it, copy it into the
// executor, install a dialog double, run. A computer ruler's command runs on the parameter itself,
// with no dialog. Reading the message log also empties it, so those calls separate one step's
// speeches from the next.
class MeihinTest : public CommandRulesTest {
protected:
    // Items by kind and state: 0 kind 4 held by Xun, 1 kind 5 held by Li, 2 kind 22 held by Xun
    // (never changes hands), 3 kind 4 in Wei's keeping, 4 kind 23 in Wei's keeping, 5 kind 5 held by
    // Cao, 6 kind 4 on the market (state 0).
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        // A message's text is its own number, so an assertion on "M11496" pins which message was
        // written, not its wording.
        for (int id = 11473; id <= 11499; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetPlayer(W::kCao);
        Item(0, 4, 1, 10, W::kXun, -1);
        Item(1, 5, 1, 20, W::kLi, -1);
        Item(2, 22, 2, 30, W::kXun, -1);
        Item(3, 4, 1, 40, -1, W::kWei);
        Item(4, 23, 1, 50, -1, W::kWei);
        Item(5, 5, 1, 60, W::kCao, -1);
        Item(6, 4, 0, 70, -1, -1);
        for (int id = 0; id < CBushou::kCount; ++id)
            if (world.Officer(id).IsValid()) world.Officer(id).gauge = 80;
        (void)TakeMessageLog();
    }
    void TearDown() override {
        // The doubles stay installed after the helper that set them returns, so they go before the
        // base teardown; a leftover one would answer the dialog in a later test.
        InstallMeihinBosshuuDialogDouble(nullptr);
        InstallMeihinJuyoDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }

    CItem& Item(int id, int kind, int state, int loyalty, int owner, int force) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        item.itemKind = static_cast<std::uint8_t>(kind);
        // Only kinds 4 and 5 carry their number over into the type; the other kinds get type 0.
        item.itemType = static_cast<std::uint8_t>(kind == 4 || kind == 5 ? kind : 0);
        item.holdState = static_cast<std::uint8_t>(state);
        // The value passes through a signed byte, so -1 is stored as 255 and has to be read back
        // as signed to mean -1 again.
        item.codeE = static_cast<std::uint8_t>(static_cast<std::int8_t>(loyalty));
        // An owner of -1 wraps to 65535 in the unsigned field; GetOwnerId gives it back as -1, the
        // value the tests compare with.
        item.ownerId = static_cast<std::uint16_t>(owner);
        // 255 marks an item that lies in no force's store, since the byte cannot hold a negative
        // force.
        item.holderPlace = static_cast<std::uint8_t>(force < 0 ? 255 : force);
        return item;
    }
    CItem& ItemAt(int id) { return world.Game().items[static_cast<std::size_t>(id)]; }
    [[nodiscard]] int HistoryCount() { return world.Game().state.jishouCount; }
    [[nodiscard]] std::string NewestHistory() {
        const CGame& g = world.Game();
        // The newest index is used only when the ring holds an entry; an empty history reads as an
        // empty string.
        return g.state.jishouCount == 0 ? "" : g.jishous[static_cast<std::size_t>(g.state.jishouNewest)].text.data();
    }
    [[nodiscard]] static std::vector<std::string> Speeches(const std::vector<std::string>& log) {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of the line alone, so questions or notices
        // that mention a speaker further on are not counted.
        for (const std::string& line : log)
            if (line.rfind("Speaker ", 0) == 0) out.push_back(line);
        return out;
    }
    static std::string Said(int speaker, int message) {
        return "Speaker " + std::to_string(speaker) + " M" + std::to_string(message);
    }
    // The menu's road for a confiscation by the actor.
    bool Confiscate(int actor, int item, bool ok = true) {
        // Refresh derives the mode and lists from the actor and item, so both are set first; the
        // executor then works on its own copy. With ok false the dialog is cancelled and the
        // return value is the executor's answer to that.
        CCmdMeihinBosshuuParam a;
        a.actorId = actor;
        a.targetItemId = item;
        a.Refresh();
        CCmdMeihinBosshuuExec b;
        b.CopyFrom(a);
        b.Init();
        // The captures are copies because the double outlives this call.
        InstallMeihinBosshuuDialogDouble([item, ok](CCmdMeihinBosshuuParam& p) {
            // The dialog decides the item that is finally taken: a confirmation writes it again, a
            // cancel leaves -1.
            p.targetItemId = ok ? item : -1;
            return ok;
        });
        return b.Run();
    }
    bool Grant(int actor, int recipient, int item, bool ok = true) {
        CCmdMeihinJuyoParam a;
        a.actorId = actor;
        a.targetBushouId = recipient;
        a.targetItemId = item;
        a.Refresh();
        CCmdMeihinJuyoExec b;
        b.CopyFrom(a);
        b.Init();
        // Unlike the confiscation double, this one leaves the parameter alone, so recipient and
        // item stay as set above.
        InstallMeihinJuyoDialogDouble([ok](CCmdMeihinJuyoParam&) { return ok; });
        return b.Run();
    }
};

TEST_F(MeihinTest, CareAmount) {
    // The officer's three flags cover kind groups: the first is used with kind 4, the second with
    // kinds 11-18, the third with 19-21. Kind 22 goes by its own level instead. Value 100 gives 57
    // and value -1 gives 7 with the same flag and attachment: the 50 between them is half of 100,
    // and half of -1 has become 0. Rounding down would leave 6.
    const struct {
        const char* what;
        int kind;
        int loyalty;
        std::array<int, 3> flags;
        int kind22;
        int attachment;
        int care;
    } cases[] = {
        {"a kind he cares for, value 100, attachment 2", 4, 100, {1, 0, 0}, 0, 2, 57},
        {"kinds 11-18", 12, 16, {0, 1, 0}, 0, 0, 9},
        {"kinds 19-21", 20, 8, {0, 0, 1}, 0, 1, 9},
        {"a kind he does not care for", 4, 100, {0, 1, 1}, 0, 2, 5},
        {"kind 22 at level 1", 22, 80, {1, 1, 1}, 1, 0, 14},
        {"kind 22 out of range", 22, 80, {0, 0, 0}, 7, 0, 2},
        {"value -1 truncates toward zero", 4, -1, {1, 0, 0}, 0, 2, 7},
        {"attachment out of range", 4, 0, {0, 0, 0}, 0, 9, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBushou& o = world.Officer(W::kXun);
        o.profileSwitch = {static_cast<std::uint8_t>(c.flags[0]), static_cast<std::uint8_t>(c.flags[1]),
                           static_cast<std::uint8_t>(c.flags[2])};
        o.profileCodeG = static_cast<std::uint8_t>(c.kind22);
        o.profileCodeH = static_cast<std::uint8_t>(c.attachment);
        // Slot 7 is outside the items SetUp places, and each case rewrites it along with the
        // officer's profile, so no case inherits from the one before.
        const CItem& item = Item(7, c.kind, 1, c.loyalty, -1, -1);
        EXPECT_EQ(GetItemCareAmount(&o, &item), c.care);
    }
}

// ---------------------------------------------------------------------------------------------
// Confiscation

TEST_F(MeihinTest, ConfiscationTakesTheTreasureIntoTheForce) {
    CBushou& xun = world.Officer(W::kXun);
    xun.profileSwitch = {1, 0, 0};
    xun.profileCodeH = 2;
    xun.intimacy[W::kCao] = 100;
    // The value goes from 10 to 100, more than the loyalty of 80, so that the lower bound is
    // reached.
    Item(0, 4, 1, 100, W::kXun, -1);
    const int before = HistoryCount();
    ASSERT_TRUE(Confiscate(W::kCao, 0));
    EXPECT_EQ(ItemAt(0).GetOwnerId(), -1);
    EXPECT_EQ(ItemAt(0).holderPlace, W::kWei);
    EXPECT_EQ(xun.gauge, 0);                      // 80 - 100, held at 0
    EXPECT_EQ(xun.GetIntimacyRaw(W::kCao), -71);  // 100 - 3 x 57
    // The order matters: the ruler demands first, then the officer who is present answers.
    EXPECT_EQ(Speeches(TakeMessageLog()), (std::vector<std::string>{Said(W::kCao, 11492), Said(W::kXun, 11493)}));
    EXPECT_EQ(HistoryCount(), before + 1);
    EXPECT_EQ(NewestHistory(), "M11496");
}

TEST_F(MeihinTest, AWorthlessTreasureGetsTheOtherReply) {
    // Zero and a negative value lie on the same side of the choice of reply: both lead to 11494
    // instead of 11493.
    for (const int value : {0, -1}) {
        SCOPED_TRACE(value);
        // The previous pass moved the treasure into the store, so it is handed back to Xun before
        // the next one.
        Item(0, 4, 1, value, W::kXun, -1);
        world.Officer(W::kXun).gauge = 80;
        (void)TakeMessageLog();
        ASSERT_TRUE(Confiscate(W::kCao, 0));
        EXPECT_EQ(Speeches(TakeMessageLog()), (std::vector<std::string>{Said(W::kCao, 11492), Said(W::kXun, 11494)}));
        // The value is subtracted with its sign: 80 - 0 stays 80, while 80 - (-1) raises the
        // loyalty to 81.
        EXPECT_EQ(world.Officer(W::kXun).gauge, 80 - value);
    }
}

TEST_F(MeihinTest, ConfiscationFromAfarAndFromTheRulerHimself) {
    ASSERT_TRUE(Confiscate(W::kCao, 1));  // Li is in Chenliu
    // With the holder in another city there is no exchange, just one line from the ruler.
    EXPECT_EQ(Speeches(TakeMessageLog()), std::vector<std::string>{Said(W::kCao, 11495)});
    EXPECT_EQ(ItemAt(1).holderPlace, W::kWei);

    const int before = HistoryCount();
    ASSERT_TRUE(Confiscate(W::kCao, 5));
    EXPECT_TRUE(Speeches(TakeMessageLog()).empty());
    EXPECT_EQ(HistoryCount(), before + 1);
    EXPECT_EQ(NewestHistory(), "M11496");
    EXPECT_EQ(ItemAt(5).GetOwnerId(), -1);
    EXPECT_EQ(ItemAt(5).holderPlace, W::kWei);
    // His own treasure is worth 60, yet taking it costs him nothing: no speech and no loss, though
    // the item moves and the history is written.
    EXPECT_EQ(world.Officer(W::kCao).gauge, 80);
}

TEST_F(MeihinTest, AComputerRulerTakesFromThePlayersOfficer) {
    // With Xun as the player, Cao acts as a computer ruler. The item must be set before Refresh,
    // which takes it as chosen and finds mode 1 because its holder is the player's officer.
    world.SetPlayer(W::kXun);
    CCmdMeihinBosshuuParam c;
    c.actorId = W::kCao;
    c.targetItemId = 0;
    c.Refresh();
    EXPECT_EQ(c.mode, 1);
    EXPECT_EQ(c.itemChosen, 1);
    c.Init();
    // Init turns the item chosen beforehand into a fixed one.
    EXPECT_EQ(c.itemFixed, 1);
    EXPECT_TRUE(c.Run());
    EXPECT_EQ(Speeches(TakeMessageLog()), std::vector<std::string>{Said(W::kCao, 11497)});
    EXPECT_EQ(NewestHistory(), "M11499");
    EXPECT_EQ(world.Officer(W::kXun).gauge, 80);  // the player's officer keeps his loyalty
    EXPECT_EQ(ItemAt(0).holderPlace, W::kWei);

    // From another officer: silent.
    CCmdMeihinBosshuuParam d;
    d.actorId = W::kCao;
    d.targetItemId = 1;
    d.Refresh();
    // The same ruler and the same player, but a holder who is not the player: mode 3, which moves
    // the treasure without speech or history.
    EXPECT_EQ(d.mode, 3);
    const int before = HistoryCount();
    EXPECT_TRUE(d.Run());
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(HistoryCount(), before);
    EXPECT_EQ(ItemAt(1).holderPlace, W::kWei);
}

TEST_F(MeihinTest, TheConfiscationListAndItsOrder) {
    Item(8, 1, 1, 50, W::kDian, -1);   // category 1
    Item(9, 4, 1, 90, W::kDian, -1);   // category 4, higher loyalty value
    CCmdMeihinBosshuuParam c;
    c.actorId = W::kCao;
    c.Refresh();
    EXPECT_EQ(c.mode, 0);
    std::vector<int> ids;
    for (const CItem* item : c.itemList) ids.push_back(item->id);
    // Category first, then loyalty value (highest first); the locked item 2, the force's own store
    // and the market are left out, the ruler's own treasure is listed.
    EXPECT_EQ(ids, (std::vector<int>{8, 9, 0, 5, 1}));

    char reason[kCommandReasonSize] = "x";
    EXPECT_TRUE(CCmdMeihinBosshuuExec::CanExecute(W::kCao, reason));
    // Liu's force has no treasure to take, which gives the command's own refusal text.
    EXPECT_FALSE(CCmdMeihinBosshuuExec::CanExecute(W::kLiu, reason));
    EXPECT_STREQ(reason, "M11487");
    // Cao still has treasures to take, so the refusal now comes from the lock alone, with the
    // lock's text.
    world.SetLock(command_lock::kConfiscateTreasure, true);
    EXPECT_FALSE(CCmdMeihinBosshuuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

TEST_F(MeihinTest, ACancelledOrResetConfiscationChangesNothing) {
    EXPECT_FALSE(Confiscate(W::kCao, 0, false));
    EXPECT_EQ(ItemAt(0).GetOwnerId(), W::kXun);
    CCmdMeihinBosshuuParam reset;
    // A parameter that was never filled runs to a successful end without touching anything,
    // whereas a cancelled dialog reports false.
    EXPECT_TRUE(reset.Run());
    EXPECT_EQ(ItemAt(0).GetOwnerId(), W::kXun);
    EXPECT_TRUE(TakeMessageLog().empty());
}

// ---------------------------------------------------------------------------------------------
// Grant

TEST_F(MeihinTest, AGrantRaisesLoyaltyAndIntimacyUpToTheRelationFactor) {
    CBushou& xun = world.Officer(W::kXun);
    xun.profileSwitch = {1, 0, 0};
    xun.profileCodeH = 2;
    Item(3, 4, 1, 100, -1, W::kWei);  // care 57
    // The factor is the ceiling for intimacy gained by gifts, so the three starting points are
    // placed relative to it: well below, 5 short of it, and on it. From 5 short the gain can be 5
    // at most, although the care is 57.
    const int factor = GetRelationFactor(&xun, &world.Officer(W::kCao));
    for (const int from : {factor - 60, factor - 5, factor}) {
        SCOPED_TRACE(from);
        xun.intimacy[W::kCao] = static_cast<std::int8_t>(from);
        world.SetIntimacyMark(W::kXun, W::kCao, from);
        xun.gauge = 80;
        // Each pass gives the treasure away, so it returns to Wei's store for the next.
        Item(3, 4, 1, 100, -1, W::kWei);
        (void)TakeMessageLog();
        ASSERT_TRUE(Grant(W::kCao, W::kXun, 3));
        EXPECT_EQ(ItemAt(3).GetOwnerId(), W::kXun);
        if (from < factor)
            EXPECT_GT(xun.GetIntimacyRaw(W::kCao), from);
        else
            EXPECT_EQ(xun.GetIntimacyRaw(W::kCao), from);  // already at the factor: unchanged
        EXPECT_LE(xun.GetIntimacy(W::kCao), factor);
        // Loyalty takes the full value, 80 + 100 = 180, whatever the intimacy did; the gauge is
        // not held at 100.
        EXPECT_EQ(xun.gauge, 180);
        const std::vector<std::string> said = Speeches(TakeMessageLog());
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[0], Said(W::kCao, 11479));
        // Only the speaker of the thanks is checked, so the wording may vary with the starting
        // intimacy.
        EXPECT_EQ(said[1].rfind("Speaker " + std::to_string(W::kXun), 0), 0u);
        EXPECT_EQ(NewestHistory(), "M11482");
    }
}

TEST_F(MeihinTest, ASelfGrantOnlyThanks) {
    world.Officer(W::kCao).intimacy[W::kCao] = 0;
    ASSERT_TRUE(Grant(W::kCao, W::kCao, 3));
    EXPECT_EQ(ItemAt(3).GetOwnerId(), W::kCao);
    // The treasure is worth 40, but a ruler's loyalty does not rise by his own gift.
    EXPECT_EQ(world.Officer(W::kCao).gauge, 80);
    const std::vector<std::string> said = Speeches(TakeMessageLog());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Speaker " + std::to_string(W::kCao), 0), 0u);
    // The one line is the thanks; the words of giving, 11479, are left out.
    EXPECT_NE(said[0], Said(W::kCao, 11479));
}

// The grant's recipients: the least loyal first, then the higher ability sum.
TEST_F(MeihinTest, TheRecipientsRunByLoyaltyThenAbility) {
    const struct {
        int officer;
        int loyalty;
        // Xun and Li tie at 50, so ability decides between them and puts Li first with 90 against
        // 50. Dian leads with 30 in spite of the lowest ability.
        int ability;
    } officers[] = {{W::kXun, 50, 50}, {W::kLi, 50, 90}, {W::kDian, 30, 10}};
    CCmdMeihinJuyoParam::BushouList list;
    for (const auto& o : officers) {
        CBushou& b = world.Officer(o.officer);
        b.SetGauge(o.loyalty);
        b.ability.fill(static_cast<std::uint8_t>(o.ability));
        // Current and base ability are made equal, so the order does not depend on which of them
        // the sort reads.
        b.baseAbility = b.ability;
        (void)list.push_back(&b);
    }
    SortJuyoRecipientList(list);
    std::vector<int> order;
    for (const CBushou* b : list) order.push_back(b->id);
    EXPECT_EQ(order, (std::vector<int>{W::kDian, W::kLi, W::kXun}));
}

TEST_F(MeihinTest, TheGrantCandidate) {
    world.Officer(W::kXun).gauge = 30;
    world.Officer(W::kLi).gauge = 10;
    CCmdMeihinJuyoParam c;
    c.actorId = W::kCao;
    c.Refresh();
    c.Init();
    EXPECT_EQ(c.mode, 0);
    std::vector<int> items;
    for (const CItem* item : c.itemList) items.push_back(item->id);
    EXPECT_EQ(items, std::vector<int>{3});  // kind 23 is never given
    // These tables are indexed by officer id and tell who already holds a treasure of kind 4 or 5.
    EXPECT_EQ(c.holdsKind4[W::kXun], 1);
    EXPECT_EQ(c.holdsKind5[W::kXun], 0);
    EXPECT_EQ(c.holdsKind5[W::kLi], 1);
    EXPECT_EQ(c.holdsKind5[W::kCao], 1);
    // The recipients are looked at after this second Refresh, once Init has run.
    c.Refresh();
    ASSERT_GE(c.recipientList.size(), 3u);
    EXPECT_EQ(c.recipientList[0]->id, W::kLi);  // lowest loyalty first
    EXPECT_EQ(c.recipientList[1]->id, W::kXun);
    EXPECT_TRUE(std::find(c.recipientList.begin(), c.recipientList.end(), &world.Officer(W::kCao)) != c.recipientList.end());

    world.SetPlayer(W::kXun);
    CCmdMeihinJuyoParam d;
    d.actorId = W::kCao;
    d.targetBushouId = W::kXun;
    d.Refresh();
    EXPECT_EQ(d.mode, 1);
    d.targetBushouId = W::kLi;
    // Refresh works the mode out again from the new recipient: 1 for the player's officer, 2 for
    // another.
    d.Refresh();
    EXPECT_EQ(d.mode, 2);

    char reason[kCommandReasonSize] = "x";
    EXPECT_TRUE(CCmdMeihinJuyoExec::CanExecute(W::kCao, reason));
    EXPECT_FALSE(CCmdMeihinJuyoExec::CanExecute(W::kLiu, reason));
    EXPECT_STREQ(reason, "M11473");
}

TEST_F(MeihinTest, TheDialogAndTheComputerPathGiveAlike) {
    ASSERT_TRUE(Grant(W::kCao, W::kLi, 3));
    const int viaDialog = world.Officer(W::kLi).gauge;
    EXPECT_EQ(ItemAt(3).GetOwnerId(), W::kLi);
    // Li is away in Chenliu, so there is a single line from Cao and no thanks.
    EXPECT_EQ(Speeches(TakeMessageLog()), std::vector<std::string>{Said(W::kCao, 11481)});

    // Loyalty and treasure go back to their starting state, so both paths begin at 80 and add the
    // same 40.
    world.Officer(W::kLi).gauge = 80;
    Item(3, 4, 1, 40, -1, W::kWei);
    world.SetPlayer(W::kLiu);
    CCmdMeihinJuyoParam c;
    c.actorId = W::kCao;
    c.targetBushouId = W::kLi;
    c.targetItemId = 3;
    c.Refresh();
    EXPECT_EQ(c.mode, 2);
    EXPECT_TRUE(c.Run());
    EXPECT_EQ(ItemAt(3).GetOwnerId(), W::kLi);
    EXPECT_EQ(world.Officer(W::kLi).gauge, viaDialog);
    EXPECT_TRUE(TakeMessageLog().empty());

    // To the player's officer from a computer ruler: word of it.
    world.SetPlayer(W::kXun);
    Item(3, 4, 1, 40, -1, W::kWei);
    CCmdMeihinJuyoParam d;
    d.actorId = W::kCao;
    d.targetBushouId = W::kXun;
    d.targetItemId = 3;
    d.Refresh();
    EXPECT_TRUE(d.Run());
    const std::vector<std::string> said = Speeches(TakeMessageLog());
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], Said(W::kCao, 11483));
    EXPECT_EQ(NewestHistory(), "M11486");
    // 80 + 40: unlike a confiscation by a computer ruler, a gift does change the loyalty of the
    // player's officer.
    EXPECT_EQ(world.Officer(W::kXun).gauge, 120);
}

}  // namespace
}  // namespace zorel::test
