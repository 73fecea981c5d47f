/*
 * Carries the order to win over a town from the availability test to the mission letter. The
 * candidate starts from an actor, an envoy and a town; Refresh derives the superior, the mode, the
 * visits and the remaining share from them, and has to run again when one of them changes. The
 * mode then steers Run: some modes pass straight through, the others announce, settle the town,
 * open the dialog and let Apply speak the outcome. Payment and letter wait for IssueLetter, which
 * the caller is to use once Run has returned true.
 */
#include "command/kaijuu_command.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "command/command_frame.h"
#include "command/development_orders.h"
#include "command/stratagem_candidates.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "dialogs/kaijuu_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/recruit_targets.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "rules/town.h"
#include "rules/town_meetings.h"
#include "screens/mapinfo/main_line_navi.h"
#include "stage/routes/map_routes.h"
#include "screens/mission_letter_bar.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"

namespace {

constexpr int kLetterKind = 25;
constexpr int kFamily = 3;
constexpr int kKaijuuPost12 = 12;
constexpr int kDayMax = 65535;
constexpr int kWordMax = 32767;
constexpr int kOrderRefusalPause = 30;
constexpr int kPlaceCount = 2500;
constexpr int kLocationInCity = 1;

bool IsKaijuuOfficer(int id) { return FindBushou(id) != nullptr; }
bool InRange(int id) { return id >= 0 && id < CBushou::kCount; }
// Held to 0-65535, the same upper limit that IssueLetter puts on the letter's end day.
int Today() { return std::clamp(static_cast<int>(GetGameData().state.dayCount), 0, kDayMax); }
void KaijuuVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }
void Acquaint(int a, int b) { MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)); }
bool IsReservedSpeaker(int id) { return id >= 970 && id <= 972; }
// Null for any id outside the table; the methods below use this as their test for a chosen town.
CTown* Town(int id) { return id >= 0 && id < CTown::kCount ? &GetGameData().towns[static_cast<std::size_t>(id)] : nullptr; }
int ForceOf(int officer) { return GetBushouForceIdById(static_cast<std::uint32_t>(officer)); }

// An unknown id gives an empty list, never a null entry.
std::vector<CBushou*> One(int id) {
    std::vector<CBushou*> list;
    if (CBushou* o = FindBushou(id)) list.push_back(o);
    return list;
}

// The go-between who carries a distant officer's words to the player's officer: the head's envoy
// when the player's officer is in his city or in his home city, else the messenger.
int Envoy(int head, int actor, int envoy) {
    const CBushou* p = FindBushou(GetPlayerBushouId());
    if (p == nullptr) return kMessengerBushou;
    const int home = ReadCityId(p->cityId);
    // The home city is compared only when his location is not of the in-city kind; without a home
    // city he then gets the messenger.
    if (p->locationKind != kLocationInCity && (home < 0 || p->GetPresentCityId() != home)) return kMessengerBushou;
    return GetEnvoyBushou(FindBushou(head), home, actor, envoy);
}

int EnvoyVoice(int envoy) {
    if (envoy == kMessengerBushou) return command_voice::kEnvoy971;
    if (envoy == kEnvoyOutOfRange) return command_voice::kEnvoy970;
    return command_voice::kRetainerEnvoy;
}

}  // namespace

void CCmdKaijuuParam::Reset() {
    actorId = envoyId = targetTownId = -1;
    envoyList.clear();
    targetTownList.clear();
    superiorId = -1;
    step = 0;
    envoyGiven = envoyFixed = 0;
    visits = 0;
    remainingShare = 100;
    mode = -1;
    townCount = 0;
}

// Copies field by field, so a new field has to be added here as well as in Reset.
void CCmdKaijuuParam::CopyFrom(const CCmdKaijuuParam& o) {
    if (this == &o) return;
    actorId = o.actorId;
    envoyId = o.envoyId;
    targetTownId = o.targetTownId;
    envoyList.CopyFrom(o.envoyList);
    targetTownList.CopyFrom(o.targetTownList);
    superiorId = o.superiorId;
    step = o.step;
    envoyGiven = o.envoyGiven;
    envoyFixed = o.envoyFixed;
    visits = o.visits;
    remainingShare = o.remainingShare;
    mode = o.mode;
    townCount = o.townCount;
}

