/*
 * Turns a chosen visit lesson into spoken messages and one behaviour record shared by both
 * officers. The request object links the visit window to the command: Init resolves its two
 * officer ids to pointers, Run obtains or checks the ability, ShowMessages speaks the lines and
 * Apply books the result. Apply depends on the flag that ShowMessages sets, so two computer
 * officers get a plain wait instead of a lesson record. Init must come before Run, while
 * CanExecute works from the player and the request alone.
 */
#include "command/lesson_command.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "dialogs/shiji_dlg.h"
#include "rules/bushou_learning.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_values.h"
#include "rules/city_arrival.h"
#include "rules/daily_processing.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kLessonLock = 8 * 8 + 1;  // lock byte 8, bit 0x02
constexpr int kMsgLessonLocked = 12528;
constexpr int kLessonKind = 21;
constexpr int kLessonDays = 20;
constexpr int kVisitingKind = 2;
// The three tables are indexed by ability 0-3 and their ids do not rise with the index, so an id
// cannot be computed from the first one.
constexpr int kOpening[4] = {12225, 12224, 12226, 12227};
constexpr int kAnswer[4] = {12230, 12228, 12232, 12234};
constexpr int kTeaching[4] = {12231, 12229, 12233, 12235};

bool IsPlayer(const CBushou* o) { return o != nullptr && HasPlayerBushou() && o->id == GetPlayerBushouId(); }
// The stored ability as the messages show it: 0 counts as 1.
int Shown(const CBushou& o, int n) { return std::clamp<int>(o.ability[static_cast<std::size_t>(n)], 1, 100); }

void LessonSpeak(int speaker, int messageId) {
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)), 0);
}
void Officers(int a, int b) {
    CMessageManager& m = GetMessageManager();
    m.SetBushouArgs(a, b, -1, -1, -1);
}

}  // namespace

// The same object is returned on each call. The chosen ability is read from it again in
// ShowMessages and Apply, so it must not change until Run has ended.
SShijiRequest& GetShijiRequest() {
    static SShijiRequest request;
    return request;
}

void CCmdShijiExec::Init() {
    *this = CCmdShijiExec{};
    const SShijiRequest& r = GetShijiRequest();
    actor = FindBushou(r.actor);
    if (actor == nullptr) return;
    visited = FindBushou(r.visited);
    actorIsPlayer = IsPlayer(actor) ? 1 : 0;
    visitedIsPlayer = IsPlayer(visited) ? 1 : 0;
}

// Without a player's officer the reason is left unwritten. Being in the wrong kind of place gives
// false with the reason still -1, so a caller must not take -1 as permission.
bool CCmdShijiExec::CanExecute(int* reason) const {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    if (reason != nullptr) *reason = -1;
    if (IsCommandLockSet(kLessonLock)) {
        if (reason != nullptr) *reason = kMsgLessonLocked;
        return false;
    }
    if (player->GetLocationKind() != kVisitingKind) return false;
    int code = -1;
    if (CanPlayerLearnFrom(&code, player->id, GetShijiRequest().visited)) return true;
    if (reason != nullptr) *reason = code == 1 ? 12222 : 12223;
    return false;
}

bool CCmdShijiExec::Run() {
    if (actor == nullptr || visited == nullptr) return false;
    SShijiRequest& r = GetShijiRequest();
    // A computer actor gets no dialog, so his ability must already be in the request; the default
    // 4 is refused here.
    if (actorIsPlayer == 0) {
        if (r.kind < 0 || r.kind > 3) return false;
    } else if (!RunShijiDialog(&r)) {
        return false;
    }
    ShowMessages();
    Apply();
    return true;
}

void CCmdShijiExec::ShowMessages() {
    if (actor == nullptr || visited == nullptr || (actorIsPlayer == 0 && visitedIsPlayer == 0)) return;
    const int kind = GetShijiRequest().kind;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    Officers(actor->id, visited->id);
    if (kind < 0 || kind > 3) return;
    m.SetNumberArgs(Shown(*actor, kind), Shown(*visited, kind), 0, 0, 0);
    LessonSpeak(actor->id, kOpening[kind]);
    if (visitedIsPlayer != 0) GetMessageWin().CloseMessage(true);
    shown = 1;
    Officers(visited->id, actor->id);
    m.SetNumberArgs(actor->GetAbility(kind), visited->GetAbility(kind), 0, 0, 0);
    LessonSpeak(visited->id, kAnswer[kind]);
    // The stored values are compared with a strict less-than, so a tie makes the actor the
    // teacher: 70 against 70 gives the actor, 70 against 71 the visited officer.
    const CBushou* teacher = actor->ability[static_cast<std::size_t>(kind)] < visited->ability[static_cast<std::size_t>(kind)] ? visited : actor;
    const CBushou* other = teacher == actor ? visited : actor;
    Officers(teacher->id, other->id);
    LessonSpeak(teacher->id, kTeaching[kind]);
    GetMessageWin().CloseMessage(true);
}

void CCmdShijiExec::Apply() {
    if (actor == nullptr || visited == nullptr) return;
    if (shown == 0) {
        StartBushouWait(actor->id, visited->id, true);
        return;
    }
    // Without a free record nothing starts and both keep what they do.
    if (FindFreeBehavior() < 0) return;
    if (visited->behaviorId >= 0) EndBushouBehavior(visited->behaviorId);
    if (actor->behaviorId >= 0) LeaveBushouBehavior(actor, false, 1);
    // Looked up again because ending the old behaviours may change which records are free; the
    // check above only made sure that nothing is ended in vain.
    const int recordId = FindFreeBehavior();
    if (recordId < 0) return;
    CGame& game = GetGameData();
    CBushouBehavior& record = game.bushouBehaviors[static_cast<std::size_t>(recordId)];
    record.id = static_cast<std::uint16_t>(recordId);
    record.Clear();
    const int today = game.GetDayCount();
    record.kind = kLessonKind;
    record.startDay = static_cast<std::uint16_t>(std::clamp(today, 0, 65535));
    // The clamp keeps the day within its 16-bit field: day 100 gives 120, but day 65530 gives
    // 65535 and not a wrapped small number.
    record.dueDay = static_cast<std::uint16_t>(std::clamp(today + kLessonDays, 0, 65535));
    record.paramWord[0] = static_cast<std::int16_t>(GetShijiRequest().kind);
    record.bushouId[0] = static_cast<std::int16_t>(actor->id);
    record.bushouId[1] = static_cast<std::int16_t>(visited->id);
    // Both officers point at the same record, which names the actor first and the visited officer
    // second.
    actor->behaviorId = static_cast<std::int16_t>(recordId);
    visited->behaviorId = static_cast<std::int16_t>(recordId);
    if (actorIsPlayer != 0 || visitedIsPlayer != 0) RefreshMapAfterCommand();
}
