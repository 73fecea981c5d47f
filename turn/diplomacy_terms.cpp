/*
 * Steps every force's pledge, then its alliances and then its truces, the player's force before
 * the others. The player's force, post and state are read once at the start and decide which
 * notices he sees. An agreement's months are stored on both sides and each step lowers both, so a
 * pair must be visited from one side only; the partner loop takes care of that. Notices share the
 * message manager's arguments, which have to be set before each text is built.
 */
#include "turn/diplomacy_terms.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/city_values.h"
#include "rules/diplomacy_agreements.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/history.h"
#include "rules/month_history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kForces = CForce::kCount;
// Marks an unset partner or target of a pledge. It lies beyond the force ids, so the range test in
// StepPledge also drops a pledge without a partner.
constexpr int kNone8 = 0xFF;
constexpr int kMonthsMax = 60;
constexpr int kInfamyDays = 360;
constexpr int kDayMax = 65535;
constexpr int kBrokenRenown = -1000;
constexpr int kKeptRenown = 500;
constexpr int kIntimacyLowerBy10 = 8;
constexpr int kIntimacyRaiseBy5 = 3;
constexpr int kLevelHigh = 10;
constexpr int kLevelAfterHigh = 8;
constexpr int kLevelLow = 2;
constexpr int kLevelFall = 2;
constexpr int kPledgeSkill = 1;
constexpr int kTextPledgeCity = 919;
constexpr int kTextPledgeConquest = 1118;
constexpr int kWarnFirst = 6;
constexpr int kWarnLast = 1;

constexpr std::uint32_t kMsgPledgeWarn = 10435;
constexpr std::uint32_t kEntryPledgeWarn = 10436;
constexpr std::uint32_t kEntryPledgeEndOwn = 10437;
constexpr std::uint32_t kMsgPledgeEndOwn = 10438;
constexpr std::uint32_t kEntryPledgeEndOther = 10439;
constexpr std::uint32_t kMsgPledgeEndOther = 10440;
constexpr std::uint32_t kMsgPledgeBroken = 10441;
constexpr std::uint32_t kMsgPledgeKept = 10442;
// The warnings of the two agreements: entry and message at six months, at one month.
struct STermWarnings {
    std::uint32_t entry6, msg6, entry1, msg1;
};
constexpr STermWarnings kAllianceWarnings = {10443, 10444, 10445, 10446};
constexpr STermWarnings kTruceWarnings = {10447, 10448, 10449, 10450};

// Who the player's officer is, read once at the start of the step.
struct SPlayerSide {
    // The -1 values stand when there is no player's officer. They match no force and no post, so
    // the months still run but nothing is shown to him.
    int force = -1;
    int post = -1;
    int state = -1;
    // Post 0 passes both tests. Post 1 gets the pledge messages and the six-month warnings but not
    // the one-month ones; posts 4 and 8 get only the one-month ones.
    [[nodiscard]] bool Leads() const { return post == 0 || post == 1; }
    [[nodiscard]] bool HeadsSeat() const { return post == 0 || post == 4 || post == 8; }
};

CForce& ForceAt(int id) { return GetGameData().forces[static_cast<std::size_t>(id)]; }
CBushou* RulerOf(const CForce& f) { return FindBushou(f.GetRulerId()); }

void HomeCityPosition(const CBushou* officer, int* x, int* z) {
    *x = 0;
    *z = 0;
    if (officer != nullptr) GetCityMapPosition(officer->GetCityId(), x, z);
}

// A message shown as plain text, then the window closed.
void ShowPlain(std::uint32_t message) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(message));
    win.CloseMessage(true);
}

// A history entry titled with the force, at its ruler's home city (the message's arguments set).
void ForceEntry(const CForce& titled, const CForce& placedBy, std::uint32_t message) {
    int x = 0;
    int z = 0;
    HomeCityPosition(RulerOf(placedBy), &x, &z);
    // The force's name is built as a message too: the text is taken first.
    const std::string text = GetMessage(message);
    (void)AddForceMonthEntry(titled.id, text.c_str(), x, z);
}

// A negative second force leaves the second argument cleared, for messages that name one force
// only.
void SetForceArgsOnly(int a, int b = -1) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(a, 0);
    if (b >= 0) m.SetForceArg(b, 1);
}

// Every serving officer in the force's cities loses gauge by his first valuation.
void LowerServingGauges(const CForce& force) {
    std::vector<CCity*> cities;
    (void)ListForceCities(&force, &cities);
    for (const CCity* city : cities) {
        for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
            CBushou* o = FindBushou(ReadBushouId(id));
            if (o == nullptr) continue;
            // A code above 4 counts as 0. The loss is twice the code, so 3 costs 6, 4 costs 8 and
            // 7 costs nothing.
            const int valuation = o->reputeCode[0] <= 4 ? o->reputeCode[0] : 0;
            (void)o->SubGauge(2 * valuation);
        }
    }
}

