// Item ownership: the moves between officers, treasuries and the market, the history and gain
// messages of the player's officer, and the market's offer.
#include "rules/item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/war_mode.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kItem = 7;

class ItemTest : public RulesMessageTest {
protected:
    // The base comes first, as messages, texts and items are laid over what it prepares. Each
    // template prints a word for its message and then its arguments, so a test can tell from the
    // text which message was chosen and with which officers and item.
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{13049, "Gain {set i8 o0}{i8} {set i9 t0}{i9}"},
                      {13050, "Gave {set i8 o0}{i8} {set i9 t0}{i9}"},
                      {13051, "GaveTo {set i8 o0}{i8} {set i7 o1}{i7} {set i9 t0}{i9}"},
                      {13052, "Ability {s0}|{s1} {i0} {i1}"},
                      {13053, "Effect {s0}|{s1} {i0} {i1}"},
                      {13054, "Skill {s0} {i0}"},
                      {13055, "Special {set i9 t0}{i9}"},
                      {13056, "Plain {set i9 t0}{i9}"}});
        // Every entry is g and its own index, so a text in a message reveals which entry was read.
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("g" + std::to_string(i));
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        world.SetPlayer(W::kZhang);
        // Both officers stand in Xinye, which is why items they lose are expected to carry that
        // city as their last one.
        world.Officer(W::kZhang).SetPresentCityId(W::kXinye);
        world.Officer(W::kGuan).SetPresentCityId(W::kXinye);
        for (std::size_t n = 0; n < 16; ++n) {
            // The id is set before Clear, which leaves it in place; the messages below still name
            // items by it.
            CItem& item = world.Game().items[n];
            item.id = static_cast<std::uint16_t>(n);
            item.Clear();
            item.itemKind = 1;
        }
    }
    // The war mode is destroyed here as well, because a failed assertion could end a test while
    // one exists. The additions go before the base, in the reverse order of SetUp.
    void TearDown() override {
        DestroyWarMode();
        ReleaseTextTables();
        RulesMessageTest::TearDown();
    }
    CItem& Item(int n = kItem) { return world.Game().items[static_cast<std::size_t>(n)]; }
};

// Where an item is, in plain numbers with -1 for none, so that the rows below need no raw empty
// values.
struct Holding {
    int owner;
    int force;
    int prev;
    int state;
    int lastCity;
};

Holding Read(const CItem& item) {
    // The empty value depends on the field's width: 0xFFFF for officer ids, 0xFF for the force and
    // the last city.
    auto id16 = [](std::uint16_t v) { return v == 0xFFFF ? -1 : static_cast<int>(v); };
    auto id8 = [](std::uint8_t v) { return v == 0xFF ? -1 : static_cast<int>(v); };
    return {id16(item.ownerId), id8(item.holderPlace), id16(item.prevOwnerId), item.holdState, id8(item.codeI)};
}

// The reverse of Read for owner, force and state. The previous owner and last city are left as
// they were, so a caller who cares about them must clear the item first.
void Hold(CItem& item, int owner, int force, int state) {
    item.ownerId = owner < 0 ? 0xFFFF : static_cast<std::uint16_t>(owner);
    item.holderPlace = force < 0 ? 0xFF : static_cast<std::uint8_t>(force);
    item.holdState = static_cast<std::uint8_t>(state);
}