int CCmdKaijuuParam::GetVisits(int officerId) const {
    // An id outside the officer table, such as -1, stands for the chosen envoy.
    const int e = InRange(officerId) ? officerId : envoyId;
    const CTown* town = Town(targetTownId);
    // Without a town or an officer there is nothing to work out, and one visit is assumed.
    if (town == nullptr || !IsKaijuuOfficer(e)) return 1;
    const int s = GetTownCityShare(town, ForceOf(e));
    const int m = s > 100 ? 0 : 100 - s;
    const int g = GetKaijuuGain(e, targetTownId);
    // Nothing left to win, or no gain per visit, gives 0 visits; this also keeps the division
    // below from dividing by zero.
    if (m == 0 || g <= 0) return 0;
    // Rounds up. With a share of 35 there are 65 points left; at a gain of 20 this is (20 + 65 -
    // 1) / 20 = 4 visits, as three would bring only 60.
    return (g + m - 1) / g;
}

int CCmdKaijuuParam::GetDays(int officerId) const {
    const CTown* town = Town(targetTownId);
    int route = 0;
    // For the chosen envoy the stored visits are used, so Refresh must have run since he or the
    // town was chosen. A given officer has his visits worked out anew, and his route is measured
    // for himself and not from his home city.
    int v = visits;
    if (InRange(officerId)) {
        v = GetVisits(officerId);
        if (town != nullptr) route = GetBushouRouteLengthToNode(officerId, GetTownPlace(town));
    } else if (const CBushou* e = FindBushou(envoyId); e != nullptr && town != nullptr) {
        route = GetRouteLengthFromCityToPlace(ReadCityId(e->cityId), GetTownPlace(town));
    }
    // The route counts twice, each visit adds 20 days and 30 are fixed: route 12 with 4 visits
    // gives 2 * (12 + 40) + 30 = 134 days.
    return 2 * (route + 10 * v) + 30;
}

void CCmdKaijuuParam::Refresh() {
    if (!IsKaijuuOfficer(actorId)) {
        Reset();
        return;
    }
    // The superior comes first because the mode is worked out from him.
    superiorId = GetBushouSuperiorId(actorId, false);
    mode = GetCommandParamMode(actorId, superiorId, GetPlayerBushouId(), One(envoyId),
                               IsBushouHeadPost(actorId, false) != 1, kLetterKind);
    const bool player = IsCommandPlayer(actorId);
    if (!player) {
        // A candidate that is not the player's has to arrive complete; without an envoy or a town
        // it is emptied whole, actor included.
        if (!IsKaijuuOfficer(envoyId) || Town(targetTownId) == nullptr) {
            Reset();
            return;
        }
        step = 2;
    }
    // Without a chosen envoy the earlier number of visits stays as it is.
    if (IsKaijuuOfficer(envoyId)) visits = GetVisits(envoyId);
    // A player's officer in post 12 goes himself; in the modes below that keep their lists, he
    // becomes the only envoy.
    envoyFixed = player && ReadBushouPost(FindBushou(actorId)) == kKaijuuPost12 ? 1 : 0;
    // These four modes keep the full town list for the choice in the dialog. In the others the
    // matter is already settled, so both lists shrink to the one envoy and the one town.
    if (mode == 3 || mode == 6 || mode == 7 || mode == 8) {
        townCount = static_cast<int>(targetTownList.size());
        if (envoyFixed != 0) {
            envoyId = actorId;
            envoyList.AssignFrom(One(envoyId));
        }
    } else {
        envoyList.AssignFrom(One(envoyId));
        targetTownList.clear();
        if (CTown* town = Town(targetTownId)) targetTownList.push_back(town);
        townCount = 1;
    }
    SortBushouRecordsByColumn(envoyList, 6, true);
    SortBushouRecordsByColumn(envoyList, 114, false);
    SortBushouRecordsByColumn(envoyList, 28, false);
    // This share is that of the actor's force, while GetVisits measures with the force of the
    // envoy. No town leaves the full 100, a share of 35 leaves 65, and a share above 100 leaves 0.
    const CTown* town = Town(targetTownId);
    const int share = town != nullptr ? GetTownCityShare(town, ForceOf(actorId)) : 0;
    remainingShare = town == nullptr ? 100 : share > 100 ? 0 : 100 - share;
}

