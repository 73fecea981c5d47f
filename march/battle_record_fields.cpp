// The battle records' fields by meaning (see battle_record_fields.h).
#include "march/battle_record_fields.h"

#include <cstdint>

#include <algorithm>
#include <bit>
#include <cstddef>

#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_stage.h"
#include "data/butai.h"
#include "data/chikei.h"
#include "data/heika.h"

namespace {

// The none marker of the single-byte index fields. A limit passed to IndexByte must not exceed
// 255, because with a larger one the valid index 255 would be stored as this marker.
constexpr std::uint8_t kFieldNone8 = 0xFF;
constexpr int kFieldBaseCount = 500;
constexpr int kFieldStageCount = 90;
constexpr int kFieldPlaceCount = 2500;
constexpr int kFieldUnitIndexes = 20;
constexpr int kFieldCampIndexes = 12;
constexpr int kFieldSiegeRows = 25;
constexpr int kFieldAreaCount = 20;
constexpr int kFieldStageKinds = 29;
constexpr int kFieldTacticCount = 300;
constexpr int kFieldOfficerCount = 1300;
constexpr int kFieldWallsMax = 4;
constexpr int kFieldAreaMax = 256;
// The stage record's bytes: its kind (entry 0, also the field map the field battle loads) and the
// number of a city stage's walls and gates (entry 2).
constexpr std::size_t kStageKindByte = 0;
constexpr std::size_t kStageWallsByte = 2;
// The first of the eight bytes of the camps' starting states (camps 0-7) and the largest state.
constexpr std::size_t kStageCampByte = 3;
// Only the first eight camps have a starting state in the stage record, although camp indexes
// elsewhere run to 11, so the stage accessors check against this count and not against
// kFieldCampIndexes.
constexpr unsigned kStageCamps = 8;
constexpr int kStageCampStateMax = 3;
// The battle base's one-time marks and their bytes.
constexpr std::size_t kBaseHalvingByte = 0;
constexpr std::size_t kBaseGateBrokenByte = 1;
constexpr std::size_t kBaseBreakthroughByte = 2;
// The first of two bytes, one a side: side 0 counts in byte 5 and side 1 in byte 6.
constexpr std::size_t kBaseDefectionByte = 5;

// The gate for every cast of a side to an array index in this file. A side of -1 would turn into a
// huge std::size_t, so the check has to come before the cast.
bool IsFieldSide(int side) { return side == 0 || side == 1; }

// An index byte: the index when below limit, else none.
int IndexOrNone(int v, int limit) { return v >= 0 && v < limit ? v : -1; }
// The write half of IndexOrNone. With limit 20, index 19 is stored as 19 and reads back as 19,
// while 20 or -1 is stored as 0xFF, which IndexOrNone then finds at or above the limit and returns
// as -1.
std::uint8_t IndexByte(int v, int limit) { return v >= 0 && v < limit ? static_cast<std::uint8_t>(v) : kFieldNone8; }

// Copies the bit pattern and does not convert the number: 1.0f is held as the integer 0x3F800000.
// The integer words that carry floats must be read and written through this pair, since a plain
// cast would give a different value.
float FloatOf(std::int32_t bits) { return std::bit_cast<float>(bits); }
std::int32_t BitsOf(float v) { return std::bit_cast<std::int32_t>(v); }

// The groups of both sides lie in one array, side 0 first, so group n of side 1 is at
// kGroupsPerSide + n. A wrong side or number gives null, which each caller tests before it reads
// or writes.
BattleGroupRecord* GroupOf(CBattle& battle, int side, unsigned n) {
    if (!IsFieldSide(side) || n >= CBattle::kGroupsPerSide) return nullptr;
    return &battle.groups[static_cast<std::size_t>(side) * CBattle::kGroupsPerSide + n];
}
const BattleGroupRecord* GroupOf(const CBattle& battle, int side, unsigned n) {
    if (!IsFieldSide(side) || n >= CBattle::kGroupsPerSide) return nullptr;
    return &battle.groups[static_cast<std::size_t>(side) * CBattle::kGroupsPerSide + n];
}

}  // namespace

