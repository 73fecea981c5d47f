// The preview of a tactic's assist: the bonded ally of the highest bond level within 2000, the
// nearer on an equal level, marked alone with its bonus; nothing for a tactic without an assist.
#include "battle/ai/tactic_assist.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "battle/tactic_bonds.h"
#include "battle/tactic_fields.h"
#include "data/kizuna.h"
#include "data/tactics.h"
#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace {

// Stages a user with other units around it, applies a tactic's assist mark and reads the result
// back off the war unit table. The fixture gives the tactic an assist kind and the user's leader
// three bonds; a test then joins units, changes a position, a bond level or the kind, and applies
// the mark again on the same stage. Marks stay on the units between calls, so a later check also
// shows that the former mark was taken away. The last test asks for the bonus and the factor
// directly and needs no units.
constexpr int kAssistTactic = 50;
constexpr int kAssistBondA = 12;
constexpr int kAssistBondB = 13;

class TacticAssistTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        Tactic(2);
        Bond(0, W::kXun, kAssistBondA, 1);
        Bond(1, W::kDian, kAssistBondB, 1);
        // The highest level of the three goes to kLiu, whom the first test joins on the other
        // side: a search that ignored sides would pick this bond.
        Bond(2, W::kLiu, 14, 4);
    }
    void Tactic(int assistKind) {
        world_.Game().tactics[kAssistTactic].param[tactic_field::kComboKind] = static_cast<std::uint8_t>(assistKind);
    }
    // The user's leader's bond slot to the officer, of the bond kind at the level.
    void Bond(int slot, int officer, int kind, int level) {
        world_.SetBond(W::kCao, slot, officer, kind);
        // The level sits in the record of the bond kind, not in the leader's slot, so a test can
        // change it later by writing bondGrade alone.
        world_.Game().kizunas[static_cast<std::size_t>(kind)].id = static_cast<std::uint8_t>(kind);
        world_.Game().kizunas[static_cast<std::size_t>(kind)].bondGrade = static_cast<std::uint8_t>(level);
    }
    // Which unit index carries the mark (-1 none), checking that no other does.
    [[nodiscard]] int Marked() const {
        int marked = -1;
        for (const CWarUnit* u : *GetWarUnitTable()) {
            if (u == nullptr) break;
            // These start at 0, so the -1 expected of an unmarked unit's level and kind can only
            // come from the call writing them.
            int level = 0;
            int kind = 0;
            int bonus = 0;
            if (!u->GetAssistMark(&level, &kind, &bonus)) {
                EXPECT_EQ(level, -1);
                EXPECT_EQ(kind, -1);
                EXPECT_EQ(bonus, 0);
                continue;
            }
            EXPECT_EQ(marked, -1) << "a second mark";
            marked = battle_butai_field::GetIndex(*u->record);
        }
        return marked;
    }
};

TEST_F(TacticAssistTest, TheBestBondedAllyWithinReachIsMarkedAlone) {
    CWarUnit& user = Join(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& far = Join(1, W::kXun, 0, 11500.0f, 10000.0f);
    CWarUnit& nearer = Join(2, W::kDian, 0, 10000.0f, 11000.0f);
    Join(3, W::kLiu, 1, 10300.0f, 10000.0f);  // a bond of level 4, but an enemy
    Join(4, W::kLi, 0, 10100.0f, 10000.0f);   // close, but no bond
    ApplyTacticAssistMark(kAssistTactic, &user);
    EXPECT_EQ(Marked(), 2) << "equal levels: the nearer";
    EXPECT_EQ(nearer.assistKind, 2);
    EXPECT_EQ(nearer.assistBondLevel, 1);
    EXPECT_EQ(nearer.assistBonus, 12);
    // Level 3 against 1, with the ally 1500 away against 1000: the level has to be weighed before
    // the distance.
    world_.Game().kizunas[kAssistBondA].bondGrade = 3;
    ApplyTacticAssistMark(kAssistTactic, &user);
    EXPECT_EQ(Marked(), 1) << "the higher level, though farther";
    EXPECT_EQ(far.assistBonus, 20);
    battle_butai_field::SetPosition(*far.record, 12001.0f, 0.0f, 10000.0f);
    ApplyTacticAssistMark(kAssistTactic, &user);
    EXPECT_EQ(Marked(), 2) << "beyond 2000";
    // Along the ground this is 1800, still within reach; with 1000 of height it becomes the root
    // of 1800² + 1000², about 2059.
    battle_butai_field::SetPosition(*nearer.record, 10000.0f, 1000.0f, 11800.0f);
    ApplyTacticAssistMark(kAssistTactic, &user);
    EXPECT_EQ(Marked(), -1) << "the height counts in the distance";
}

TEST_F(TacticAssistTest, ATacticWithoutAnAssistKindClearsEveryMark) {
    CWarUnit& user = Join(0, W::kCao, 0, 10000.0f, 10000.0f);
    Join(2, W::kDian, 0, 10000.0f, 11000.0f);
    // The kind -1 is stored as 255 by the helper's cast. In the last row tactic 50 has the valid
    // kind 2, so only the number 300 can be why nothing is marked.
    const struct {
        int tactic;
        int assistKind;
        int marked;
    } cases[] = {{kAssistTactic, 1, 2}, {kAssistTactic, 0, -1}, {kAssistTactic, 3, 2}, {kAssistTactic, 4, -1},
                 {kAssistTactic, -1, -1}, {300, 2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assistKind);
        // This call still uses the kind the previous row left: the row for 0 starts with a mark to
        // clear, the row for 3 with none.
        ApplyTacticAssistMark(kAssistTactic, &user);
        Tactic(c.assistKind);
        ApplyTacticAssistMark(c.tactic, &user);
        EXPECT_EQ(Marked(), c.marked);
    }
    ApplyTacticAssistMark(kAssistTactic, nullptr);
    EXPECT_EQ(Marked(), -1);
}

TEST_F(TacticAssistTest, TheBonusByBondLevelAndTheFactorOfTheAssistKind) {
    const int expected[] = {10, 12, 15, 20, 20};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(GetAssistBonusPercent(kAssistTactic, level), expected[level]);
    EXPECT_EQ(GetAssistBonusPercent(kAssistTactic, 5), 0);
    EXPECT_EQ(GetAssistBonusPercent(kAssistTactic, -1), 0);
    // The tactic's kind is 2 here. Asked with 2, a bonus of 15 gives 1 + 15 / 100; asked with 1,
    // the factor stays neutral.
    EXPECT_FLOAT_EQ(GetTacticAssistFactor(kAssistTactic, 2, 15), 1.15f);
    EXPECT_FLOAT_EQ(GetTacticAssistFactor(kAssistTactic, 1, 15), 1.0f);
    Tactic(0);
    // Level 2 gave 15 above; without an assist kind the level no longer matters.
    EXPECT_EQ(GetAssistBonusPercent(kAssistTactic, 2), 0);
    EXPECT_FLOAT_EQ(GetTacticAssistFactor(kAssistTactic, 0, 15), 1.0f);
}

}  // namespace
}  // namespace zorel::test
