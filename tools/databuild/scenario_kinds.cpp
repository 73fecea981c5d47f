// The kinds of the scenario source: for each table its name, record count, row width and the
// named fields of its row.
#include <cstdint>

#include "tools/databuild/city_rows.h"
#include "tools/databuild/master_rows.h"
#include "tools/databuild/officer_rows.h"
#include "tools/databuild/scenario_fields.h"
#include "tools/databuild/world_rows.h"

namespace databuild {

namespace {

using fields::List;
using fields::Pairs;
using fields::Scalar;

// Ids of the records that rows name.
constexpr std::int64_t kLastOfficer = 1299;
// These upper bounds are one less than the record counts in ScenarioRowKinds: 60 cities, 60 forces
// and 120 corps. A change to a count there needs the same change here, or the source could name
// records that the table does not hold.
constexpr std::int64_t kLastCity = 59;
constexpr std::int64_t kLastForce = 59;
constexpr std::int64_t kLastCorps = 119;

// The scenario flag rows: one byte, nonzero for a flag that is set.
struct ScenarioFlagRow {
    std::uint8_t set = 0;
};

// The Image overloads give the templates below one name for turning any row into its bytes; the
// row's type picks the writer. A new row type needs its overload above ParseRow, DefaultRow and
// Kind, which call it.
std::string Image(const BushouScenarioRow& row) {
    std::string out;
    AppendBushouScenarioRow(row, &out);
    return out;
}
std::string Image(const BehaviorPlanRow& row) {
    std::string out;
    AppendBehaviorPlanRow(row, &out);
    return out;
}
std::string Image(const KaoSetRow& row) {
    std::string out;
    AppendKaoSetRow(row, &out);
    return out;
}
// Adapts a writer that appends to a string into one that returns the bytes. The writer is a
// template argument, so each overload below states in one line which function serves its row.
template <class Row, void (*Append)(const Row&, std::string*)>
std::string Appended(const Row& row) {
    std::string out;
    Append(row, &out);
    return out;
}
std::string Image(const CityRow& row) { return Appended<CityRow, AppendCityRow>(row); }
std::string Image(const CityTechRow& row) { return Appended<CityTechRow, AppendCityTechRow>(row); }
std::string Image(const ChikeiRow& row) { return Appended<ChikeiRow, AppendChikeiRow>(row); }
std::string Image(const BattleHouseKindRow& row) { return Appended<BattleHouseKindRow, AppendBattleHouseKindRow>(row); }
std::string Image(const BattleStageRow& row) { return Appended<BattleStageRow, AppendBattleStageRow>(row); }
std::string Image(const IdPairRow& row) { return Appended<IdPairRow, AppendIdPairRow>(row); }
// The rows from here on have writers that already return a string, so they need no adapter.
std::string Image(const ScenarioRow& row) { return ScenarioRowImage(row); }
std::string Image(const GateRow& row) { return GateRowImage(row); }
std::string Image(const TownRow& row) { return TownRowImage(row); }
std::string Image(const TownKindRow& row) { return TownKindRowImage(row); }
std::string Image(const ForceRow& row) { return ForceRowImage(row); }
std::string Image(const GundanRow& row) { return GundanRowImage(row); }
std::string Image(const ItemRow& row) { return ItemRowImage(row); }
std::string Image(const HouseRow& row) { return HouseRowImage(row); }
std::string Image(const HeikaRow& row) { return HeikaRowImage(row); }
std::string Image(const TacticsRow& row) { return TacticsRowImage(row); }
std::string Image(const NaiseiComboRow& row) { return NaiseiComboRowImage(row); }
std::string Image(const QuestRow& row) { return QuestRowImage(row); }
std::string Image(const KaikyuuRow& row) { return KaikyuuRowImage(row); }
std::string Image(const KizunaRow& row) { return KizunaRowImage(row); }
std::string Image(const ForceColorRow& row) { return ForceColorRowImage(row); }
std::string Image(const JuushinSkillRow& row) { return JuushinSkillRowImage(row); }
std::string Image(const MenshikiRow& row) { return MenshikiRowImage(row); }
std::string Image(const RankRow& row) { return RankRowImage(row); }
std::string Image(const FormationRow& row) { return FormationRowImage(row); }
// Written by hand as the single byte of the flag.
std::string Image(const ScenarioFlagRow& row) { return std::string(1, static_cast<char>(row.set)); }

// Only declared: each row type must supply its own specialization, and one without it fails the
// build instead of getting an empty table. The specializations do not spell out Row after the
// name, because it is deduced from their return type.
template <class Row>
const std::vector<RowField<Row>>& FieldsOf();

template <>
const std::vector<RowField<ScenarioRow>>& FieldsOf() {
    using R = ScenarioRow;
    // Built at the first call and kept for the rest of the program, so the returned reference
    // stays valid. Order within the list does not matter, since words are matched by name. The
    // three entries at the end write to members that valueA, codeE and valueB also set; the check
    // for repeated fields compares names, so "valueA=190 startYear=200" is accepted and leaves
    // 200. The bytesA list is also what the cityColours word of a scenario header is turned into.
    static const std::vector<RowField<R>> f = {
        Scalar("id", &R::id), Scalar("codeA", &R::codeA), Scalar("codeB", &R::codeB),
        Scalar("ageSwitch", &R::ageSwitch), Scalar("codeC", &R::codeC), Scalar("codeD", &R::codeD),
        Scalar("valueA", &R::valueA), Scalar("codeE", &R::codeE), List("bytesA", &R::bytesA),
        Scalar("valueB", &R::valueB), Scalar("valueC", &R::valueC), Scalar("valueD", &R::valueD),
        Scalar("codeF", &R::codeF), Scalar("codeG", &R::codeG), Scalar("codeH", &R::codeH),
        List("valuesA", &R::valuesA), List("valuesB", &R::valuesB), List("options", &R::options),
        // The same columns by what the game reads in them.
        Scalar("startYear", &R::valueA, -400, 350), Scalar("startMonth", &R::codeE, 0, 11),
        Scalar("specialOfficerId", &R::valueB),
    };
    return f;
}

template <>
const std::vector<RowField<CityRow>>& FieldsOf() {
    using R = CityRow;
    // Fields without bounds accept the full range of their member's type, while ids of other
    // records are held to that table's last index. A list may be shorter than its array:
    // "juushinId=5" sets the first element and leaves the others at their defaults. The house and
    // tech fields take pairs, so "tech=3:1" puts id 3 and value 1 in the first slot. Their ids are
    // limited to 0 to 255, their values only by the type.
    static const std::vector<RowField<R>> f = {
        Scalar("region", &R::region), Scalar("province", &R::province), Scalar("specialFlag", &R::specialFlag),
        List("neighbourCityId", &R::neighbourCityId, 0, kLastCity), Scalar("battleStageId", &R::battleStageId),
        Scalar("gundanId", &R::gundanId, 0, kLastCorps), Scalar("taishuId", &R::taishuId, 0, kLastOfficer),
        List("juushinId", &R::juushinId, 0, kLastOfficer), Scalar("kin", &R::kin), Scalar("hyourou", &R::hyourou),
        Scalar("tamiJinkou", &R::tamiJinkou), Scalar("heiJinkou", &R::heiJinkou), Scalar("minshin", &R::minshin),
        Scalar("hanei", &R::hanei), Scalar("shougyou", &R::shougyou), Scalar("nougyou", &R::nougyou),
        Scalar("bunka", &R::bunka), Scalar("yariJukuren", &R::yariJukuren), Scalar("kibaJukuren", &R::kibaJukuren),
        Scalar("yumiJukuren", &R::yumiJukuren), Scalar("extraWord", &R::extraWord),
        Pairs("shougyouHouse", &R::shougyouHouse, &SlotPair::id, 0, 255, &SlotPair::value),
        Pairs("nougyouHouse", &R::nougyouHouse, &SlotPair::id, 0, 255, &SlotPair::value),
        Pairs("bunkaHouse", &R::bunkaHouse, &SlotPair::id, 0, 255, &SlotPair::value),
        Pairs("extraHouse", &R::extraHouse, &SlotPair::id, 0, 255, &SlotPair::value), List("kindId", &R::kindId),
        Pairs("tech", &R::tech, &SlotPair::id, 0, 255, &SlotPair::value),
    };
    return f;
}

template <>
const std::vector<RowField<GateRow>>& FieldsOf() {
    using R = GateRow;
    // The bounds are inclusive, so a maxDurability of 5000 passes and 5001 is refused. As with the
    // other bounded fields, the word "none" is accepted besides the numbers.
    static const std::vector<RowField<R>> f = {
        Scalar("scenarioCode", &R::scenarioCode), Scalar("forceId", &R::forceId, 0, kLastForce),
        Scalar("maxDurability", &R::maxDurability, 0, 5000), List("code", &R::code),
    };
    return f;
}

template <>
const std::vector<RowField<TownRow>>& FieldsOf() {
    using R = TownRow;
    // Both scenarioCityId, a list, and cityId, a single value, name cities and share the same
    // limit, but they are separate members: setting one does not fill in the other.
    static const std::vector<RowField<R>> f = {
        Scalar("scenarioCode", &R::scenarioCode), Scalar("scenarioWord", &R::scenarioWord),
        List("scenarioCityId", &R::scenarioCityId, 0, kLastCity), Scalar("townCode", &R::townCode),
        Scalar("cityId", &R::cityId, 0, kLastCity), List("share", &R::share),
    };
    return f;
}

template <>
const std::vector<RowField<TownKindRow>>& FieldsOf() {
    using R = TownKindRow;
    // No field here is bounded beyond its type, so a number that fits the member is stored without
    // a check of its meaning.
    static const std::vector<RowField<R>> f = {
        Scalar("codeA", &R::codeA), Scalar("codeB", &R::codeB), Scalar("valueA", &R::valueA),
        Scalar("valueB", &R::valueB), Scalar("codeC", &R::codeC),
    };
    return f;
}

template <>
const std::vector<RowField<ForceRow>>& FieldsOf() {
    using R = ForceRow;
    using P = ForcePairRow;
    // The three pair fields share one pair type, whose partner is a force from 0 to 59. Only
    // relationLevels also limits the second half: "relationLevels=4:10" is accepted and
    // "relationLevels=4:11" refused, while the agreement fields let the value use its whole type.
    // Position in the list picks the slot, not the partner id, so the same partner may appear
    // twice.
    static const std::vector<RowField<R>> f = {
        Scalar("colorId", &R::colorId), Scalar("scenarioTitleCode", &R::scenarioTitleCode),
        Scalar("titleCode", &R::titleCode), Scalar("rulerId", &R::rulerId, 0, kLastOfficer),
        List("juushinId", &R::juushinId, 0, kLastOfficer), Scalar("cityRefA", &R::cityRefA, 0, kLastCity),
        Scalar("cityRefB", &R::cityRefB, 0, kLastCity), Scalar("cityRefC", &R::cityRefC, 0, kLastCity),
        Scalar("miscCodeA", &R::miscCodeA), Scalar("miscCodeC", &R::miscCodeC),
        Scalar("coalitionValue", &R::coalitionValue), Scalar("miscValue", &R::miscValue),
        Pairs("firstAgreements", &R::firstAgreements, &P::partner, 0, kLastForce, &P::value),
        Pairs("secondAgreements", &R::secondAgreements, &P::partner, 0, kLastForce, &P::value),
        Pairs("relationLevels", &R::relationLevels, &P::partner, 0, kLastForce, &P::value, 0, 10),
        Scalar("miscCodeE", &R::miscCodeE), Scalar("miscCodeF", &R::miscCodeF),
        Scalar("cityRefD", &R::cityRefD, 0, kLastCity), List("perForceCode", &R::perForceCode),
    };
    return f;
}

template <>
const std::vector<RowField<GundanRow>>& FieldsOf() {
    using R = GundanRow;
    // The table of the "corps" kind, which the source names differently from the row type. The
    // force must be from 0 to 59, and the leader and the listed officers from 0 to 1299.
    static const std::vector<RowField<R>> f = {
        Scalar("forceId", &R::forceId, 0, kLastForce), Scalar("leaderId", &R::leaderId, 0, kLastOfficer),
        List("juushinId", &R::juushinId, 0, kLastOfficer),
    };
    return f;
}

template <>
const std::vector<RowField<BushouScenarioRow>>& FieldsOf() {
    using R = BushouScenarioRow;
    // Several limits here mirror record counts in ScenarioRowKinds and must move with them:
    // juushinSkillId ends at 19 for 20 retainer skills, faceSetId at 1199 for 1200 face sets,
    // rankId at 81 for 82 court ranks, and the kizunaId half of a pair at 99 for 100 bonds. Other
    // fields have plain value ranges: baseAbility starts at 1, so 0 is refused, and ownIntimacy
    // takes "12:-100" but not "12:-101".
    static const std::vector<RowField<R>> f = {
        Scalar("kind", &R::kind, 0, 10), Scalar("sex", &R::sex, 0, 1), Scalar("profileNumber", &R::profileNumber),
        Scalar("profileCodeA", &R::profileCodeA), Scalar("profileCodeB", &R::profileCodeB),
        Scalar("birthplace", &R::birthplace, 0, 47), Scalar("birthYear", &R::birthYear, 0, 350),
        Scalar("secondYear", &R::secondYear), Scalar("thirdYear", &R::thirdYear),
        Scalar("profileFlag", &R::profileFlag, 0, 1), List("baseAbility", &R::baseAbility, 1, 100),
        List("aptitude", &R::aptitude), Scalar("auxId", &R::auxId, 0, 299),
        Scalar("juushinSkillId", &R::juushinSkillId, 0, 19), Scalar("compatibility", &R::compatibility, 0, 149),
        Scalar("familyHeadId", &R::familyHeadId, 0, kLastOfficer), Scalar("fatherId", &R::fatherId, 0, kLastOfficer),
        Scalar("motherId", &R::motherId, 0, kLastOfficer), Scalar("profileCodeE", &R::profileCodeE),
        Scalar("profileCodeF", &R::profileCodeF), List("profileSwitch", &R::profileSwitch),
        Scalar("profileCodeG", &R::profileCodeG), Scalar("profileCodeH", &R::profileCodeH),
        Scalar("profileCodeI", &R::profileCodeI), Scalar("faceSetId", &R::faceSetId, 0, 1199),
        List("spouseId", &R::spouseId, 0, kLastOfficer), Scalar("swornGroupId", &R::swornGroupId, 0, kLastOfficer),
        Scalar("linkedId4", &R::linkedId4, 0, kLastOfficer),
        Pairs("repute", &R::repute, &ReputeEntry::code, 0, 4, &ReputeEntry::value, -5000, 5000),
        Scalar("rankId", &R::rankId, 0, 81), Scalar("state", &R::state, 0, 7), Scalar("gauge", &R::gauge),
        Scalar("merit", &R::merit, 0, 60000), Scalar("serviceStartYear", &R::serviceStartYear, -400, 300),
        Scalar("gundanId", &R::gundanId, 0, kLastCorps), Scalar("cityId", &R::cityId, 0, kLastCity),
        Scalar("scenarioFlag", &R::scenarioFlag), Scalar("partnerId", &R::partnerId, 0, kLastOfficer),
        Scalar("condition", &R::condition, 0, 2), Scalar("dayMark", &R::dayMark),
        Scalar("profileCodeD", &R::profileCodeD, 0, 29),
        Pairs("skills", &R::skills, &SkillPair::skill, 0, 19, &SkillPair::level, 0, 9),
        Pairs("ownIntimacy", &R::ownIntimacy, &IntimacyPair::officerId, 0, kLastOfficer, &IntimacyPair::value, -100, 127),
        Pairs("othersIntimacy", &R::othersIntimacy, &IntimacyPair::officerId, 0, kLastOfficer, &IntimacyPair::value, -100,
              127),
        Pairs("kizuna", &R::kizuna, &KizunaSlot::partnerId, 0, kLastOfficer, &KizunaSlot::kizunaId, 0, 99),
    };
    return f;
}

template <>
const std::vector<RowField<ItemRow>>& FieldsOf() {
    using R = ItemRow;
    // Only the skill and the two owners are bounded. ownerId and prevOwnerId must name an officer
    // from 0 to 1299 or be "none"; holderPlace and holdState are independent of them, so the
    // source has to keep these fields consistent itself.
    static const std::vector<RowField<R>> f = {
        Scalar("itemKind", &R::itemKind), Scalar("gearA", &R::gearA), Scalar("gearB", &R::gearB),
        Scalar("codeD", &R::codeD), Scalar("itemType", &R::itemType), Scalar("itemValue", &R::itemValue),
        Scalar("skillId", &R::skillId, 0, 29), Scalar("skillLevel", &R::skillLevel, 0, 9), Scalar("codeE", &R::codeE),
        Scalar("valueA", &R::valueA), Scalar("codeF", &R::codeF), Scalar("codeG", &R::codeG),
        Scalar("codeH", &R::codeH), Scalar("valueB", &R::valueB), Scalar("holderPlace", &R::holderPlace),
        Scalar("ownerId", &R::ownerId, 0, kLastOfficer), Scalar("prevOwnerId", &R::prevOwnerId, 0, kLastOfficer),
        Scalar("codeI", &R::codeI), Scalar("holdState", &R::holdState),
    };
    return f;
}

template <>
const std::vector<RowField<HouseRow>>& FieldsOf() {
    // One list is the only way to set this row: values go to attr in order from element 0, and
    // more values than the array holds are an error.
    static const std::vector<RowField<HouseRow>> f = {List("attr", &HouseRow::attr)};
    return f;
}

template <>
const std::vector<RowField<HeikaRow>>& FieldsOf() {
    using R = HeikaRow;
    // The attr list and the single values are set independently, so a line may give any subset of
    // them.
    static const std::vector<RowField<R>> f = {
        List("attr", &R::attr), Scalar("valueA", &R::valueA), Scalar("valueB", &R::valueB),
        Scalar("valueC", &R::valueC), Scalar("codeA", &R::codeA), Scalar("codeB", &R::codeB),
        Scalar("valueD", &R::valueD), Scalar("codeC", &R::codeC), Scalar("codeD", &R::codeD),
        Scalar("valueE", &R::valueE), Scalar("valueF", &R::valueF),
    };
    return f;
}

template <>
const std::vector<RowField<TacticsRow>>& FieldsOf() {
    using R = TacticsRow;
    // The param list is filled from its first element. To reach a later element, a line must also
    // give a value for each one before it.
    static const std::vector<RowField<R>> f = {
        Scalar("tacticCost", &R::tacticCost), Scalar("valueA", &R::valueA), Scalar("valueB", &R::valueB),
        Scalar("codeA", &R::codeA), Scalar("codeB", &R::codeB), Scalar("codeC", &R::codeC),
        Scalar("valueC", &R::valueC), Scalar("valueD", &R::valueD), List("param", &R::param),
        Scalar("valueE", &R::valueE), Scalar("codeD", &R::codeD),
    };
    return f;
}

template <>
const std::vector<RowField<ChikeiRow>>& FieldsOf() {
    // The values are told apart only by their position, so leaving one out in the middle would
    // shift all that follow it.
    static const std::vector<RowField<ChikeiRow>> f = {List("terrainValue", &ChikeiRow::terrainValue)};
    return f;
}

template <>
const std::vector<RowField<BattleHouseKindRow>>& FieldsOf() {
    using R = BattleHouseKindRow;
    static const std::vector<RowField<R>> f = {Scalar("value", &R::value), Scalar("level", &R::level)};
    return f;
}

template <>
const std::vector<RowField<BehaviorPlanRow>>& FieldsOf() {
    using R = BehaviorPlanRow;
    // planByte is a list, while its three neighbours take a single value; a comma in one of those
    // is not a separator, as only list and pair fields split their text.
    static const std::vector<RowField<R>> f = {
        Scalar("planKind", &R::planKind), Scalar("planValue", &R::planValue), List("planByte", &R::planByte),
        Scalar("planCode", &R::planCode),
    };
    return f;
}

template <>
const std::vector<RowField<NaiseiComboRow>>& FieldsOf() {
    using R = NaiseiComboRow;
    static const std::vector<RowField<R>> f = {
        Scalar("codeA", &R::codeA), Scalar("codeB", &R::codeB), Scalar("valueA", &R::valueA),
        Scalar("valueB", &R::valueB), Scalar("valueC", &R::valueC),
    };
    return f;
}

template <>
const std::vector<RowField<QuestRow>>& FieldsOf() {
    using R = QuestRow;
    // Nine separate lists, each counted from its own element 0. A list that the line leaves out
    // keeps its default values, and too many values in one list do not spill into the next but
    // fail the line.
    static const std::vector<RowField<R>> f = {
        List("bytesA", &R::bytesA), List("wordsA", &R::wordsA), List("bytesB", &R::bytesB),
        List("wordsB", &R::wordsB), List("bytesC", &R::bytesC), List("bytesD", &R::bytesD),
        List("wordsC", &R::wordsC), List("bytesE", &R::bytesE), List("wordsD", &R::wordsD),
    };
    return f;
}

template <>
const std::vector<RowField<KaikyuuRow>>& FieldsOf() {
    // Uses the same range, 0 to 60000, as the merit field of the officer row; change the two
    // together if merit may grow.
    static const std::vector<RowField<KaikyuuRow>> f = {Scalar("meritThreshold", &KaikyuuRow::meritThreshold, 0, 60000)};
    return f;
}

template <>
const std::vector<RowField<KizunaRow>>& FieldsOf() {
    using R = KizunaRow;
    static const std::vector<RowField<R>> f = {Scalar("bondState", &R::bondState), Scalar("bondGrade", &R::bondGrade)};
    return f;
}

template <>
const std::vector<RowField<ForceColorRow>>& FieldsOf() {
    using R = ForceColorRow;
    // Two independent lists: giving baseColor does not set color, nor the other way round.
    static const std::vector<RowField<R>> f = {List("baseColor", &R::baseColor), List("color", &R::color)};
    return f;
}

template <>
const std::vector<RowField<CityTechRow>>& FieldsOf() {
    using R = CityTechRow;
    static const std::vector<RowField<R>> f = {Scalar("effectKind", &R::effectKind), Scalar("effectValue", &R::effectValue)};
    return f;
}

template <>
const std::vector<RowField<JuushinSkillRow>>& FieldsOf() {
    static const std::vector<RowField<JuushinSkillRow>> f = {Scalar("value", &JuushinSkillRow::value)};
    return f;
}

template <>
const std::vector<RowField<KaoSetRow>>& FieldsOf() {
    // The ids are checked only against their type, not against a table, so a wrong portrait number
    // passes this stage.
    static const std::vector<RowField<KaoSetRow>> f = {List("portraitId", &KaoSetRow::portraitId)};
    return f;
}

template <>
const std::vector<RowField<BattleStageRow>>& FieldsOf() {
    using R = BattleStageRow;
    // All four fields are lists with no bounds of their own, so the number of values and the range
    // of the element type are the only checks.
    static const std::vector<RowField<R>> f = {
        List("stageByte", &R::stageByte), List("stageValue", &R::stageValue), List("stageFlag", &R::stageFlag),
        List("stageWord", &R::stageWord),
    };
    return f;
}

template <>
const std::vector<RowField<MenshikiRow>>& FieldsOf() {
    using R = MenshikiRow;
    // The lower bound of -1 lets the number itself be written for year and month, beside the word
    // "none". The month otherwise runs from 0 to 11, as startMonth does in the scenario row, so 12
    // is refused.
    static const std::vector<RowField<R>> f = {
        Scalar("year", &R::year, -1, 360), Scalar("month", &R::month, -1, 11),
        Scalar("officerA", &R::officerA, 0, kLastOfficer), Scalar("officerB", &R::officerB, 0, kLastOfficer),
    };
    return f;
}

template <>
const std::vector<RowField<RankRow>>& FieldsOf() {
    using R = RankRow;
    // rankLevel and rankLevel2 are separate members, and no check ties the one to the other.
    static const std::vector<RowField<R>> f = {
        Scalar("valueA", &R::valueA), Scalar("rankKind", &R::rankKind), Scalar("rankLevel", &R::rankLevel),
        Scalar("rankLevel2", &R::rankLevel2), Scalar("codeA", &R::codeA), Scalar("valueB", &R::valueB),
    };
    return f;
}

template <>
const std::vector<RowField<ScenarioFlagRow>>& FieldsOf() {
    // Restricts the byte to 0 or 1, although its type could hold more.
    static const std::vector<RowField<ScenarioFlagRow>> f = {Scalar("set", &ScenarioFlagRow::set, 0, 1)};
    return f;
}

template <>
const std::vector<RowField<IdPairRow>>& FieldsOf() {
    using R = IdPairRow;
    // The names are purely positional; both halves are set alone, and a line may give just one of
    // them.
    static const std::vector<RowField<R>> f = {Scalar("first", &R::first), Scalar("second", &R::second)};
    return f;
}

template <>
const std::vector<RowField<FormationRow>>& FieldsOf() {
    static const std::vector<RowField<FormationRow>> f = {List("value", &FormationRow::value)};
    return f;
}

// Turns the words of one line into the bytes of a row. ApplyWords looks up each word in the field
// table and stops at the first one that is unknown, repeated or out of range, with the reason in
// why.
template <class Row>
bool ParseRow(const std::vector<std::string_view>& words, std::string* image, std::string* why) {
    // Starts from the row type's own defaults; fields that the line does not name keep them.
    Row row;
    // A failure may leave the local row half filled, but it is dropped here and *image stays as it
    // was.
    if (!fields::ApplyWords(FieldsOf<Row>(), words, &row, why)) return false;
    *image = Image(row);
    return true;
}

// The bytes of a row with nothing set, used for records that the source leaves out. For a scenario
// flag this is a single zero byte.
template <class Row>
std::string DefaultRow() {
    return Image(Row{});
}

// Ties a row type to its table entry. The width is measured from the image of a default row
// instead of being typed in, so it follows the row writer; this relies on the writer giving the
// same length for every row. ParseRow<Row> and DefaultRow<Row> are stored as plain function
// pointers, which lets callers work with a kind without knowing its row type.
template <class Row>
ScenarioRowKind Kind(const char* name, int item, int count) {
    return {name, item, count, Image(Row{}).size(), ParseRow<Row>, DefaultRow<Row>};
}

}  // namespace

const std::vector<ScenarioRowKind>& ScenarioRowKinds() {
    // Built once and shared by all callers, so pointers to its elements, such as the one
    // scenario_headers.cpp takes, remain valid. Each item number equals its position, from 0 for
    // "scenario" to 28 for "formation"; a new kind has to keep that order. The names are those
    // that the source uses, and "scenario" is also looked up by name for the headers. The third
    // argument is the record count, on which the id limits in the field tables above depend.
    static const std::vector<ScenarioRowKind> kinds = {
        Kind<ScenarioRow>("scenario", 0, 1),
        Kind<CityRow>("city", 1, 60),
        Kind<GateRow>("gate", 2, 20),
        Kind<TownRow>("town", 3, 300),
        Kind<TownKindRow>("townKind", 4, 30),
        Kind<ForceRow>("force", 5, 60),
        Kind<GundanRow>("corps", 6, 120),
        Kind<BushouScenarioRow>("officer", 7, 1300),
        Kind<ItemRow>("item", 8, 400),
        Kind<HouseRow>("house", 9, 40),
        Kind<HeikaRow>("troop", 10, 40),
        Kind<TacticsRow>("tactic", 11, 300),
        Kind<ChikeiRow>("terrain", 12, 40),
        Kind<BattleHouseKindRow>("battleBuilding", 13, 20),
        Kind<BehaviorPlanRow>("plan", 14, 50),
        Kind<NaiseiComboRow>("domesticCombo", 15, 30),
        Kind<QuestRow>("quest", 16, 100),
        Kind<KaikyuuRow>("rankClass", 17, 9),
        Kind<KizunaRow>("bond", 18, 100),
        Kind<ForceColorRow>("forceColor", 19, 70),
        Kind<CityTechRow>("cityTech", 20, 100),
        Kind<JuushinSkillRow>("retainerSkill", 21, 20),
        Kind<KaoSetRow>("faceSet", 22, 1200),
        Kind<BattleStageRow>("battleStage", 23, 90),
        Kind<MenshikiRow>("acquaintance", 24, 512),
        Kind<RankRow>("courtRank", 25, 82),
        Kind<ScenarioFlagRow>("scenarioFlag", 26, 100),
        Kind<IdPairRow>("algorithm", 27, 4),
        Kind<FormationRow>("formation", 28, 10),
    };
    return kinds;
}

}  // namespace databuild
