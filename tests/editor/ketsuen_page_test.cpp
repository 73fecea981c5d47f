// The blood-relation page: the candidates, the sworn-group row of a group head, the father
// question, and Cancel over every registered officer and the game copies.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/entry_kinship.h"
#include "editor/ketsuen_page.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// Drives the blood-relation page's record and its backup directly, without opening a window. Named
// fills registered slots, and OpenOn copies them to the game officers, binds the page to one
// record and takes the backup that Restore later returns to. Officers must therefore be named
// before OpenOn, or neither the game copies nor the backup will hold them as the test expects.
class KetsuenPageTest : public ::testing::Test {
protected:
    static CEntryBushou& Named(int id, int sex, int birth) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(id);
        e.id = static_cast<std::int16_t>(id);
        e.SetFamilyName("\xB1\x69");
        e.SetGivenName(id == 700 ? "\xA4\x54" : "\xA4\xE5");
        e.sex = static_cast<std::uint8_t>(sex);
        e.birthYear = static_cast<std::uint16_t>(birth);
        e.thirdYear = static_cast<std::uint16_t>(birth + 60);
        // Everyone starts as the head of his own family, so a difference between heads is there
        // unless a test removes it.
        e.familyHeadId = static_cast<std::int16_t>(id);
        return e;
    }
    // The game copies are brought up to date before the backup is taken, so both describe the same
    // starting state.
    CEntryBushou& OpenOn(CEntryBushou& e) {
        (void)ApplyEntryBushouToGame();
        page.record = &e;
        page.TakeBackup();
        return e;
    }

    TestWorld world;
    CBushouKetsuenEditWin page;
};

TEST_F(KetsuenPageTest, OfficerTwelveNinetyNineIsNeverACandidate) {
    CEntryBushou& e = OpenOn(Named(700, 0, 170));
    CBushou& last = GetGameData().bushous[1299];
    last.ClearWithId(1299);
    last.state = 0;
    // The exclusions must hold in every relation row, since each row has its own candidate rule.
    for (int row = 0; row < kKetsuenRows; ++row) {
        const std::vector<int> c = KetsuenCandidates(row, e.id);
        EXPECT_EQ(std::find(c.begin(), c.end(), 1299), c.end()) << row;
        EXPECT_EQ(std::find(c.begin(), c.end(), 700), c.end()) << "never himself, row " << row;
    }
}

TEST_F(KetsuenPageTest, CancelRestoresEveryRegisteredOfficerAndTheGameCopies) {
    CEntryBushou& wife = Named(701, 1, 172);
    CEntryBushou& e = OpenOn(Named(700, 0, 170));
    ASSERT_TRUE(IsSpouseCandidate(700, 701));
    // Row 2 is the spouse. The choice changes the wife's record and her game copy at once, not
    // only the record being edited.
    page.ApplyChoice(2, 701);
    EXPECT_EQ(wife.spouseId, 700);
    EXPECT_EQ(GetGameData().bushous[701].spouseId[0], 700);
    page.Restore();
    EXPECT_EQ(e.spouseId, -1);
    EXPECT_EQ(wife.spouseId, -1);
    EXPECT_EQ(GetGameData().bushous[701].spouseId[0], -1) << "the game copy follows the restore";
    // The choice touched the edit records and the game copies, and the test passes again only if
    // both were put back.
    EXPECT_TRUE(IsSpouseCandidate(700, 701)) << "a candidate test answers as before the page";
}

TEST_F(KetsuenPageTest, AGroupHeadsSwornFieldSurvivesCancel) {
    CEntryBushou& member = Named(701, 0, 172);
    CEntryBushou& head = Named(700, 0, 170);
    // A head stores his own id as the group, but showing him as his own sworn brother would be
    // useless, so the row shows 701 instead.
    head.swornGroupId = 700;
    member.swornGroupId = 700;
    (void)OpenOn(head);
    EXPECT_EQ(KetsuenSwornShown(700, 700), 701) << "the row shows another member";
    // If the displayed 701 were kept here, it could be written back as the group and change who
    // heads it.
    EXPECT_EQ(page.working[3], 700) << "the page keeps the stored value";
    page.Restore();
    EXPECT_EQ(head.swornGroupId, 700);
    member.swornGroupId = -1;
    (void)ApplyEntryBushouToGame();
    EXPECT_EQ(KetsuenSwornShown(700, 700), 700) << "alone, the head shows himself";
}

TEST_F(KetsuenPageTest, TheFatherQuestionNeedsAChildAndDifferingHeads) {
    CEntryBushou& son = Named(701, 0, 195);
    CEntryBushou& e = Named(700, 0, 170);
    (void)ApplyEntryBushouToGame();
    const int historical = 0;
    // The historical officer's head depends on the world's data, so the expected answer is worked
    // out from it instead of being fixed.
    const int theirHead = static_cast<std::int16_t>(GetGameData().bushous[historical].familyHeadId);
    EXPECT_FALSE(KetsuenAsksFather(e, historical)) << "no child";
    // 700 now has a child, which meets the first condition; the heads still have to differ.
    son.fatherId = 700;
    (void)ApplyEntryBushouToGame();
    EXPECT_EQ(KetsuenAsksFather(e, historical), theirHead >= 0 && theirHead != 700);
    // Taking over the other side's head leaves nothing to ask, although the child is still there.
    e.familyHeadId = static_cast<std::int16_t>(theirHead);
    EXPECT_FALSE(KetsuenAsksFather(e, historical)) << "the same family head";
}

}  // namespace
}  // namespace zorel::test
