// The registered-officer menu's counts, its offered commands, and deleting registered officers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/entry_kinship.h"
#include "editor/entry_menu.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "tests/rules/test_world.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Exercises the registered-officer slots 700 to 849 in the global edit data: which menu positions
// are enabled, how used and free slots are counted, and what a deletion leaves behind. Tests fill
// slots through Named, copy them to the game officers with ApplyEntryBushouToGame, and then delete
// with a scripted answer to the question. The heap, write fault and message log are global state,
// so SetUp and TearDown bracket them around each test.
class EntryMenuTest : public ::testing::Test {
protected:
    static constexpr std::size_t kEntryMenuHeap = 4u << 20;

    // The edit data is written through the game heap.
    void SetUp() override {
        ASSERT_TRUE(platform::CreateUserFolders());
        // aligned_alloc wants a size that is a multiple of the alignment; 4 MiB is 1024 blocks of
        // 4096 bytes.
        region_ = std::aligned_alloc(4096, kEntryMenuHeap);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kEntryMenuHeap));
    }
    void TearDown() override {
        // Runs after failed tests too, so neither a pending write fault nor scripted answers reach
        // the next test.
        platform::ClearWriteFaultForTest();
        StopMessageLog();
        // The heap must let go of the region before it is freed.
        GetGameHeap().Detach();
        std::free(region_);
    }
    static CEntryBushou& Named(int id, int sex = 0, int birth = 170) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(id);
        e.SetFamilyName("Li");
        e.SetGivenName("Wu");
        e.sex = static_cast<std::uint8_t>(sex);
        e.birthYear = static_cast<std::uint16_t>(birth);
        e.thirdYear = 260;
        return e;
    }
    static CEntryBushou& Entry(int id) { return *GetEditData().GetEntryBushou(id); }

    TestWorld world;
    void* region_ = nullptr;
};

TEST_F(EntryMenuTest, TheCommandsOfferedFollowTheSlotsAndFiles) {
    // The first position needs a free slot, so it goes off at 150 used; the next three need a used
    // slot. The fifth also needs room for one more file: 999 files leave it on, 1000 turn it off.
    // The last two need a free slot as well as a file of their own kind, so 150 used slots disable
    // them despite five files each.
    struct {
        int used;
        int files;
        int exchange;
        std::array<bool, kEntryMenuCommandCount> enabled;
    } const cases[] = {
        {150, 5, 5, {false, true, true, true, true, false, false}},
        {0, 0, 0, {true, false, false, false, false, false, false}},
        {0, 3, 2, {true, false, false, false, false, true, true}},
        {10, 1000, 0, {true, true, true, true, false, true, false}},
        {10, 999, 0, {true, true, true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryMenuButtonsEnabled(c.used, c.files, c.exchange), c.enabled) << c.used << " used, " << c.files << " files";
    }
}

TEST_F(EntryMenuTest, ASlotWithoutBothNamesIsFreeAndTheLowestFreeIsNext) {
    int free = 0;
    EXPECT_EQ(CountEntryBushouSlots(&free), 0);
    EXPECT_EQ(free, 700);
    Named(700);
    // A family name and a birth year without a given name do not make a used slot, so 701 is still
    // the lowest free one between the used 700 and 702.
    Entry(701).SetFamilyName("Li");
    Entry(701).birthYear = 190;
    Named(702);
    EXPECT_EQ(CountEntryBushouSlots(&free), 2);
    EXPECT_EQ(free, 701);
    for (int id = 700; id < 850; ++id) Named(id);
    EXPECT_EQ(CountEntryBushouSlots(&free), 150);
    EXPECT_EQ(free, -1);
}

TEST_F(EntryMenuTest, ADeletedOfficerIsNamedByNoOneAndHisSlotIsNew) {
    // 700 is linked in different ways: head of his own family, father and family head of 702,
    // husband of 701, and sworn brother, linkedId4 and model of 703.
    Named(700, 0, 150).familyHeadId = 700;
    Named(701, 1, 150);
    CEntryBushou& child = Named(702, 0, 175);
    child.fatherId = 700;
    child.familyHeadId = 700;
    Named(703, 0, 150).linkedId4 = 700;
    Entry(703).compatibilityModelId = 700;
    (void)ApplyEntryBushouToGame();
    SetEntrySpouse(700, 701);
    SetEntrySwornGroup(703, 700);
    (void)ApplyEntryBushouToGame();

    StartMessageLog();
    // A refusal must leave both sides of the marriage as they were.
    SetQuestionAnswers({false});
    EXPECT_EQ(DeleteEntryBushous({700}), EEntryDelete::kRefused);
    EXPECT_STREQ(Entry(700).familyName, "Li");
    EXPECT_EQ(Entry(701).spouseId, 700);

    SetQuestionAnswers({true});
    EXPECT_EQ(DeleteEntryBushous({700}), EEntryDelete::kDeleted);
    for (int id = 701; id < 704; ++id) {
        const CEntryBushou& e = Entry(id);
        for (const int link : {static_cast<int>(e.fatherId), static_cast<int>(e.motherId), static_cast<int>(e.spouseId),
                               static_cast<int>(e.swornGroupId), static_cast<int>(e.linkedId4),
                               static_cast<int>(e.compatibilityModelId), static_cast<int>(e.familyHeadId)}) {
            EXPECT_NE(link, 700) << "officer " << id;
        }
    }
    // The freed slot holds default values rather than zeros. Its family head is its own id, which
    // is why the loop above checks only the other officers for 700.
    const CEntryBushou& slot = Entry(700);
    EXPECT_STREQ(slot.familyName, "");
    EXPECT_EQ(slot.faceId, 1130);
    EXPECT_EQ(slot.birthYear, 170);
    EXPECT_EQ(slot.thirdYear, 229);
    EXPECT_EQ(slot.GetAbility(0), 50);
    EXPECT_EQ(slot.tacticId, 6);
    EXPECT_EQ(slot.familyHeadId, 700);
    // The test makes no further ApplyEntryBushouToGame call, so the deletion itself has to clear
    // the game copy.
    EXPECT_FALSE(GetGameData().bushous[700].IsValid());

    // Memory is reset so that the names below can only come from the file; 701 still being "Li"
    // shows that the load brought back real data.
    ResetEditData();
    ASSERT_TRUE(LoadEditData());
    EXPECT_STREQ(Entry(700).familyName, "") << "the deletion was written";
    EXPECT_STREQ(Entry(701).familyName, "Li");
}

TEST_F(EntryMenuTest, ADeletionThatCannotBeWrittenSaysSo) {
    Named(700);
    (void)ApplyEntryBushouToGame();
    // The question is answered yes, so the result comes from the failed write and not from a
    // refusal.
    SetQuestionAnswers({true});
    platform::SetWriteFaultForTest(100);
    EXPECT_EQ(DeleteEntryBushous({700}), EEntryDelete::kNotWritten);
}

}  // namespace
}  // namespace zorel::test
