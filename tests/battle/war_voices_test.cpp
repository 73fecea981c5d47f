// The battle's voices: the battle talk between the player's officer and the leading officer of
// his side, and the two triggers of the units' own speech lines.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/battle_records.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "march/battle_record_fields.h"
#include "rules/record_ids.h"
#include "tests/battle/war_grid_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

constexpr int kPlainPost = 12;

// Xun, the player's officer of no post, under his ruler Cao on side 0; Liu on side 1.
class WarTalkTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        StartMessageLog();
        world_.SetPlayer(W::kXun);
        FindBushou(W::kXun)->post = kPlainPost;
        Unit(0, W::kXun, 0, 10000.0f, 10000.0f);
        Unit(1, W::kCao, 0, 10500.0f, 10000.0f);
        Unit(2, W::kLiu, 1, 30000.0f, 10000.0f);
    }
    void TearDown() override {
        StopMessageLog();
        WarGridTest::TearDown();
    }
    // n more units of Cao's officers of no post, each further from Xun than the one before.
    void Neighbours(int n) {
        for (int k = 0; k < n; ++k) {
            const int officer = W::kXiahou + k;
            FindBushou(officer)->post = kPlainPost;
            Unit(3 + k, officer, 0, 10000.0f, 11000.0f + 1000.0f * static_cast<float>(k));
        }
    }
    // The unit took part in a talk (its mark 1 or 2).
    static bool Taken(int index) {
        const int mark = battle_butai_field::GetTalkMark(*GetBattleButaiRecord(index));
        return mark == 1 || mark == 2;
    }
    static CWarTalk& Talk() { return GetWarField()->talk; }
};

TEST_F(WarTalkTest, NoTalkWhenThePlayersOfficerLeadsHisSide) {
    world_.SetPlayer(W::kCao);
    Neighbours(4);
    Talk().ChooseSpeakers();
    EXPECT_EQ(Talk().officers[0], W::kCao);
    EXPECT_EQ(Talk().kind, -1);
    for (int u = 0; u < 7; ++u) EXPECT_FALSE(Taken(u)) << u;
}

TEST_F(WarTalkTest, TheNearestNeighboursTakePartByTheirCount) {
    const struct {
        int neighbours;
        int kind;
        int taken;
    } cases[] = {{1, -1, 0}, {2, 2, 1}, {3, 2, 1}, {4, 1, 2}, {5, 1, 2}, {6, 1, 3}, {7, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.neighbours);
        TearDown();
        SetUp();
        Neighbours(c.neighbours);
        Talk().ChooseSpeakers();
        EXPECT_EQ(Talk().officers[0], W::kCao);
        EXPECT_EQ(Talk().officers[1], W::kXun);
        EXPECT_EQ(Talk().kind, c.kind);
        int marked = 0;
        for (int k = 0; k < c.neighbours; ++k) {
            const bool nearest = k < c.taken;
            EXPECT_EQ(Taken(3 + k), nearest) << "neighbour " << k;
            marked += Taken(3 + k) ? 1 : 0;
        }
        EXPECT_EQ(marked, c.taken);
        EXPECT_FALSE(Taken(0)) << "the player's own unit";
        EXPECT_FALSE(Taken(1)) << "the unit of the leading officer";
        if (c.taken > 0) {
            EXPECT_GE(Talk().officerC, W::kXiahou);
        }
    }
}

TEST_F(WarTalkTest, TheTalkHappensOncePerMarksAndAlongTheChainOfCommandOncePerGame) {
    Neighbours(2);
    Talk().pending = 1;
    Talk().Run();
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_EQ(Talk().pending, 0);
    EXPECT_EQ(Talk().kind, -1) << "the request is idle again";
    EXPECT_FALSE(log.empty()) << "two lines shown";
    EXPECT_TRUE(Taken(3));
    Talk().ChooseSpeakers();
    EXPECT_EQ(Talk().kind, -1) << "a unit of the side still carries its mark";
    // Along the chain of command: a key retainer under his ruler.
    battle_butai_field::SetTalkMark(*GetBattleButaiRecord(3), 255);
    FindBushou(W::kXun)->post = 1;
    Talk().pending = 1;
    Talk().Run();
    EXPECT_TRUE(IsChainTalkSeen(GetGameData().state));
    for (int u = 0; u < 5; ++u) EXPECT_EQ(Taken(u), u != 2) << "every unit of the force takes part " << u;
    SetChainTalkSeen(GetGameData().state, false);
}