void WarnPledge(const CForce& x, int q, int firstCity, int secondCity) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(q, 0);
    m.SetStringArg(GetJuushinSkillName(kPledgeSkill), 0);
    m.SetNumberArg(kWarnLast, 0);
    ForceEntry(x, x, kEntryPledgeWarn);
    // The message needs other arguments than the entry above: a place, and a different text in
    // string slot 0. They are therefore cleared and set again.
    m.ClearArgs();
    m.SetForceArg(q, 0);
    // The first target has priority, and the second is used only when the first is unset. The text
    // below follows the same choice.
    m.SetPlaceArgAt(firstCity != kNone8 ? firstCity : secondCity, 0);
    m.SetNumberArg(kWarnLast, 0);
    m.SetStringArg(GetSystemText(firstCity != kNone8 ? kTextPledgeCity : kTextPledgeConquest), 0);
    ShowPlain(kMsgPledgeWarn);
}

void JudgePledge(CForce& x, int q, const SPlayerSide& p) {
    CForce& qf = ForceAt(q);
    CBushou* xr = RulerOf(x);
    CBushou* qr = RulerOf(qf);
    // The targets and the support state are read up front, because the pledge is wiped at the end.
    const int first = GetYouseiFirstTarget(x);
    const int second = GetYouseiSecondTarget(x);
    const bool kept = GetForceSupportState(x) != 0;
    // Only a serving officer gets these notices. Any post gets the history entry, but the window
    // opens only for posts 0 and 1.
    if (p.state == kBushouServing) {
        if (x.id == p.force) {
            SetForceArgsOnly(q);
            ForceEntry(qf, qf, kEntryPledgeEndOwn);
            if (p.Leads()) ShowPlain(kMsgPledgeEndOwn);
        }
        if (q == p.force) {
            SetForceArgsOnly(x.id);
            ForceEntry(x, x, kEntryPledgeEndOther);
            if (p.Leads()) ShowPlain(kMsgPledgeEndOther);
        }
    }
    // Exactly one target must be set. With both or neither, the pledge counts as neither broken
    // nor kept and is only cleared.
    const bool firstKind = first != kNone8 && second == kNone8;
    const bool secondKind = first == kNone8 && second != kNone8;
    // The owner of the city is looked up only when a second target is really set; 255 is never
    // passed as a city.
    const bool secondHeld = secondKind && GetCityForceIdById(second) == q;
    // The first kind is judged by the support state, the second by whether the partner holds the
    // target city at this moment, whoever took it.
    if ((firstKind && !kept) || (secondKind && !secondHeld)) {
        if (p.Leads() && (q == p.force || x.id == p.force)) {
            SetForceArgsOnly(x.id, q);
            ShowPlain(kMsgPledgeBroken);
        }
        // A day past 65535 is not stored at all, rather than cut down: on day 65300 the sum is
        // 65660 and the field stays as it was.
        const int until = GetGameData().GetDayCount() + kInfamyDays;
        if (until <= kDayMax) SetForceBrokeFaithUntilDay(x, until);
        if (xr != nullptr) (void)xr->AddRepute(0, kBrokenRenown);
        std::uint8_t& level = x.diploValue3[static_cast<std::size_t>(q)];
        // Above 10 the level falls straight to 8, and below 2 it goes to 0 so that the byte cannot
        // wrap. In between it drops by 2: 12 gives 8, 10 gives 8, 5 gives 3 and 1 gives 0.
        level = level > kLevelHigh ? kLevelAfterHigh : level < kLevelLow ? 0 : static_cast<std::uint8_t>(level - kLevelFall);
        // The partner's ruler changes his view of the one who pledged, which needs both rulers;
        // the renown above needs only the latter.
        if (qr != nullptr && xr != nullptr) ChangeBushouIntimacy(qr, xr, kIntimacyLowerBy10, false, true, 0, 0, false);
        LowerServingGauges(x);
    } else if ((firstKind && kept) || secondHeld) {
        if (p.Leads() && x.id == p.force) {
            SetForceArgsOnly(x.id, q);
            ShowPlain(kMsgPledgeKept);
        }
        if (xr != nullptr) (void)xr->AddRepute(0, kKeptRenown);
        if (qr != nullptr && xr != nullptr) ChangeBushouIntimacy(qr, xr, kIntimacyRaiseBy5, true, true, 0, 0, false);
    }
    // Cleared after every outcome. With the partner unset, the next month's term of 0 does not
    // bring the same pledge up for judgement again.
    SetYouseiPartner(x, kNone8);
    SetYouseiFirstTarget(x, kNone8);
    SetYouseiSecondTarget(x, kNone8);
    SetYouseiTerm(x, 0);
    SetForceSupportState(x, 0);
}

