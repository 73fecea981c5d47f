// The speech plates over the main bar: the kind-to-slot tables, the letter offer, the work
// remarks, their stability within a day, and the freeze while a field battle runs.
#include <gtest/gtest.h>

#include <array>

#include "battle/war_mode.h"
#include "data/game.h"
#include "rules/random.h"
#include "screens/commands/main_command_bar.h"
#include "screens/strategy_screen.h"
#include "tests/rules/test_world.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

using W = World;

TEST(SpeechPlateTables, KindsSlotsAndMessages) {
    struct Case {
        int kind;
        int slot;
        int offer;
        std::array<int, 3> progress;  // ability 80, 60, 50
    };
    const Case cases[] = {{0, 0, 13378, {13363, 13365, 13364}},  {1, 1, 13379, {13366, 13368, 13367}},
                          {2, 2, 13380, {13369, 13371, 13370}},  {11, 3, 13382, {13375, 13377, 13376}},
                          {12, 6, 13381, {13372, 13374, 13373}}, {3, -1, -1, {-1, -1, -1}},
                          {10, -1, -1, {-1, -1, -1}},            {40, -1, -1, {-1, -1, -1}}};
    for (const Case& c : cases) {
        EXPECT_EQ(LetterKindToPlateSlot(c.kind), c.slot) << c.kind;
        EXPECT_EQ(PlateOfferMessage(c.kind), c.offer) << c.kind;
        EXPECT_EQ(PlateProgressMessage(c.kind, 80), c.progress[0]) << c.kind;
        EXPECT_EQ(PlateProgressMessage(c.kind, 60), c.progress[1]) << c.kind;
        EXPECT_EQ(PlateProgressMessage(c.kind, 50), c.progress[2]) << c.kind;
        // The middle band's two ends.
        EXPECT_EQ(PlateProgressMessage(c.kind, 51), c.progress[1]) << c.kind;
        EXPECT_EQ(PlateProgressMessage(c.kind, 79), c.progress[1]) << c.kind;
    }
    EXPECT_EQ(PlateProgressAbility(0), 3);
    EXPECT_EQ(PlateProgressAbility(11), 0);
    EXPECT_EQ(PlateProgressAbility(12), 1);
    const std::array<int, 8> slots = {0, 1, 2, 3, -1, -1, 6, -1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PlateIdToSlot(i), slots[static_cast<std::size_t>(i)]) << i;
}

// The player (kCao) idle in Xuchang; kXun carries a letter of the kind there, with an action of
// the matching kind started on the day.
class SpeechPlates : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapScreen();
        world.SetPlayer(W::kCao);
        world.SetDay(kToday);
        for (int id : {W::kCao, W::kXun}) {
            world.Officer(id).SetLocationKind(0);
            world.Officer(id).presentCityId = W::kXuchang;
        }
        CCity& city = world.Game().cities[W::kXuchang];
        city.officerLists[CCity::kServingOfficers].Clear();
        for (int id : {W::kCao, W::kXun}) (void)city.officerLists[CCity::kServingOfficers].Add(static_cast<std::uint16_t>(id));
        bar().ResetPlates();
    }
    void TearDown() override {
        bar().ResetPlates();
        ResetMapScreen();
    }
    static CBtnMainCmdBase& bar() { return GetStrategyWinMgr().m_MainCmdWin; }
    // A letter id below `limit` whose remark draw of the day passes.
    static int LetterWithPassingDraw(int from, int progress) {
        for (int l = from; l < from + 500; ++l)
            if (SeededRandom(100, 1, l, progress, 0, 0, 0) <= 29) return l;
        return -1;
    }
    void GiveWork(int letter, int kind, int actionKind, int started) {
        world.GiveLetter(letter, kind, {W::kXun});
        world.AddAction(7, actionKind, started, started + 20, {W::kXun});
    }
    std::array<SNinmujouSerifuInfo, kMainBarPlates> Snapshot() const { return bar().records; }
    static constexpr int kToday = 300;
    TestWorld world;
};

[[nodiscard]] bool SamePlates(const std::array<SNinmujouSerifuInfo, kMainBarPlates>& a,
                              const std::array<SNinmujouSerifuInfo, kMainBarPlates>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].active != b[i].active || a[i].officer != b[i].officer || a[i].endDay != b[i].endDay ||
            a[i].runnable != b[i].runnable || a[i].letter != b[i].letter || a[i].text != b[i].text)
            return false;
    }
    return true;
}

TEST_F(SpeechPlates, AStartingWorkGivesTheSameRemarkAgainAfterAReload) {
    const int letter = LetterWithPassingDraw(0, 0);
    ASSERT_GE(letter, 0);
    GiveWork(letter, 0, 0, kToday);
    bar().UpdatePlates();
    const auto first = Snapshot();
    EXPECT_EQ(first[0].active, 1) << "the market remark in slot 0";
    EXPECT_EQ(first[0].officer, W::kXun);
    EXPECT_EQ(first[0].endDay, kToday + 5);
    EXPECT_EQ(first[0].runnable, 0);
    // A reload starts with cleared plates: the same day draws the same plates.
    bar().ResetPlates();
    bar().UpdatePlates();
    EXPECT_TRUE(SamePlates(first, Snapshot()));
}

