// The editing of one registered officer: new, register, a failed write, discard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/system_data.h"
#include "data/user_data_file.h"
#include "editor/entry_edit.h"
#include "editor/entry_kinship.h"
#include "editor/entry_slot.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "tests/rules/test_world.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Takes single officer slots through an editing session, from beginning to registering or
// discarding, and checks the record, the file on disk and what the player is told. The tests
// change the live record between the session's calls, so a register or discard works on whatever
// the slot holds at that moment. Messages go through a double into this list, which is global
// because the double is a plain function pointer and cannot carry the fixture. Questions are
// answered beforehand with SetQuestionAnswers.
std::vector<std::string> g_entryEditTold;
// A null text is kept as an empty string, since building a std::string from null is undefined; the
// message still counts.
void NoteEntryEditTell(const char* text) { g_entryEditTold.emplace_back(text != nullptr ? text : ""); }

class EntryEditTest : public ::testing::Test {
protected:
    static constexpr std::size_t kEntryEditHeap = 4u << 20;

    void SetUp() override {
        // The user folders come first because registering writes into them. The list of messages
        // outlives a test, so it is cleared before the double is installed.
        ASSERT_TRUE(platform::CreateUserFolders());
        region_ = std::aligned_alloc(4096, kEntryEditHeap);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kEntryEditHeap));
        g_entryEditTold.clear();
        InstallEntryEditTellDouble(&NoteEntryEditTell);
        StartMessageLog();
    }
    void TearDown() override {
        InstallEntryEditTellDouble(nullptr);
        // Cleared here rather than in the test that sets it, so the fault cannot reach the next
        // test's writes even if an assertion ends that test early.
        platform::ClearWriteFaultForTest();
        StopMessageLog();
        GetGameHeap().Detach();
        std::free(region_);
    }
    static CEntryBushou& Entry(int id) { return *GetEditData().GetEntryBushou(id); }
    // The result of the read is dropped, so a file that was never written comes back as empty
    // bytes; the test of the unnamed officer relies on that.
    static std::string EditDataFile() {
        std::string path;
        std::string bytes;
        EXPECT_TRUE(EditDataPath(path));
        (void)platform::ReadWholeFile(path, bytes);
        return bytes;
    }

    TestWorld world;
    void* region_ = nullptr;
};

TEST_F(EntryEditTest, ANewOfficerNamedAndRegisteredIsWrittenAndInTheGame) {
    SEntryEditSession session;
    ASSERT_TRUE(BeginEntryEdit(session, 700, kEntryEditNew));
    EXPECT_EQ(Entry(700).GetFaceId(), 1130);
    EXPECT_EQ(Entry(700).birthYear, 170);
    EXPECT_EQ(Entry(700).thirdYear, 229);
    EXPECT_EQ(Entry(700).GetAbility(3), 50);
    Entry(700).SetFamilyName("\xA7\x64");
    Entry(700).SetGivenName("\xA6\x4E");
    ASSERT_EQ(RegisterEntryEdit(session), EEntryRegister::kRegistered);
    EXPECT_TRUE(g_entryEditTold.empty());
    EXPECT_TRUE(GetGameData().bushous[700].IsValid());

    // Emptying the data in memory first makes the name checked below come from the file.
    ResetEditData();
    ASSERT_TRUE(LoadEditData());
    EXPECT_STREQ(Entry(700).givenName, "\xA6\x4E");
    std::string systemPath;
    ASSERT_TRUE(SystemDataPath(systemPath));
    EXPECT_TRUE(platform::FileExists(systemPath));
}

TEST_F(EntryEditTest, AnOfficerWithoutAGivenNameIsNotRegistered) {
    SEntryEditSession session;
    ASSERT_TRUE(BeginEntryEdit(session, 701, kEntryEditNew));
    Entry(701).SetFamilyName("\xA7\x64");
    EXPECT_EQ(RegisterEntryEdit(session), EEntryRegister::kUnnamed);
    EXPECT_EQ(g_entryEditTold.size(), 1u);
    // The refusal comes before the write: a family name alone gives one message and no file.
    EXPECT_TRUE(EditDataFile().empty()) << "nothing was written";
}

