/*
 * Tests the body of a save as a stream of tagged sections, with no slot file around it. SaveBody
 * turns the game into bytes and LoadGameFromBuffer turns bytes back into the game; between the
 * two, tests cut, overwrite or relabel the stream, finding their place by walking the section
 * tags. Many of them check that a refused load leaves the game as it was, which is why they
 * prepare a second, different game before loading. LoadedSaveVersion is global and steers the
 * layout of the records, so tests that change it have to put it back.
 */
#include "data/save_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/archive.h"
#include "data/save_check.h"
#include "tests/data/save_test_world.h"

namespace zorel::test {
namespace {

class SaveStreamTest : public SaveWorldTest {};

// Reads four bytes, lowest first, so at + 3 must lie inside the vector. Each byte is widened to
// unsigned before its shift, since a byte of 0x80 or more shifted by 24 would not fit a signed
// int.
std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A tag fills 32 bytes, with zeros after its name. Checking those zeros keeps a name from matching
// a longer one that begins with it. The caller must make sure that 32 bytes are there.
bool TagAt(const Bytes& bytes, std::size_t at, const char* tag) {
    const std::size_t length = std::strlen(tag);
    if (std::memcmp(bytes.data() + at, tag, length) != 0) return false;
    for (std::size_t i = length; i < 32; ++i) {
        if (bytes[at + i] != 0) return false;
    }
    return true;
}

// The offset of each section tag, found by walking the body on 32-byte boundaries in order.
std::vector<std::size_t> SectionOffsets(const Bytes& body) {
    std::vector<std::size_t> offsets;
    // The walk starts behind the 32 bytes that hold the version.
    std::size_t at = 32;
    // Runs one step past the last section, to look for "Patch1" as well.
    for (std::uint32_t s = 0; s <= kSaveSectionCount; ++s) {
        const char* tag = s < kSaveSectionCount ? SaveSectionTag(s) : kPatch1Tag;
        while (at + 32 <= body.size() && !TagAt(body, at, tag)) at += 32;
        // A missing tag uses up the rest of the body, so the walk stops and the result is short.
        // The offsets found so far still match the section numbers, because no section is skipped.
        if (at + 32 > body.size()) break;
        offsets.push_back(at);
        at += 32;
    }
    return offsets;
}

std::size_t OffsetOf(const Bytes& body, const char* tag) {
    const std::vector<std::size_t> offsets = SectionOffsets(body);
    for (std::uint32_t s = 0; s < offsets.size(); ++s) {
        const char* name = s < kSaveSectionCount ? SaveSectionTag(s) : kPatch1Tag;
        if (std::strcmp(name, tag) == 0) return offsets[s];
    }
    ADD_FAILURE() << "no tag " << tag;
    return 0;
}

TEST_F(SaveStreamTest, SectionTableRunsFromGameToEnd) {
    ASSERT_STREQ(SaveSectionTag(0), "Game");
    ASSERT_STREQ(SaveSectionTag(kSaveSectionCount - 1), "End");
    // One past the last section gives null and not a read beyond the table.
    EXPECT_EQ(SaveSectionTag(kSaveSectionCount), nullptr);
    std::string tagOnly;
    for (std::uint32_t s = 0; s < kSaveSectionCount; ++s) {
        ASSERT_NE(SaveSectionTag(s), nullptr);
        // Each name is followed by a space, so the expected text ends in one too.
        if (IsTagOnlySection(s)) tagOnly += std::string(SaveSectionTag(s)) + " ";
    }
    EXPECT_EQ(tagOnly,
              "Scenario TownKind ForceColor House Heika Tactics Chikei BattleStage BehaviorPlan NaiseiCombo Quest "
              "Kaikyuu KaoSet Menshiki Rank Kizuna CityTech JuushinSkill Skill Formation End ");
}

TEST_F(SaveStreamTest, BodyLayout) {
    FillGame(game, 1);
    const Bytes body = SaveBody();
    // The version takes the first four bytes, and the other 28 of the opening block stay zero.
    EXPECT_EQ(Le32(body, 0), 14u);
    for (std::size_t i = 4; i < 32; ++i) ASSERT_EQ(body[i], 0) << i;

    const std::vector<std::size_t> offsets = SectionOffsets(body);
    ASSERT_EQ(offsets.size(), kSaveSectionCount + 1) << "every tag and \"Patch1\" in order";
    EXPECT_EQ(offsets[0], 32u);
    // The tag at 32 takes 32 bytes and the data 3201, which ends at 3265. The next multiple of 32
    // is 3296, so sections are padded up to that boundary.
    EXPECT_EQ(offsets[1], 3296u) << "\"Scenario\" after the 3201 bytes of \"Game\"";
    for (std::uint32_t s = 0; s + 1 < kSaveSectionCount; ++s) {
        if (IsTagOnlySection(s)) {
            // With no data of its own, a section takes just its tag, and the next tag follows
            // directly.
            EXPECT_EQ(offsets[s + 1] - offsets[s], 32u) << SaveSectionTag(s);
        }
    }
    // "Patch1" carries the two player values and the rest of the body is zero.
    const std::size_t patch = offsets[kSaveSectionCount];
    // The two values follow the 32-byte tag as 16-bit words, low byte first, so the zeros begin at
    // patch + 36.
    EXPECT_EQ(body[patch + 32] | body[patch + 33] << 8, game.player.patchWordA);
    EXPECT_EQ(body[patch + 34] | body[patch + 35] << 8, game.player.patchWordB);
    for (std::size_t i = patch + 36; i < body.size(); ++i) ASSERT_EQ(body[i], 0) << i;
}

TEST_F(SaveStreamTest, WriteReadWriteGivesTheSameBytes) {
    FillGame(game, 7);
    const Bytes first = SaveBody();
    // Without this, a field that the stream failed to carry could still hold its old value and
    // pass.
    FreshGame();
    ASSERT_TRUE(LoadGameFromBuffer(first.data(), kSaveBodySize));
    EXPECT_EQ(game.state.dayCount, 407);
    EXPECT_EQ(game.state.randomKey, 0xBEEF ^ 7);
    EXPECT_EQ(game.algoTypes[2].valueB, 23);
    EXPECT_EQ(game.player.patchWordB, 0x2222 + 7);
    EXPECT_EQ(GetPlaceFunc(8)->flags, 0xC0FFEE07u);
    // The null between the two armies must come back in its place, neither dropped nor moved to
    // the end.
    EXPECT_EQ(GetPlaceFunc(8)->hostileContacts, (ArmyContactList{GetGunzeiFunc(7), nullptr, GetGunzeiFunc(999)}));
    ASSERT_EQ(GetGunzeiFunc(12)->StateStack().Count(), 2u);
    // Compares addresses: after the load, the stored target must lead to the game's own record and
    // not to a copy.
    EXPECT_EQ(GetGunzeiFunc(12)->GetCurrentStateTarget().Object(), GetPlaceFunc(67));
    EXPECT_EQ(SaveBody(), first);
}

// A stream of an older version: the records' bodies in that version's layout, and the version
// field saying so.
Bytes OlderBody(CGame& game, std::int32_t version) {
    Bytes body(kSaveBodySize, 0);
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, kSaveBodySize, body.data()));
    // The version steers writing as well as reading, so setting it before SerializeGame gives the
    // older layout. It is put back straight after, and the tests that follow start from the
    // current version.
    LoadedSaveVersion = version;
    EXPECT_TRUE(SerializeGame(game, archive));
    LoadedSaveVersion = kCurrentSaveVersion;
    // One byte is enough for 12 or 13, as the upper bytes of the version field are zero.
    body[0] = static_cast<std::uint8_t>(version);
    return body;
}

