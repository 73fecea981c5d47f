// Ending and breaking agreements between forces.
#include "rules/diplomacy_agreements.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kMsgAllianceEnded = 13172;
constexpr int kEntryAllianceEnded = 13173;
constexpr int kMsgTruceEnded = 13174;
constexpr int kEntryTruceEnded = 13175;
constexpr int kBarDays = 1080;
constexpr int kRenownCost = 3000;
constexpr int kRenownMin = -5000;
constexpr int kIntimacyKindBroken = 8;

CForce& AgreementForce(int id) { return GetGameData().forces[static_cast<std::size_t>(id)]; }

// The range test stands first so that AgreementForce, which does not check, is never indexed with
// a bad id. A force without a ruler counts as gone.
bool Exists(int id) { return id >= 0 && id < CForce::kCount && AgreementForce(id).HasRuler(); }

// The player hears of it and the history keeps it, with the other party (the one that is not
// the player's force when his force is involved) named first.
void Record(int a, int b, bool recall, int messageId, int entryId) {
    const int player = GetPlayerForceId();
    const bool involved = player >= 0 && (player == a || player == b);
    // If the player serves b, a is the other party; if he serves a, or neither, it is b. With
    // forces 3 and 7 and the player in 7, other is 3 and own is 7.
    const int other = involved && player == b ? a : b;
    const int own = other == a ? b : a;
    CMessageManager& m = GetMessageManager();
    // A recall silences the window but not the history entry below.
    if (involved && !recall) {
        m.ClearArgs();
        m.SetForceArgs(other, own);
        CMessageWin& win = GetMessageWin();
        win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
        win.CloseMessage(true);
    }
    m.ClearArgs();
    m.SetForceArgs(other, own);
    const std::string text = GetMessage(static_cast<std::uint32_t>(entryId));
    int x = 0;
    int z = 0;
    // The entry takes its place from the other party's capital and is filed under that party's
    // ruler, not under the player's force.
    GetCityMapPosition(GetForceCapitalIdById(other), &x, &z);
    AddBushouJishouEntry(GetGameData().GetDayCount(), AgreementForce(other).GetRulerId(), text.c_str(), x, z);
}

void Recall(int a, int b) {
    for (const CGunzei& army : GetGameData().gunzeis) {
        // An officer's journey party is not the force's army: it keeps its way.
        if (!army.IsValid() || GetGunzeiJourneyFlag(&army) != 0) continue;
        const int force = GetBushouForceIdById(army.leaderId);
        // The nearest city of its force takes it in.
        if (force == a || force == b) SendGunzeiToCity(army.id, CCity::kCount, true, true);
    }
}

// A partnership with some third force is kept; 0xFF is written as the mark for no partner.
void ClearPartnerToward(CForce& f, int other) {
    if (GetYouseiPartner(f) == other) SetYouseiPartner(f, 0xFF);
}

}  // namespace

void EndGaikouAlliance(int a, int b, bool record, bool recall) {
    if (!Exists(a) || !Exists(b)) return;
    // Both sides are cleared before the record and the recall, so whatever those two set off
    // already finds the alliance gone.
    AgreementForce(a).diploValue1[static_cast<std::size_t>(b)] = 0;
    AgreementForce(b).diploValue1[static_cast<std::size_t>(a)] = 0;
    // Help agreed between the two ends with the alliance, in whichever direction it was given.
    ClearPartnerToward(AgreementForce(b), a);
    ClearPartnerToward(AgreementForce(a), b);
    if (record) Record(a, b, recall, kMsgAllianceEnded, kEntryAllianceEnded);
    if (recall) Recall(a, b);
}

void EndGaikouTruce(int a, int b, bool record, bool recall) {
    if (!Exists(a) || !Exists(b)) return;
    // One side with a remaining truce is enough to go on and clear both. When neither has one, no
    // message, entry or recall follows.
    if (AgreementForce(a).GetDiploValue2(static_cast<unsigned>(b)) == 0 && AgreementForce(b).GetDiploValue2(static_cast<unsigned>(a)) == 0)
        return;
    AgreementForce(a).diploValue2[static_cast<std::size_t>(b)] = 0;
    AgreementForce(b).diploValue2[static_cast<std::size_t>(a)] = 0;
    if (record) Record(a, b, recall, kMsgTruceEnded, kEntryTruceEnded);
    if (recall) Recall(a, b);
}

// The order of the arguments matters: x breaks and bears the cost, y is the one left. Both
// agreements end quietly, without window, entry or recall, and the penalties follow even if there
// was nothing to end.
void BreakGaikouAgreements(int x, int y) {
    if (x < 0 || x >= CForce::kCount || y < 0 || y >= CForce::kCount) return;
    EndGaikouAlliance(x, y, false, false);
    EndGaikouTruce(x, y, false, false);
    CGame& game = GetGameData();
    CForce& breaker = AgreementForce(x);
    // The bar is held at the last day the counter can name, so that a late breaker is barred too.
    SetNextGaikouDay(breaker, std::min(game.GetDayCount() + kBarDays, 65535));
    CBushou* ruler = FindBushou(breaker.GetRulerId());
    // The loss stops at the lower bound: a value of -3000 would fall to -6000 and is held at
    // -5000.
    if (ruler != nullptr)
        ruler->repute[0] = static_cast<std::int16_t>(std::max(ruler->repute[0] - kRenownCost, kRenownMin));
    // Only the breaker's value toward y is zeroed here; y's own value toward the breaker is not
    // touched.
    breaker.diploValue3[static_cast<std::size_t>(y)] = 0;
    CBushou* otherRuler = FindBushou(AgreementForce(y).GetRulerId());
    if (ruler != nullptr && otherRuler != nullptr)
        ChangeBushouIntimacy(otherRuler, ruler, kIntimacyKindBroken, false, true, 0, 0, false);
    // The officers are chosen by the city they are present in, not by the force they serve, so a
    // guest in one of the breaker's cities is affected too. Unused slots are skipped by their id.
    for (CBushou& o : game.bushous) {
        if (o.id >= CBushou::kCount || o.locationKind > 2 || GetCityForceIdById(o.presentCityId) != x) continue;
        // A code above 4 counts as 0 and costs nothing. The loss is three per step, 12 at most:
        // with trait 4 a gauge of 10 would reach -2 and is held at 0, where a bare cast to a byte
        // would wrap to 254.
        const int trait = o.profileCodeA <= 4 ? o.profileCodeA : 0;
        o.gauge = static_cast<std::uint8_t>(std::clamp(o.gauge - 3 * trait, 0, 255));
    }
}
