/*
 * Turns filled scenario rows into their packed bytes. Each function starts from an empty RowBytes,
 * appends the fields in the order the header declares them and returns the collected bytes as a
 * string. The functions share no state and check no field, so the order and width of the appending
 * calls alone fix a row's layout: a changed width moves everything behind it.
 */
#include "tools/databuild/master_rows.h"

#include "tools/databuild/row_bytes.h"

namespace databuild {

std::string ItemRowImage(const ItemRow& row) {
    RowBytes out;
    // Five single bytes come first, so itemValue lies at the odd offset 5 with no padding before
    // it.
    out.U8(row.itemKind).U8(row.gearA).U8(row.gearB).U8(row.codeD).U8(row.itemType).I16(row.itemValue);
    out.U8(row.skillId).U8(row.skillLevel).U8(row.codeE).U16(row.valueA);
    out.U8(row.codeF).U8(row.codeG).U8(row.codeH).U16(row.valueB);
    out.U8(row.holderPlace).U16(row.ownerId).U16(row.prevOwnerId).U8(row.codeI).U8(row.holdState);
    return out.Str();
}

std::string HeikaRowImage(const HeikaRow& row) {
    RowBytes out;
    out.U8s(row.attr).U16(row.valueA).U16(row.valueB).U16(row.valueC).U8(row.codeA).U8(row.codeB);
    out.U16(row.valueD).U8(row.codeC).U8(row.codeD).U16(row.valueE).U16(row.valueF);
    return out.Str();
}

std::string HouseRowImage(const HouseRow& row) { return RowBytes().U8s(row.attr).Str(); }

std::string TacticsRowImage(const TacticsRow& row) {
    RowBytes out;
    out.U8(row.tacticCost).U16(row.valueA).U16(row.valueB).U8(row.codeA).U8(row.codeB).U8(row.codeC);
    // param fills offsets 12 to 58, which leaves valueE at 59 and codeD as the last byte, 61.
    out.U16(row.valueC).U16(row.valueD).U8s(row.param).U16(row.valueE).U8(row.codeD);
    return out.Str();
}

std::string NaiseiComboRowImage(const NaiseiComboRow& row) {
    return RowBytes().U8(row.codeA).U8(row.codeB).U16(row.valueA).U16(row.valueB).U16(row.valueC).Str();
}

std::string QuestRowImage(const QuestRow& row) {
    RowBytes out;
    // The word groups start at offsets 14, 22, 59 and 73; the last one ends the row at 81.
    out.U8s(row.bytesA).I16s(row.wordsA).U8s(row.bytesB).I16s(row.wordsB).U8s(row.bytesC);
    out.U8s(row.bytesD).I16s(row.wordsC).U8s(row.bytesE).I16s(row.wordsD);
    return out.Str();
}

std::string KaikyuuRowImage(const KaikyuuRow& row) { return RowBytes().U16(row.meritThreshold).Str(); }

std::string KizunaRowImage(const KizunaRow& row) { return RowBytes().U8(row.bondState).U8(row.bondGrade).Str(); }

std::string JuushinSkillRowImage(const JuushinSkillRow& row) { return RowBytes().U8(row.value).Str(); }

std::string MenshikiRowImage(const MenshikiRow& row) {
    return RowBytes().I16(row.year).I16(row.month).U16(row.officerA).U16(row.officerB).Str();
}

std::string RankRowImage(const RankRow& row) {
    return RowBytes()
        .U16(row.valueA)
        .U8(row.rankKind)
        .U8(row.rankLevel)
        .U8(row.rankLevel2)
        .U8(row.codeA)
        .U16(row.valueB)
        .Str();
}

std::string TownKindRowImage(const TownKindRow& row) {
    // The two 32-bit values lie unaligned, at offsets 2 and 6.
    return RowBytes().U8(row.codeA).U8(row.codeB).U32(row.valueA).U32(row.valueB).U8(row.codeC).Str();
}

}  // namespace databuild
