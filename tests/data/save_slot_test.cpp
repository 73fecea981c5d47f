/*
 * Tests save slots from both sides: the file on disk and the load buffer that a read leaves
 * pending. A typical test fills the game from a number, writes a slot, then reads, probes or edits
 * the bytes of the file and compares the outcome with what was saved. The game, the pending buffer
 * and the injected write fault are shared state that outlasts a single call, so the fixture puts
 * them back around each test. Two tests do without the fixture and check the scrambler alone, at
 * every vector width.
 */
#include "data/save_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/application.h"
#include "app/shared_services.h"
#include "data/save_header.h"
#include "data/scrambler.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "rules/game_start.h"
#include "data/scenario_load.h"
#include "tests/data/save_test_world.h"
#include "tests/support/test_env.h"
#include "tests/support/vector_widths.h"

namespace zorel::test {
namespace {

class SaveSlotTest : public SaveWorldTest {
protected:
    void SetUp() override {
        SaveWorldTest::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
    }
    // The write fault and the pending load are global, so they are cleared here, where they are
    // reached even if a test stopped half way at an ASSERT. Both go before the base teardown,
    // while the world it set up still stands.
    void TearDown() override {
        platform::ClearWriteFaultForTest();
        ReleasePendingLoad();
        SaveWorldTest::TearDown();
    }

    // Uses EXPECT because a failed ASSERT returns without a value and cannot stand in a function
    // that returns a string. For a refused slot the failure is recorded and the caller still gets
    // whatever is in path.
    static std::string Path(int slot) {
        std::string path;
        EXPECT_TRUE(SaveSlotPath(path, slot));
        return path;
    }
    static std::string FileBytes(int slot) {
        std::string bytes;
        EXPECT_TRUE(platform::ReadWholeFile(Path(slot), bytes));
        return bytes;
    }
    // Puts any bytes in the slot's place, going round the slot writer with its scrambling and
    // checksum. A failed ASSERT ends only this helper; the calling test runs on.
    static void PutFile(int slot, const std::string& bytes) {
        ASSERT_TRUE(platform::WriteFileAtomically(Path(slot), bytes.data(), bytes.size()));
    }
    // Reads the slot and loads its body into fresh game data.
    void LoadSlot(int slot) {
        // Loading takes two steps: ReadSaveSlot leaves the body in the pending buffer, and
        // LoadGameFromBuffer turns that into game data. The buffer must last until the second step
        // is done, so it is released at the end.
        ASSERT_TRUE(ReadSaveSlot(slot));
        ASSERT_NE(PendingLoadBuffer, nullptr);
        ASSERT_EQ(PendingLoadSize, kSaveBodySize);
        // Clears the game between the two steps, so that a value found afterwards came from the
        // slot and was not left over from before.
        FreshGame();
        ASSERT_TRUE(LoadGameFromBuffer(PendingLoadBuffer, PendingLoadSize));
        ReleasePendingLoad();
    }
};

TEST_F(SaveSlotTest, SlotPaths) {
    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    // Slots count from 0 and file names from 1: slot 0 is savedata01 and slot 49, the last, is
    // savedata50. Both neighbours of the range, -1 and 50, are refused.
    EXPECT_EQ(Path(0), folder + "/TC_SAVEDATA/savedata01.zrl");
    EXPECT_EQ(Path(49), folder + "/TC_SAVEDATA/savedata50.zrl");
    std::string path;
    EXPECT_FALSE(SaveSlotPath(path, 50));
    EXPECT_FALSE(SaveSlotPath(path, -1));
}

TEST_F(SaveSlotTest, WriteReadWriteGivesTheSameFile) {
    FillGame(game, 11);
    ASSERT_TRUE(WriteSaveSlot(3, "first"));
    const std::string first = FileBytes(3);
    ASSERT_EQ(first.size(), kSaveSlotFileSize);
    EXPECT_NE(first.compare(0, kSaveMagicLength, kSaveMagic), 0) << "the header is scrambled";

    LoadSlot(3);
    // dayCount shows which game was loaded: it is 400 plus the number given to FillGame, so 11
    // gives 411.
    EXPECT_EQ(game.state.dayCount, 411);
    ASSERT_TRUE(WriteSaveSlot(3, "first"));
    // The whole file is compared, header included, so two saves of the same game under the same
    // comment may not differ in any byte.
    EXPECT_EQ(FileBytes(3), first);
}

// Scrambling works on whole words, but the file must hold what adding the stream byte by byte
// gives: every byte value (so every carry a word could pass on), every length around the block
// of bytes done at once, and parts that do not start on a word, at every width of vectors.
TEST(ScramblerTest, WordsGiveTheBytesOfTheStreamAddedOneByOne) {
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 33, 63, 64, 65, 127, 128, 129, 255, kSaveHeaderAreaSize,
                                   kSaveBodySize};
    AtEveryVectorWidth([&] {
        for (const std::size_t length : lengths) {
            // Offset 3 puts the first byte off a word boundary even when the buffer itself is
            // aligned.
            for (const std::size_t start : {std::size_t{0}, std::size_t{3}}) {
                SCOPED_TRACE(::testing::Message() << length << " bytes from offset " << start);
                Bytes bytes(start + length);
                // 37 is odd, so 256 bytes in a row take every value once. The term i / 256 shifts
                // each further run by one: byte 0 is 0, while byte 256 is 1.
                for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
                Bytes expected = bytes;
                ScrambleStream stream;
                // The stream begins with the first scrambled byte, not with the buffer: at start
                // 3, byte 3 gets the first value of the stream.
                for (std::size_t i = start; i < expected.size(); ++i) {
                    expected[i] = static_cast<std::uint8_t>(expected[i] + stream.Next());
                }
                const Bytes plain = bytes;
                ScrambleBytes(bytes.data() + start, length);
                // The whole buffer is compared, so the bytes ahead of start must also come through
                // untouched.
                ASSERT_EQ(bytes, expected);
                UnscrambleBytes(bytes.data() + start, length);
                ASSERT_EQ(bytes, plain);
            }
        }
    });
}

// A part restored piece by piece, each from its own place in the stream, as the slot reader
// restores the body while it reads it: pieces of every size around the blocks, and cuts that
// fall inside a word and inside a block.
TEST(ScramblerTest, PiecesRestoredFromTheirPlaceInTheStreamGiveTheWholePart) {
    // Longer than the largest piece, so that even pieces of 65536 bytes need a second one, of 4464
    // bytes, that starts far into the stream.
    Bytes plain(70000);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 91 + i / 511);
    Bytes scrambled = plain;
    ScrambleBytes(scrambled.data(), scrambled.size());
    AtEveryVectorWidth([&] {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{129},
                                        std::size_t{4099}, std::size_t{65536}}) {
            SCOPED_TRACE(::testing::Message() << "pieces of " << piece << " bytes");
            Bytes bytes = scrambled;
            for (std::size_t at = 0; at < bytes.size(); at += piece) {
                // The offset in the buffer is also the place in the stream. The last piece is cut
                // to what is left: with 4099 bytes a piece, 17 pieces cover 69683 bytes and the
                // last holds 317.
                UnscrambleBytesFrom(at, bytes.data() + at, std::min(piece, bytes.size() - at));
            }
            ASSERT_EQ(bytes, plain);
        }
    });
}