TEST_F(ItemTest, MovesBetweenHolders) {
    // The rows show these rules: state 2 does not move. The previous owner is the giver if one is
    // named, else the old owner. An item sent to the market loses owner, force and previous owner,
    // and its last city is noted. A bound item leaves the market freely, but from a holder it
    // passes only to the player's officer.
    struct Case {
        const char* what;
        int kind;
        int bound;
        Holding before;  // owner, force, state (prev and last city unused)
        int officer;
        int force;
        int giver;
        Holding want;
    } cases[] = {
        {"a fixed item never moves", 1, 0, {W::kGuan, -1, -1, 2, -1}, W::kZhang, -1, -1, {W::kGuan, -1, -1, 2, -1}},
        {"kind 23 never goes to an officer", 23, 0, {-1, -1, -1, 0, -1}, W::kGuan, W::kShu, -1, {-1, -1, -1, 0, -1}},
        {"kind 23 goes to a force", 23, 0, {-1, -1, -1, 0, -1}, -1, W::kShu, -1, {-1, W::kShu, -1, 1, -1}},
        {"to a serving officer", 1, 0, {W::kLiu, -1, -1, 1, -1}, W::kGuan, -1, -1, {W::kGuan, -1, W::kLiu, 1, -1}},
        {"the giver is the previous owner", 1, 0, {W::kLiu, -1, -1, 1, -1}, W::kGuan, -1, W::kZhang,
         {W::kGuan, -1, W::kZhang, 1, -1}},
        {"to a free officer", 1, 0, {-1, -1, -1, 0, -1}, W::kWander, -1, -1, {W::kWander, -1, -1, 1, -1}},
        {"to an officer not yet in play", 1, 0, {-1, -1, -1, 0, -1}, W::kYet, -1, -1, {W::kYet, -1, -1, 0, -1}},
        {"the player's bound item given away goes to the market", 1, 1, {W::kZhang, -1, -1, 1, -1}, W::kGuan, -1,
         W::kZhang, {-1, -1, -1, 0, W::kXinye}},
        {"a treasury's bound item goes to the market", 1, 1, {-1, W::kWei, -1, 1, -1}, W::kGuan, -1, -1,
         {-1, -1, -1, 0, W::kXuchang}},
        {"a bound item goes to the player's officer", 1, 1, {-1, W::kWei, -1, 1, -1}, W::kZhang, -1, -1,
         {W::kZhang, -1, -1, 1, -1}},
        {"a bound item from the market", 1, 1, {-1, -1, -1, 0, -1}, W::kGuan, -1, -1, {W::kGuan, -1, -1, 1, -1}},
        {"to nobody: the market", 1, 0, {W::kGuan, -1, -1, 1, -1}, -1, 60, -1, {-1, -1, -1, 0, W::kXinye}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItem& item = Item();
        // Without this the previous owner and last city of the row before would show up in the
        // result.
        item.Clear();
        item.itemKind = static_cast<std::uint8_t>(c.kind);
        item.codeD = static_cast<std::uint8_t>(c.bound);
        Hold(item, c.before.owner, c.before.force, c.before.state);
        ChangeItemOwner(&item, c.officer, c.force, c.giver, false, false);
        const Holding got = Read(item);
        EXPECT_EQ(got.owner, c.want.owner);
        EXPECT_EQ(got.force, c.want.force);
        EXPECT_EQ(got.prev, c.want.prev);
        EXPECT_EQ(got.state, c.want.state);
        EXPECT_EQ(got.lastCity, c.want.lastCity);
    }
    ChangeItemOwner(nullptr, W::kGuan, -1, -1, true, true);
    // A null item writes no history although it is asked for, and the moves above, made with that
    // flag off, wrote none either.
    EXPECT_EQ(world.Game().state.jishouCount, 0);
}

// Officers 50, 51 and 55 stand for states 0, 1 and 5. They own the item, yet its hold state stays
// 0, the value that an item on the market has too.
TEST_F(ItemTest, OfficersOutsidePlayHoldInStateZero) {
    for (int state : {0, 1, 5}) {
        world.AddInState(50 + state, state, W::kLuoyang);
        CItem& item = Item();
        item.Clear();
        item.itemKind = 1;
        // The item is entered in list 0, so the owner is the one thing that can keep it out of the
        // offer.
        item.codeF = 1;
        ChangeItemOwner(&item, 50 + state, -1, -1, false, false);
        EXPECT_EQ(item.holdState, 0) << state;
        EXPECT_EQ(item.GetOwnerId(), 50 + state) << state;
        std::vector<CItem*> offer;
        ListMarketItems(offer, Rec(W::kGuan), 0);
        EXPECT_TRUE(offer.empty()) << "an owner keeps it off the market";
    }
}

// Officer 22 is the player's and 21 is Guan. The message depends on the side the player is on:
// receiving, giving to an officer, or giving to a force. A move between two others leaves no
// entry.
TEST_F(ItemTest, ThePlayersHistory) {
    struct Case {
        int officer;
        int force;
        int giver;
        const char* text;
    } cases[] = {
        {W::kZhang, -1, W::kGuan, "Gain 22 7"},
        {W::kGuan, -1, W::kZhang, "GaveTo 22 21 7"},
        {-1, W::kShu, W::kZhang, "Gave 22 7"},
        {W::kGuan, -1, W::kLiu, nullptr},
    };
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.officer);
        // Puts the item back on the market, so the giver argument decides who is giving and not
        // the last row's owner.
        Hold(Item(), -1, -1, 0);
        ChangeItemOwner(&Item(), c.officer, c.force, c.giver, true, false);
        if (c.text == nullptr) {
            EXPECT_EQ(world.Game().state.jishouCount, written);
            continue;
        }
        ++written;
        ASSERT_EQ(world.Game().state.jishouCount, written);
        EXPECT_STREQ(world.Game().jishous[static_cast<std::size_t>(written - 1)].text.data(), c.text);
    }
    // The message flag was off in every call, so history alone was written.
    EXPECT_TRUE(TakeMessageLog().empty());
}