TEST_F(SpeechPlates, LettersOfTheFreeBlockNeverRemark) {
    const int letter = LetterWithPassingDraw(CNinmujou::kFreeBlockStart, 0);
    ASSERT_GE(letter, CNinmujou::kFreeBlockStart);
    GiveWork(letter, 0, 0, kToday);
    bar().UpdatePlates();
    for (const SNinmujouSerifuInfo& r : bar().records) EXPECT_EQ(r.active, 0);
}

TEST_F(SpeechPlates, AnOpenLetterIsOfferedAndTakenWithoutADraw) {
    CNinmujou& a = world.GiveLetter(20, 1, {W::kXun});
    a.letterFlag = 1;
    bar().UpdatePlates();
    const SNinmujouSerifuInfo& r = bar().records[1];
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.runnable, 1);
    EXPECT_EQ(r.letter, 20);
    EXPECT_EQ(r.endDay, kToday + 30);
    // The offer stays while its letter is open and the player idle, and goes when it closes.
    a.letterFlag = 0;
    bar().UpdatePlates();
    EXPECT_EQ(bar().records[1].active, 0);
    EXPECT_EQ(bar().records[1].letter, -1);
}

// Three plates up: an offer for a free slot first takes down the plate that ends first (the
// lowest slot of equals).
TEST_F(SpeechPlates, AnOfferOverThreePlatesTakesDownTheOneThatEndsFirst) {
    struct Case {
        const char* name;
        std::array<int, 3> ends;  // of the plates in slots 0, 2 and 3, days after today
        int cleared;
    };
    const Case cases[] = {
        {"the middle one ends first", {4, 2, 3}, 2},
        {"the last one ends first", {4, 3, 1}, 3},
        {"two end together", {2, 3, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar().ResetPlates();
        const std::array<int, 3> slots = {0, 2, 3};
        for (std::size_t k = 0; k < slots.size(); ++k) {
            SNinmujouSerifuInfo& r = bar().records[static_cast<std::size_t>(slots[k])];
            r.active = 1;
            r.officer = W::kXun;
            r.startDay = kToday;
            r.endDay = kToday + c.ends[k];
        }
        CNinmujou& letter = world.GiveLetter(20, 1, {W::kXun});
        letter.letterFlag = 1;
        bar().UpdatePlates();
        EXPECT_EQ(bar().records[1].runnable, 1) << "the offer in its kind's slot";
        for (int slot : slots) EXPECT_EQ(bar().records[static_cast<std::size_t>(slot)].active, slot == c.cleared ? 0 : 1) << slot;
    }
}

// Three plates up: a new remark takes the place of the plate that ends first among those shown
// for 5 days or more, and is not added while none is that old.
TEST_F(SpeechPlates, ARemarkOverThreePlatesTakesThePlaceOfOneShownFiveDays) {
    struct Case {
        const char* name;
        std::array<int, 3> ages;  // of the plates in slots 1, 2 and 3, days since they started
        int cleared;              // -1: the remark is not added
    };
    const Case cases[] = {
        {"none five days old", {4, 4, 0}, -1},
        {"one five days old", {4, 5, 0}, 2},
        {"two old: the first to end", {6, 5, 0}, 1},
    };
    const int letter = LetterWithPassingDraw(0, 0);
    ASSERT_GE(letter, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar().ResetPlates();
        for (int k = 0; k < 3; ++k) {
            SNinmujouSerifuInfo& r = bar().records[static_cast<std::size_t>(k + 1)];
            r.active = 1;
            r.officer = W::kCao;
            r.startDay = kToday - c.ages[static_cast<std::size_t>(k)];
            r.endDay = kToday + 1 + k;
        }
        GiveWork(letter, 0, 0, kToday);
        bar().UpdatePlates();
        EXPECT_EQ(bar().records[0].active, c.cleared >= 0 ? 1 : 0) << "the remark in slot 0";
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(bar().records[static_cast<std::size_t>(k)].active, k == c.cleared ? 0 : 1) << k;
    }
}

TEST_F(SpeechPlates, NothingChangesWhileAFieldBattleRuns) {
    const int letter = LetterWithPassingDraw(0, 0);
    GiveWork(letter, 0, 0, kToday);
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    bar().UpdatePlates();
    EXPECT_EQ(bar().records[0].active, 0) << "frozen";
    bar().records[3].active = 1;
    bar().records[3].endDay = 1;
    bar().UpdatePlates();
    EXPECT_EQ(bar().records[3].active, 1) << "not even expired plates go";
    ResetWarMode();
    DestroyWarMode();
    bar().UpdatePlates();
    EXPECT_EQ(bar().records[3].active, 0);
    EXPECT_EQ(bar().records[0].active, 1);
}

TEST_F(SpeechPlates, ALeaderLeavingHisActionTakesHisPlate) {
    bar().records[2].active = 1;
    bar().records[2].officer = W::kXun;
    bar().records[4].active = 1;
    bar().records[4].officer = W::kXun;
    bar().OnBushouLeftBehavior(W::kXun);
    EXPECT_EQ(bar().records[2].active, 0) << "the first of his plates";
    EXPECT_EQ(bar().records[4].active, 1);
    bar().OnBushouLeftBehavior(1300);
    EXPECT_EQ(bar().records[4].active, 1) << "no officer, no change";
}

}  // namespace
}  // namespace zorel::test