bool CCmdKaijuuExec::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kWinTowns, officerId, kTestTakesOrders | kTestHasLetter)) return false;
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, officerId, kFamily, false);
    std::vector<CTown*> towns;
    ListKaijuuTargets(towns, cities, false);
    if (towns.empty()) {
        SetCommandReason(reason, 10979);
        return false;
    }
    // Remembers whether some city could pay, to tell the two refusals apart: no gold anywhere, or
    // gold but nobody to send.
    bool gold = false;
    std::vector<CBushou*> envoys;
    for (const CCity* c : cities) {
        // The gold of one visit is enough here: a city with 300 passes and one with 299 does not.
        if (c == nullptr || std::clamp(c->kin, 0, CCity::kStockMax) < kKaijuuVisitCost) continue;
        gold = true;
        // Envoys are looked for only in a city that can pay, because the home city bears the cost;
        // gold in one city and an idle officer in another do not add up to a mission.
        ListEligibleBushouInCity(officerId, envoys, ReadCityId(c->id), kFamily, true);
        if (!envoys.empty()) return true;
    }
    if (!gold) {
        GetMessageManager().SetNumberArgs(kKaijuuVisitCost, 0, 0, 0, 0);
        SetCommandReason(reason, 10980);
    } else {
        SetCommandReason(reason, 10981);
    }
    return false;
}

void CCmdKaijuuParam::Init() {
    if (IsCommandPlayer(actorId)) {
        std::vector<CCity*> cities;
        ListBushouScopeCities(cities, actorId, kFamily, false);
        std::vector<CTown*> towns;
        ListKaijuuTargets(towns, cities, true);
        targetTownList.AssignFrom(towns);
        std::vector<CBushou*> envoys;
        ListEligibleBushouInCities(actorId, envoys, cities, kFamily, true);
        envoyList.AssignFrom(envoys);
        Refresh();
    } else {
        // Only marks the candidate as given. Nothing is derived here, so superior, mode and visits
        // wait for a Refresh.
        envoyGiven = 1;
        step = 2;
    }
}

namespace {

// The officers in slots 0-4, the town's place in place slot 0, then the words of the speaker.
void KaijuuSay(int speaker, std::initializer_list<int> officers, int townId, int messageId) {
    CMessageManager& args = GetMessageManager();
    int slot = 0;
    // The position in the list is the slot number the message refers to, so the order of the
    // officers matters to each text. Ids outside the table become -1.
    for (const int id : officers) args.SetBushouArg(InRange(id) ? id : -1, slot++);
    // Clears the slots left over, so no officer of an earlier message shows up in this one.
    for (; slot < 5; ++slot) args.SetBushouArg(-1, slot);
    const int place = GetTownPlace(Town(townId));
    args.SetPlaceArg(place >= 0 && place < kPlaceCount ? place : -1);
    SayCommandMessage(InRange(speaker) ? speaker : -1, messageId);
    CloseCommandMessages();
}

}  // namespace

bool CCmdKaijuuExec::Run() {
    const int k = mode;
    CCommandRun run;
    bool result = true;
    // These modes need no word from the player: no layers are hidden, no dialog opens and the
    // answer counts as yes. The result is still false without a town.
    if (k == 0 || k == 2 || k == 5) {
        result = Apply(true);
    } else {
        run.HideLayers();
        Announce();
        PickTown();
        // PickTown may just have set the town, so visits and remaining share are brought up to
        // date before the dialog shows them.
        Refresh();
        const bool answer = RunKaijuuDialog(*this);
        // Apply goes by the present mode and not by k, as Refresh has derived it again.
        result = Apply(answer);
    }
    run.Finish();
    return result;
}

void CCmdKaijuuExec::Announce() {
    // With no town chosen yet there is nothing to name, so nobody speaks.
    if (Town(targetTownId) == nullptr) return;
    const int a = actorId;
    const int h = superiorId;
    const int p = GetPlayerBushouId();
    if (mode == 1) {
        if (!AreBushouApart(a, h)) {
            KaijuuVoice(command_voice::kInPerson, a, h);
            KaijuuSay(a, {a, h}, targetTownId, 10982);
            Acquaint(a, h);
        } else {
            // The two are apart, so a go-between speaks to the head for the actor; he takes slot 0
            // and the actor moves to slot 2.
            const int e = Envoy(h, a, envoyId);
            KaijuuVoice(EnvoyVoice(e), e, h);
            Acquaint(h, e);
            KaijuuSay(e, {e, h, a}, targetTownId, 10983);
        }
    } else if (mode == 4) {
        if (!AreBushouApart(a, h)) {
            KaijuuSay(a, {h, p}, targetTownId, 10984);
            Acquaint(p, h);
        } else {
            KaijuuSay(kMessengerBushou, {kMessengerBushou, p, h}, targetTownId, 10985);
        }
    }
}