TEST_F(SaveSlotTest, PlainAndScrambledPartsAllLoad) {
    FillGame(game, 12);
    ASSERT_TRUE(WriteSaveSlot(0, "mix"));
    const std::string scrambled = FileBytes(0);
    std::string plain = scrambled;
    // Header and body are scrambled as separate parts, each from the start of the stream, so they
    // are restored by two calls.
    UnscrambleBytes(plain.data(), kSaveHeaderAreaSize);
    UnscrambleBytes(plain.data() + kSaveHeaderAreaSize, kSaveBodySize);
    const Bytes plainBody(plain.begin() + kSaveHeaderAreaSize, plain.end());

    // Runs all four mixtures, because the reader has to decide for each part on its own whether it
    // is scrambled.
    for (int headerPlain = 0; headerPlain < 2; ++headerPlain) {
        for (int bodyPlain = 0; bodyPlain < 2; ++bodyPlain) {
            SCOPED_TRACE(::testing::Message() << "header plain " << headerPlain << ", body plain " << bodyPlain);
            std::string file = (headerPlain != 0 ? plain : scrambled).substr(0, kSaveHeaderAreaSize);
            file += (bodyPlain != 0 ? plain : scrambled).substr(kSaveHeaderAreaSize);
            PutFile(1, file);
            SSaveSlotHeader header;
            ASSERT_TRUE(ProbeSaveSlot(1, &header));
            EXPECT_STREQ(header.comment.data(), "mix");
            ASSERT_TRUE(ReadSaveSlot(1));
            EXPECT_EQ(PendingLoadScenario, 12);
            // Whatever form the file had, the pending buffer must hold the plain body.
            EXPECT_EQ(std::memcmp(PendingLoadBuffer, plainBody.data(), kSaveBodySize), 0);
            ReleasePendingLoad();
        }
    }
}

