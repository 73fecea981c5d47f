/*
 * Writes row structs as packed little-endian bytes, and builds one typed table through XlsWriter.
 * The Append functions add to the end of *out, so a table grows row by row in the order of the
 * calls. No names, counts or padding are written: the order of the calls is the format, and moving
 * one shifts or swaps what a reader finds. FaceSetChangeTableImage sets numbered cells instead,
 * and its column types and cell lists must agree in order.
 */
#include "tools/databuild/officer_rows.h"

#include "tools/databuild/xls_writer.h"

namespace databuild {
namespace {

void U8(std::string* out, std::uint8_t value) { out->push_back(static_cast<char>(value)); }
// The bits are kept, so -1 becomes FF.
void I8(std::string* out, std::int8_t value) { U8(out, static_cast<std::uint8_t>(value)); }

// Low byte first: 0x1234 is written as 34 12.
void U16(std::string* out, std::uint16_t value) {
    U8(out, static_cast<std::uint8_t>(value & 0xFF));
    U8(out, static_cast<std::uint8_t>(value >> 8));
}

void I16(std::string* out, std::int16_t value) { U16(out, static_cast<std::uint16_t>(value)); }

}  // namespace

void AppendBushouScenarioRow(const BushouScenarioRow& row, std::string* out) {
    U8(out, row.kind);
    U8(out, row.sex);
    U8(out, row.profileNumber);
    U8(out, row.profileCodeA);
    U8(out, row.profileCodeB);
    U8(out, row.birthplace);
    // Starts at byte 6 of the row, right after six single bytes. Nothing is aligned, so 16-bit
    // values may start at odd offsets.
    U16(out, row.birthYear);
    U16(out, row.secondYear);
    U16(out, row.thirdYear);
    U8(out, row.profileFlag);
    for (std::uint8_t v : row.baseAbility) U8(out, v);
    for (std::uint8_t v : row.aptitude) U8(out, v);
    I16(out, row.auxId);
    U8(out, row.juushinSkillId);
    U8(out, row.compatibility);
    I16(out, row.familyHeadId);
    I16(out, row.fatherId);
    I16(out, row.motherId);
    U8(out, row.profileCodeE);
    U8(out, row.profileCodeF);
    for (std::uint8_t v : row.profileSwitch) U8(out, v);
    U8(out, row.profileCodeG);
    U8(out, row.profileCodeH);
    U8(out, row.profileCodeI);
    I16(out, row.faceSetId);
    for (std::int16_t v : row.spouseId) I16(out, v);
    I16(out, row.swornGroupId);
    I16(out, row.linkedId4);
    // Three bytes an entry, with no count before the list: a reader must know its length. The same
    // holds for the lists below.
    for (const ReputeEntry& r : row.repute) {
        U8(out, r.code);
        I16(out, r.value);
    }
    U8(out, row.rankId);
    U8(out, row.state);
    U8(out, row.gauge);
    U16(out, row.merit);
    I16(out, row.serviceStartYear);
    U8(out, row.gundanId);
    U8(out, row.cityId);
    U8(out, row.scenarioFlag);
    I16(out, row.partnerId);
    U8(out, row.condition);
    U16(out, row.dayMark);
    U8(out, row.profileCodeD);
    for (const SkillPair& p : row.skills) {
        I8(out, p.skill);
        U8(out, p.level);
    }
    // This list and the next have the same three-byte form, so swapping them would keep the row's
    // length and go unnoticed by a size check.
    for (const IntimacyPair& p : row.ownIntimacy) {
        I16(out, p.officerId);
        I8(out, p.value);
    }
    for (const IntimacyPair& p : row.othersIntimacy) {
        I16(out, p.officerId);
        I8(out, p.value);
    }
    for (const KizunaSlot& k : row.kizuna) {
        I16(out, k.partnerId);
        U8(out, k.kizunaId);
    }
}

void AppendBehaviorPlanRow(const BehaviorPlanRow& row, std::string* out) {
    U8(out, row.planKind);
    // Follows the one-byte kind directly, at offset 1.
    U16(out, row.planValue);
    for (std::uint8_t v : row.planByte) U8(out, v);
    U8(out, row.planCode);
}

void AppendKaoSetRow(const KaoSetRow& row, std::string* out) {
    for (std::int16_t v : row.portraitId) I16(out, v);
}

bool FaceSetChangeTableImage(const std::vector<FaceSetChangeRow>& rows, std::string* image) {
    constexpr std::uint8_t kWord = kXlsColumnU16;
    constexpr std::uint8_t kByte = kXlsColumnFlag8;
    // The types of the first 14 columns, in the order of the cells array below; changing one means
    // changing the other.
    std::vector<std::uint8_t> types = {kWord, kByte, kWord, kByte, kByte, kByte, kWord,
                                       kWord, kByte, kByte, kByte, kWord, kByte, kByte};
    // Then 14 word columns for the face sets, 28 columns in all.
    types.insert(types.end(), 14, kWord);
    XlsWriter writer(types);
    bool ok = true;
    for (const FaceSetChangeRow& r : rows) {
        const std::size_t at = writer.AddRow();
        // The year is cast to 16 unsigned bits to fit its word column: -1 goes in as 65535.
        const std::int64_t cells[14] = {r.officerId,     r.rankOrPostOn, r.rankThreshold,
                                        r.post1,         r.post2,        r.lesserOn,
                                        r.lesserRankThreshold, static_cast<std::uint16_t>(r.yearThreshold),
                                        r.postThreshold, r.appearanceOn, r.ageOn,
                                        r.ageThreshold,  r.ageBelow,     r.holderOn};
        // SetInt stands before ok, so the remaining cells are still set after one has failed,
        // while ok stays false.
        for (std::size_t c = 0; c < 14; ++c) ok = writer.SetInt(at, c, cells[c]) && ok;
        for (std::size_t m = 0; m < 14; ++m) {
            // Columns 14 to 27, with the same cast: a face set of -1 is stored as 65535.
            ok = writer.SetInt(at, 14 + m, static_cast<std::uint16_t>(r.faceSet[m])) && ok;
        }
    }
    // The image is built only when every cell was accepted; with no rows ok is still true and
    // Build decides.
    return ok && writer.Build(image);
}

}  // namespace databuild