TEST_F(SaveStreamTest, OlderVersionIsRecordedForTheRecordReaders) {
    for (const std::int32_t version : {12, 13}) {
        SCOPED_TRACE(version);
        FillGame(game, 2);
        // The saved game has a real colour, so the 0xFF found after the load comes from the older
        // layout.
        game.forces[3].colorId = 5;
        const Bytes body = OlderBody(game, version);
        EXPECT_NE(body, SaveBody()) << "the older layout is shorter";
        FreshGame();
        ASSERT_TRUE(LoadGameFromBuffer(body.data(), kSaveBodySize));
        EXPECT_EQ(LoadedSaveVersion, version);
        EXPECT_EQ(game.state.dayCount, 402);
        EXPECT_EQ(game.forces[3].colorId, 0xFF) << "no colour before version 14";
        // Put back inside the loop, since the next round and later tests use the same global.
        LoadedSaveVersion = kCurrentSaveVersion;
    }
}

TEST_F(SaveStreamTest, ASaveRightAfterAnOlderLoadHasTheCurrentLayout) {
    FillGame(game, 2);
    const Bytes current = SaveBody();
    // Stands for a game that has just been loaded from an older save. The body written now must
    // still match the one written under the current version.
    LoadedSaveVersion = 12;
    EXPECT_EQ(SaveBody(), current);
    EXPECT_EQ(LoadedSaveVersion, 12) << "left for the game's resumption to put back";
    LoadedSaveVersion = kCurrentSaveVersion;
}