TEST_F(EntryEditTest, AFailedWriteKeepsTheEditOpenAndTheOldFile) {
    SEntryEditSession session;
    ASSERT_TRUE(BeginEntryEdit(session, 700, kEntryEditNew));
    Entry(700).SetFamilyName("Li");
    Entry(700).SetGivenName("Wu");
    ASSERT_EQ(RegisterEntryEdit(session), EEntryRegister::kRegistered);
    const std::string before = EditDataFile();
    Entry(700).SetGivenName("Bo");
    // Set only now, as the first registration must succeed to leave an old file to compare with.
    // The same session is used again after that success.
    platform::SetWriteFaultForTest(100);
    EXPECT_EQ(RegisterEntryEdit(session), EEntryRegister::kNotWritten);
    EXPECT_EQ(g_entryEditTold.size(), 1u) << "the player is told";
    EXPECT_EQ(EditDataFile(), before);
}

TEST_F(EntryEditTest, DiscardPutsBackTheRecordAndEveryRelation) {
    for (const int id : {700, 701, 702}) {
        CEntryBushou& e = Entry(id);
        e.SetFamilyName("Li");
        e.SetGivenName("Wu");
        e.sex = static_cast<std::uint8_t>(id == 701 ? 1 : 0);
        e.birthYear = 180;
        e.thirdYear = 250;
        // Each officer starts as the head of his own family, the state the loop after the discard
        // expects back.
        e.familyHeadId = static_cast<std::int16_t>(id);
    }
    Entry(700).ability = {60, 70, 80, 90};
    (void)ApplyEntryBushouToGame();

    SEntryEditSession session;
    ASSERT_TRUE(BeginEntryEdit(session, 700, kEntryEditExisting));
    Entry(700).SetGivenName("Bo");
    Entry(700).ability = {1, 1, 1, 1};
    // These two calls reach beyond the edited record, into 701 and 702, so restoring 700 alone
    // would leave the others pointing at him.
    SetEntrySpouse(700, 701);
    SetEntrySwornGroup(700, 702);
    ASSERT_EQ(Entry(701).spouseId, 700);

    // A no to the question keeps the edit open with its changes; the same session is then
    // discarded with a yes.
    SetQuestionAnswers({false});
    EXPECT_FALSE(DiscardEntryEdit(session));
    EXPECT_STREQ(Entry(700).givenName, "Bo");

    SetQuestionAnswers({true});
    EXPECT_TRUE(DiscardEntryEdit(session));
    EXPECT_STREQ(Entry(700).givenName, "Wu");
    EXPECT_EQ(Entry(700).GetAbility(3), 90);
    for (const int id : {700, 701, 702}) {
        EXPECT_EQ(Entry(id).spouseId, -1) << id;
        EXPECT_EQ(Entry(id).swornGroupId, -1) << id;
        EXPECT_EQ(Entry(id).familyHeadId, id) << id;
    }

    // A new officer has no earlier record to go back to, so even a fully named one must end as an
    // unnamed slot.
    SEntryEditSession fresh;
    ASSERT_TRUE(BeginEntryEdit(fresh, 703, kEntryEditNew));
    Entry(703).SetFamilyName("Li");
    Entry(703).SetGivenName("Wu");
    SetQuestionAnswers({true});
    EXPECT_TRUE(DiscardEntryEdit(fresh));
    EXPECT_FALSE(IsEntryBushouSlotNamed(703)) << "a discarded new officer leaves his slot empty";
}

TEST_F(EntryEditTest, TheEditorTellsOnceOfItsDamagedFile) {
    std::string path;
    ASSERT_TRUE(EditDataPath(path));
    (void)TakeUserFileNotices();
    // Two notices are queued, one for the edit data and one for another path. The first call takes
    // only its own, the second finds nothing more to tell, and the other is left for whoever asks
    // next.
    ReportUserFileReset({path, UserFileRead::Damaged, path + ".bak"});
    ReportUserFileReset({"/elsewhere/system", UserFileRead::Damaged, ""});
    ShowEditDataNoticeOnce();
    ShowEditDataNoticeOnce();
    EXPECT_EQ(g_entryEditTold.size(), 1u);
    const std::vector<UserFileNotice> rest = TakeUserFileNotices();
    ASSERT_EQ(rest.size(), 1u) << "the other file's notice stays";
    EXPECT_EQ(rest[0].path, "/elsewhere/system");
}

}  // namespace
}  // namespace zorel::test