// ---- the battle base ----
namespace battle_base_field {

int GetStageId(const CBattleBase& base) { return IndexOrNone(base.byteA, kFieldStageCount); }
// A stage outside 0-89 is not rejected but clears the field: the marker is stored and GetStageId
// answers -1.
void SetStageId(CBattleBase& base, int stage) { base.byteA = IndexByte(stage, kFieldStageCount); }
int GetPlaceIndex(const CBattleBase& base) { return IndexOrNone(base.placeId, kFieldPlaceCount); }
int GetStartDay(const CBattleBase& base) { return base.value; }
// The day is cut to 16 bits without a clamp, so 65536 would be stored as 0.
void SetStartDay(CBattleBase& base, int day) { base.value = static_cast<std::uint16_t>(day); }
int GetLastFoughtDay(const CBattleBase& base) { return base.lastFoughtDay; }
int GetLastFoughtTime(const CBattleBase& base) { return base.lastFoughtTime; }
// Only the low eight bits of the battle time are kept: a time of 300 is stored as 44. The stored
// time can therefore be compared only with another time cut in the same way.
void SetLastFought(CBattleBase& base, int day, int battleTime) {
    base.lastFoughtDay = static_cast<std::uint16_t>(day);
    base.lastFoughtTime = static_cast<std::uint8_t>(battleTime & 0xFF);
}
// A cue number past the end gives 0, the same value that ClearMusicCues writes, so a caller cannot
// tell a bad number from a cleared cue.
int GetMusicCue(const CBattleBase& base, unsigned n) { return n < base.musicCue.size() ? base.musicCue[n] : 0; }
int GetSlotMusicCue(const CBattleBase& base, int side, unsigned n) {
    return IsFieldSide(side) && n < CBattleBase::kUnitSlots ? base.tally[static_cast<std::size_t>(side)][n].musicCue : 0;
}
// Clears the base's own cues and the one in each unit slot of both sides. The rest of each tally,
// such as kills, losses and merit, stays as it is. The loops take references, as a copy of the
// slots would leave the record unchanged.
void ClearMusicCues(CBattleBase& base) {
    base.musicCue.fill(0);
    for (auto& slots : base.tally)
        for (BattleTally& t : slots) t.musicCue = 0;
}
// States run from 0 to 3. Any larger byte, the none marker included, reads as -1, which is also
// the answer for a camp number past the array.
int GetCampState(const CBattleBase& base, unsigned n) { return n < base.code.size() && base.code[n] < 4 ? base.code[n] : -1; }
void SetCampState(CBattleBase& base, unsigned n, int state) {
    if (n < base.code.size()) base.code[n] = state >= 0 && state < 4 ? static_cast<std::uint8_t>(state) : kFieldNone8;
}
// The mark has no storage of its own: it is read from the same side flags as GetCommanderLost, and
// one side's flag is enough to make it true. A change to how either pair uses the flags therefore
// affects the other.
bool IsPlaceTaken(const CBattleBase& base) { return base.GetSideFlag(0) != 0 || base.GetSideFlag(1) != 0; }
// Sets the flags of both sides, so that GetCommanderLost then reads both of them as well.
void MarkPlaceTaken(CBattleBase& base) {
    base.SetSideFlag(0);
    base.SetSideFlag(1);
}
int GetCommanderLost(const CBattleBase& base, int side) { return base.GetSideFlag(side); }
void SetCommanderLost(CBattleBase& base, int side) { base.SetSideFlag(side); }
int GetDefectionCount(const CBattleBase& base, int side) { return base.GetSideFlag2(side); }
// The count stops at 255. Without the test the byte would wrap, and the 256th defection would
// bring the count back to 0.
void AddDefection(CBattleBase& base, int side) {
    if (!IsFieldSide(side)) return;
    std::uint8_t& count = base.flagByte[kBaseDefectionByte + static_cast<std::size_t>(side)];
    if (count < kFieldNone8) ++count;
}
int GetStartTroops(const CBattleBase& base, int side) { return base.GetSideAmount(side); }
// Only the exact value 1 counts as held; any other byte reads as not held.
bool IsDuelHeld(const CBattleBase& base) { return base.byteC == 1; }
void SetDuelHeld(CBattleBase& base) { base.byteC = 1; }
int GetAreaKey(const CBattleBase& base) { return base.wordC; }
void SetAreaKey(CBattleBase& base, int key) { base.wordC = static_cast<std::uint16_t>(key); }
int GetBreakthrough(const CBattleBase& base) { return base.flagByte[kBaseBreakthroughByte]; }
// The three marks from here to SetHalving take the low byte of what they are given, so 256 would
// read back as 0. The getters return the byte unchecked.
void SetBreakthrough(CBattleBase& base, int value) { base.flagByte[kBaseBreakthroughByte] = static_cast<std::uint8_t>(value); }
int GetGateBroken(const CBattleBase& base) { return base.flagByte[kBaseGateBrokenByte]; }
void SetGateBroken(CBattleBase& base, int value) { base.flagByte[kBaseGateBrokenByte] = static_cast<std::uint8_t>(value); }
int GetHalving(const CBattleBase& base) { return base.flagByte[kBaseHalvingByte]; }
void SetHalving(CBattleBase& base, int value) { base.flagByte[kBaseHalvingByte] = static_cast<std::uint8_t>(value); }

int GetKills(const CBattleBase& base, int side, unsigned n) { return base.GetTallyTotal(side, n); }
// The result of AddTallyTotal is dropped on purpose; a caller that needs the new total has to ask
// GetKills.
void AddKills(CBattleBase& base, int side, unsigned n, int d) { (void)base.AddTallyTotal(side, n, d); }
// The tally's counts are told apart by a letter alone: A is the gate damage, B the siege damage
// and C the losses. A mixed-up letter would still compile, so a getter and its setter must be
// changed together.
int GetGateDamage(const CBattleBase& base, int side, unsigned n) { return base.GetTallyCountA(side, n); }
void SetGateDamage(CBattleBase& base, int side, unsigned n, int v) { base.SetTallyCountA(side, n, v); }
int GetSiegeDamage(const CBattleBase& base, int side, unsigned n) { return base.GetTallyCountB(side, n); }
void SetSiegeDamage(CBattleBase& base, int side, unsigned n, int v) { base.SetTallyCountB(side, n, v); }
int GetLosses(const CBattleBase& base, int side, unsigned n) { return base.GetTallyCountC(side, n); }
void SetLosses(CBattleBase& base, int side, unsigned n, int v) { base.SetTallyCountC(side, n, v); }
int GetRewardMark(const CBattleBase& base, int side, unsigned n) { return base.GetTallyMark(side, n); }
int GetMerit(const CBattleBase& base, int side, unsigned n) { return base.GetTallyAmount(side, n); }
void SetMerit(CBattleBase& base, int side, unsigned n, int v) { base.SetTallyAmount(side, n, v); }

int GetHeikiKind(const CBattleBase& base, int side, unsigned n) { return base.GetKindId(side, n); }
void SetHeikiKind(CBattleBase& base, int side, unsigned n, int kind) { base.SetKindId(side, n, kind); }
int GetHeikiGrade(const CBattleBase& base, int side, unsigned n) { return base.GetKindByte(side, n); }
// Writes the array directly, so the side and slot are tested here first. A slot out of range is
// ignored, and a grade is cut to its low byte.
void SetHeikiGrade(CBattleBase& base, int side, unsigned n, int grade) {
    if (IsFieldSide(side) && n < CBattleBase::kKindSlots)
        base.kindByte[static_cast<std::size_t>(side)][n] = static_cast<std::uint8_t>(grade);
}
// The cast reads the word as unsigned. If it comes back as -25536, the durability is 40000, so
// values above 32767 do not turn negative.
int GetHeikiMaxDurability(const CBattleBase& base, int side, unsigned n) {
    return static_cast<std::uint16_t>(base.GetWordA(side, n));
}
void SetHeikiMaxDurability(CBattleBase& base, int side, unsigned n, int v) { base.SetWordA(side, n, v); }
int GetHeikiDurability(const CBattleBase& base, int side, unsigned n) {
    return static_cast<std::uint16_t>(base.GetWordB(side, n));
}
void SetHeikiDurability(CBattleBase& base, int side, unsigned n, int v) { base.SetWordB(side, n, v); }

int GetSideMorale(const CBattleBase& base, int side) { return IsFieldSide(side) ? base.GetSideValue(side) : 0; }
void SetSideMorale(CBattleBase& base, int side, int v) { base.SetSideValue(side, v); }
int GetPlayerMorale(const CBattleBase& base) { return base.GetCommonValue(); }
void SetPlayerMorale(CBattleBase& base, int v) { base.SetCommonValue(v); }

// One missing commander is enough: a base counts as free when either side's commander id is
// negative, and as in use only when both sides have one.
bool IsFree(const CBattleBase& base) { return base.GetCommanderId(0) < 0 || base.GetCommanderId(1) < 0; }

}  // namespace battle_base_field