TEST_F(SaveStreamTest, BodyWithoutPatch1LoadsWithBothValuesZero) {
    FillGame(game, 3);
    Bytes body = SaveBody();
    const std::size_t patch = OffsetOf(body, kPatch1Tag);
    // Clears the tag together with its values, so the loader finds nothing after "End".
    std::memset(body.data() + patch, 0, body.size() - patch);
    FillGame(game, 4);  // the values before the load are not kept either
    ASSERT_TRUE(LoadGameFromBuffer(body.data(), kSaveBodySize));
    EXPECT_EQ(game.player.patchWordA, 0);
    EXPECT_EQ(game.player.patchWordB, 0);
    EXPECT_EQ(game.state.dayCount, 403);
}

// The check of a loaded stream takes every id up to the last record of its kind and none, and
// names the first field it refuses.
TEST_F(SaveStreamTest, LoadedIdsUpToTheLastRecordAndNonePassTheCheck) {
    FillGame(game, 6);
    // These are the highest values still allowed: 119 for a corps, 1299 for an officer, 999 for an
    // army's unit. -1 and kNoId8 mean none.
    game.bushous[12].gundanId = 119;
    game.bushous[12].spouseId[2] = 1299;
    game.bushous[13].spouseId[0] = -1;
    game.cities[59].taishuId = 1299;
    game.gunzeis[999].butaiId[9] = 999;
    // A count may equal the capacity of 2000, while an index of 2000 is already out of range, as
    // one of the damage cases below expects.
    game.state.jishouCount = 2000;
    game.state.jishouNewest = -1;
    game.battleHouseKinds[3].id = kNoId8;
    const Bytes body = SaveBody();
    FreshGame();
    ASSERT_TRUE(LoadGameFromBuffer(body.data(), kSaveBodySize));
    EXPECT_EQ(game.bushous[12].gundanId, 119);

    std::string fault;
    EXPECT_TRUE(CheckLoadedGame(game, &fault));
    game.bushous[12].gundanId = 120;
    // A second bad field, in a city. The message must still name the officer, because the check
    // stops at the first fault it meets.
    game.cities[2].gundanId = 200;
    EXPECT_FALSE(CheckLoadedGame(game, &fault));
    EXPECT_EQ(fault, "officer 12: corps 120");
}

// A damaged stream fails, and the game is exactly what it was before the load.
struct DamageCase {
    const char* name;
    // Changes the finished bytes after the writer has run; null in the cases that spoil a record
    // before the save.
    void (*damage)(Bytes& body);
    // A record value the writer puts into the stream as it stands, for fields whose place in
    // the stream is easier named than counted; null when the bytes alone are damaged.
    void (*record)(CGame& game) = nullptr;
};

// Flipping bit 0x20 changes the case of the first letter, so "Game" becomes "game". The tag keeps
// its length and place but no longer matches.
void ChangeTag(Bytes& body, const char* tag) { body[OffsetOf(body, tag)] ^= 0x20; }

