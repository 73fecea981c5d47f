/*
 * Turns ids into texts. Most getters pass a base index and a count to Group, which reads the game
 * text table and answers an id out of range with the empty text. Officer names go through
 * NamePart, which chooses between the content tables, the registered officers' records and the
 * table. Joined names are built in static buffers that later calls reuse, so callers must copy
 * what they want to keep.
 */
#include "text/text_getters.h"

#include <cstddef>
#include <cstring>

#include "data/content_pack_tables.h"
#include "data/game.h"
#include "rules/shared_helpers.h"
#include "text/big5_text.h"
#include "text/text_tables.h"

namespace {

// Counts the closing NUL, so a built name holds at most 31 bytes.
constexpr std::size_t kNameSize = 32;

// Game text base + n for n below count.
const char* Group(int base, int count, int n) {
    // The groups lie close together in one table, so an unchecked n would read a neighbour's text:
    // city name 60 would be 5250 + 60 = 5310, the first city reading.
    if (n < 0 || n >= count) return EmptyText();
    return GetGameText(base + n);
}

// These 150 ids match the record indexes 0 to 149 used in NamePart.
bool IsRegisteredBushou(int id) { return id >= 700 && id <= 849; }

// A field of an officer text record; a field that holds no terminator reads as empty.
template <std::size_t N>
const char* Field(const char (&field)[N]) {
    // The search stops at the field's N bytes, so a field filled to its end is never read on into
    // the next one as a string.
    return std::memchr(field, '\0', N) != nullptr ? field : EmptyText();
}

// One part of an officer's name: from the content tables, the registered officer's record or
// the game text table, in that order.
const char* NamePart(int id, content_pack::NamePart part, int base) {
    // The name parts lie 1300 texts apart in the table (6535, 7835, 9135 and so on), so id 1300
    // would read officer 0 of the next part.
    if (id < 0 || id >= 1300) return EmptyText();
    // Officer 850 is row 0 of the content tables. While the tables are not loaded, these ids go on
    // to the game text table below.
    if (IsAdditionalBushouSetId(static_cast<std::uint32_t>(id)) && content_pack::AreTablesLoaded())
        return content_pack::GetBushouNamePart(id - 850, part);
    if (IsRegisteredBushou(id)) {
        const CBushouStr& record = GetGameData().bushouStrs[static_cast<std::size_t>(id - 700)];
        switch (part) {
            case content_pack::NamePart::Family: return Field(record.familyName);
            case content_pack::NamePart::Given: return Field(record.givenName);
            case content_pack::NamePart::Reading: return Field(record.nameReading);
            case content_pack::NamePart::Text2: return Field(record.secondName);
            case content_pack::NamePart::Text3: return Field(record.secondNameReading);
            case content_pack::NamePart::Text4: return EmptyText();  // the record holds none
        }
    }
    return GetGameText(base + id);
}

// Two texts joined into the next of five buffers, cut at a character boundary.
struct NameRing {
    // Five results can be in use at once, for example several names in one message; the sixth call
    // overwrites the first.
    char buffer[5][kNameSize] = {};
    int index = 0;
    const char* Put(const char* a, const char* b) {
        // Moves on before writing, so the slots are used in the order 1, 2, 3, 4, 0 and the latest
        // result is the last to be overwritten.
        index = (index + 1) % 5;
        char* out = buffer[index];
        out[0] = '\0';
        AppendBig5Text(out, kNameSize, a);
        AppendBig5Text(out, kNameSize, b);
        return out;
    }
};

// Ring 0 holds the names and ring 1 the readings, so building readings never pushes out a name.
// Only 0 and 1 are valid here.
NameRing& NameRingOf(int which) {
    static NameRing rings[2];
    return rings[which];
}

}  // namespace

const char* GetTurnText4(int n) { return Group(0, 4, n); }
const char* GetTurnText5(int n) { return Group(18373, 5, n); }

const char* GetScenarioTitle(int n) {
    // Without loaded tables the id falls through to the plain group, which knows 0 to 99 and gives
    // the empty text for others.
    if (IsAdditionalScenarioId(static_cast<std::uint32_t>(n)) && content_pack::AreTablesLoaded())
        return content_pack::GetScenarioTitle(n);
    return Group(4, 100, n);
}
const char* GetScenarioExplanation(int n) {
    if (IsAdditionalScenarioId(static_cast<std::uint32_t>(n)) && content_pack::AreTablesLoaded())
        return content_pack::GetScenarioExplanation(n);
    return Group(104, 100, n);
}

