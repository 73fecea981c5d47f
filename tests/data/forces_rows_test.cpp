// The scenario-row readers of the force, place and master records, fed by the rows of the demo
// builder's writers: each reader takes exactly its row, every field lands where it belongs, and
// a table of rows is read back to back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/archive.h"
#include "data/game.h"
#include "tools/databuild/master_rows.h"
#include "tools/databuild/world_rows.h"

namespace zorel::test {
namespace {

// Reads one row image into the record, which must take it whole.
template <typename Record, typename... Extra>
void ReadRow(Record& record, const std::string& image, std::uint32_t rowSize, Extra*... extra) {
    // The size check comes before the archive is opened, because the archive is told rowSize bytes
    // and a shorter image would let it read beyond the string. ASSERT returns from this helper
    // only, so the calling test still runs its own EXPECT lines after a failure here.
    ASSERT_EQ(image.size(), rowSize);
    CArchive archive;
    // The archive gets a raw pointer into the string. Callers pass temporaries, which live until
    // ReadRow returns, and the archive is local, so it must not be kept any longer.
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, rowSize, image.data()));
    ASSERT_TRUE(record.ReadScenarioRow(archive, extra...));
    // A reader that takes too few or too many bytes can still fill its fields correctly, but in a
    // table it would shift the rows after it. The position check catches that.
    EXPECT_EQ(archive.Position(), rowSize);
}

TEST(ForceRowTest, FieldsPairsAndLevels) {
    databuild::ForceRow row;
    row.colorId = 12;
    row.scenarioTitleCode = 40;
    row.titleCode = 41;
    row.rulerId = 700;
    row.juushinId = {1, 2, 3};
    row.cityRefA = 4;
    row.cityRefB = 5;
    row.cityRefC = 6;
    row.miscCodeA = 2;
    row.miscCodeC = 1;
    // The two bytes differ, so a swapped byte order would show up as 0x3412.
    row.coalitionValue = 0x1234;
    row.miscValue = 0x5678;
    row.firstAgreements[0] = {7, 12};
    row.secondAgreements[19] = {8, 3};
    // Each entry is a partner and a level. Level 10 is still accepted, and it lands as
    // diploValue3[9] == 10. The next two entries each break one rule only: partner 10 is valid but
    // its level is not, and level 5 is valid but its partner is not.
    row.relationLevels[0] = {9, 10};
    row.relationLevels[1] = {10, 11};  // a level above 10 is ignored
    row.relationLevels[2] = {60, 5};   // so is a partner out of range
    row.miscCodeE = 3;
    row.miscCodeF = 4;
    row.cityRefD = 59;
    row.perForceCode[59] = 0xAB;

    CForce force;
    force.id = 2;
    force.policyKind = 3;  // the reader starts from a cleared record
    ForceAgreementPairs pairs;
    ReadRow(force, databuild::ForceRowImage(row), CForce::kRowSize, &pairs);
    // The id was set before the read and survives the clearing that takes policyKind from 3 back
    // to 0.
    EXPECT_EQ(force.id, 2);
    EXPECT_EQ(force.policyKind, 0);
    EXPECT_EQ(force.colorId, 12);
    EXPECT_EQ(force.scenarioTitleCode, 40);
    EXPECT_EQ(force.titleCode, 41);
    EXPECT_EQ(force.rulerId, 700);
    EXPECT_EQ(force.juushinId, (std::array<std::uint16_t, 3>{1, 2, 3}));
    EXPECT_EQ(force.cityRefC, 6);
    EXPECT_EQ(force.miscCodeA, 2);
    // The row leaves this field unset between two filled ones, so a value slipping over from
    // miscCodeA or miscCodeC would show here.
    EXPECT_EQ(force.miscCodeB, 0);
    EXPECT_EQ(force.miscCodeC, 1);
    EXPECT_EQ(force.coalitionValue, 0x1234);
    EXPECT_EQ(force.miscValue, 0x5678);
    EXPECT_EQ(force.miscCodeE, 3);
    EXPECT_EQ(force.miscCodeF, 4);
    EXPECT_EQ(force.cityRefD, 59);
    EXPECT_EQ(force.perForceCode[59], 0xAB);
    EXPECT_EQ(force.diploValue3[9], 10);
    // A level of 11 is dropped, not lowered to 10, so the entry keeps its cleared value.
    EXPECT_EQ(force.diploValue3[10], 0);
    // An agreement has to be written on both forces, while the reader has only one record at hand.
    // The pairs therefore go out through the extra argument, and ApplyForceAgreementPairs enters
    // them later.
    EXPECT_EQ(force.diploValue1[7], 0) << "agreement pairs go to the loader";
    EXPECT_EQ(pairs.first[0].partner, 7);
    EXPECT_EQ(pairs.first[0].value, 12);
    EXPECT_EQ(pairs.second[19].partner, 8);
    EXPECT_EQ(pairs.second[19].value, 3);
}

