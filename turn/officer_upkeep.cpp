/*
 * Moves the officers' own counters on: previous rank, gauge, pledge months and quarter merit. A
 * pledge lives in the officer's auxCityId and auxByte, and the steps here reach both through the
 * three pledge accessors. Only the pledge step can stop to question the player; its outcome is
 * either a meeting with the new ruler or a loss of renown and intimacy. Apart from the month's
 * parity in the discontent step no date is tested, so the caller sets the timing.
 */
#include "turn/officer_upkeep.h"

#include <algorithm>
#include <cstdint>

#include "data/game.h"
#include "dialogs/kouseki_ranking.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/officer_meetings.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kRankCount = 82;
constexpr int kTopValuation = 4;
constexpr int kDistanceStep = 18;
constexpr int kMsgPledgeDue = 10382;
constexpr int kMsgPledgeAsk = 10383;
constexpr int kMsgPledgeGo = 10384;
constexpr int kMsgPledgeStay = 10385;
constexpr int kMsgPledgeStayAfter = 10386;
constexpr int kRefusalRenownLoss = 500;
constexpr int kIntimacyLargestFall = 8;
constexpr int kRefusedStanding = 2;
constexpr int kGoOverMode = 1;

// The first valuation byte when 0-4, else -1.
int FirstValuation(const CBushou& o) { return o.reputeCode[0] <= kTopValuation ? o.reputeCode[0] : -1; }

// Set again before each text, so that every message names the same officer and force whatever the
// previous window did with the arguments.
void SetPledgeArgs(const CBushou& o, int forceId) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(o.id, 0);
    m.SetForceArg(forceId, 0);
}

// The player's officer is asked whether he keeps his word; true when he goes.
bool AskPlayerToGo(CBushou& o, int forceId) {
    CMessageWin& win = GetMessageWin();
    SetPledgeArgs(o, forceId);
    win.ShowSpeakerMessage(o.id, GetMessage(kMsgPledgeDue));
    SetPledgeArgs(o, forceId);
    const bool go = RunYesNoBox(GetMessage(kMsgPledgeAsk), true);
    SetPledgeArgs(o, forceId);
    win.ShowSpeakerMessage(o.id, GetMessage(go ? kMsgPledgeGo : kMsgPledgeStay));
    win.CloseMessage(true);
    if (go) return true;
    SetPledgeArgs(o, forceId);
    win.ShowMessage(GetMessage(kMsgPledgeStayAfter));
    win.CloseMessage(true);
    return false;
}

}  // namespace

int GetBushouPledgeForceId(const CBushou& officer) { return ReadForceId(officer.auxCityId); }
int GetBushouPledgeMonths(const CBushou& officer) { return officer.auxByte; }
// A force id out of range is stored as kNoId8. The months are clamped to the byte, so 300 becomes
// 255 instead of wrapping to 44.
void SetBushouPledge(CBushou& officer, int forceId, int months) {
    officer.auxCityId = forceId >= 0 && forceId < CForce::kCount ? static_cast<std::uint8_t>(forceId) : kNoId8;
    officer.auxByte = static_cast<std::uint8_t>(std::clamp(months, 0, 255));
}

void SnapshotBushouRanks() {
    for (CBushou& o : GetGameData().bushous) o.lastRankId = o.rankId < kRankCount ? o.rankId : kNoId8;
}

void ApplyMonthlyDiscontent() {
    CGame& game = GetGameData();
    const int month = game.GetMonth() + 1;
    for (CBushou& o : game.bushous) {
        const int id = static_cast<int>(&o - game.bushous.data());
        // The array index picks the half of the officers whose turn it is: with GetMonth() at 1,
        // month is 2 and the even indexes are handled.
        if (!o.IsActive() || id % 2 != month % 2 || ReadGundanId(o.gundanId) < 0 || o.post != kPostCaptive) continue;
        const CBushou* ruler = FindBushou(GetBushouRulerId(&o));
        if (ruler == nullptr || GetBushouKizunaId(&o, ruler) != -1) continue;
        const int c = FirstValuation(o);
        const int d = GetBushouCompatibilityDistance(&o, ruler);
        // Below the top valuation, a distance of 0 costs nothing. Otherwise 60 with valuation 2
        // gives 60 / 18 - 2 / 2 = 2; an unvalued officer's -1 / 2 rounds to 0 and changes nothing.
        if (c != kTopValuation && d <= 0) continue;
        // Even the most valued officer close to his ruler loses a little.
        o.SubGauge(std::max(1, d / kDistanceStep - c / 2));
    }
}

void ResolveBushouPledges() {
    CGame& game = GetGameData();
    for (CBushou& o : game.bushous) {
        // Zero months means no pledge, whatever force id is left behind. The count stands still
        // while the officer is not serving.
        if (GetBushouPledgeMonths(o) == 0 || o.state != kBushouServing) continue;
        const int f = GetBushouPledgeForceId(o);
        const CForce* force = FindForce(f);
        CBushou* ruler = force != nullptr ? FindBushou(force->GetRulerId()) : nullptr;
        if (ruler != nullptr && f != GetBushouForceId(&o) && GetBushouPledgeMonths(o) == 1 && o.post != kPostRuler) {
            // Cleared before the question and the meeting, so the same pledge cannot fall due
            // twice.
            SetBushouPledge(o, -1, 0);
            if (!IsPlayerBushouRecord(&o) || AskPlayerToGo(o, f)) {
                RunBushouMeeting(ruler->id, o.id, kGoOverMode, 0);
                continue;
            }
            o.SubRepute(0, kRefusalRenownLoss);
            ChangeBushouIntimacy(ruler, &o, kIntimacyLargestFall, false, false, 0, 0, false);
            o.partnerId = static_cast<std::int16_t>(ruler->id);
            SetPlayerForceState(f, kRefusedStanding);
        }
        // Also reached after a refusal, where it only writes the empty pledge again. A last month
        // without a ruler to join, or with the officer already in that force, simply runs out to
        // 0.
        SetBushouPledge(o, GetBushouPledgeForceId(o), std::max(0, GetBushouPledgeMonths(o) - 1));
    }
}

void AwardQuarterKouseki() {
    CGame& game = GetGameData();
    for (CForce& force : game.forces) AwardForceKousekiRanking(&force);
    for (CBushou& o : game.bushous)
        if (o.IsActive()) o.merit2 = 0;
}