const char* GetPlaceName(int n) { return Group(210, 2500, n); }
const char* GetRegionName(int n) { return Group(5210, 6, n); }
const char* GetProvinceName(int n) { return Group(5222, 14, n); }
const char* GetCityName(int n) { return Group(5250, 60, n); }
const char* GetCityReading(int n) { return Group(5310, 60, n); }
const char* GetCityTechName(int n) { return Group(5376, 100, n); }
const char* GetCityTechDescription(int n) { return Group(5576, 100, n); }
const char* GetGateName(int n) { return Group(5676, 20, n); }
const char* GetTownName(int n) { return Group(5716, 300, n); }
const char* GetTownKindName(int n) { return Group(6376, 30, n); }

// The three groups of 43 follow each other without a gap, and the last ends at 6535, where the
// officers' family names begin.
const char* GetKokugouName(int n) { return Group(6406, 43, n); }
const char* GetKokugouText2(int n) { return Group(6449, 43, n); }
const char* GetKokugouText3(int n) { return Group(6492, 43, n); }

const char* GetBushouFamilyName(int id) { return NamePart(id, content_pack::NamePart::Family, 6535); }
const char* GetBushouGivenName(int id) { return NamePart(id, content_pack::NamePart::Given, 7835); }
const char* GetBushouNameText2(int id) { return NamePart(id, content_pack::NamePart::Text2, 9135); }
const char* GetBushouNameReading(int id) { return NamePart(id, content_pack::NamePart::Reading, 10435); }
const char* GetBushouNameText3(int id) { return NamePart(id, content_pack::NamePart::Text3, 13035); }
const char* GetBushouText4(int id) { return NamePart(id, content_pack::NamePart::Text4, 14335); }

const char* GetBushouGivenNameReading(int id) {
    // For these officers the full reading consists of GetBushouNameReading's text alone.
    // Additional officers are left out here even while the content tables are not loaded.
    if (id < 0 || id >= 1300 || IsRegisteredBushou(id) || IsAdditionalBushouSetId(static_cast<std::uint32_t>(id)))
        return EmptyText();
    return GetGameText(11735 + id);
}

// The pointer stays good for four more calls; the fifth reuses its buffer. An invalid id gives an
// empty name but still uses up a slot.
const char* GetBushouName(int id) { return NameRingOf(0).Put(GetBushouFamilyName(id), GetBushouGivenName(id)); }

const char* GetBushouFullReading(int id) {
    return NameRingOf(1).Put(GetBushouNameReading(id), GetBushouGivenNameReading(id));
}

const char* GetBushouValueName2a(int n) { return Group(15635, 2, n); }
const char* GetMibunName(int n) { return Group(15637, 20, n); }
const char* GetBushouValueName48(int n) { return Group(18762, 48, n); }
const char* GetBushouValueClassName17(int n) { return Group(18810, 17, n); }
const char* GetBushouValueName3a(int n) { return Group(19127, 3, n); }
const char* GetBushouValueName3b(int n) { return Group(19130, 3, n); }
const char* GetBushouValueName11(int n) { return Group(19293, 11, n); }
const char* GetBushouValueName4a(int n) { return Group(19310, 4, n); }
const char* GetBushouValueName2b(int n) { return Group(19314, 2, n); }
const char* GetBushouStateName(int n) { return Group(19316, 8, n); }
const char* GetBushouValueName3c(int n) { return Group(19324, 3, n); }
const char* GetBushouValueName4b(int n) { return Group(19327, 4, n); }

const char* GetSkillName(int n) { return Group(15657, 30, n); }
const char* GetSkillDescription(int n) { return Group(15717, 30, n); }
const char* GetSkillText3(int n) { return Group(15747, 30, n); }
const char* GetRankName(int n) { return Group(15777, 82, n); }
const char* GetRankText2(int n) { return Group(15859, 82, n); }
const char* GetRankText3(int n) { return Group(15941, 82, n); }
const char* GetItemName(int n) { return Group(16023, 400, n); }
const char* GetItemKindName(int n) { return Group(19367, 24, n); }
const char* GetItemValueName7(int n) { return Group(19391, 7, n); }
const char* GetItemValueName3(int n) { return Group(19398, 3, n); }
const char* GetHeikaName(int n) { return Group(17223, 40, n); }
const char* GetHeikaClassName(int n) { return Group(17343, 6, n); }
const char* GetAptitudeName(int n) { return Group(17349, 4, n); }
const char* GetTacticsName(int n) { return Group(17353, 300, n); }
const char* GetTacticsDescription(int n) { return Group(17953, 300, n); }
const char* GetHouseName(int n) { return Group(18253, 40, n); }
const char* GetHouseDescription(int n) { return Group(18333, 40, n); }
const char* GetBattleHouseKindName(int n) { return Group(18458, 20, n); }