void CCmdKaijuuExec::PickTown() {
    if (Town(targetTownId) == nullptr) {
        // Refresh sets townCount to 1 even when it found no town for the list, so the size and the
        // entry are tested too.
        if (townCount == 1 && targetTownList.size() == 1 && targetTownList[0] != nullptr) {
            targetTownId = ReadRecordId(targetTownList[0]->id, CTown::kCount);
            step = 1;
        } else {
            step = 0;
        }
    }
    // This also lowers a step of 2; the Refresh that follows in Run raises it again for an actor
    // who is not the player.
    if (Town(targetTownId) != nullptr) step = 1;
}

bool CCmdKaijuuExec::Apply(bool answer) {
    // Without a town every mode ends here, with no words and no effect on anyone.
    if (Town(targetTownId) == nullptr) return false;
    switch (mode) {
    case 1:
        ApplyApproval(answer);
        return answer;
    case 3:
        // A refused proposal goes no further: no letter, nothing paid.
        return answer && ApplyProposal();
    case 4:
        ApplyOrdered(answer);
        // A declined order goes no further.
        return answer;
    case 5:
        // Mode 5 succeeds whatever the answer.
        return true;
    case 6:
        if (answer) ApplyOrder();
        return answer;
    case 7:
        if (answer) ApplyReport();
        return answer;
    // Modes 0, 2 and 8 land here: nothing is said and the answer passes through.
    default:
        return answer;
    }
}

void CCmdKaijuuExec::ApplyApproval(bool answer) {
    const int a = actorId;
    const int h = superiorId;
    const int m = kMessengerBushou;
    const bool together = !AreBushouApart(a, h);
    KaijuuVoice(answer ? command_voice::kApproves : command_voice::kRefuses, h, together ? a : m);
    if (together) KaijuuSay(h, {h, a}, targetTownId, answer ? 10993 : 10995);
    else KaijuuSay(h, {h, m, a}, targetTownId, answer ? 10994 : 10996);
    if (answer) {
        ChangeBushouIntimacy(FindBushou(a), FindBushou(h), kIntimacyRise1, true, true, 0, 0, false);
    } else {
        // A refusal leaves the intimacy alone and only pauses further proposals from this officer.
        PausePlayerProposalsFrom(a);
    }
}

bool CCmdKaijuuExec::ApplyProposal() {
    const int a = actorId;
    const int h = superiorId;
    const bool together = !AreBushouApart(a, h);
    if (together) {
        KaijuuVoice(command_voice::kInPerson, a, h);
        KaijuuSay(a, {a, h}, targetTownId, 10997);
    }
    // Goes into the number slot on a refusal: 1 when the player proposes too early, -1 when the
    // actor is no officer.
    int value = -1;
    bool approved = true;
    if (!IsKaijuuOfficer(a)) {
        // With the next mission day at 120, a proposal on day 110 is refused and one on day 120
        // passes. The approval setting lifts this wait.
        approved = false;
    } else if (IsCommandPlayer(a) && !IsPlayerProposalApprovalOn() && Today() < GetPlayerNextMissionDay()) {
        value = 1;
        approved = false;
    }
    PlayCommandSe(approved ? kSeApproval : kSeRefusal);
    if (!approved) GetMessageManager().SetNumberArgs(value, 0, 0, 0, 0);
    if (together) {
        KaijuuVoice(approved ? command_voice::kApproves : command_voice::kRefuses, h, a);
        KaijuuSay(h, {h, a}, targetTownId, approved ? 10998 : 11000);
        Acquaint(a, h);
    } else {
        const int e = Envoy(h, a, envoyId);
        KaijuuSay(e, {e, a, h}, targetTownId, approved ? 10999 : 11001);
        // The speakers 970 to 972 are not entered as acquaintances; a real officer who carries the
        // words is.
        if (!IsReservedSpeaker(e)) Acquaint(a, e);
    }
    if (approved) ChangeBushouIntimacy(FindBushou(a), FindBushou(h), kIntimacyRise1, true, true, 0, 0, false);
    else ChangeBushouIntimacy(FindBushou(a), FindBushou(h), kIntimacyFall1, false, true, 0, 0, false);
    return approved;
}