// The names also become test names, so each must be unique and made of letters, digits or
// underscores. Most record cases use the first value past the end, such as officer 1300 where 1299
// is the last.
const DamageCase kDamageCases[] = {
    {"GameTag", [](Bytes& b) { ChangeTag(b, "Game"); }},
    {"CityTag", [](Bytes& b) { ChangeTag(b, "City"); }},
    {"ChikeiTag", [](Bytes& b) { ChangeTag(b, "Chikei"); }},
    {"BattlefieldTag", [](Bytes& b) { ChangeTag(b, "Battlefield"); }},
    {"EndTag", [](Bytes& b) { ChangeTag(b, "End"); }},
    {"PlaceArmyCountTooLarge", [](Bytes& b) { b[OffsetOf(b, "PlaceFunc") + 32 + 3] = 0x7F; }},
    {"ArmyListCountAboveAThousand",
     [](Bytes& b) {
         // Army 0's hostile contacts: 1001 of them, more than there are armies.
         const std::size_t at = OffsetOf(b, "GunzeiFunc") + 32;
         // 0xE9 and 0x03, low byte first, make 3 * 256 + 233 = 1001.
         b[at] = 0xE9;
         b[at + 1] = 0x03;
     }},
    {"BattlefieldCountBeyondTheBytes", [](Bytes& b) { b[OffsetOf(b, "Battlefield") + 32 + 3] = 0x7F; }},
    // Records that name records that do not exist, and counts out of their range.
    {"OfficerCorpsOutOfRange", nullptr, [](CGame& g) { g.bushous[12].gundanId = 120; }},
    {"OfficerSpouseOutOfRange", nullptr, [](CGame& g) { g.bushous[1299].spouseId[2] = 1300; }},
    {"OfficerStateOutOfRange", nullptr, [](CGame& g) { g.bushous[0].state = 8; }},
    {"CityGovernorOutOfRange", nullptr, [](CGame& g) { g.cities[59].taishuId = 1400; }},
    {"CorpsForceOutOfRange", nullptr, [](CGame& g) { g.gundans[7].forceId = 60; }},
    {"ForceRulerOutOfRange", nullptr, [](CGame& g) { g.forces[2].rulerId = 0xFFFE; }},
    {"ArmyUnitOutOfRange", nullptr, [](CGame& g) { g.gunzeis[999].butaiId[9] = 1000; }},
    {"UnitArmyOutOfRange", nullptr, [](CGame& g) { g.butais[5].gunzeiId = -2; }},
    {"ItemOwnerOutOfRange", nullptr, [](CGame& g) { g.items[399].ownerId = 1300; }},
    {"LetterOfficerOutOfRange", nullptr, [](CGame& g) { g.ninmujous[3159].bushouId[0] = 5000; }},
    {"LetterLastOfficerOutOfRange", nullptr, [](CGame& g) { g.ninmujous[0].bushouId.back() = 1300; }},
    {"TownCityOutOfRange", nullptr, [](CGame& g) { g.towns[4].cityId = 60; }},
    {"GateForceOutOfRange", nullptr, [](CGame& g) { g.gates[19].forceId = 60; }},
    {"ActionOfficerOutOfRange", nullptr, [](CGame& g) { g.bushouBehaviors[999].bushouId[2] = 1300; }},
    {"PlayerOfficerOutOfRange", nullptr, [](CGame& g) { g.player.bushouId = 1300; }},
    {"HistoryCountAboveCapacity", nullptr, [](CGame& g) { g.state.jishouCount = 2001; }},
    {"NewestHistoryEntryOutOfRange", nullptr, [](CGame& g) { g.state.jishouNewest = 2000; }},
    {"HourOutOfRange", nullptr, [](CGame& g) { g.state.hour = 24; }},
    {"BuildingKindWithAnotherId", nullptr, [](CGame& g) { g.battleHouseKinds[3].id = 7; }},
};