const char* GetNinmuName(int n) { return Group(18498, 60, n); }
const char* GetNaiseiComboName(int n) { return Group(18558, 30, n); }
const char* GetQuestName(int n) { return Group(18588, 100, n); }
const char* GetKaikyuuName(int n) { return Group(18688, 9, n); }
const char* GetArmyText5(int n) { return Group(18697, 5, n); }
const char* GetBehaviorPlanName(int n) { return Group(18702, 50, n); }
const char* GetFormationName(int n) { return Group(18752, 10, n); }
const char* GetKizunaName(int n) { return Group(18827, 100, n); }

const char* GetJuushinSkillName(int n) { return Group(19133, 20, n); }
const char* GetJuushinSkillReading(int n) { return Group(19153, 20, n); }
const char* GetJuushinSkillDescription(int n) { return Group(19173, 20, n); }
const char* GetJuushinText3(int n) { return Group(19304, 3, n); }
const char* GetJuushinSkillClassName(int n) { return Group(19307, 3, n); }

const char* GetCityValueName4(int n) { return Group(19331, 4, n); }
const char* GetForceValueName5(int n) { return Group(19335, 5, n); }
// Shares base 19335 with GetForceValueName5, so both return the same texts for 0 to 3; a change to
// one of these texts shows in both.
const char* GetCityValueName4b(int n) { return Group(19335, 4, n); }
const char* GetCityValueName5(int n) { return Group(19340, 5, n); }
const char* GetArmyValueName15(int n) { return Group(19345, 15, n); }
const char* GetArmyValueName8(int n) { return Group(19360, 8, n); }

const char* GetBgmName(int n) {
    // Ids 100 to 199 become content rows 0 to 99; the game's own titles cover 0 to 99.
    if (n >= 100 && n <= 199) return content_pack::GetBgmTitle(n - 100);
    return Group(19401, 100, n);
}
const char* GetMovieName(int n) {
    // These ids also lie inside the group's 0 to 34, so the test must come first or the table's
    // text would be returned instead.
    if (n == 18 || (n >= 23 && n <= 32)) return content_pack::GetMovieTitle(GetAdditionalMovieRow(n));
    return Group(19601, 35, n);
}
const char* GetTipsTitle(int n) { return Group(19636, 44, n); }
const char* GetTipsText(int n) { return Group(19679, 44, n); }
const char* GetTipsText2(int n) { return Group(19722, 44, n); }
const char* GetEditText11(int n) { return Group(19769, 11, n); }
const char* GetUnlockText31(int n) { return Group(19780, 31, n); }

const char* MakeForceTitleName(const char* name, bool highlight) {
    // The buffer is cleared before the name is read, so a name must not point to an earlier result
    // of this function.
    static char buffer[kNameSize];
    buffer[0] = '\0';
    if (name == nullptr) name = "";
    // The escape sequences take up room too: 6 bytes here and 2 at the end, which leaves 23 of the
    // 31 for the name and the suffix.
    if (highlight) AppendBig5Text(buffer, sizeof buffer, "\033CJ\033EK");
    AppendBig5Text(buffer, sizeof buffer, name);
    // Closed before the suffix is added, so the suffix stands outside the highlighted part.
    if (highlight) AppendBig5Text(buffer, sizeof buffer, "\033R");
    AppendBig5Text(buffer, sizeof buffer, GetSystemText(587));
    return buffer;
}

const char* MakeGundanName(const char* name) {
    static char buffer[kNameSize];
    // A null name gives no text at all, unlike MakeForceTitleName, which treats it as empty and
    // still adds its suffix.
    if (name == nullptr) return EmptyText();
    buffer[0] = '\0';
    AppendBig5Text(buffer, sizeof buffer, name);
    AppendBig5Text(buffer, sizeof buffer, GetSystemText(588));
    return buffer;
}

const char* MakeGundanNameById(int id) {
    // GetBushouName answers such an id with an empty name, not null, so without this test the
    // result would be the bare suffix.
    if (id < 0 || id >= 1300) return EmptyText();
    return MakeGundanName(GetBushouName(id));
}
