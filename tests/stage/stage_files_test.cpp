// The stage's data files read from memory: the headers of every tagged file, the battle stages'
// versions, style bytes and sections, the object and effect sections' counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/archive.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/core/node_file.h"
#include "stage/core/stage_file.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

// Every test works on the one stage that GetStage returns, so state carries over from one read to
// the next within a test and has to be reset between tests. The helpers are static so that the
// captureless lambdas in the tests' tables can call them.
class StageFilesTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ResetPlayRender();
        // The terrain arena as start-up and the set-up leave it.
        stage().desc.Init();
        stage().stageData.Allocate();
        // A fatal failure in SetUp makes gtest skip the test body, so no reader runs without an
        // arena. TearDown still runs after it.
        ASSERT_NE(stage().stageData.arenaBase, nullptr);
    }
    void TearDown() override {
        // The stage stops its placed effects before their slots go.
        CStage::ResetForTests();
        ResetPlayRender();
        // The base fixture is torn down last, in the reverse of SetUp, because the resets above
        // still work on what it set up.
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
    // The pointer borrows the string's bytes, so the string must outlive the read. That is why the
    // tests mostly keep a file in a named local before passing it on.
    static const std::uint8_t* Data(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
    static std::uint32_t Size(const std::string& s) { return static_cast<std::uint32_t>(s.size()); }

    // A battle stage file of a version: style bytes as that version has them, a flat ground, no
    // objects, no trees and, from "5010", an empty river network unless told otherwise.
    static std::string BattleFile(const char* version, bool rivers = true) {
        ByteWriter w;
        w.Bytes(StageHeader("BGTS", version));
        // Only the first digit is compared, as a character: "6010" takes the four-byte word,
        // "7010" and "9010" the two bytes.
        if (version[0] >= '7') {
            w.U8(2).U8(5);
        } else {
            w.U32(0x123456ABu);
        }
        // The two zero words are the object and tree counts, so no records follow them.
        w.Bytes(GroundSectionBytes(256, 256)).U32(0).U32(0);
        // An empty network is two more zero counts, eight bytes in all. Without them the file ends
        // right after the tree count.
        if (rivers) w.U32(0).U32(0);
        return w.Str();
    }
};

// Each tagged file read with its header right, then with one character wrong at each of the eight
// places: only the right header is read.
TEST_F(StageFilesTest, EveryTaggedFileRefusesAWrongCharacterAnywhereInItsHeader) {
    using Reader = std::function<bool(const std::string&)>;
    const std::string land = GroundSectionBytes(1440, 1120);
    const struct {
        const char* file;
        std::string bytes;
        // Each lambda has its own type; std::function gives them one type, so they can share a
        // table.
        Reader read;
    } cases[] = {
        {"node.stgn", StageHeader("NGTS", "0010") + ByteWriter().U32(0).U32(0).Str(),
         [](const std::string& b) { return ReadStageNodeFile(Data(b), Size(b)); }},
        {"ground.stgc", StageHeader("CGTS", "0010") + land, [](const std::string& b) { return stage().ReadGround(Data(b), Size(b)); }},
        {"object.stgs", StageHeader("SGTS", "0010") + ByteWriter().U32(0).U32(0).Str(),
         [](const std::string& b) { return stage().ReadObjects(Data(b), Size(b)); }},
        {"river.stgl", StageHeader("LGTS", "0010") + ByteWriter().U32(0).U32(0).Str(),
         [](const std::string& b) { return stage().ReadRivers(Data(b), Size(b)); }},
        {"battle stage", BattleFile("7010"), [](const std::string& b) { return stage().ReadBattleStage(Data(b), Size(b)); }},
        {"effect.stge", StageHeader("EGTS", "0001") + ByteWriter().I32(0).Str(),
         [](const std::string& b) { return stage().ReadStageEffects(Data(b), Size(b)); }},
        // The sound file's reader comes with the stage sound: its header is the common one.
        {"sound.stgw", StageHeader("WGTS", "0010"),
         [](const std::string& b) {
             CStageFile file;
             // Opening the bytes is not enough here: the tag and version are compared by Is, so a
             // wrong character has to make one of the two calls false.
             return file.OpenBytes(Data(b), Size(b)) && file.header.Is("WGTS", "0010");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The untouched bytes must be read first. Otherwise a body the reader refuses would make
        // all eight checks below pass for the wrong reason.
        EXPECT_TRUE(c.read(c.bytes));
        // Places 0 to 3 are the tag and 4 to 7 the version. No header in the table contains '#',
        // so each replacement really changes the file.
        for (int at = 0; at < 8; ++at) {
            std::string wrong = c.bytes;
            wrong[static_cast<std::size_t>(at)] = '#';
            EXPECT_FALSE(c.read(wrong)) << "character " << at;
        }
    }
    // Both temporary strings live until the end of the full expression, so the pointer stays valid
    // during the call, and their equal contents give the matching size.
    EXPECT_FALSE(stage().ReadBattleStage(Data(BattleFile("2010")), Size(BattleFile("2010")))) << "a version below 3";
}

TEST_F(StageFilesTest, ABattleStageBefore7010HoldsItsStyleInAWordAndLaterInTwoBytes) {
    // A value found in neither file shows whether the reader writes this field: the word form must
    // leave the 9 alone, while the two-byte form below replaces it with 2.
    stage().battleStyleA = 9;
    const std::string old = BattleFile("6010");
    ASSERT_TRUE(stage().ReadBattleStage(Data(old), Size(old)));
    EXPECT_EQ(stage().battleStyleA, 9) << "kept";
    EXPECT_EQ(stage().battleStyleB, 0xAB) << "the word's low byte";
    EXPECT_EQ(stage().StageMode(), kStageModeBattle);
    EXPECT_EQ(TerrainHeightScale(), kBattleHeightScale);

    const std::string later = BattleFile("7010");
    ASSERT_TRUE(stage().ReadBattleStage(Data(later), Size(later)));
    EXPECT_EQ(stage().battleStyleA, 2);
    EXPECT_EQ(stage().battleStyleB, 5);
}

TEST_F(StageFilesTest, RiversFollowTheBattleSectionsFrom5010On) {
    const struct {
        const char* version;
        bool rivers;
        bool read;
    } cases[] = {
        {"4010", false, true},
        {"4010", true, true},  // bytes after the sections are not read
        {"5010", true, true},
        {"5010", false, false},
        {"9010", false, false},
    };
    for (const auto& c : cases) {
        const std::string file = BattleFile(c.version, c.rivers);
        // The "5010" and "9010" files without rivers end where the network's counts are due, so
        // the read must fail. "4010" ends at the same place and is complete.
        EXPECT_EQ(stage().ReadBattleStage(Data(file), Size(file)), c.read) << c.version << (c.rivers ? " with" : " without");
    }
}

TEST_F(StageFilesTest, TheGroundMustHaveTheLandMapsSizeAndEveryByte) {
    const std::string right = StageHeader("CGTS", "0010") + GroundSectionBytes(1440, 1120);
    const std::string tall = StageHeader("CGTS", "0010") + GroundSectionBytes(1440, 1121);
    // This file has a correct header and all its bytes; only its 1121 rows against the 1120
    // expected can get it refused.
    EXPECT_FALSE(stage().ReadGround(Data(tall), Size(tall)));
    EXPECT_EQ(stage().groundLoaded, 0);
    EXPECT_EQ(stage().StageMode(), kStageModeNoGround);
    // The buffer still holds the whole file and only the size passed is one short, so the reader
    // must go by that size.
    EXPECT_FALSE(stage().ReadGround(Data(right), Size(right) - 1)) << "the last coarse water byte missing";
    // The same stage accepts the right file after two refusals, so a failed read must not block a
    // later one.
    EXPECT_TRUE(stage().ReadGround(Data(right), Size(right)));
    EXPECT_EQ(stage().groundLoaded, 1);
    EXPECT_EQ(stage().StageMode(), kStageModeLand);
    EXPECT_EQ(TerrainHeightScale(), kLandHeightScale);
}

TEST_F(StageFilesTest, ObjectCountsAreBoundByCapacityAndByTheBytesLeft) {
    // Cities are 7 bytes, buildings 15.
    const auto file = [](std::uint32_t cities, std::uint32_t cityRecords, std::uint32_t buildings) {
        ByteWriter w;
        // The count written and the records that follow are separate arguments, so a file can
        // promise more cities than it holds. With (3, 2, 0), 14 record bytes and the 4-byte
        // building count leave 18 bytes where three cities need 21.
        w.Bytes(StageHeader("SGTS", "0010")).U32(cities).Fill(std::size_t{cityRecords} * 7).U32(buildings);
        w.Fill(std::size_t{buildings} * 15);
        return w.Str();
    };
    const std::string all = file(70, 70, 500);
    EXPECT_TRUE(stage().ReadObjects(Data(all), Size(all))) << "every city and building";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a city more than the 70", file(71, 71, 0)},
        {"a building more than the 500", file(0, 0, 501)},
        {"a count past the records", file(3, 2, 0)},
        {"a record cut short", file(1, 1, 0).substr(0, 8 + 4 + 6)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(stage().ReadObjects(Data(c.bytes), Size(c.bytes))) << c.what;
        // The full file was accepted just before these cases, so a refusal must also leave no slot
        // in use from that earlier read.
        for (const CCityObject& city : stage().cityObjects.pool) EXPECT_EQ(city.flags & CArtificialObject::kInUse, 0) << c.what;
        for (const CBuildingObject& b : stage().buildingObjects.pool) EXPECT_EQ(b.flags & CArtificialObject::kInUse, 0) << c.what;
    }
}

TEST_F(StageFilesTest, EffectPlacementsStartKindsZeroToFourOnly) {
    const auto file = [](std::initializer_list<std::int32_t> kinds, std::int32_t count) {
        ByteWriter w;
        w.Bytes(StageHeader("EGTS", "0001")).I32(count);
        for (std::int32_t kind : kinds) {
            // A record is the kind and six floats, 28 bytes. The first three floats are the
            // position; the third, 3.0, is looked for in the world matrix below.
            w.I32(kind).F32(1.0f).F32(2.0f).F32(3.0f).F32(0.0f).F32(0.0f).F32(1.0f);
        }
        return w.Str();
    };
    const std::string none = file({}, 0);
    EXPECT_TRUE(stage().ReadStageEffects(Data(none), Size(none)));
    EXPECT_TRUE(stage().stageEffect.placed.empty());

    const std::string mixed = file({0, 5, 4, -1, 2}, 5);
    ASSERT_TRUE(stage().ReadStageEffects(Data(mixed), Size(mixed)));
    // This must be fatal, since the next lines index three entries. The started kinds keep file
    // order and are offset by 236: 0, 4 and 2 become 236, 240 and 238.
    ASSERT_EQ(stage().stageEffect.placed.size(), 3u) << "kinds 5 and -1 start nothing";
    EXPECT_EQ(stage().stageEffect.placed[0]->kind, 236);
    EXPECT_EQ(stage().stageEffect.placed[1]->kind, 240);
    EXPECT_EQ(stage().stageEffect.placed[2]->kind, 238);
    EXPECT_FLOAT_EQ(stage().stageEffect.placed[2]->worldMatrix.m[3][2], 3.0f);

    // Emptied by hand so that the last check can only see what the refused files placed.
    stage().stageEffect.placed.clear();
    // Three records need 84 bytes and only 56 follow. The two complete ones must not be placed
    // either, so the count has to be checked before anything starts.
    const std::string cut = file({0, 1}, 3);
    EXPECT_FALSE(stage().ReadStageEffects(Data(cut), Size(cut))) << "a count past the records";
    // Header and count take 12 bytes, and 27 of the record's 28 follow.
    const std::string shortRecord = file({0}, 1).substr(0, 12 + 27);
    EXPECT_FALSE(stage().ReadStageEffects(Data(shortRecord), Size(shortRecord))) << "a record cut short";
    EXPECT_TRUE(stage().stageEffect.placed.empty()) << "nothing placed from a refused file";
}

TEST_F(StageFilesTest, TheEffectFileIsPlacedOnceFromItsPendingCopy) {
    const std::string effects = ByteWriter()
                                    .Bytes(StageHeader("EGTS", "0001"))
                                    .I32(1)
                                    .I32(1)
                                    .Fill(24)
                                    .Str();
    OpenArchive({{kStageEffectEntry, effects}});
    EXPECT_FALSE(stage().PlaceStageEffects(Size(effects))) << "nothing pending yet";
    // Free bytes are taken before loading, as the baseline for both heap checks: lower while the
    // copy is pending, exactly equal once it is released.
    const std::size_t free = GetGameHeap().FreeBytes();
    ASSERT_TRUE(stage().LoadStageEffectFile());
    EXPECT_LT(GetGameHeap().FreeBytes(), free) << "the pending copy lies in the game heap";
    EXPECT_TRUE(stage().PlaceStageEffects(GetArchiveEntrySize(kStageEffectEntry)));
    ASSERT_EQ(stage().stageEffect.placed.size(), 1u);
    EXPECT_EQ(stage().stageEffect.placed[0]->kind, 237);
    EXPECT_EQ(GetGameHeap().FreeBytes(), free) << "and goes back once placed";
    // The first placing used up the pending copy, so another needs a new load, even with the right
    // size.
    EXPECT_FALSE(stage().PlaceStageEffects(Size(effects))) << "placed once";
}

}  // namespace
}  // namespace zorel::test