// ---- the battle state ----
namespace battle_field {

int GetBattleBaseId(const CBattle& battle) { return IndexOrNone(battle.headerValue1, kFieldBaseCount); }
// Base indexes run to 499 and do not fit a byte, so this field holds -1 in a 16-bit word as its
// none value instead of 0xFF.
void SetBattleBaseId(CBattle& battle, int base) {
    battle.headerValue1 = static_cast<std::int16_t>(IndexOrNone(base, kFieldBaseCount));
}
// The header bytes are 0 the stage, 1 and 2 the wind's direction and level, 3 the winner, 4 the
// end kind and 5 the flags. Only the stage and the winner are checked and can be none; the others
// store the low byte of whatever is passed and return it as it stands.
int GetStageId(const CBattle& battle) { return IndexOrNone(battle.headerBytes[0], kFieldStageCount); }
void SetStageId(CBattle& battle, int stage) { battle.headerBytes[0] = IndexByte(stage, kFieldStageCount); }
// The limit of 2 leaves only the sides 0 and 1; any other byte reads as -1, no winner.
int GetWinnerSide(const CBattle& battle) { return IndexOrNone(battle.headerBytes[3], 2); }
void SetWinnerSide(CBattle& battle, int side) { battle.headerBytes[3] = IndexByte(side, 2); }
int GetEndKind(const CBattle& battle) { return battle.headerBytes[4]; }
void SetEndKind(CBattle& battle, int kind) { battle.headerBytes[4] = static_cast<std::uint8_t>(kind); }
int GetBattleTime(const CBattle& battle) { return battle.headerValue2; }
void SetBattleTime(CBattle& battle, int ticks) { battle.headerValue2 = ticks; }
int GetWindDirection(const CBattle& battle) { return battle.headerBytes[1]; }
int GetWindLevel(const CBattle& battle) { return battle.headerBytes[2]; }
void SetWind(CBattle& battle, int direction, int level) {
    battle.headerBytes[1] = static_cast<std::uint8_t>(direction);
    battle.headerBytes[2] = static_cast<std::uint8_t>(level);
}
// A timer number out of range reads as 0, just like a timer that stands at 0, and SetCampTimer
// ignores such a number.
int GetCampTimer(const CBattle& battle, unsigned n) { return n < kCampTimers ? battle.headerValues[n] : 0; }
void SetCampTimer(CBattle& battle, unsigned n, int v) {
    if (n < kCampTimers) battle.headerValues[n] = v;
}
int GetFlags(const CBattle& battle) { return battle.headerBytes[5]; }
void SetFlags(CBattle& battle, int flags) { battle.headerBytes[5] = static_cast<std::uint8_t>(flags); }
// The zone levels are signed bytes: a level below 0 stays below every level the planner tests.
int GetZoneKind(const CBattle& battle, unsigned n) { return n < kZoneKinds ? static_cast<std::int8_t>(battle.headerBytes2[n]) : -1; }
// Keeps the low byte, which GetZoneKind reads back with its sign: -1 is stored as 0xFF and returns
// as -1, but 200 would return as -56. Only -128 to 127 survive the round trip.
void SetZoneKind(CBattle& battle, unsigned n, int kind) {
    if (n < kZoneKinds) battle.headerBytes2[n] = static_cast<std::uint8_t>(kind);
}
// The facing is kept as float bits in an integer word, one word for each unit index from 0 to 19.
// An index outside that range gives 0.0, which is also a possible facing.
float GetStoredFacing(const CBattle& battle, int index) {
    return IndexOrNone(index, kFieldUnitIndexes) >= 0 ? FloatOf(battle.headerValues2[static_cast<std::size_t>(index)]) : 0.0f;
}
void SetStoredFacing(CBattle& battle, int index, float facing) {
    if (IndexOrNone(index, kFieldUnitIndexes) >= 0) battle.headerValues2[static_cast<std::size_t>(index)] = BitsOf(facing);
}
// The cast lets one comparison reject both ends: a cell index of -1 becomes 4294967295 and fails
// the test like any index past the last cell.
int GetCellMark(const CBattle& battle, int cellIndex) {
    return static_cast<unsigned>(cellIndex) < CBattle::kCellCount ? battle.cells[static_cast<std::size_t>(cellIndex)] : 0;
}
void SetCellMark(CBattle& battle, int cellIndex, int v) {
    if (static_cast<unsigned>(cellIndex) < CBattle::kCellCount)
        battle.cells[static_cast<std::size_t>(cellIndex)] = static_cast<std::uint8_t>(v);
}

// The place k is checked against kGroupMembers and not against the size of the array, because the
// entries from 10 on hold the planner's step and link and are not units.
int GetGroupMember(const CBattle& battle, int side, unsigned n, unsigned k) {
    const BattleGroupRecord* group = GroupOf(battle, side, n);
    return group != nullptr && k < kGroupMembers ? IndexOrNone(group->members[k], kFieldUnitIndexes) : -1;
}
void SetGroupMember(CBattle& battle, int side, unsigned n, unsigned k, int index) {
    BattleGroupRecord* group = GroupOf(battle, side, n);
    if (group != nullptr && k < kGroupMembers) group->members[k] = IndexByte(index, kFieldUnitIndexes);
}
int GetGroupFormation(const CBattle& battle, int side, unsigned n) {
    const BattleGroupRecord* group = GroupOf(battle, side, n);
    return group != nullptr && group->bytes[2] != kFieldNone8 ? group->bytes[2] : -1;
}
// Accepts 0 to 254 and stores anything else as none. GetSavedPlanGroup reads the same byte but
// accepts only 0 to 9, so a formation of 10 is returned by GetGroupFormation and reads as -1 in
// the plan image.
void SetGroupFormation(CBattle& battle, int side, unsigned n, int formation) {
    if (BattleGroupRecord* group = GroupOf(battle, side, n))
        group->bytes[2] = formation >= 0 && formation < kFieldNone8 ? static_cast<std::uint8_t>(formation) : kFieldNone8;
}
int GetGroupPlan(const CBattle& battle, int side, unsigned n) {
    const BattleGroupRecord* group = GroupOf(battle, side, n);
    return group != nullptr && group->bytes[3] != kFieldNone8 ? group->bytes[3] : -1;
}
// Shares its byte with planKind in the plan image, which takes only 0 to 11; GetGroupPlan itself
// returns any value up to 254.
void SetGroupPlan(CBattle& battle, int side, unsigned n, int plan) {
    if (BattleGroupRecord* group = GroupOf(battle, side, n))
        group->bytes[3] = plan >= 0 && plan < kFieldNone8 ? static_cast<std::uint8_t>(plan) : kFieldNone8;
}

// The planner's image of a group: members 0-9 the units, 10-12 the step's kind, unit and camp, 13
// the link; word A the step cell, word B the plan cell; bytes 0 and 1 the step's and the plan's
// siege weapon, 2 the formation, 3 the plan kind, 4 the plan unit, 5 the saved role (not read),
// 6 the plan camp; the eight marks the route. A group cleared keeps bytes 0, 1 and 5.
namespace {
constexpr int kFieldPlanKinds = 12;
constexpr int kFieldFormations = 10;
constexpr int kFieldStepKinds = 9;
// Reads the byte with its sign first, so 0xFF becomes -1 and 0xFE becomes -2, and both end as -1.
// For limits up to 128 the answer is the same as for the unsigned reading.
int SignedByteOrNone(std::uint8_t v, int limit) { return IndexOrNone(static_cast<std::int8_t>(v), limit); }
}  // namespace

// Each field is checked on its own, so one byte out of range becomes -1 and leaves the rest of the
// image usable. For a wrong side or group the result is a default SSavedPlanGroup, with no sign
// that the group was not found.
SSavedPlanGroup GetSavedPlanGroup(const CBattle& battle, int side, unsigned n) {
    SSavedPlanGroup out;
    const BattleGroupRecord* g = GroupOf(battle, side, n);
    if (g == nullptr) return out;
    for (std::size_t k = 0; k < kGroupMembers; ++k) out.units[k] = SignedByteOrNone(g->members[k], kFieldUnitIndexes);
    out.stepKind = SignedByteOrNone(g->members[10], kFieldStepKinds);
    out.stepUnit = SignedByteOrNone(g->members[11], kFieldUnitIndexes);
    out.stepCamp = SignedByteOrNone(g->members[12], kFieldCampIndexes);
    // Held to the number of groups a side has: the link is a group number within a side, not an
    // index into the array of both sides.
    out.linkSaved = SignedByteOrNone(g->members[13], static_cast<int>(CBattle::kGroupsPerSide));
    out.stepCell = g->wordA;
    out.planCell = g->wordB;
    out.stepWeapon = SignedByteOrNone(g->bytes[0], kFieldSiegeRows);
    out.planWeapon = SignedByteOrNone(g->bytes[1], kFieldSiegeRows);
    out.formation = SignedByteOrNone(g->bytes[2], kFieldFormations);
    out.planKind = SignedByteOrNone(g->bytes[3], kFieldPlanKinds);
    out.planUnit = SignedByteOrNone(g->bytes[4], kFieldUnitIndexes);
    out.planCamp = SignedByteOrNone(g->bytes[6], kFieldCampIndexes);
    // The loop is bounded by the route's length, so marks must have at least as many entries. Each
    // entry is an area from 0 to 19 or -1.
    for (std::size_t k = 0; k < out.route.size(); ++k) out.route[k] = SignedByteOrNone(g->marks[k], kFieldAreaCount);
    return out;
}

// Writes the whole image except byte 5, which keeps its value. Bytes 0 and 1, the two siege
// weapons, are overwritten too, so a caller that wants to keep them must first read the group with
// GetSavedPlanGroup and pass the same weapons back.
void SetSavedPlanGroup(CBattle& battle, int side, unsigned n, const SSavedPlanGroup& in) {
    BattleGroupRecord* g = GroupOf(battle, side, n);
    if (g == nullptr) return;
    for (std::size_t k = 0; k < kGroupMembers; ++k) g->members[k] = IndexByte(in.units[k], kFieldUnitIndexes);
    g->members[10] = IndexByte(in.stepKind, kFieldStepKinds);
    g->members[11] = IndexByte(in.stepUnit, kFieldUnitIndexes);
    g->members[12] = IndexByte(in.stepCamp, kFieldCampIndexes);
    g->members[13] = IndexByte(in.linkSaved, static_cast<int>(CBattle::kGroupsPerSide));
    // Cells are clamped and have no none marker: 70000 is stored as 65535, and -1 is stored as 0
    // and reads back as cell 0. The step and plan kinds have to tell whether a cell means
    // anything.
    g->wordA = static_cast<std::uint16_t>(std::clamp(in.stepCell, 0, 65535));
    g->wordB = static_cast<std::uint16_t>(std::clamp(in.planCell, 0, 65535));
    g->bytes[0] = IndexByte(in.stepWeapon, kFieldSiegeRows);
    g->bytes[1] = IndexByte(in.planWeapon, kFieldSiegeRows);
    g->bytes[2] = IndexByte(in.formation, kFieldFormations);
    g->bytes[3] = IndexByte(in.planKind, kFieldPlanKinds);
    g->bytes[4] = IndexByte(in.planUnit, kFieldUnitIndexes);
    g->bytes[6] = IndexByte(in.planCamp, kFieldCampIndexes);
    for (std::size_t k = 0; k < in.route.size(); ++k) g->marks[k] = IndexByte(in.route[k], kFieldAreaCount);
}

// A side's objectives: marks 0-3 slot A's kind, priority, unit and camp, word A its cell, byte 0
// its spare; bytes 1-4 slot B's kind, priority, unit and camp, byte 5 its spare, word B its cell.
namespace {
// Kinds, priorities and spares keep their sign and are not checked against a limit, unlike the
// units and camps, so a caller may see any value from -128 to 127.
int SideSigned(std::uint8_t v) { return static_cast<std::int8_t>(v); }
// Clamps before the cast so that a large value stays large: 200 is stored as 127, where a bare
// cast would make it read back as -56. A value of -1 becomes 0xFF and returns as -1.
std::uint8_t SideByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, -128, 127)); }
}  // namespace

