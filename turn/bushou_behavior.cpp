// The scheduled actions' daily walks and their ending.
#include "turn/bushou_behavior.h"

#include <algorithm>
#include <cstddef>

#include "app/call_log.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/player.h"
#include "rules/bushou_leaving.h"
#include "rules/record_ids.h"
#include "turn/city_work_completion.h"
#include "turn/lesson_visit.h"
#include "turn/persuasion_visits.h"
#include "turn/city_search.h"
#include "turn/diplomacy_actions.h"
#include "turn/gathering.h"
#include "turn/town_winning.h"

namespace {

// Officers per record. Slot 0 is the one EndBushouBehavior treats as the leader.
constexpr int kSlots = 3;
// Leaving without notices and without pausing or refreshing the strategy screen.
constexpr int kPlainLeave = 1;
// Tries at an ending before links that do not agree are cut.
constexpr int kEndPasses = 4;
constexpr int kCounterCap = 32767;

// Kinds not named here stay null through the empty initialiser, and the daily pass skips them.
constexpr std::array<BushouBehaviorHandler, 50> MakePassHandlers() {
    std::array<BushouBehaviorHandler, 50> table{};
    table[0] = table[1] = table[2] = &CheckNaiseiWorkCeiling;
    table[3] = &CheckJunsatsuWorkCeiling;
    table[4] = &CheckHeishaWorkCeiling;
    table[21] = &CheckLessonPartners;
    table[32] = &CheckGaikouStay;
    return table;
}

// A null entry weighs more here than in the pass table: the due dispatch ends the action instead
// of skipping it. A new kind that must do something on its due day therefore needs an entry.
constexpr std::array<BushouBehaviorHandler, 50> MakeDueHandlers() {
    std::array<BushouBehaviorHandler, 50> table{};
    table[0] = &FinishShijouWork;
    table[1] = &FinishNouchiWork;
    table[2] = &FinishGakushaWork;
    table[3] = &FinishJunsatsuWork;
    table[4] = &FinishHeishaWork;
    table[10] = &FinishTansakuWork;
    table[20] = &FinishTouyouVisit;
    table[21] = &FinishLesson;
    table[22] = &FinishEnkai;
    table[23] = &FinishChousaVisit;
    table[24] = &FinishKanyuuVisit;
    table[29] = &FinishMeetingDay;
    table[31] = &FinishGaikouDemand;
    table[32] = &FinishGaikouStay;
    table[33] = &FinishGaikouVisit;
    table[40] = &FinishKaijuuWork;
    table[41] = &FinishKaijuuDebate;
    return table;
}

// The kind as the walks read it: a signed byte, so 128-255 count as free.
int KindOf(const CBushouBehavior& record) { return static_cast<std::int8_t>(record.kind); }

// Both bounds matter to the callers, which use the kind as an index into the handler tables right
// after this test.
bool InUse(const CBushouBehavior& record) {
    const int kind = KindOf(record);
    return record.IsValid() && kind >= 0 && kind < CBushouBehavior::kKindCount;
}

CBushouBehavior* FindRecord(int id) {
    if (id < 0 || id >= CBushouBehavior::kCount) return nullptr;
    return &GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
}

// Works the id out from the record's position in the game's array. A null pointer or one outside
// the array gives -1, which EndBushouBehavior ignores.
int RecordIdOf(const SBushouBehaviorContext& context) {
    if (context.record == nullptr) return -1;
    const auto& records = GetGameData().bushouBehaviors;
    if (context.record < records.data() || context.record >= records.data() + records.size()) return -1;
    return static_cast<int>(context.record - records.data());
}

// The context names the record just for the length of the handler call and is null afterwards,
// even when the record was not in use.
void PassOne(SBushouBehaviorContext& context, CBushouBehavior& record) {
    context.record = &record;
    if (InUse(record)) {
        const BushouBehaviorHandler handler = g_BushouBehaviorPassHandlers[static_cast<std::size_t>(KindOf(record))];
        if (handler != nullptr) handler(context);
    }
    context.record = nullptr;
}

void Unlink(CBushou& officer) {
    officer.behaviorId = -1;
    officer.workKind = 0;  // the joined flag
}

}  // namespace

std::array<BushouBehaviorHandler, 50> g_BushouBehaviorPassHandlers = MakePassHandlers();
std::array<BushouBehaviorHandler, 50> g_BushouBehaviorDueHandlers = MakeDueHandlers();

SBushouBehaviorContext& GetBushouBehaviorPassContext() {
    static SBushouBehaviorContext context;
    return context;
}

// Separate from the pass context, so a due handler that runs a pass handler with the pass context
// keeps its own record.
SBushouBehaviorContext& GetBushouBehaviorDueContext() {
    static SBushouBehaviorContext context;
    return context;
}

void RunRecordPassHandlers() {
    RecordCall("RunRecordPassHandlers");
    SBushouBehaviorContext& context = GetBushouBehaviorPassContext();
    for (int i = 0; i < CBushouBehavior::kCount; ++i) PassOne(context, GetGameData().bushouBehaviors[static_cast<std::size_t>(i)]);
}

