// The quarter step of the officers who come to admire the player's officer, and of those who stop.
#include "turn/quarter_admiration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/game.h"
#include "rules/bushou_intimacy.h"
#include "rules/random.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/history_figures.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::RulesMessageTest;
using zorel::test::World;

constexpr int kFan = World::kXun;  // serves Wei, no tie to the player's officer
// The stamp holds this value while an officer admires the player's officer, and 0 when he does
// not.
constexpr std::uint16_t kForGood = 65535;

class QuarterAdmirationTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{10405, "admired by {i0}"}});
        ResetHistoryFigures();
        world.SetPlayer(World::kLiu);
        Renowns(World::kLiu, 5000, 5000, 0);
        world.Officer(kFan).reputeCode = {0, 0, 0};
        // A day on which the fan's draw falls below 5.
        for (int day = 400;; ++day) {
            // The draw is seeded, so it changes with the day but is the same each time it is made
            // on one day. The search has no upper limit and stops at the first day that fits.
            world.SetDay(day);
            if (SeededRandom(100, 1, World::kLiu, kFan, 0, 0, 0) < 5) break;
        }
    }
    void TearDown() override {
        // One test ends with the scene mode at 2, so it is set back here.
        world.Game().state.sceneMode = 0;
        ResetHistoryFigures();
        RulesMessageTest::TearDown();
    }
    void Renowns(int id, int a, int b, int c) {
        CBushou& o = world.Officer(id);
        o.repute = {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c)};
    }
    int Influence(int id) {
        // Writing the renowns does not bring the total up to date, so it is worked out again
        // before it is read.
        RecalcBushouIntimacySums(&world.Officer(id));
        return world.Officer(id).intimacyTotal;
    }
    // The fan's second renown set so that the player's influence leads his by the margin.
    void Lead(int margin) {
        int renown = 0;
        Renowns(kFan, 0, 0, 0);
        for (int pass = 0; pass < 20; ++pass) {
            // The excess of the lead over the margin is added to the fan's renown and measured
            // again. If he trails by 6000 and the margin is 2500, his renown grows by 3500. The
            // passes repeat because a point of renown need not be worth exactly a point of
            // influence.
            const int off = Influence(World::kLiu) - Influence(kFan) - margin;
            if (off == 0) return;
            renown += off;
            // A negative value means that the margin is larger than the lead over a fan without
            // any renown. This assertion leaves only Lead, not the test that called it.
            ASSERT_GE(renown, 0);
            // What exceeds 5000 spills into the third renown, so 6200 becomes 5000 and 1200. The
            // first renown is always written as 0.
            Renowns(kFan, 0, std::min(renown, 5000), std::max(0, renown - 5000));
        }
        FAIL() << "no renown gives the margin " << margin;
    }
    std::uint16_t& Stamp(int id) { return world.Game().player.dayStampC[static_cast<std::size_t>(id)]; }
};

TEST_F(QuarterAdmirationTest, TheMarginsGrowWithTheGradeAndTheCalmNeedLess) {
    struct Case {
        int character, grade, margin;
        bool admires;
    };
    // With character 0 the limit is 2500 at grade 0 and 5500 at grade 3, which is 1000 more for
    // each grade. Character 1 needs 5000 at grade 0. Pairs such as 2499 and 2500 show that
    // reaching the limit exactly is enough.
    const Case cases[] = {
        {0, 0, 2500, true}, {0, 0, 2499, false}, {1, 0, 4999, false}, {1, 0, 5000, true},
        {0, 3, 5499, false}, {0, 3, 5500, true}, {2, 3, 8000, true},
    };
    for (const Case& c : cases) {
        // Without this, a fan won in an earlier case would be tested for leaving rather than for
        // starting.
        Stamp(kFan) = 0;
        world.Officer(kFan).profileCodeE = static_cast<std::uint8_t>(c.character);
        world.Officer(kFan).profileCodeI = static_cast<std::uint8_t>(c.grade);
        Lead(c.margin);
        ProcessQuarterAdmiration();
        EXPECT_EQ(Stamp(kFan) == kForGood, c.admires) << c.character << " " << c.grade << " " << c.margin;
    }
}

TEST_F(QuarterAdmirationTest, ListedLinkedBondedOrAbsentOfficersNeverStart) {
    enum What { kPlain, kListed, kLinked, kBonded, kCaptive, kOtherKind };
    // Each pass writes all of the conditions again, so exactly one obstacle is in force at a time.
    // The plain pass has none and shows that the fan would otherwise start.
    for (const What w : {kPlain, kListed, kLinked, kBonded, kCaptive, kOtherKind}) {
        Stamp(kFan) = 0;
        CBushou& fan = world.Officer(kFan);
        fan.linkedId4 = w == kLinked ? World::kLiu : -1;
        fan.kind = w == kOtherKind ? 6 : 0;
        fan.state = w == kCaptive ? 4 : 3;
        SHistoryFigures figures;
        if (w == kListed) figures.neverAdmire[0] = kFan;
        SetHistoryFigures(figures);
        // 0xFF stands for no bond with the player, and 1 for a bond.
        world.Game().player.kizunaWithPlayer[kFan] = w == kBonded ? 1 : 0xFF;
        // The lead is large enough for the plain fan, so in the other passes only the obstacle can
        // hold him back.
        Lead(6000);
        ProcessQuarterAdmiration();
        EXPECT_EQ(Stamp(kFan) == kForGood, w == kPlain) << w;
        fan.state = 3;
    }
}

TEST_F(QuarterAdmirationTest, AValuedRenownCountsToStartAndKeepsHimFromLeaving) {
    // No lead in influence, but the first renown that he values is outshone.
    Renowns(World::kLiu, 4000, 4000, 0);
    // A lead of 1000 is below the smallest limit of 2500, so influence alone would not win him.
    Lead(1000);
    world.Officer(kFan).reputeCode = {3, 0, 0};
    // This has to follow Lead, which writes the first renown as 0. At 1500 against 4000 he is
    // clearly outshone.
    world.Officer(kFan).repute[0] = 1500;
    ProcessQuarterAdmiration();
    EXPECT_EQ(Stamp(kFan), kForGood);
    // Now he outshines the player's officer on every count.
    Renowns(kFan, 5000, 5000, 5000);
    (void)Influence(kFan);  // the step reads the influence an admirer has as it stands
    ProcessQuarterAdmiration();
    EXPECT_EQ(Stamp(kFan), kForGood) << "he values the first renown";
    // With code 2 in every place he no longer values the first renown, and the same step now ends
    // his admiration.
    world.Officer(kFan).reputeCode = {2, 2, 2};
    ProcessQuarterAdmiration();
    EXPECT_EQ(Stamp(kFan), 0);
}

TEST_F(QuarterAdmirationTest, InABattleThePlayerIsNotToldButTheAdmirationBegins) {
    Lead(6000);
    for (const int mode : {0, 2}) {
        Stamp(kFan) = 0;
        world.Game().state.sceneMode = static_cast<std::uint8_t>(mode);
        (void)TakeMessageLog();
        ProcessQuarterAdmiration();
        const std::vector<std::string> log = TakeMessageLog();
        // Mode 0 gives exactly one message and mode 2 none, while the stamp is set in both.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Message admired by 1"), mode == 0 ? 1 : 0) << mode;
        EXPECT_EQ(Stamp(kFan), kForGood) << mode;
    }
}

}  // namespace