// Units of both sides fighting with a low third count; the player's Xun on side 0.
class WarSpeechTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        world_.SetPlayer(W::kXun);
        a_ = &Unit(0, W::kXun, 0, 10000.0f, 10000.0f);
        b_ = &Unit(1, W::kLiu, 1, 10400.0f, 10000.0f);
        for (CWarUnit* u : {a_, b_}) {
            u->record->SubThirdCount(u->record->GetThirdCount() - 1000);
            u->inCombat = 1;
        }
        a_->contacts[0] = b_;
        b_->contacts[0] = a_;
        T().Start();
    }
    static CWarUnitTimers& T() { return *GetWarUnitTimers(); }
    CWarUnit* a_ = nullptr;
    CWarUnit* b_ = nullptr;
};

TEST_F(WarSpeechTest, TheTalkingCountIsTheUnitsShowingALine) {
    T().Step(1);
    EXPECT_EQ(T().talking, 0);
    ASSERT_TRUE(a_->SetSpeechText("a", 0, 0));
    T().Step(1);
    EXPECT_EQ(T().talking, 0) << "a line set but not yet shown for a frame";
    a_->StepSpeech(1);
    b_->SetSpeechText("b", 0, 0);
    b_->StepSpeech(1);
    T().Step(1);
    EXPECT_EQ(T().talking, 2);
    // A line that has run its time and was taken down counts no more.
    a_->StepSpeech(static_cast<unsigned>(a_->speechDuration));
    CWarViewSettings::EndFinishedSpeech({a_, nullptr});
    T().Step(1);
    EXPECT_EQ(T().talking, 1);
}

TEST_F(WarSpeechTest, TheLowThirdCountLineIsTheComputerSidesAndRestsSixHundredFrames) {
    EXPECT_FALSE(T().CheckLowThirdCount(a_)) << "the player's side";
    EXPECT_TRUE(T().CheckLowThirdCount(b_));
    EXPECT_EQ(T().FindFiringTrigger(b_), 0);
    EXPECT_EQ(T().MessageOf(0), 12779);
    T().MarkFired(0, b_);
    T().Step(599);
    EXPECT_FALSE(T().CheckLowThirdCount(b_)) << "resting";
    T().Step(1);
    EXPECT_TRUE(T().CheckLowThirdCount(b_)) << "the same unit again after 600 frames";
    // The rest ends at once when the speaker is wiped out.
    T().MarkFired(0, b_);
    b_->record->SubTroops(100000);
    T().Step(1);
    EXPECT_EQ(T().triggers[0].lastSpeaker, nullptr);
    // Not fighting, or a fuller third count: no line.
    CWarUnit& c = Unit(2, W::kGuan, 1, 10400.0f, 12000.0f);
    c.record->SubThirdCount(c.record->GetThirdCount() - 1000);
    EXPECT_FALSE(T().CheckLowThirdCount(&c)) << "no contact";
    c.contacts[0] = a_;
    EXPECT_TRUE(T().CheckLowThirdCount(&c));
    c.record->AddThirdCount(600);
    EXPECT_FALSE(T().CheckLowThirdCount(&c)) << "above 1500";
    // Without a player's unit every side may say it.
    world_.SetPlayer(W::kCaoSong);
    EXPECT_TRUE(T().CheckLowThirdCount(a_));
}

TEST_F(WarSpeechTest, TheRandomLineTurnsOneFrameInFiveAndWaitsWhileMoreThanFiveTalk) {
    T().Step(1);
    int fired = 0;
    for (int clock = 0; clock < 20000; ++clock) {
        battle_field::SetBattleTime(GetBattleRecord(), clock);
        const bool yes = T().CheckRandomLine(b_);
        if (yes) {
            ++fired;
            EXPECT_EQ(clock % 5, 1) << "unit 1 is considered on frames 1, 6, 11...";
        }
    }
    EXPECT_GT(fired, 0);
    // A clock at which it fires, then the blocks.
    int at = -1;
    for (int clock = 1; clock < 20000 && at < 0; clock += 5) {
        battle_field::SetBattleTime(GetBattleRecord(), clock);
        if (T().CheckRandomLine(b_)) at = clock;
    }
    ASSERT_GE(at, 0);
    T().talking = 6;
    EXPECT_FALSE(T().CheckRandomLine(b_)) << "six units talking";
    EXPECT_EQ(T().FindFiringTrigger(b_), 0) << "the low third-count line is not held back";
    T().talking = 5;
    EXPECT_TRUE(T().CheckRandomLine(b_));
    T().Step(0);
    EXPECT_FALSE(T().CheckRandomLine(b_)) << "no frames elapsed";
    T().Step(1);
    b_->inCombat = 0;
    EXPECT_FALSE(T().CheckRandomLine(b_)) << "not fighting";
}

}  // namespace
}  // namespace zorel::test