void CCmdKaijuuExec::ApplyOrdered(bool answer) {
    const int a = actorId;
    const int h = superiorId;
    const int p = GetPlayerBushouId();
    const int m = kMessengerBushou;
    const bool together = !AreBushouApart(a, h);
    if (answer) {
        KaijuuVoice(command_voice::kAccepts, p, together ? h : m);
        // Accepting changes no values: only words are exchanged, and the method ends before the
        // penalties below.
        if (together) KaijuuSay(h, {p, h}, targetTownId, 11002);
        else KaijuuSay(p, {p, m, h}, targetTownId, 11003);
        return;
    }
    KaijuuVoice(command_voice::kRefuses, p, together ? h : m);
    if (together) {
        KaijuuSay(p, {p, h}, targetTownId, 11004);
        KaijuuSay(h, {h, p}, targetTownId, 11005);
    } else {
        KaijuuSay(p, {p, m, h}, targetTownId, 11006);
    }
    ChangeBushouIntimacy(FindBushou(h), FindBushou(p), kIntimacyFall1, false, true, 0, 0, false);
    // Declined on day 100, the next mission day becomes 130; until then ApplyProposal turns the
    // player down, unless the approval setting is on.
    SetPlayerNextMissionDay(Today() + kOrderRefusalPause);
}

void CCmdKaijuuExec::ApplyOrder() {
    const int h = superiorId;
    const int w = envoyId;
    if (!AreBushouApart(h, w)) {
        KaijuuVoice(command_voice::kInPerson, h, w);
        KaijuuSay(h, {h, w}, targetTownId, 11007);
        Acquaint(h, w);
        KaijuuVoice(command_voice::kAccepts, w, h);
        KaijuuSay(w, {w, h}, targetTownId, 11008);
    } else {
        // Apart, the messenger delivers the order and the envoy gives no answer.
        KaijuuSay(kMessengerBushou, {kMessengerBushou, h, w}, targetTownId, 11009);
    }
}

void CCmdKaijuuExec::ApplyReport() {
    KaijuuVoice(command_voice::kAccepts, envoyId, superiorId);
    KaijuuSay(envoyId, {envoyId, superiorId}, targetTownId, 11013);
}

void CCmdKaijuuExec::IssueLetter() {
    CBushou* w = FindBushou(envoyId);
    // Without an officer sent there is nobody to pay for or to bind.
    if (w == nullptr) return;
    const int turns = GetVisits(envoyId);
    const int days = GetDays(envoyId);
    // The letter is the actor's, not the envoy's; both may be the same officer.
    const int l = FindBushouNinmujou(actorId);
    const bool hasLetter = l >= 0 && l < CNinmujou::kCount;
    // The gold is paid even when the actor has no letter: 4 visits ask for 1200. The returned
    // amount is what the letter records.
    const int paid = PayDevelopmentCost(ReadCityId(w->cityId), turns * kKaijuuVisitCost, IsPlayerBushouRecord(w));
    if (hasLetter) {
        CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(l)];
        const int share = GetTownCityShare(Town(targetTownId), GetBushouForceId(w));
        n.letterKind = kLetterKind;
        n.SetTargetWord(0, std::clamp(targetTownId, -1, kWordMax));
        n.SetTargetWord(2, std::clamp(paid, -1, kWordMax));
        // The day the mission ends: from day 500 with 134 days it is 634, held to 65535.
        n.SetLetterValue(std::clamp(Today() + days, -1, kDayMax));
        n.SetLetterWordA(std::clamp(days, -1, kWordMax));
        // The goal is the share still missing, 65 for a share of 35; a share outside 0-100 gives a
        // goal of 0.
        n.SetGoalWord(0, share >= 0 && share <= 100 ? 100 - share : 0);
        n.letterWordB = static_cast<std::int16_t>(InRange(actorId) ? actorId : -1);
        n.bushouId[0] = static_cast<std::int16_t>(envoyId);
    }
    // Binds the envoy to the actor's letter; without one, his earlier link is cleared.
    w->ninmujouId = static_cast<std::int16_t>(hasLetter ? l : -1);
    // The displays are refreshed last, once the letter and the envoy's link are written.
    if (IsPlayerBushouRecord(w)) UpdateMainLineNavi();
    if (hasLetter) RefreshMissionLetterBar();
}