class SaveStreamDamageTest : public SaveWorldTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveStreamDamageTest, FailedLoadLeavesTheGameAsItWas) {
    FillGame(game, 10);
    // A record is spoiled before the body is written and the bytes after it, so both kinds of
    // damage reach the loader through a stream.
    if (GetParam().record != nullptr) GetParam().record(game);
    Bytes stream = SaveBody();
    if (GetParam().damage != nullptr) GetParam().damage(stream);

    FreshGame();
    FillGame(game, 20);
    // What no stream carries and the load keeps without copying: relation marks and the
    // cities' officer lists.
    game.bushous[0].intimacyMark.Overwrite().fill(-7);
    game.bushous[1299].intimacyMark.Write()[999] = 55;
    ASSERT_TRUE(game.cities[0].officerLists[0].Add(12));
    ASSERT_TRUE(game.cities[59].officerLists.back().Add(1299));
    // Neither the current version nor the one in the stream, so a failed load that left its own
    // version behind would be noticed.
    LoadedSaveVersion = 13;
    game.state.stateVersion = 9;
    const Bytes before = SaveBody();
    // Set once more after SaveBody, so the value checked at the end is 9 whatever the writer left
    // there.
    game.state.stateVersion = 9;
    // Every byte, also of what no save carries.
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&game);
    const Bytes rawBefore(raw, raw + sizeof(CGame));

    EXPECT_FALSE(LoadGameFromBuffer(stream.data(), kSaveBodySize));
    EXPECT_TRUE(std::equal(rawBefore.begin(), rawBefore.end(), raw));
    EXPECT_EQ(LoadedSaveVersion, 13);
    EXPECT_EQ(game.state.stateVersion, 9);
    EXPECT_EQ(game.state.dayCount, 420);
    // Written only after the raw comparison, so the writer cannot disturb the bytes that are
    // compared.
    EXPECT_EQ(SaveBody(), before);
}

INSTANTIATE_TEST_SUITE_P(Damage, SaveStreamDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// Only a registered officer's body carries his profile, and reading one sets the portraits of his
// face set. A stream that names an officer registered where the game has him unregistered, and
// then fails, must leave those fields and the face set as they were, although the game's own
// layout of that officer is the shorter one.
TEST_F(SaveStreamTest, FailedLoadLeavesTheRegisteredOnlyFieldsAndFaceSets) {
    constexpr std::size_t kOfficer = 790;
    constexpr std::size_t kFaceSet = 1090;
    CBushou& officer = game.bushous[kOfficer];
    officer.kind = CBushou::kRegisteredKind;
    officer.sex = 1;
    officer.faceSetId = static_cast<std::int16_t>(kFaceSet);
    officer.birthYear = 170;
    officer.baseAbility = {90, 80, 70, 60};
    officer.familyHeadId = 12;
    officer.reputeCode = {1, 2, 3};
    officer.profileCodeI = 0;
    game.kaoSets[kFaceSet].portraitId = {1234, 1235};
    const Bytes saved = SaveBody();

    struct Cut {
        const char* name;
        const char* tag;  // the stream ends before this section
    };
    for (const Cut& cut : {Cut{"after the officers", "Item"}, Cut{"before the end", "End"}}) {
        SCOPED_TRACE(cut.name);
        FreshGame();
        // The game in memory has other values than the stream: portraits 7 and 8 against 1234 and
        // 1235, and no face set. Any field that leaked from the failed load would show.
        game.bushous[kOfficer].faceSetId = -1;
        game.kaoSets[kFaceSet].portraitId = {7, 8};
        // This is a copy, while the one taken after the load is a reference to the live record.
        const CBushou before = game.bushous[kOfficer];
        // The case only counts if the fresh game has this officer unregistered, since that is what
        // makes his own layout the shorter one.
        ASSERT_NE(before.kind, CBushou::kRegisteredKind);

        // The offset of a tag serves as the size, so the stream ends just before that section and
        // the officers have already been read when the load fails.
        EXPECT_FALSE(LoadGameFromBuffer(saved.data(), static_cast<std::uint32_t>(OffsetOf(saved, cut.tag))));
        const CBushou& after = game.bushous[kOfficer];
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.sex, before.sex);
        EXPECT_EQ(after.birthYear, before.birthYear);
        EXPECT_EQ(after.baseAbility, before.baseAbility);
        EXPECT_EQ(after.familyHeadId, before.familyHeadId);
        EXPECT_EQ(after.reputeCode, before.reputeCode);
        EXPECT_EQ(after.profileCodeI, before.profileCodeI);
        EXPECT_EQ(game.kaoSets[kFaceSet].portraitId[0], 7);
        EXPECT_EQ(game.kaoSets[kFaceSet].portraitId[1], 8);
    }
}