// A wrong side gives a default SSideObjective. Otherwise both slots are read, whether or not they
// hold an objective.
SSideObjective GetSideObjective(const CBattle& battle, int side) {
    SSideObjective out;
    if (!IsFieldSide(side)) return out;
    const BattleSideRecord& r = battle.sides[static_cast<std::size_t>(side)];
    out.kindA = SideSigned(r.marks[0]);
    out.priorityA = SideSigned(r.marks[1]);
    out.unitA = SignedByteOrNone(r.marks[2], kFieldUnitIndexes);
    out.campA = SignedByteOrNone(r.marks[3], kFieldCampIndexes);
    out.cellA = r.wordA;
    // Slot A's spare takes byte 0, so slot B's four fields start at byte 1 and stand one place
    // later than the matching marks of slot A: kind B is byte 1 where kind A is mark 0.
    out.spareA = SideSigned(r.bytes[0]);
    out.kindB = SideSigned(r.bytes[1]);
    out.priorityB = SideSigned(r.bytes[2]);
    out.unitB = SignedByteOrNone(r.bytes[3], kFieldUnitIndexes);
    out.campB = SignedByteOrNone(r.bytes[4], kFieldCampIndexes);
    out.spareB = SideSigned(r.bytes[5]);
    out.cellB = r.wordB;
    return out;
}

// Overwrites both slots at once. To change one of them, read the pair with GetSideObjective, alter
// that slot and write it back. Bad units and camps become none, while kinds, priorities and cells
// are clamped to what their storage holds.
void SetSideObjective(CBattle& battle, int side, const SSideObjective& in) {
    if (!IsFieldSide(side)) return;
    BattleSideRecord& r = battle.sides[static_cast<std::size_t>(side)];
    r.marks[0] = SideByte(in.kindA);
    r.marks[1] = SideByte(in.priorityA);
    r.marks[2] = IndexByte(in.unitA, kFieldUnitIndexes);
    r.marks[3] = IndexByte(in.campA, kFieldCampIndexes);
    r.wordA = static_cast<std::uint16_t>(std::clamp(in.cellA, 0, 65535));
    r.bytes[0] = SideByte(in.spareA);
    r.bytes[1] = SideByte(in.kindB);
    r.bytes[2] = SideByte(in.priorityB);
    r.bytes[3] = IndexByte(in.unitB, kFieldUnitIndexes);
    r.bytes[4] = IndexByte(in.campB, kFieldCampIndexes);
    r.bytes[5] = SideByte(in.spareB);
    r.wordB = static_cast<std::uint16_t>(std::clamp(in.cellB, 0, 65535));
}

// The area strengths fill the first bytes of the plan records, nine 32-bit values a record.
namespace {
// The strengths are numbered side * 20 + area, 0 to 39, and nine go into a record. Side 1, area 5
// is number 25: record 25 / 9 = 2, at byte 25 % 9 * 4 = 28. The last, number 39, is in record 4 at
// byte 12, so five plan records are used.
std::size_t AreaStrengthPlan(int side, int area) { return static_cast<std::size_t>((side * kFieldAreaCount + area) / 9); }
// Must use the same numbering and the same nine a record as AreaStrengthPlan; a change to only one
// of them would make strengths overlap.
std::size_t AreaStrengthByte(int side, int area) { return static_cast<std::size_t>((side * kFieldAreaCount + area) % 9) * 4; }
}  // namespace