void StepPledge(CForce& x, const SPlayerSide& p) {
    int months = GetYouseiTerm(x);
    if (months > 0) {
        // A term above 60 is cut to 60 before the month comes off, so 70 becomes 59. A term
        // already at 0 is left alone by the test above.
        months = std::min(months, kMonthsMax) - 1;
        SetYouseiTerm(x, months);
    }
    const int q = GetYouseiPartner(x);
    const int first = GetYouseiFirstTarget(x);
    // The warning comes with one month left, and only while the support state is still 0; once
    // support is recorded there is nothing to warn of.
    if (months == kWarnLast && GetForceSupportState(x) == 0 && p.Leads() && x.id == p.force)
        WarnPledge(x, q, first, GetYouseiSecondTarget(x));
    // Judged in the same step that brings the term to 0. A pledge with a partner but no months
    // left is judged at once.
    if (months == 0 && q >= 0 && q < kForces) JudgePledge(x, q, p);
}

// One force's warning of an agreement toward j: a history entry and the message, both with j and
// the months left.
void WarnTerm(const CForce& j, std::uint32_t entry, std::uint32_t message, int months) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(j.id, 0);
    m.SetNumberArg(months, 0);
    ForceEntry(j, j, entry);
    m.ClearArgs();
    m.SetForceArg(j.id, 0);
    m.SetNumberArg(months, 0);
    ShowPlain(message);
}

// The months of one agreement of the pair, both sides, a month less; warnings and the lapse.
void StepTerm(CForce& x, CForce& j, bool alliance, const SPlayerSide& p) {
    auto& own = alliance ? x.diploValue1 : x.diploValue2;
    auto& theirs = alliance ? j.diploValue1 : j.diploValue2;
    // References into both forces' records, so the subtractions below change the stored months
    // directly.
    std::uint8_t& mine = own[j.id];
    std::uint8_t& other = theirs[x.id];
    if (mine == 0) return;
    mine = static_cast<std::uint8_t>(mine - 1);
    // The two sides may differ. Taking one from 0 would wrap the byte to 255 and start a long
    // agreement on that side.
    if (other > 0) other = static_cast<std::uint8_t>(other - 1);
    const STermWarnings& w = alliance ? kAllianceWarnings : kTruceWarnings;
    // The pair's other agreement: the truce when an alliance is stepped, the alliance when a truce
    // is. Alliances go first in the month, so a truce is compared with alliance months already
    // counted down.
    const int counterpart = alliance ? x.GetDiploValue2(j.id) : x.GetDiploValue1(j.id);
    const bool ours = x.id == p.force;
    if (mine == kWarnFirst && p.Leads() && ours) {
        // Between two members of the standing coalition the truce's six-month warning is not given.
        const bool coalition = IsCoalitionMember(x) && IsCoalitionMember(j);
        // The alliance warning is always given here, the truce's only when fewer than six alliance
        // months remain: a truce at 6 beside an alliance at 8 stays silent.
        if (alliance || (counterpart < kWarnFirst && !coalition)) WarnTerm(j, w.entry6, w.msg6, kWarnFirst);
    }
    // Here both agreements are held back while the other still has two months or more, since the
    // pair stays bound by that one.
    if (mine == kWarnLast && counterpart < 2 && p.HeadsSeat() && ours) WarnTerm(j, w.entry1, w.msg1, kWarnLast);
    if (mine != 0) return;
    // This side's count decides the lapse. If the partner still had months left, they are dropped
    // so that both sides end together.
    other = 0;
    // A true result means that the regular ending below is skipped; both counts are already 0 by
    // then.
    if (CheckLapsedForceAgreement(&x, &j, alliance)) return;
    if (alliance) {
        EndGaikouAlliance(x.id, j.id, true, false);
    } else {
        EndGaikouTruce(x.id, j.id, true, false);
    }
}

}  // namespace

void ProcessDiplomacyTerms() {
    SPlayerSide p;
    if (const CBushou* player = GetPlayerBushou()) {
        p.force = GetPlayerForceId();
        p.post = ReadBushouPost(player);
        p.state = player->state;
    }
    std::vector<int> order;
    for (int f = 0; f < kForces; ++f)
        if (ForceAt(f).HasRuler() && ForceAt(f).id == f) order.push_back(f);
    const auto own = std::find(order.begin(), order.end(), p.force);
    // Moves the player's force to the front and keeps the others in order: 0, 1, 2, 5 with the
    // player in 2 becomes 2, 0, 1, 5.
    if (own != order.end()) std::rotate(order.begin(), own, own + 1);
    for (const int xi : order) {
        CForce& x = ForceAt(xi);
        StepPledge(x, p);
        for (const bool alliance : {true, false}) {
            for (int ji = 0; ji < kForces; ++ji) {
                // The player's force meets every other one; the rest meet only higher ids and
                // leave out the player's. With the player in 2, the pairs are 2-0, 2-1, 2-5, then
                // 0-1, 0-5 and 1-5. Visiting a pair twice would take two months off in one step.
                if (ji == xi || !(xi == p.force || (ji > xi && ji != p.force))) continue;
                // A record not in use reads its id as none and holds no agreement to count down.
                if (ForceAt(ji).id != ji) continue;
                StepTerm(x, ForceAt(ji), alliance, p);
            }
        }
    }
}