TEST_F(SaveStreamTest, ShortBuffersFail) {
    FillGame(game, 5);
    const Bytes body = SaveBody();
    const std::size_t end = OffsetOf(body, "End");
    // Room for everything up to the "End" tag but not for the tag, so the writer has to notice
    // that it runs out.
    Bytes small(end, 0);
    EXPECT_FALSE(SaveGameToBuffer(small.data(), static_cast<std::uint32_t>(small.size())));

    const Bytes before = SaveBody();
    EXPECT_FALSE(LoadGameFromBuffer(body.data(), static_cast<std::uint32_t>(end))) << "cut before \"End\"";
    EXPECT_EQ(SaveBody(), before);
    // Cut after "End": loads, without the "Patch1" values.
    EXPECT_TRUE(LoadGameFromBuffer(body.data(), static_cast<std::uint32_t>(end + 32)));
    EXPECT_EQ(game.player.patchWordA, 0);
    EXPECT_FALSE(LoadGameFromBuffer(nullptr, kSaveBodySize));
}

TEST_F(SaveStreamTest, EveryTerrainKindMustBeInUse) {
    // One unused terrain kind is enough to make the writer refuse, even with a buffer of full
    // size.
    game.chikeis[39].id = kNoId8;
    Bytes body(kSaveBodySize);
    EXPECT_FALSE(SaveGameToBuffer(body.data(), kSaveBodySize));
}

TEST_F(SaveStreamTest, LoadNeedsRoomForTheUndoCopy) {
    FillGame(game, 6);
    const Bytes body = SaveBody();
    FreshGame();
    // Take the whole heap.
    std::vector<void*> blocks;
    while (void* block = GameHeapAlloc(16, 1u << 20)) blocks.push_back(block);
    // The heap no longer gives out blocks of 1 MiB, though smaller gaps may remain. The load must
    // find this out before it touches the game: day 406 would mean that reading had begun.
    EXPECT_FALSE(LoadGameFromBuffer(body.data(), kSaveBodySize));
    EXPECT_EQ(game.state.dayCount, 0) << "nothing was read";
    for (void* block : blocks) GameHeapFree(block);
    // The same bytes load once the blocks are back, so it was the lack of room that made the first
    // try fail.
    EXPECT_TRUE(LoadGameFromBuffer(body.data(), kSaveBodySize));
}

TEST_F(SaveStreamTest, AComputerForceWalkThatResumesAtNoHandlerLoadsAsFinished) {
    struct Case {
        int storedHandler;
        int loadedBudget;
    };
    // 27 is the last handler that keeps its budget of 9, and 28 the first that has it set to 0.
    // 255 is the largest value the byte can hold.
    for (const Case c : {Case{0, 9}, Case{27, 9}, Case{28, 0}, Case{101, 0}, Case{255, 0}}) {
        SCOPED_TRACE(c.storedHandler);
        FillGame(game, 3);
        game.state.ForceWalkBudget = 9;
        game.state.ForceWalkHandler = static_cast<std::uint8_t>(c.storedHandler);
        const Bytes body = SaveBody();
        FreshGame();
        ASSERT_TRUE(LoadGameFromBuffer(body.data(), kSaveBodySize));
        EXPECT_EQ(game.state.ForceWalkBudget, c.loadedBudget);
        // Only the budget is changed; the handler number stays as stored, even when it names no
        // handler.
        EXPECT_EQ(game.state.ForceWalkHandler, c.storedHandler);
    }
}

}  // namespace
}  // namespace zorel::test