TEST(ForceRowTest, AgreementPairsAreMirrored) {
    // The game data is shared between tests, so it is reset first; the check for a zero at the end
    // depends on that.
    ResetGameData();
    CGame& game = GetGameData();
    std::array<ForceAgreementPairs, CForce::kCount> pairs{};
    // The array index is the force that holds the agreement, and the entry gives partner and
    // value. Force 1 with {4, 12} must set 12 both in force 1's slot for 4 and in force 4's slot
    // for 1.
    pairs[1].first[0] = {4, 12};
    pairs[1].first[1] = {60, 9};  // no such force
    // The limit of 10 on relation levels does not apply to agreements: 12 and 255 both arrive
    // unchanged.
    pairs[2].second[5] = {3, 255};
    ApplyForceAgreementPairs(game.forces, pairs);
    EXPECT_EQ(game.forces[1].diploValue1[4], 12);
    EXPECT_EQ(game.forces[4].diploValue1[1], 12);
    EXPECT_EQ(game.forces[2].diploValue2[3], 255);
    EXPECT_EQ(game.forces[3].diploValue2[2], 255);
    // The two lists stay apart: a pair from the first list touches diploValue1 and leaves
    // diploValue2 alone.
    EXPECT_EQ(game.forces[1].diploValue2[4], 0);
}