TEST_F(SaveSlotTest, HeaderVersionDecidesWhetherTheLoadMayTakeIt) {
    FillGame(game, 13);
    ASSERT_TRUE(WriteSaveSlot(2, nullptr));
    SSaveSlotHeader header;
    ASSERT_TRUE(ProbeSaveSlot(2, &header));
    EXPECT_TRUE(IsSaveHeaderLoadable(header));

    std::string file = FileBytes(2);
    UnscrambleBytes(file.data(), kSaveHeaderAreaSize);
    // The last version is 65550, far above the refused 15, yet it may load: its low 16 bits are
    // 14. A plain comparison of the whole number with the current version would turn it away.
    for (const auto& [version, loadable] : {std::pair{15, false}, {0, false}, {12, true}, {0x10000 + 14, true}}) {
        // The version sits at byte 22, which is no multiple of four, so it is copied and not
        // written through an int pointer. The stored checksum stays as it was, and the probe is
        // still expected to succeed.
        std::memcpy(file.data() + 22, &version, 4);
        PutFile(2, file);
        ASSERT_TRUE(ProbeSaveSlot(2, &header));
        EXPECT_EQ(header.version, version);
        EXPECT_EQ(IsSaveHeaderLoadable(header), loadable) << version;
    }
}

TEST_F(SaveSlotTest, DamagedAndMissingFilesAreRefusedAndNothingPendingChanges) {
    FillGame(game, 14);
    ASSERT_TRUE(WriteSaveSlot(4, nullptr));
    const std::string good = FileBytes(4);
    ASSERT_TRUE(ReadSaveSlot(5) == false) << "no file";
    SSaveSlotHeader header;
    EXPECT_FALSE(ProbeSaveSlot(5, &header));

    ASSERT_TRUE(ReadSaveSlot(4));
    // Remembers the buffer of a good load; the refused reads below must leave this same pointer
    // and its scenario in place.
    void* pending = PendingLoadBuffer;

    struct Case {
        const char* name;
        std::string bytes;
        SaveSlotRead result;
    };
    std::string badMagic = good;
    // The stream is added byte by byte, so a bit changed in a scrambled byte also changes the
    // plain byte at that place, here the first of the magic.
    badMagic[0] ^= 0x01;
    std::string badBody = good;
    // The body opens with 32 bytes that hold its version, so this hits the first letter of the
    // first section tag.
    badBody[kSaveHeaderAreaSize + 32] ^= 0x01;
    // A changed byte of the comment, in a scrambled and in a plain header: the magic is right,
    // the checksum no longer matches.
    std::string badSum = good;
    badSum[40] ^= 0x01;
    std::string plainBadSum = good;
    UnscrambleBytes(plainBadSum.data(), kSaveHeaderAreaSize);
    plainBadSum[700] ^= 0x10;
    std::string plainBadStoredSum = good;
    UnscrambleBytes(plainBadStoredSum.data(), kSaveHeaderAreaSize);
    // Here the header's content is intact and the stored sum is wrong, the reverse of the two
    // cases before. Byte 21 lies just ahead of the version at 22.
    plainBadStoredSum[21] ^= 0x01;
    const Case cases[] = {
        {"short", good.substr(0, good.size() - 1), SaveSlotRead::Short},
        {"header only", good.substr(0, kSaveHeaderAreaSize), SaveSlotRead::Short},
        {"magic", badMagic, SaveSlotRead::Damaged},
        {"first tag", badBody, SaveSlotRead::Damaged},
        {"checksum", badSum, SaveSlotRead::BadChecksum},
        {"checksum of a plain header", plainBadSum, SaveSlotRead::BadChecksum},
        {"stored checksum", plainBadStoredSum, SaveSlotRead::BadChecksum},
    };
    for (const Case& c : cases) {
        PutFile(6, c.bytes);
        // ReadSaveSlotFile tells why a slot was refused, while ReadSaveSlot gives only yes or no.
        // Both run on each file, and neither may disturb the pending load.
        EXPECT_EQ(ReadSaveSlotFile(6), c.result) << c.name;
        EXPECT_FALSE(ReadSaveSlot(6)) << c.name;
        EXPECT_EQ(PendingLoadBuffer, pending) << c.name;
        EXPECT_EQ(PendingLoadScenario, 14) << c.name;
    }
    // Slot 6 still holds the last case, whose stored checksum is wrong, and the probe takes it all
    // the same.
    EXPECT_TRUE(ProbeSaveSlot(6, &header)) << "the probe reads only the header";
    EXPECT_EQ(ReadSaveSlotFile(5), SaveSlotRead::Missing);
    PutFile(6, good);
    EXPECT_EQ(ReadSaveSlotFile(6), SaveSlotRead::Loaded);
}