void RunDueRecordHandlers() {
    RecordCall("RunDueRecordHandlers");
    SBushouBehaviorContext& context = GetBushouBehaviorDueContext();
    CGame& game = GetGameData();
    for (int i = 0; i < CBushouBehavior::kCount; ++i) {
        CBushouBehavior& record = game.bushouBehaviors[static_cast<std::size_t>(i)];
        context.record = &record;
        // Read again for each record, so a day count changed by a handler counts for the records
        // after it. The cast keeps the low 16 bits: day 65537 compares as 1.
        const auto today = static_cast<std::uint16_t>(game.GetDayCount());
        if (InUse(record) && today >= record.dueDay) {
            const BushouBehaviorHandler handler = g_BushouBehaviorDueHandlers[static_cast<std::size_t>(KindOf(record))];
            if (handler != nullptr) {
                // The dispatch does not end the record after a handler. One that is left in use
                // with its due day unchanged is still due at the next dispatch.
                handler(context);
            } else {
                EndBushouBehavior(i);
            }
        }
        context.record = nullptr;
    }
}

// The context's record is null on return, so a handler that passes its own context here loses its
// record and has to note what it needs first.
void RunBushouBehaviorPassHandler(SBushouBehaviorContext& context, int recordId) {
    CBushouBehavior* record = FindRecord(recordId);
    if (record != nullptr) PassOne(context, *record);
}

void RunBushouBehaviorPassHandlerByBushou(SBushouBehaviorContext& context, int officerId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer != nullptr) RunBushouBehaviorPassHandler(context, ReadRecordId(officer->behaviorId, CBushouBehavior::kCount));
}

// Lets the leader leave through the normal rules first, and cuts the links by force just when that
// does not empty the record.
void EndBushouBehavior(int recordId) {
    CBushouBehavior* record = FindRecord(recordId);
    if (record == nullptr) return;
    // The request a story event made for the player's officer ends with his action.
    CPlayer& player = GetGameData().player;
    const int playerOfficer = ReadBushouId(player.bushouId);
    // Has to come before anyone leaves, while the slots still name the participants.
    for (int n = 0; n < kSlots; ++n)
        if (playerOfficer >= 0 && record->GetBushouId(n) == playerOfficer) player.requestFlag = 0;
    // One pass is enough when slot 0 is empty after the leader has left. Otherwise whoever stands
    // in slot 0 is tried next, four passes at most.
    for (int pass = 0; pass < kEndPasses; ++pass) {
        CBushou* leader = FindBushou(record->GetBushouId(0));
        if (leader == nullptr) break;
        LeaveBushouBehavior(leader, false, kPlainLeave);
        CBushou* next = FindBushou(record->GetBushouId(0));
        if (next == nullptr) break;
        // Someone is still listed: linked to this record, leaving takes him (and, as its leader,
        // the others) out of it.
        if (next->behaviorId < 0) next->behaviorId = static_cast<std::int16_t>(recordId);
    }
    const bool listed = std::any_of(record->bushouId.begin(), record->bushouId.end(), [](std::int16_t s) { return s >= 0; });
    // The kind is compared as a signed value: a byte of 200 reads as -56, is below the limit, and
    // so the record goes on to be cleared.
    if (!listed && KindOf(*record) >= CBushouBehavior::kKindCount) return;  // already free
    // Links that did not agree, or an action without anyone left in it: whoever still names the
    // record is let go, and the record is cleared.
    for (int n = 0; n < kSlots; ++n) {
        CBushou* officer = FindBushou(record->GetBushouId(n));
        // An officer whose link names another record keeps it; he is merely dropped from this one
        // by the Clear below.
        if (officer != nullptr && officer->behaviorId == recordId) Unlink(*officer);
    }
    record->Clear();
}

void EndCurrentBushouBehavior(SBushouBehaviorContext& context) { EndBushouBehavior(RecordIdOf(context)); }

// A progress of -1 means not set and is replaced rather than added to: -1 and 5 give 5, not 4.
// With 32760 and 20 the sum is cut to 32767; with 3 and -4 it is -1, so the progress counts as not
// set again.
void AddBushouMissionProgress(CBushou* officer, int result, int amount) {
    if (officer == nullptr) return;
    if (result >= -1 && result <= kCounterCap) officer->missionValue[0] = static_cast<std::int16_t>(result);
    std::int16_t& progress = officer->missionValue[1];
    const int sum = progress == -1 ? amount : progress + amount;
    if (sum >= -1) progress = static_cast<std::int16_t>(std::min(sum, kCounterCap));
}

// Unlike AddBushouMissionProgress, this replaces the progress and adds the amount to the third
// value. A result or progress outside -1..32767, such as -2, leaves the stored one as it was.
void SetBushouMissionCounters(CBushou* officer, int result, int progress, int amount) {
    if (officer == nullptr) return;
    if (result >= -1 && result <= kCounterCap) officer->missionValue[0] = static_cast<std::int16_t>(result);
    if (progress >= -1 && progress <= kCounterCap) officer->missionValue[1] = static_cast<std::int16_t>(progress);
    std::int16_t& counter = officer->missionValue[2];
    const int sum = counter == -1 ? amount : counter + amount;
    // The sum is held as an int and capped before the cast, so it cannot wrap in 16 bits.
    if (sum >= -1) counter = static_cast<std::int16_t>(std::min(sum, kCounterCap));
}