TEST(WorldRowTest, ColoursFormationsGatesCorpsTownsAndScenario) {
    CForceColor colour;
    colour.id = 69;
    ReadRow(colour, databuild::ForceColorRowImage({{1, 2, 3}, {4, 5, 6}}), CForceColor::kRowSize);
    EXPECT_EQ(colour.baseColor, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(colour.color, (std::array<std::uint8_t, 3>{4, 5, 6}));

    databuild::FormationRow formationRow;
    formationRow.value[0] = 9;
    formationRow.value[29] = 8;
    CFormation formation;
    ReadRow(formation, databuild::FormationRowImage(formationRow), CFormation::kRowSize);
    EXPECT_EQ(formation.value[0], 9);
    EXPECT_EQ(formation.value[29], 8);

    CGate gate;
    gate.id = 4;
    // The row gives a maximum durability but no current one. The stale 99 shows that reading
    // resets the current value to 0 and neither keeps it nor copies the 6000, so it has to be
    // filled after the row is read.
    gate.durability = 99;
    ReadRow(gate, databuild::GateRowImage({7, 12, 6000, {0, 1, 2, 39, 40}}), CGate::kRowSize);
    EXPECT_EQ(gate.scenarioCode, 7);
    EXPECT_EQ(gate.forceId, 12);
    EXPECT_EQ(gate.maxDurability, 6000);
    EXPECT_EQ(gate.durability, 0);
    EXPECT_EQ(gate.GetCode(3), 39);
    // The row holds 39 and 40 in its last two codes. GetCode returns 39 as it is but answers -1
    // for 40, so callers must handle a negative code.
    EXPECT_EQ(gate.GetCode(4), -1);

    CGundan corps;
    corps.id = 9;
    // The 0xFFFF in the middle slot must stay there: the reader keeps slot positions and does not
    // close the gap.
    ReadRow(corps, databuild::GundanRowImage({5, 1299, {10, 0xFFFF, 30}}), CGundan::kRowSize);
    EXPECT_EQ(corps.forceId, 5);
    EXPECT_EQ(corps.GetLeaderId(), 1299);
    EXPECT_EQ(corps.juushinId, (std::array<std::uint16_t, 3>{10, 0xFFFF, 30}));
    // The row has no value for this list, so after the read its first slot holds 0xFFFF, not 0.
    EXPECT_EQ(corps.ninmujouId[0], 0xFFFF);

    CTown town;
    town.id = 100;
    ReadRow(town, databuild::TownRowImage({3, 0x4321, {1, 2, 0xFF, 59}, 6, 7, {50, 30, 20, 0}}), CTown::kRowSize);
    EXPECT_EQ(town.scenarioCode, 3);
    EXPECT_EQ(town.scenarioWord, 0x4321);
    EXPECT_EQ(town.scenarioCityId, (std::array<std::uint8_t, 4>{1, 2, 0xFF, 59}));
    EXPECT_EQ(town.shareCityId[0], 0xFF) << "the sharing cities come with the game's set-up";
    EXPECT_EQ(town.townCode, 6);
    EXPECT_EQ(town.cityId, 7);
    EXPECT_EQ(town.share, (std::array<std::uint8_t, 4>{50, 30, 20, 0}));

    databuild::ScenarioRow scenarioRow;
    scenarioRow.id = 12;
    scenarioRow.codeA = 1;
    scenarioRow.ageSwitch = 1;
    scenarioRow.valueA = 190;
    // Setting the element at index 59 catches a reader that loops over too few entries; index 12
    // of valuesA and index 26 of valuesB serve the same purpose.
    scenarioRow.bytesA[59] = 4;
    scenarioRow.valueD = 941;
    scenarioRow.codeH = 2;
    scenarioRow.valuesA[12] = 13;
    scenarioRow.valuesB[26] = 27;
    scenarioRow.options = {1, 2, 3, 4, 5, 6, 7};
    CScenario scenario;
    ReadRow(scenario, databuild::ScenarioRowImage(scenarioRow), CScenario::kRowSize);
    EXPECT_EQ(scenario.GetId(), 12);
    EXPECT_EQ(scenario.codeA, 1);
    EXPECT_EQ(scenario.ageSwitch, 1);
    EXPECT_EQ(scenario.valueA, 190);
    EXPECT_EQ(scenario.bytesA[59], 4);
    EXPECT_EQ(scenario.valueD, 941);
    EXPECT_EQ(scenario.codeH, 2);
    EXPECT_EQ(scenario.valuesA[12], 13);
    EXPECT_EQ(scenario.valuesB[26], 27);
    // The row's options arrive in the record under the name bytesB.
    EXPECT_EQ(scenario.bytesB, (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(MasterRowTest, EveryTableReadsItsRow) {
    databuild::ItemRow itemRow;
    itemRow.itemKind = 22;
    itemRow.gearB = 7;
    itemRow.itemType = 5;
    // A negative value shows that the field is read as signed; an unsigned read would give a large
    // positive number.
    itemRow.itemValue = -1;
    itemRow.skillId = 29;
    itemRow.skillLevel = 9;
    itemRow.valueA = 0x1111;
    itemRow.codeH = 3;
    itemRow.valueB = 0x2222;
    itemRow.holderPlace = 59;
    itemRow.ownerId = 1000;
    itemRow.prevOwnerId = 12;
    itemRow.codeI = 8;
    itemRow.holdState = 2;
    CItem item;
    item.id = 10;
    ReadRow(item, databuild::ItemRowImage(itemRow), CItem::kRowSize);
    EXPECT_EQ(item.itemKind, 22);
    EXPECT_EQ(item.gearB, 7);
    EXPECT_EQ(item.itemType, 5);
    EXPECT_EQ(item.itemValue, -1);
    EXPECT_EQ(item.skillId, 29);
    EXPECT_EQ(item.skillLevel, 9);
    EXPECT_EQ(item.valueA, 0x1111);
    EXPECT_EQ(item.codeH, 3);
    EXPECT_EQ(item.valueB, 0x2222);
    EXPECT_EQ(item.holderPlace, 59);
    EXPECT_EQ(item.GetOwnerId(), 1000);
    EXPECT_EQ(item.prevOwnerId, 12);
    EXPECT_EQ(item.codeI, 8);
    EXPECT_EQ(item.holdState, 2);

    databuild::HeikaRow heikaRow;
    heikaRow.attr[9] = 4;
    heikaRow.valueC = 300;
    heikaRow.codeB = 2;
    heikaRow.valueD = 5000;
    heikaRow.codeD = 6;
    // The top bit is set, so a read through a signed 16-bit type would come back negative and fail
    // the comparison.
    heikaRow.valueF = 0xBEEF;
    CHeika heika;
    ReadRow(heika, databuild::HeikaRowImage(heikaRow), CHeika::kRowSize);
    EXPECT_EQ(heika.attr[9], 4);
    EXPECT_EQ(heika.valueC, 300);
    EXPECT_EQ(heika.codeB, 2);
    EXPECT_EQ(heika.valueD, 5000);
    EXPECT_EQ(heika.codeD, 6);
    EXPECT_EQ(heika.valueF, 0xBEEF);

    CHouse house;
    ReadRow(house, databuild::HouseRowImage({{1, 2, 3, 4, 5}}), CHouse::kRowSize);
    EXPECT_EQ(house.attr, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));

    databuild::TacticsRow tacticsRow;
    tacticsRow.tacticCost = 250;
    tacticsRow.codeC = 1;
    tacticsRow.valueD = 77;
    tacticsRow.param[0] = 5;
    tacticsRow.param[46] = 6;
    tacticsRow.valueE = 3;
    tacticsRow.codeD = 4;
    CTactics tactic;
    // The status flags have no place in the row: a row read afresh clears them.
    tactic.statusFlags = {true, true, true, true, true, true};
    ReadRow(tactic, databuild::TacticsRowImage(tacticsRow), CTactics::kRowSize);
    const CTactics::StatusFlags& flags = tactic.statusFlags;
    // The flags are joined with "or", so a single one left over from before the read fails the
    // check.
    EXPECT_FALSE(flags.fastStrike || flags.encircleGuard || flags.meleeBurst || flags.rangedVolley || flags.noMoraleRelief ||
                 flags.noMoraleDamage);
    // The row holds 250, but GetCost answers 200, so a test has to compare with the getter's
    // result and not with the number in the row.
    EXPECT_EQ(tactic.GetCost(), 200);
    EXPECT_EQ(tactic.codeC, 1);
    EXPECT_EQ(tactic.valueD, 77);
    EXPECT_EQ(tactic.param[0], 5);
    EXPECT_EQ(tactic.param[10], 0) << "the row overwrites the defaults";
    EXPECT_EQ(tactic.param[46], 6);
    EXPECT_EQ(tactic.valueE, 3);
    EXPECT_EQ(tactic.codeD, 4);

    CNaiseiCombo combo;
    ReadRow(combo, databuild::NaiseiComboRowImage({1, 2, 3, 4, 5}), CNaiseiCombo::kRowSize);
    EXPECT_EQ(combo.codeB, 2);
    EXPECT_EQ(combo.valueA, 3);
    EXPECT_EQ(combo.valueC, 5);

    databuild::QuestRow questRow;
    questRow.bytesA[13] = 1;
    questRow.wordsA[1] = -2;
    questRow.wordsB[0] = 4000;
    questRow.bytesD[11] = 3;
    questRow.wordsC[4] = 4;
    questRow.wordsD[3] = -9;
    CQuest quest;
    ReadRow(quest, databuild::QuestRowImage(questRow), CQuest::kRowSize);
    EXPECT_EQ(quest.bytesA[13], 1);
    EXPECT_EQ(quest.wordsA[1], -2);
    EXPECT_EQ(quest.wordsB[0], 4000);
    // The neighbour of the filled word stays 0, which shows that 4000 did not spread into the next
    // element.
    EXPECT_EQ(quest.wordsB[1], 0);
    EXPECT_EQ(quest.bytesD[11], 3);
    EXPECT_EQ(quest.wordsC[4], 4);
    EXPECT_EQ(quest.wordsD[3], -9);

    CKaikyuu kaikyuu;
    // 60000 lies above 32767, so a signed 16-bit read would turn this threshold negative.
    ReadRow(kaikyuu, databuild::KaikyuuRowImage({60000}), CKaikyuu::kRowSize);
    EXPECT_EQ(kaikyuu.meritThreshold, 60000);
    CKizuna kizuna;
    ReadRow(kizuna, databuild::KizunaRowImage({2, 4}), CKizuna::kRowSize);
    EXPECT_EQ(kizuna.bondState, 2);
    EXPECT_EQ(kizuna.bondGrade, 4);
    CJuushinSkill skill;
    ReadRow(skill, databuild::JuushinSkillRowImage({7}), CJuushinSkill::kRowSize);
    EXPECT_EQ(skill.value, 7);
    CMenshiki date;
    // The year is signed and may lie below zero.
    ReadRow(date, databuild::MenshikiRowImage({-3, 11, 20, 1299}), CMenshiki::kRowSize);
    EXPECT_EQ(date.year, -3);
    EXPECT_EQ(date.month, 11);
    EXPECT_EQ(date.officerA, 20);
    EXPECT_EQ(date.officerB, 1299);
    CRank rank;
    ReadRow(rank, databuild::RankRowImage({500, 3, 12, 4, 9, 0x0102}), CRank::kRowSize);
    EXPECT_EQ(rank.valueA, 500);
    EXPECT_EQ(rank.rankKind, 3);
    // The row's 12 comes back as 10 through GetLevel, while the second level, 4, comes back
    // unchanged.
    EXPECT_EQ(rank.GetLevel(), 10);
    EXPECT_EQ(rank.GetLevel2(), 4);
    EXPECT_EQ(rank.codeA, 9);
    EXPECT_EQ(rank.valueB, 0x0102);
    CTownKind townKind;
    // The four bytes of 0x01020304 all differ, which exposes a wrong byte order. 70000 needs more
    // than 16 bits; cut to 16 it would read as 4464.
    ReadRow(townKind, databuild::TownKindRowImage({1, 2, 0x01020304, 70000, 3}), CTownKind::kRowSize);
    EXPECT_EQ(townKind.codeB, 2);
    EXPECT_EQ(townKind.valueA, 0x01020304u);
    EXPECT_EQ(townKind.valueB, 70000u);
    EXPECT_EQ(townKind.codeC, 3);
}

// Rows of one table follow each other without gaps: a table of gate rows fills the gates in
// order, and a short table fails the reader that runs past its end.
TEST(WorldRowTest, ATableOfRowsIsReadInOrder) {
    ResetGameData();
    CGame& game = GetGameData();
    std::string table;
    for (int i = 0; i < 3; ++i) {
        // Each row differs by its index: row 2 carries force 10 + 2 = 12 and durability 1000 * 3 =
        // 3000, the values checked below.
        table += databuild::GateRowImage({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(10 + i),
                                          static_cast<std::uint16_t>(1000 * (i + 1)), {0, 0, 0, 0, 0}});
    }
    CArchive archive;
    // One archive spans the whole table and its position carries over from read to read, so the
    // order of the calls alone decides which gate gets which row.
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(table.size()), table.data()));
    for (std::uint16_t i = 0; i < 3; ++i) {
        game.gates[i].id = i;
        ASSERT_TRUE(game.gates[i].ReadScenarioRow(archive));
    }
    EXPECT_EQ(archive.Position(), table.size());
    EXPECT_EQ(game.gates[2].forceId, 12);
    EXPECT_EQ(game.gates[2].maxDurability, 3000);
    game.gates[3].id = 3;
    // The three rows have used up the archive, so a fourth read must return false. A loader has to
    // check this result, because it is how a short table is noticed.
    EXPECT_FALSE(game.gates[3].ReadScenarioRow(archive));
}

}  // namespace
}  // namespace zorel::test
