/*
 * Compares the player's officer with the others each quarter in two passes. The first gathers
 * officers whom he outshines by a margin and who also pass a small draw; the second gathers those
 * whose day stamp still runs but who now stand above him. Both passes rest on the same intimacy
 * total, renown values and day, read once at the start. Each non-empty group is handed to its own
 * notice after its pass is complete.
 */
#include "turn/quarter_admiration.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "turn/history_figures.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kRenownMax = 5000;
constexpr int kStampedOfficers = static_cast<int>(CPlayer::kOfficerSlots);
constexpr int kKindMax = 5;
constexpr int kMarginCalm = 2500;
constexpr int kMarginOther = 5000;
constexpr int kRenownMargin = 1500;
constexpr int kGradeMargin = 1000;
constexpr int kValuedFrom = 3;
constexpr int kChance = 5;
constexpr int kFieldBattle = 2;
constexpr std::uint32_t kMsgAdmirers = 10405;

int Renown(const CBushou& o, std::size_t k) { return std::clamp<int>(o.repute[k], -kRenownMax, kRenownMax); }
int Stamp(const CPlayer& player, int id) {
    // An id without a stamp slot reads as day 0, so the array is never indexed out of range.
    return id >= 0 && id < kStampedOfficers ? player.dayStampC[static_cast<std::size_t>(id)] : 0;
}

}  // namespace

void ProcessQuarterAdmiration() {
    CGame& game = GetGameData();
    CBushou* p = GetPlayerBushou();
    if (p == nullptr) return;
    const int pid = ReadOwnBushouId(p);
    RecalcBushouIntimacySums(p);
    const long pi = p->intimacyTotal;
    const std::array<int, 3> pr = {Renown(*p, 0), Renown(*p, 1), Renown(*p, 2)};
    const int today = game.GetDayCount();
    const SHistoryFigures& h = GetHistoryFigures();
    NoticeGroup admirers;
    for (CBushou& o : game.bushous) {
        const int id = ReadOwnBushouId(&o);
        if (id < 0 || id == pid || o.kind > kKindMax) continue;
        const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(pid), static_cast<std::uint32_t>(id));
        if ((bond >= 0 && bond <= 99) || o.linkedId4 == pid || IsHistoryFigure(h.neverAdmire, id)) continue;
        // A stamp of today or later bars a new admirer, and the second pass wants one later than
        // today, so a stamp equal to today is left alone by both.
        if (Stamp(game.player, id) >= today || (o.state != kBushouFree && o.state != kBushouServing)) continue;
        // The officer's total must be fresh before it is compared with the player's, which was
        // recalculated above.
        RecalcBushouIntimacySums(&o);
        const int grade = o.profileCodeI <= 3 ? o.profileCodeI : 0;
        // A profileCodeE of 0 with grade 2 needs a lead of 2500 + 2000 = 4500; a code above 3
        // counts as grade 0.
        const long margin = (o.profileCodeE == 0 ? kMarginCalm : kMarginOther) + grade * kGradeMargin;
        bool impressed = pi >= o.intimacyTotal + margin;
        for (std::size_t k = 0; k < 3 && !impressed; ++k)
            impressed = o.reputeCode[k] >= kValuedFrom && pr[k] >= Renown(o, k) + kRenownMargin + grade * kGradeMargin;
        if (impressed && SeededRandom(100, 1, pid, id, 0, 0, 0) < kChance) admirers.members.push_back(&o);
    }
    if (!admirers.members.empty()) {
        // In scene mode 2 the message is left out, but the notice still goes out.
        if (game.state.sceneMode != kFieldBattle) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArg(pid, 0);
            m.SetNumberArg(static_cast<int>(admirers.members.size()), 0);
            CMessageWin& win = GetMessageWin();
            win.ShowMessage(GetMessage(kMsgAdmirers));
            win.CloseMessage(true);
        }
        ShowNoticeCStart(admirers, false, false);
    }
    NoticeGroup fallen;
    for (int id = 0; id < kStampedOfficers; ++id) {
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        if (Stamp(game.player, id) <= today || o.intimacyTotal <= pi) continue;
        bool behind = true;
        // One renown where the player is level or ahead, or one grade of 3 or more, keeps the
        // officer out of the group.
        for (std::size_t k = 0; k < 3 && behind; ++k) behind = o.reputeCode[k] < kValuedFrom && Renown(o, k) > pr[k];
        if (behind) fallen.members.push_back(&o);
    }
    if (!fallen.members.empty()) ShowNoticeCEnd(fallen, true, -1);
}