// A wrong side or area gives 0, like an area without troops. The value is put together byte by
// byte, low byte first, so it needs no alignment and does not depend on the machine's byte order.
// The bytes are widened to unsigned first, which keeps the shift by 24 clear of the sign bit.
int GetAreaStrength(const CBattle& battle, int side, int area) {
    if (!IsFieldSide(side) || IndexOrNone(area, kFieldAreaCount) < 0) return 0;
    const std::uint8_t* b = battle.plans[AreaStrengthPlan(side, area)].bytes.data() + AreaStrengthByte(side, area);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

void SetAreaStrength(CBattle& battle, int side, int area, int troops) {
    if (!IsFieldSide(side) || IndexOrNone(area, kFieldAreaCount) < 0) return;
    std::uint8_t* b = battle.plans[AreaStrengthPlan(side, area)].bytes.data() + AreaStrengthByte(side, area);
    const auto v = static_cast<std::uint32_t>(troops);
    // Writes the order GetAreaStrength reads: 70000 is 0x00011170 and is stored as 70, 11, 01, 00
    // in hexadecimal. Negative values come back unchanged, since all 32 bits are kept.
    for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A mission is kept in a timer record, with the record's next as its kind, markA and markB as the
// target unit and camp, and its two values as the elapsed frames and the deadline day. The fields
// are passed on as stored, without a range check. A slot out of range gives a default mission.
SWarMission GetMission(const CBattle& battle, unsigned slot) {
    SWarMission m;
    if (slot >= CBattle::kTimerCount) return m;
    const BattleTimerRecord& r = battle.timers[slot];
    m.giver = r.id;
    m.state = r.state;
    m.kind = r.next;
    m.targetUnit = r.markA;
    m.camp = r.markB;
    m.elapsedFrames = static_cast<std::uint32_t>(r.values[0]);
    m.deadlineDay = r.values[1];
    m.reward = r.tail[0];
    return m;
}

void SetMission(CBattle& battle, unsigned slot, const SWarMission& m) {
    if (slot >= CBattle::kTimerCount) return;
    BattleTimerRecord& r = battle.timers[slot];
    // Only the giver is checked on the way in: an officer outside 0-1299 is stored as -1. The byte
    // fields below are simply cut, so a target unit or camp of -1 is stored as 255.
    r.id = static_cast<std::int16_t>(m.giver >= 0 && m.giver < kFieldOfficerCount ? m.giver : -1);
    r.state = static_cast<std::uint8_t>(m.state);
    r.next = static_cast<std::uint8_t>(m.kind);
    r.markA = static_cast<std::uint8_t>(m.targetUnit);
    // GetMission does not read this word; clearing it keeps a value from the slot's earlier use
    // out of the new mission.
    r.word = 0;
    r.markB = static_cast<std::uint8_t>(m.camp);
    // The counter is unsigned but its word is signed. The casts in both directions keep the bits,
    // so a count above 2147483647 survives.
    r.values[0] = static_cast<std::int32_t>(m.elapsedFrames);
    r.values[1] = m.deadlineDay;
    r.tail[0] = static_cast<std::uint8_t>(m.reward);
}

int GetLastMissionClock(const CBattle& battle) { return battle.headerValue3; }
void SetLastMissionClock(CBattle& battle, int clock) { battle.headerValue3 = clock; }

}  // namespace battle_field

// ---- a battle unit record ----
namespace battle_butai_field {

int GetIndex(const CBattleButai& record) { return IndexOrNone(record.id, kFieldUnitIndexes); }
int GetButaiId(const CBattleButai& record) { return IndexOrNone(record.butaiId, CButai::kCount); }
// The three coordinates are floats held as bits in integer words, so they have to pass through
// FloatOf here and BitsOf in SetPosition.
void GetPosition(const CBattleButai& record, float out[3]) {
    for (std::size_t i = 0; i < 3; ++i) out[i] = FloatOf(record.headValues[i]);
}
void SetPosition(CBattleButai& record, float x, float y, float z) {
    record.headValues = {BitsOf(x), BitsOf(y), BitsOf(z)};
}
int GetCommand(const CBattleButai& record) { return record.headFlags[0]; }
void SetCommand(CBattleButai& record, int code) { record.headFlags[0] = static_cast<std::uint8_t>(code); }
// Read with its sign, so a group of -1 returns as -1. This byte is separate from the planner's
// group, which GetPlannerGroup takes from the order marks.
int GetOrderGroup(const CBattleButai& record) { return static_cast<std::int8_t>(record.headFlags[1]); }
void SetOrderGroup(CBattleButai& record, int group) { record.headFlags[1] = static_cast<std::uint8_t>(group); }
int GetFieldState(const CBattleButai& record) { return record.trackByte; }
void SetFieldState(CBattleButai& record, int state) { record.trackByte = static_cast<std::uint8_t>(state); }
int GetControl(const CBattleButai& record) { return record.moveBytes[0]; }
void SetControl(CBattleButai& record, int control) { record.moveBytes[0] = static_cast<std::uint8_t>(control); }
int GetPendingStart(const CBattleButai& record) { return record.moveBytes[1]; }
void SetPendingStart(CBattleButai& record, int v) { record.moveBytes[1] = static_cast<std::uint8_t>(v); }
int GetMoveLock(const CBattleButai& record) { return record.orderBytes[0]; }
void SetMoveLock(CBattleButai& record, int v) { record.orderBytes[0] = static_cast<std::uint8_t>(v); }

// The head bytes hold one flag for each officer, then one state for each, then the status kinds.
// With three officers, officer 1 has flag byte 1 and state byte 4, and the status kinds begin at
// byte 6.
int GetOfficerFlag(const CBattleButai& record, unsigned n) { return n < kOfficers ? record.headBytes[n] : -1; }
void SetOfficerFlag(CBattleButai& record, unsigned n, int flag) {
    if (n < kOfficers) record.headBytes[n] = static_cast<std::uint8_t>(flag);
}
int GetOfficerState(const CBattleButai& record, unsigned n) { return n < kOfficers ? record.headBytes[kOfficers + n] : -1; }
void SetOfficerState(CBattleButai& record, unsigned n, int state) {
    if (n < kOfficers) record.headBytes[kOfficers + n] = static_cast<std::uint8_t>(state);
}

int GetTacticId(const CBattleButai& record, unsigned n) {
    return n < kTactics ? IndexOrNone(record.slotWords[n], kFieldTacticCount) : -1;
}
// Each tactic array is split in two halves of kTactics entries: the words hold the ids and then
// the remaining steps, the bytes hold the assisting units and then the levels. Hence the level is
// offset by kTactics and the assisting unit is not.
int GetTacticLevel(const CBattleButai& record, unsigned n) { return n < kTactics ? record.slotBytes[kTactics + n] : 0; }
// Sets only the id and the level. The remaining steps and the assisting unit keep their old
// values, so a slot that is used again needs SetTacticRemaining and SetTacticAssistUnit as well.
// An unknown tactic is stored as -1, but its level is still written.
void SetTactic(CBattleButai& record, unsigned n, int tactic, int level) {
    if (n >= kTactics) return;
    record.slotWords[n] = static_cast<std::int16_t>(IndexOrNone(tactic, kFieldTacticCount));
    record.slotBytes[kTactics + n] = static_cast<std::uint8_t>(level);
}
// The word is signed but holds an unsigned count: 40000 steps are stored as -25536, and the cast
// brings back 40000.
int GetTacticRemaining(const CBattleButai& record, unsigned n) {
    return n < kTactics ? static_cast<std::uint16_t>(record.slotWords[kTactics + n]) : 0;
}
void SetTacticRemaining(CBattleButai& record, unsigned n, int steps) {
    if (n < kTactics) record.slotWords[kTactics + n] = static_cast<std::int16_t>(static_cast<std::uint16_t>(steps));
}
// None is 255 here and not -1 as in the other unit getters, and the byte is returned without a
// range check, so a caller must test it before using it as an index.
int GetTacticAssistUnit(const CBattleButai& record, unsigned n) { return n < kTactics ? record.slotBytes[n] : 255; }
void SetTacticAssistUnit(CBattleButai& record, unsigned n, int index) {
    if (n < kTactics) record.slotBytes[n] = static_cast<std::uint8_t>(index);
}

// The status kinds follow the officers' two byte triples; their values and timers are the
// record's first twenty words.
int GetStatusKind(const CBattleButai& record, unsigned n) { return n < kStatuses ? record.headBytes[2 * kOfficers + n] : kFieldNone8; }
int GetStatusValue(const CBattleButai& record, unsigned n) { return n < kStatuses ? record.headWords[n] : 0; }
int GetStatusTimer(const CBattleButai& record, unsigned n) { return n < kStatuses ? record.headWords[kStatuses + n] : 0; }
// Writes the three parts of one status together so that they cannot get out of step. With three
// officers and ten statuses, status 4 has its kind in head byte 10, its value in head word 4 and
// its timer in head word 14. A number past kStatuses is ignored.
void SetStatus(CBattleButai& record, unsigned n, int kind, int value, int timer) {
    if (n >= kStatuses) return;
    record.headBytes[2 * kOfficers + n] = static_cast<std::uint8_t>(kind);
    record.headWords[n] = static_cast<std::int16_t>(value);
    record.headWords[kStatuses + n] = static_cast<std::int16_t>(timer);
}
// The word straight after the status values and timers, so its place moves with kStatuses. It is
// read as unsigned, whereas the status words before it keep their sign.
int GetOrderBlockCount(const CBattleButai& record) { return static_cast<std::uint16_t>(record.headWords[2 * kStatuses]); }
void SetOrderBlockCount(CBattleButai& record, int count) { record.headWords[2 * kStatuses] = static_cast<std::int16_t>(count); }
int GetRampage(const CBattleButai& record) { return record.orderBytes[1]; }
void SetRampage(CBattleButai& record, int v) { record.orderBytes[1] = static_cast<std::uint8_t>(v); }
int GetPlanTargetKind(const CBattleButai& record) { return record.orderBytes[2]; }
void SetPlanTargetKind(CBattleButai& record, int kind) { record.orderBytes[2] = static_cast<std::uint8_t>(kind); }
int GetKeepKind24(const CBattleButai& record) { return record.orderMarks[3]; }
void SetKeepKind24(CBattleButai& record, int v) { record.orderMarks[3] = static_cast<std::uint8_t>(v); }

// The order bytes are shared by several accessors: 0 the move lock, 1 the rampage, 2 the plan's
// target kind, 3 the formation's leader and 4 its next unit. Only the last two are unit indexes
// with a none marker.
int GetFormationLeader(const CBattleButai& record) { return IndexOrNone(record.orderBytes[3], kFieldUnitIndexes); }
void SetFormationLeader(CBattleButai& record, int index) { record.orderBytes[3] = IndexByte(index, kFieldUnitIndexes); }
int GetFormationNext(const CBattleButai& record) { return IndexOrNone(record.orderBytes[4], kFieldUnitIndexes); }
void SetFormationNext(CBattleButai& record, int index) { record.orderBytes[4] = IndexByte(index, kFieldUnitIndexes); }
int GetFormationFlag(const CBattleButai& record) { return record.tailBytes[2]; }
void SetFormationFlag(CBattleButai& record, int v) { record.tailBytes[2] = static_cast<std::uint8_t>(v); }
// The slot keeps its sign, while the wait and the release in the next two words are read as
// unsigned and so can count up to 65535 frames.
int GetFormationSlot(const CBattleButai& record) { return record.moveWords[0]; }
void SetFormationSlot(CBattleButai& record, int slot) { record.moveWords[0] = static_cast<std::int16_t>(slot); }
int GetFormationWait(const CBattleButai& record) { return static_cast<std::uint16_t>(record.moveWords[1]); }
void SetFormationWait(CBattleButai& record, int frames) { record.moveWords[1] = static_cast<std::int16_t>(frames); }
int GetFormationRelease(const CBattleButai& record) { return static_cast<std::uint16_t>(record.moveWords[2]); }
void SetFormationRelease(CBattleButai& record, int frames) { record.moveWords[2] = static_cast<std::int16_t>(frames); }

// Read with its sign, so the build timer can go below 0. The struck and collapse countdowns in the
// words beside it are read as unsigned, and a stored -1 would come back from them as 65535.
int GetBuildTimer(const CBattleButai& record) { return record.counterWords[2]; }
void SetBuildTimer(CBattleButai& record, int frames) { record.counterWords[2] = static_cast<std::int16_t>(frames); }
int GetStruckCountdown(const CBattleButai& record) { return static_cast<std::uint16_t>(record.counterWords[0]); }
void SetStruckCountdown(CBattleButai& record, int frames) { record.counterWords[0] = static_cast<std::int16_t>(frames); }
int GetCollapseCountdown(const CBattleButai& record) { return static_cast<std::uint16_t>(record.counterWords[1]); }
void SetCollapseCountdown(CBattleButai& record, int frames) { record.counterWords[1] = static_cast<std::int16_t>(frames); }

int GetDuelWins(const CBattleButai& record, unsigned n) { return n < kOfficers ? record.counterBytes[n] : 0; }
void SetDuelWins(CBattleButai& record, unsigned n, int v) {
    if (n < kOfficers) record.counterBytes[n] = static_cast<std::uint8_t>(v);
}
// The losses are not beside the wins but in the first bytes of the area bytes, just before the
// attachments; kAttachmentFirst must leave room for one byte an officer.
int GetDuelLosses(const CBattleButai& record, unsigned n) { return n < kOfficers ? record.areaBytes[n] : 0; }
void SetDuelLosses(CBattleButai& record, unsigned n, int v) {
    if (n < kOfficers) record.areaBytes[n] = static_cast<std::uint8_t>(v);
}
// Groups run from 0 to 24 and any other byte reads as -1. SetPlannerGroup repeats the limit of 25,
// so the two must change together.
int GetPlannerGroup(const CBattleButai& record) {
    const int group = static_cast<std::int8_t>(record.orderMarks[0]);
    return group >= 0 && group < 25 ? group : -1;
}
void SetPlannerGroup(CBattleButai& record, int group) { record.orderMarks[0] = static_cast<std::uint8_t>(group >= 0 && group < 25 ? group : 0xFF); }
int GetLaunchedWeapon(const CBattleButai& record) { return IndexOrNone(record.orderByte, kFieldSiegeRows); }
void SetLaunchedWeapon(CBattleButai& record, int index) { record.orderByte = IndexByte(index, kFieldSiegeRows); }
// This target uses 0xFF for none. The strike target is a separate field among the area bytes with
// another coding, the index + 1, so raw bytes must not be copied between them.
int GetTargetUnit(const CBattleButai& record) { return IndexOrNone(record.tailBytes[0], kFieldUnitIndexes); }
void SetTargetUnit(CBattleButai& record, int index) { record.tailBytes[0] = IndexByte(index, kFieldUnitIndexes); }
int GetTalkMark(const CBattleButai& record) { return record.tailBytes[1]; }
void SetTalkMark(CBattleButai& record, int v) { record.tailBytes[1] = static_cast<std::uint8_t>(v); }

// The soldiers' marks lie after the attachments and the plan order, at the end of the area bytes.
namespace {
// Fixed offsets into the area bytes. The marks take bytes 300 to 307, with the fatigue's second
// byte last, so the array needs at least 308 bytes. Moving one of them must not let it run into
// its neighbour.
constexpr std::size_t kFieldLossClassAt = 300;
constexpr std::size_t kFieldBehaviourAt = 301;
constexpr std::size_t kFieldEncounterOfficerAt = 302;  // two bytes, low first; officer + 1, 0 none
constexpr std::size_t kFieldEncounterMarkAt = 304;
constexpr std::size_t kFieldFollowFlagAt = 305;
constexpr std::size_t kFieldFatigueAt = 306;  // two bytes, low first
constexpr int kFieldOfficerIds = 1300;
}  // namespace

// Anything above 2 reads as 2, and SetLossClass clamps to the same range, so callers may rely on 0
// to 2.
int GetLossClass(const CBattleButai& record) { return std::min<int>(record.areaBytes[kFieldLossClassAt], 2); }
void SetLossClass(CBattleButai& record, int v) { record.areaBytes[kFieldLossClassAt] = static_cast<std::uint8_t>(std::clamp(v, 0, 2)); }
int GetBehaviourMark(const CBattleButai& record) { return record.areaBytes[kFieldBehaviourAt]; }
void SetBehaviourMark(CBattleButai& record, int v) { record.areaBytes[kFieldBehaviourAt] = static_cast<std::uint8_t>(v); }
// Joins the low and the high byte and takes off the 1 that SetEncounterOfficer adds. A zeroed
// record gives 0 and so reads as no officer, and a number above 1300 does the same.
int GetEncounterOfficer(const CBattleButai& record) {
    const int v = record.areaBytes[kFieldEncounterOfficerAt] | record.areaBytes[kFieldEncounterOfficerAt + 1] << 8;
    return v >= 1 && v <= kFieldOfficerIds ? v - 1 : -1;
}
// Officer 700 is stored as 701, which is 0x02BD: first BD, then 02. An officer outside 0-1299 is
// stored as 0, none.
void SetEncounterOfficer(CBattleButai& record, int officer) {
    const int v = officer >= 0 && officer < kFieldOfficerIds ? officer + 1 : 0;
    record.areaBytes[kFieldEncounterOfficerAt] = static_cast<std::uint8_t>(v & 0xFF);
    record.areaBytes[kFieldEncounterOfficerAt + 1] = static_cast<std::uint8_t>(v >> 8);
}
int GetEncounterMark(const CBattleButai& record) { return record.areaBytes[kFieldEncounterMarkAt]; }
void SetEncounterMark(CBattleButai& record, int v) { record.areaBytes[kFieldEncounterMarkAt] = static_cast<std::uint8_t>(v); }
int GetFollowFlag(const CBattleButai& record) { return record.areaBytes[kFieldFollowFlagAt]; }
// Any value but 0 is stored as 1, so the flag can be compared with 1 when it is read.
void SetFollowFlag(CBattleButai& record, int v) { record.areaBytes[kFieldFollowFlagAt] = static_cast<std::uint8_t>(v != 0 ? 1 : 0); }
int GetMissionHighlight(const CBattleButai& record) { return record.missionHighlight; }
void SetMissionHighlight(CBattleButai& record, int v) { record.missionHighlight = static_cast<std::uint8_t>(v != 0 ? 1 : 0); }

// The fighting timers lie just before the soldiers' marks, two bytes each (low first) but for the
// recovery and the marked unit (its index + 1, 0 none), so that a record that never held them reads
// 0 and none.
namespace {
constexpr std::size_t kFieldRoutTimerAt = 268;
constexpr std::size_t kFieldFightTimerAt = 270;
constexpr std::size_t kFieldStrikeCooldownAt = 272;
constexpr std::size_t kFieldAttackIntervalAt = 274;
constexpr std::size_t kFieldStrikeRecoveryAt = 276;
constexpr std::size_t kFieldStrikeTargetAt = 277;
constexpr std::size_t kFieldIdleCounterAt = 278;
constexpr std::size_t kFieldRecentTacticsAt = 280;
constexpr std::size_t kFieldLossHistoryAt = 282;  // nine words, to 299
// Ties the length of the history to the space it has: 282 + 2 * 9 = 300, where the loss class
// begins. A longer history stops the build here instead of overwriting the loss class.
static_assert(kFieldLossHistoryAt + 2 * kLossHistory == kFieldLossClassAt);
int TimerWord(const CBattleButai& record, std::size_t at) { return record.areaBytes[at] | record.areaBytes[at + 1] << 8; }
// Clamps where SetAreaWord cuts: -5 is stored as 0 and 70000 as 65535. A timer counted down past 0
// therefore stays at 0 and does not jump to a large value.
void SetTimerWord(CBattleButai& record, std::size_t at, int v) {
    const int w = std::clamp(v, 0, 0xFFFF);
    record.areaBytes[at] = static_cast<std::uint8_t>(w & 0xFF);
    record.areaBytes[at + 1] = static_cast<std::uint8_t>(w >> 8);
}
}  // namespace

int GetFatigue(const CBattleButai& record) { return TimerWord(record, kFieldFatigueAt); }
void SetFatigue(CBattleButai& record, int v) { SetTimerWord(record, kFieldFatigueAt, v); }
int GetRoutTimer(const CBattleButai& record) { return TimerWord(record, kFieldRoutTimerAt); }
void SetRoutTimer(CBattleButai& record, int frames) { SetTimerWord(record, kFieldRoutTimerAt, frames); }
int GetFightTimer(const CBattleButai& record) { return TimerWord(record, kFieldFightTimerAt); }
void SetFightTimer(CBattleButai& record, int frames) { SetTimerWord(record, kFieldFightTimerAt, frames); }
int GetStrikeCooldown(const CBattleButai& record) { return TimerWord(record, kFieldStrikeCooldownAt); }
void SetStrikeCooldown(CBattleButai& record, int frames) { SetTimerWord(record, kFieldStrikeCooldownAt, frames); }
int GetAttackInterval(const CBattleButai& record) { return TimerWord(record, kFieldAttackIntervalAt); }
void SetAttackInterval(CBattleButai& record, int ticks) { SetTimerWord(record, kFieldAttackIntervalAt, ticks); }
int GetStrikeRecovery(const CBattleButai& record) { return record.areaBytes[kFieldStrikeRecoveryAt]; }
// The recovery has a single byte, so it stops at 255 frames and not at 65535 like the timers
// beside it.
void SetStrikeRecovery(CBattleButai& record, int frames) {
    record.areaBytes[kFieldStrikeRecoveryAt] = static_cast<std::uint8_t>(std::clamp(frames, 0, 0xFF));
}
// Byte 0 becomes -1 and reads as none, byte 20 is unit 19, and any byte from 21 on falls outside
// the limit and also reads as none.
int GetStrikeTarget(const CBattleButai& record) { return IndexOrNone(record.areaBytes[kFieldStrikeTargetAt] - 1, kFieldUnitIndexes); }
// IndexOrNone turns a bad index into -1 before the 1 is added, so such an index is stored as 0,
// none.
void SetStrikeTarget(CBattleButai& record, int index) {
    record.areaBytes[kFieldStrikeTargetAt] = static_cast<std::uint8_t>(IndexOrNone(index, kFieldUnitIndexes) + 1);
}
int GetIdleCounter(const CBattleButai& record) { return TimerWord(record, kFieldIdleCounterAt); }
void SetIdleCounter(CBattleButai& record, int frames) { SetTimerWord(record, kFieldIdleCounterAt, frames); }
int GetRecentTactics(const CBattleButai& record) { return TimerWord(record, kFieldRecentTacticsAt); }
void SetRecentTactics(CBattleButai& record, int v) { SetTimerWord(record, kFieldRecentTacticsAt, v); }
// Entry 0 is the latest value that PushLossHistory stored and higher numbers are older. An entry
// past the end reads as 0.
int GetLossHistory(const CBattleButai& record, unsigned n) { return n < kLossHistory ? TimerWord(record, kFieldLossHistoryAt + 2 * n) : 0; }
void SetLossHistory(CBattleButai& record, unsigned n, int troops) {
    if (n < kLossHistory) SetTimerWord(record, kFieldLossHistoryAt + 2 * n, troops);
}
void PushLossHistory(CBattleButai& record, int troops) {
    // Runs from the oldest entry down, so each value is copied before it is overwritten; going
    // upwards would spread entry 0 over the whole history. The former entry 8 is dropped. Stopping
    // at n > 0 also keeps the unsigned n - 1 from wrapping.
    for (unsigned n = kLossHistory - 1; n > 0; --n) SetLossHistory(record, n, GetLossHistory(record, n - 1));
    SetLossHistory(record, 0, troops);
}

// The attachments follow the duel losses in the record's area bytes, five bytes each: the kind,
// the count and the id (low byte first).
namespace {
constexpr std::size_t kAttachmentFirst = 3;
constexpr std::size_t kAttachmentBytes = 5;
int AreaWord(const CBattleButai& record, std::size_t at) { return record.areaBytes[at] | record.areaBytes[at + 1] << 8; }
// Keeps the low 16 bits without a clamp: 70000 would be stored as 4464.
void SetAreaWord(CBattleButai& record, std::size_t at, int v) {
    record.areaBytes[at] = static_cast<std::uint8_t>(v & 0xFF);
    record.areaBytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
// Attachment 2 starts at byte 3 + 5 * 2 = 13, with its count in bytes 14 and 15 and its id in 16
// and 17. The number is not checked here, so each caller tests it against kAttachments first.
std::size_t AttachmentAt(unsigned n) { return kAttachmentFirst + kAttachmentBytes * n; }
}  // namespace
// Kinds run from 0 to 6 and any other byte reads as -1. The count and the id are returned whatever
// the kind is, so a caller should test the kind before it uses them.
int GetAttachmentKind(const CBattleButai& record, unsigned n) {
    return n < kAttachments && record.areaBytes[AttachmentAt(n)] <= 6 ? record.areaBytes[AttachmentAt(n)] : -1;
}
int GetAttachmentCount(const CBattleButai& record, unsigned n) { return n < kAttachments ? AreaWord(record, AttachmentAt(n) + 1) : 0; }
int GetAttachmentId(const CBattleButai& record, unsigned n) { return n < kAttachments ? AreaWord(record, AttachmentAt(n) + 3) : 0; }
// The kind is stored unchecked as a byte. Passing -1 stores 255, which GetAttachmentKind reads as
// -1, and so empties the place.
void SetAttachment(CBattleButai& record, unsigned n, int kind, int count, int id) {
    if (n >= kAttachments) return;
    record.areaBytes[AttachmentAt(n)] = static_cast<std::uint8_t>(kind);
    SetAreaWord(record, AttachmentAt(n) + 1, count);
    SetAreaWord(record, AttachmentAt(n) + 3, id);
}

// Points into the record itself, so changes made through the battle_order_field functions take
// effect at once, and the pointer must not outlive the record. It is null when n is not below
// kOrders.
BattleButaiTrack* GetOrder(CBattleButai& record, unsigned n) { return n < kOrders ? &record.tracks[n] : nullptr; }
const BattleButaiTrack* GetOrder(const CBattleButai& record, unsigned n) { return n < kOrders ? &record.tracks[n] : nullptr; }

}  // namespace battle_butai_field

// ---- an order entry ----
// Its 21 bytes: the kind and the second spare byte, the target cell, the target unit, camp and
// siege row among their spare bytes, the value, and the first spare byte.
namespace battle_order_field {

int GetKind(const BattleButaiTrack& order) { return order.state[0]; }
void SetKind(BattleButaiTrack& order, int kind) { order.state[0] = static_cast<std::uint8_t>(kind); }
int GetCellX(const BattleButaiTrack& order) { return order.valueA; }
int GetCellZ(const BattleButaiTrack& order) { return order.valueB; }
void SetCell(BattleButaiTrack& order, int cx, int cz) {
    order.valueA = cx;
    order.valueB = cz;
}
float GetValue(const BattleButaiTrack& order) { return order.weight; }
void SetValue(BattleButaiTrack& order, float value) { order.weight = value; }
// The weight holds either a float or a unit index in its raw bits, and the entry's value does not
// tell which, so the caller must know. A true value of 1.0 has bits far above the limit and reads
// as -1, but 0.0 has all bits clear and reads as unit 0.
int GetValueUnit(const BattleButaiTrack& order) { return IndexOrNone(std::bit_cast<std::int32_t>(order.weight), kFieldUnitIndexes); }
// Stores the integer's bits, not its value as a float: unit 5 looks like a tiny number close to 0,
// and none, with all its bits set, is a NaN. GetValue gives nothing useful on such an entry.
void SetValueUnit(BattleButaiTrack& order, int index) {
    order.weight = std::bit_cast<float>(static_cast<std::int32_t>(IndexOrNone(index, kFieldUnitIndexes)));
}
// The targets use marks 0, 2 and 4; the entries between them are spare bytes and have no accessor
// here.
int GetTargetUnit(const BattleButaiTrack& order) { return IndexOrNone(order.marks[0], kFieldUnitIndexes); }
void SetTargetUnit(BattleButaiTrack& order, int index) { order.marks[0] = IndexByte(index, kFieldUnitIndexes); }
int GetTargetCamp(const BattleButaiTrack& order) { return IndexOrNone(order.marks[2], kFieldCampIndexes); }
void SetTargetCamp(BattleButaiTrack& order, int camp) { order.marks[2] = IndexByte(camp, kFieldCampIndexes); }
int GetTargetSiegeRow(const BattleButaiTrack& order) { return IndexOrNone(order.marks[4], kFieldSiegeRows); }
void SetTargetSiegeRow(BattleButaiTrack& order, int row) { order.marks[4] = IndexByte(row, kFieldSiegeRows); }
// The marks are filled after the reset, as the assignment would wipe the markers if it came
// second. With 0xFF in them the target unit, camp and siege row all read as -1; a 0 left there
// would name index 0.
void Empty(BattleButaiTrack& order) {
    order = BattleButaiTrack{};
    order.marks.fill(kFieldNone8);
}

}  // namespace battle_order_field

// ---- a battle stage ----
namespace battle_stage_field {

int GetKind(const CBattleStage& stage) { return IndexOrNone(stage.stageByte[kStageKindByte], kFieldStageKinds); }
// A larger number in the record is cut to 4 and not treated as an error, so loops over the walls
// have a fixed upper bound.
int GetWallCount(const CBattleStage& stage) { return std::min<int>(stage.stageByte[kStageWallsByte], kFieldWallsMax); }
// The lower bound of 1 means that the width is never 0, even for a stage whose word is 0; the
// depth follows the same rule.
int GetAreaWidth(const CBattleStage& stage) { return std::clamp<int>(stage.stageWord[0], 1, kFieldAreaMax); }
int GetAreaDepth(const CBattleStage& stage) { return std::clamp<int>(stage.stageWord[1], 1, kFieldAreaMax); }
// Camp 0 is read from byte 3 and camp 7 from byte 10. Camps from 8 on have no byte and give -1, as
// does a state above 3.
int GetCampStart(const CBattleStage& stage, unsigned camp) {
    if (camp >= kStageCamps) return -1;
    const int state = stage.stageByte[kStageCampByte + camp];
    return state <= kStageCampStateMax ? state : -1;
}
void SetCampStart(CBattleStage& stage, unsigned camp, int state) {
    if (camp >= kStageCamps) return;
    stage.stageByte[kStageCampByte + camp] = state >= 0 && state <= kStageCampStateMax ? static_cast<std::uint8_t>(state) : kFieldNone8;
}
// Any negative value counts as no weapon and is evened out to -1. The cell is not checked against
// the size of the stage.
int GetFixedWeaponCell(const CBattleStage& stage, unsigned k) {
    return k < kFixedWeapons && stage.stageValue[k] >= 0 ? stage.stageValue[k] : -1;
}

}  // namespace battle_stage_field

// ---- the troop kinds ----
// A troop kind's class is its first attribute byte, its range the seventh, its durability base
// its first value (which the gates' set-up reads too).
namespace heika_field {

int GetClass(const CHeika& heika) { return heika.attr[0] <= 5 ? heika.attr[0] : -1; }
// The value is read as a signed word first, so 0xFFFF becomes -1 and is kept, as the range begins
// at -1. Without the cast an unsigned 65535 would be clamped to 5000.
int GetDurabilityBase(const CHeika& heika) { return std::clamp<int>(static_cast<std::int16_t>(heika.valueA), -1, 5000); }
int GetRange(const CHeika& heika) { return std::min<int>(heika.attr[6], 250); }
// An effect above 2 falls back to 0, unlike an unknown class, which gives -1; callers get a usable
// effect for every kind.
int GetStrikeEffect(const CHeika& heika) { return heika.codeB <= 2 ? heika.codeB : 0; }
bool IsRanged(const CHeika& heika) { return heika.codeA != 0; }
// A negative word gives a cooldown of 0, so the result can be used as a count without a further
// test.
int GetStrikeCooldown(const CHeika& heika) { return std::clamp<int>(static_cast<std::int16_t>(heika.valueC), 0, 30000); }
int GetUnitDamageStrength(const CHeika& heika) { return std::min<int>(heika.attr[7], 250); }
int GetStructureDamageStrength(const CHeika& heika) { return std::min<int>(heika.attr[8], 250); }

}  // namespace heika_field


// ---- the terrain kinds ----
// A terrain kind's five values: the footing class (which the officers' field work also reads as
// its experience), the blocked byte, the class the ground height reads, the move cost and the
// ground class.
namespace chikei_field {

int GetTerrainId(const CChikei& terrain) { return terrain.id < CChikei::kCount ? terrain.id : -1; }
// The blocked byte and the move cost are returned as stored, while the ground and footing classes
// below are checked and can be -1.
int GetBlocked(const CChikei& terrain) { return terrain.terrainValue[1]; }
int GetMoveCost(const CChikei& terrain) { return terrain.terrainValue[3]; }
// Only classes 0 to 2 are known. Any other byte gives -1, which a caller has to test before it
// uses the class as an index.
int GetGroundClass(const CChikei& terrain) { return terrain.terrainValue[4] <= 2 ? terrain.terrainValue[4] : -1; }
int GetFootingClass(const CChikei& terrain) { return terrain.terrainValue[0] <= 2 ? terrain.terrainValue[0] : -1; }

}  // namespace chikei_field
