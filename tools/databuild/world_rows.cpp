/*
 * Turns each row structure into its byte image by appending the fields one after another to a
 * RowBytes and returning its string. The order and width of the appends are the row format, so a
 * field moved, added or widened here shifts all that follows it. Nothing here checks an image
 * against the row size stated in the header.
 */
#include "tools/databuild/world_rows.h"

#include "tools/databuild/row_bytes.h"

namespace databuild {

namespace {

// Partner comes before value, so a table of 20 pairs takes 40 bytes.
void Pairs(RowBytes& out, const std::array<ForcePairRow, 20>& pairs) {
    for (const ForcePairRow& pair : pairs) out.U8(pair.partner).U8(pair.value);
}

}  // namespace

// 20 bytes come before the three pair tables and 63 after them: 20 + 120 + 63 = 203.
std::string ForceRowImage(const ForceRow& row) {
    RowBytes out;
    out.U8(row.colorId).U8(row.scenarioTitleCode).U8(row.titleCode).U16(row.rulerId).U16s(row.juushinId);
    out.U8(row.cityRefA).U8(row.cityRefB).U8(row.cityRefC).U8(row.miscCodeA).U8(row.miscCodeC);
    out.U16(row.coalitionValue).U16(row.miscValue);
    Pairs(out, row.firstAgreements);
    Pairs(out, row.secondAgreements);
    Pairs(out, row.relationLevels);
    out.U8(row.miscCodeE).U8(row.miscCodeF).U8(row.cityRefD).U8s(row.perForceCode);
    return out.Str();
}

std::string ForceColorRowImage(const ForceColorRow& row) { return RowBytes().U8s(row.baseColor).U8s(row.color).Str(); }

std::string FormationRowImage(const FormationRow& row) { return RowBytes().U8s(row.value).Str(); }

std::string GateRowImage(const GateRow& row) {
    return RowBytes().U8(row.scenarioCode).U8(row.forceId).U16(row.maxDurability).U8s(row.code).Str();
}

std::string GundanRowImage(const GundanRow& row) {
    return RowBytes().U8(row.forceId).U16(row.leaderId).U16s(row.juushinId).Str();
}

std::string TownRowImage(const TownRow& row) {
    return RowBytes()
        .U8(row.scenarioCode)
        .U16(row.scenarioWord)
        .U8s(row.scenarioCityId)
        .U8(row.townCode)
        .U8(row.cityId)
        .U8s(row.share)
        .Str();
}

// The two officer tables must stay adjacent: valuesA starts at byte 78 and valuesB at 104, so
// their 40 words run on without a gap.
std::string ScenarioRowImage(const ScenarioRow& row) {
    RowBytes out;
    out.U8(row.id).U8(row.codeA).U8(row.codeB).U8(row.ageSwitch).U8(row.codeC).U8(row.codeD);
    out.U16(row.valueA).U8(row.codeE).U8s(row.bytesA);
    out.U16(row.valueB).U16(row.valueC).U16(row.valueD).U8(row.codeF).U8(row.codeG).U8(row.codeH);
    out.U16s(row.valuesA).U16s(row.valuesB).U8s(row.options);
    return out.Str();
}

}  // namespace databuild