// A slot file that is a symbolic link: the save goes through to the file it names, and the link
// stays a link.
TEST_F(SaveSlotTest, ASlotThatIsALinkIsWrittenThroughToItsTarget) {
    const std::string target = TestPath("elsewhere/slot.zrl");
    ASSERT_TRUE(platform::CreateFolders(TestPath("elsewhere")));
    // The target starts with three bytes, so finding the full slot size there later proves that
    // the save reached it.
    ASSERT_TRUE(platform::WriteFileAtomically(target, "old", 3));
    ASSERT_EQ(::symlink(target.c_str(), Path(3).c_str()), 0);
    FillGame(game, 21);
    ASSERT_TRUE(WriteSaveSlot(3, "linked"));
    struct stat st {};
    // lstat describes the link itself; stat would follow it and report a regular file either way.
    ASSERT_EQ(::lstat(Path(3).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes.size(), kSaveSlotFileSize);
    SSaveSlotHeader header;
    ASSERT_TRUE(ProbeSaveSlot(3, &header));
    EXPECT_STREQ(header.comment.data(), "linked");
    // A second save through the link, and the link still names the same file.
    ASSERT_TRUE(WriteSaveSlot(3, "again"));
    char named[4096] = {};
    // readlink does not end the text with a null. The zeroed array and the one byte held back
    // supply it.
    ASSERT_GT(::readlink(Path(3).c_str(), named, sizeof named - 1), 0);
    EXPECT_EQ(std::string(named), target);
    ASSERT_TRUE(ProbeSaveSlot(3, &header));
    EXPECT_STREQ(header.comment.data(), "again");
}

TEST_F(SaveSlotTest, InterruptedSavesLeaveThePreviousSlot) {
    FillGame(game, 15);
    ASSERT_TRUE(WriteSaveSlot(9, "keep"));
    const std::string previous = FileBytes(9);
    FreshGame();
    FillGame(game, 16);
    // Kept from a fresh game filled with 16, for the comparison after the uninterrupted save at
    // the end.
    const Bytes expected = SaveBody();

    // The cuts run from before the first byte to one byte short of the whole file, with some close
    // around 1024.
    const std::int64_t cuts[] = {0, 1, 788, 1023, 1024, 1025, 4096, 1 << 20, kSaveSlotFileSize / 2,
                                 kSaveSlotFileSize - 1};
    for (const platform::WriteFault kind : {platform::WriteFault::Error, platform::WriteFault::Crash}) {
        for (const std::int64_t cut : cuts) {
            SCOPED_TRACE(::testing::Message() << "cut at " << cut << (kind == platform::WriteFault::Crash ? " (crash)" : ""));
            FreshGame();
            // The game being saved differs from the one in the slot, so anything that leaked
            // through would show as day 430 instead of 415.
            FillGame(game, 30);
            platform::SetWriteFaultForTest(cut, kind);
            EXPECT_FALSE(WriteSaveSlot(9, "lost"));
            ASSERT_EQ(FileBytes(9), previous);
            SSaveSlotHeader header;
            ASSERT_TRUE(ProbeSaveSlot(9, &header));
            EXPECT_STREQ(header.comment.data(), "keep");
            LoadSlot(9);
            EXPECT_EQ(game.state.dayCount, 415);
        }
    }
    // And a save that is not interrupted replaces it.
    FreshGame();
    FillGame(game, 16);
    // Nothing clears the fault before this save, so the test also relies on a fault ending with
    // the write it broke.
    ASSERT_TRUE(WriteSaveSlot(9, "new"));
    LoadSlot(9);
    EXPECT_EQ(SaveBody(), expected);
}

TEST_F(SaveSlotTest, ScanCountsTheValidSlots) {
    EXPECT_EQ(ScanSaveSlots(), 0);
    ASSERT_TRUE(WriteSaveSlot(0, nullptr));
    ASSERT_TRUE(WriteSaveSlot(49, nullptr));
    // A file of the right length that holds only zeros must not count, so the scan finds two slots
    // and not three.
    PutFile(7, std::string(kSaveSlotFileSize, '\0'));
    EXPECT_EQ(ScanSaveSlots(), 2);
}

TEST_F(SaveSlotTest, ProbeFillsTheFileTime) {
    ASSERT_TRUE(WriteSaveSlot(0, nullptr));
    SSaveSlotHeader header;
    ASSERT_TRUE(ProbeSaveSlot(0, &header));
    platform::LocalTime time;
    // The expected time is read from the file and not from the clock, so a second that passes
    // after the save does not upset the comparison.
    ASSERT_TRUE(platform::LastWriteTime(Path(0), time));
    EXPECT_EQ(header.fileTime[0], time.year);
    EXPECT_EQ(header.fileTime[1], time.month);
    EXPECT_EQ(header.fileTime[5], time.second);
    EXPECT_EQ(header.fileTime[6], 0);
}

TEST_F(SaveSlotTest, SavingAndLoadingLeaveTheSharedRandomSequenceAlone) {
    SetRandomSeed(12345);
    const int first = NextRandom(1000);
    const int second = NextRandom(1000);
    // Starting again from the same seed replays the sequence. The save and the read then fall
    // between the first and the second draw, and a draw made by either would change the value
    // checked last.
    SetRandomSeed(12345);
    EXPECT_EQ(NextRandom(1000), first);
    ASSERT_TRUE(WriteSaveSlot(0, nullptr));
    ASSERT_TRUE(ReadSaveSlot(0));
    EXPECT_EQ(NextRandom(1000), second);
}

TEST_F(SaveSlotTest, AReloadFindsEveryRelationMarkAsTheSavedGameHadIt) {
    FillGame(game, 11);
    RebuildRuntimeLists();
    RebuildBushouLists();
    // Marks that went stale while the game ran: the save keeps none of them.
    for (std::size_t i = 0; i < game.bushous.size(); ++i) {
        // Touches every seventh mark with values from -100 to 100, which fit in an int8: officer 1
        // has 31 % 201 - 100 = -69 at mark 0.
        for (std::size_t n = 0; n < CBushou::kRelationCount; n += 7)
            game.bushous[i].intimacyMark.Write()[n] = static_cast<std::int8_t>((i * 31 + n) % 201 - 100);
        game.bushous[i].intimacyTotal = static_cast<std::uint16_t>(i);
    }
    ASSERT_TRUE(WriteSaveSlot(5, nullptr));
    SettleUnsavedRelationMarks();  // as the save flow does once the slot is written
    std::vector<std::int8_t> marks;
    std::vector<int> totals;
    // Taken after the marks are settled, so the reference is the state the running game goes on
    // with and not the stale values written above.
    for (const CBushou& b : game.bushous) {
        marks.insert(marks.end(), b.intimacyMark.Read().begin(), b.intimacyMark.Read().end());
        totals.push_back(b.intimacyTotal);
    }

    LoadSlot(5);
    // The marks are not in the file, so they are built anew, with the same two calls in the same
    // order as before the save.
    RebuildRuntimeLists();
    RebuildBushouLists();
    for (std::size_t i = 0; i < game.bushous.size(); ++i) {
        const CBushou& b = game.bushous[i];
        // The marks of all officers lie end to end in one vector, so those of officer i begin at i
        // times kRelationCount.
        ASSERT_TRUE(std::equal(b.intimacyMark.Read().begin(), b.intimacyMark.Read().end(),
                               marks.begin() + static_cast<std::ptrdiff_t>(i * CBushou::kRelationCount)))
            << "officer " << i;
        EXPECT_EQ(b.intimacyTotal, totals[i]) << "officer " << i;
    }
}

TEST_F(SaveSlotTest, NoSaveFolderMeansNoSlots) {
    ASSERT_TRUE(platform::RemoveFile(Path(0)) || !platform::FileExists(Path(0)));
    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    // rmdir removes only an empty folder, so this also fails if a slot file was left behind.
    ASSERT_EQ(::rmdir((folder + "/TC_SAVEDATA").c_str()), 0);
    EXPECT_EQ(ScanSaveSlots(), 0);
    // The writer must report failure here and not create the folder itself.
    EXPECT_FALSE(WriteSaveSlot(0, nullptr));
}

}  // namespace
}  // namespace zorel::test