// Types 0 and 6 show an ability, 4 an effect. Type 7 names its skill if it has one; with skill
// 255, kind 22 and item 186 get the special text and the rest the plain one.
TEST_F(ItemTest, GainMessagesByEffectType) {
    world.Game().skills[4].id = 4;
    struct Case {
        int type;
        int skill;
        int kind;
        int item;
        const char* want;
    } cases[] = {
        {0, 255, 1, kItem, "Ability g19391| 120 3"},
        {6, 4, 1, kItem, "Ability g19397|g16000 120 3"},
        {4, 4, 1, kItem, "Effect g19395|g16000 3 0"},
        {7, 4, 1, kItem, "Skill g16000 3"},
        {7, 255, 22, kItem, "Special 7"},
        {7, 255, 1, 186, "Special 186"},
        {7, 255, 1, kItem, "Plain 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        // Item 186 lies outside the sixteen prepared in SetUp, so each row sets the id and clears
        // the record itself.
        CItem& item = Item(c.item);
        item.id = static_cast<std::uint16_t>(c.item);
        item.Clear();
        item.itemKind = static_cast<std::uint8_t>(c.kind);
        item.itemType = static_cast<std::uint8_t>(c.type);
        item.skillId = static_cast<std::uint8_t>(c.skill);
        item.skillLevel = 12;  // read as 9
        item.itemValue = 120;
        ChangeItemOwner(&item, W::kZhang, -1, -1, false, true);
        std::string want = c.want;
        const std::string type = GetGameText(19391 + c.type);
        const std::string skill = GetSkillName(4);
        // The wanted texts are written with placeholders. The type and skill names are swapped for
        // what the getters return, and the level 3 for 9, the value that 12 is read as. A
        // placeholder that a row does not contain is skipped.
        for (auto [from, to] : {std::pair<std::string, std::string>{"g1939" + std::to_string(1 + c.type), type},
                                {"g16000", skill}, {" 3", " 9"}})
            if (const auto at = want.find(from); at != std::string::npos) want.replace(at, from.size(), to);
        EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Item " + std::to_string(c.item) + " " + want, "Close"}));
    }
    // Not during a running battle, nor for another officer.
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    ChangeItemOwner(&Item(), W::kZhang, -1, -1, false, true);
    // The battle has to be over before the next call, or it would hide whether the other officer
    // is what keeps the message away.
    DestroyWarMode();
    ChangeItemOwner(&Item(), W::kGuan, -1, -1, false, true);
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(ItemTest, TheMarketsOffer) {
    world.Officer(W::kGuan).birthYear = 182;  // 19 in the year 200
    struct Row {
        int id;
        int kind;
        int list0;
        int list1;
        int list2;
    } rows[] = {{1, 1, 1, 1, 1}, {2, 22, 1, 1, 1}, {3, 23, 1, 1, 1}, {4, 1, 0, 1, 0}, {5, 1, 1, 1, 1}, {6, 1, 1, 0, 1}};
    // The last three columns enter an item in lists 0, 1 and 2. Items without a row keep the
    // cleared flags and must not appear.
    for (const Row& r : rows) {
        CItem& item = Item(r.id);
        item.itemKind = static_cast<std::uint8_t>(r.kind);
        item.codeF = static_cast<std::uint8_t>(r.list0);
        item.codeG = static_cast<std::uint8_t>(r.list1);
        item.codeH = static_cast<std::uint8_t>(r.list2);
    }
    Hold(Item(6), W::kLiu, -1, 0);  // hidden with its owner
    world.Game().player.playerCodeC = 3;   // a request is running
    world.Game().player.playerWordN = 5;   // for item 5
    auto ids = [](const std::vector<CItem*>& list) {
        std::vector<int> out;
        for (const CItem* item : list) out.push_back(item->id);
        return out;
    };
    // Starts with a stray item to show that the call empties the list before filling it.
    std::vector<CItem*> list{&Item(9)};
    ListMarketItems(list, Rec(W::kGuan), 0);
    EXPECT_EQ(ids(list), (std::vector<int>{1})) << "no kind 22 under 20, no kind 23, not the request item";
    // Item 4 is entered in this list alone. Item 2 is still withheld, so the age limit holds here
    // as well.
    ListMarketItems(list, Rec(W::kGuan), 1);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 4, 5})) << "list 1 keeps the request item";
    // The request item is held back again, as in list 0.
    ListMarketItems(list, Rec(W::kGuan), 2);
    EXPECT_EQ(ids(list), (std::vector<int>{1}));
    world.Game().player.playerCodeC = 0xFF;  // no request
    ListMarketItems(list, Rec(W::kLiu), 2);
    // Without a request item 5 returns, and Liu is old enough for item 2. Item 6 stays hidden even
    // from Liu, who owns it.
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 5}));
    // An unknown list number still empties the three items left from the call before.
    ListMarketItems(list, Rec(W::kGuan), 3);
    EXPECT_TRUE(list.empty());
    ListMarketItems(list, nullptr, 0);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(HasBushouItemKind0(W::kLiu) == false);
    // Liu already owns this item, so changing its kind is what turns the answer; its hold state of
    // 0 does not matter.
    Item(6).itemKind = 0;
    EXPECT_TRUE(HasBushouItemKind0(W::kLiu));
}

}  // namespace
}  // namespace zorel::test
