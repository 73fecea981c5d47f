/*
 * Runs two personnel commands: the order by which an actor rearranges officers among his cities,
 * and the proposal to move one officer, which a superior has to approve. The order works on one
 * plan shared through the strategy window manager: Refresh builds it, AssignToCity changes it, and
 * Run shows and applies it. The proposal keeps its choice in its own object; Refresh finds the
 * approver and the mode, and Run takes it to a decision. In both, mode 0 has the player acting,
 * mode 1 has him addressed, and mode 2 opens no dialog. Officers move last, through
 * TransferBushouToCity, once the scenes and the history lines are done.
 */
#include "command/transfer_commands.h"

#include <algorithm>
#include <string>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/idou_teian_dlg.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/transfer_rules.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "text/columns/bushou_columns.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kRankClassColumn = 119;

constexpr int kVoiceAccepts = 117;
constexpr int kVoiceApproves = 128;
constexpr int kVoiceProposes = 120;
constexpr int kVoiceRefuses = 129;

constexpr int kMsgOneCity = 11385;
constexpr int kMsgNobody = 11386;
constexpr int kMsgOrderSays = 11387;
constexpr int kMsgOrderAnswers = 11388;
constexpr int kMsgOrderBrought = 11389;
constexpr int kMsgOrderBroughtAnswers = 11390;
constexpr int kMsgOrderHistory = 11391;
constexpr int kMsgResultInPerson = 11401;
constexpr int kMsgResultBrought = 11402;
constexpr int kMsgResultHistoryOne = 11403;
constexpr int kMsgResultHistoryMany = 11404;
constexpr int kMsgCityReport = 11405;
constexpr int kMsgCityReportHistory = 11406;
constexpr int kMsgCorpsReport = 11407;
constexpr int kMsgCorpsReportHistory = 11408;
constexpr int kMsgNoProposal = 11409;
constexpr int kMsgNobodyToPropose = 11410;
constexpr int kMsgProposalToPlayer = 11411;
constexpr int kMsgProposalBrought = 11412;
constexpr int kMsgProposalSays = 11417;
constexpr int kMsgAcceptedInPerson = 11418;
constexpr int kMsgAcceptedBrought = 11419;
constexpr int kMsgAcceptedHistory = 11420;
constexpr int kMsgRefusedInPerson = 11421;
constexpr int kMsgRefusedBrought = 11422;
constexpr int kMsgApproved = 11423;
constexpr int kMsgApprovedApart = 11424;
constexpr int kMsgApprovedHistory = 11425;
constexpr int kMsgRejected = 11426;
constexpr int kMsgRejectedApart = 11427;

// There is one plan for the whole map screen. Every candidate of the order reads and changes this
// same object.
CIdouMeireiPlan& Plan() { return GetStrategyWinMgr().m_IdouPlan; }

// Posts 1 to 11 without 4 and 8. ListIdouPostLosers uses this to find the posts that depend on
// sharing a city with the superior.
bool IsKeyRetainerPost(int post) {
    return (post >= 1 && post <= 3) || (post >= 5 && post <= 7) || (post >= 9 && post <= 11);
}

// Ascending post, the order of the stable sort by the post column.
void SortByPost(std::vector<CBushou*>& list) {
    SortRecordList(list, [](const CBushou* a, const CBushou* b) { return a->GetPost() < b->GetPost(); });
}

bool IsTransferReservedSpeaker(int id) { return id >= 970 && id <= 972; }
bool IsKeyRetainerSpeaker(int id) { return GetEnvoyVoiceKind(id) == command_voice::kRetainerEnvoy; }

// The envoy's voice: a key retainer's, 970's or 971's; none for another speaker.
void PlayEnvoyVoice(int speaker, int listener) {
    const int kind = GetEnvoyVoiceKind(speaker);
    if (kind != command_voice::kInPerson) PlayPersonnelVoice(kind, speaker, listener);
}

// Empty entries are left out, so the count can be lower than the size of the list.
int CountRecords(const auto& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto* r) { return r != nullptr; }));
}

}  // namespace

// The shared plan is not cleared here; just the candidate's own fields go back to their start.
void CCmdIdouMeireiParam::Reset() {
    actorId = -1;
    cityList.clear();
    bushouList.clear();
    changed = 0;
    mode = 2;
    silent = 0;
    noDialog = 0;
}

void CCmdIdouMeireiParam::Refresh() {
    if (actorId < 0 || actorId >= CBushou::kCount) {
        Reset();
        return;
    }
    std::vector<CCity*> cities;
    // A ruler disposes of the cities of his whole force, anybody else of those of his corps.
    if (IsBushouRuler(FindBushou(actorId))) ListForceCitiesOfBushou(cities, actorId);
    else ListGundanCitiesOfBushou(cities, actorId);
    cityList.AssignFrom(cities);
    std::vector<CBushou*> officers;
    ListIdouCandidates(officers, actorId, cities);
    bushouList.AssignFrom(officers);
    // The plan has to be built before RefreshMode, which takes both the moved officers and the
    // player's own entry from it.
    Plan().Build(actorId, cities, officers);
    RefreshMode();
}

// For a computer actor the mode follows the plan, so it has to be worked out again after each
// change to it. With the player in city 12 and his destination set to 15 the mode is 1; set back
// to 12 it is 2. When the player is the actor, noDialog turns 0 into 2, and Run then applies the
// plan without opening the dialog.
void CCmdIdouMeireiParam::RefreshMode() {
    std::vector<CBushou*> moved;
    Plan().CollectMoved(moved);
    changed = moved.empty() ? 0 : 1;
    if (IsCommandPlayer(actorId)) {
        mode = noDialog != 0 ? 2 : 0;
        return;
    }
    IdouBushouEntry entry;
    const bool playerMoves = FindIdouBoardEntry(&entry, GetPlayerBushouId()) && entry.destination != entry.city;
    mode = playerMoves ? 1 : 2;
}

void CCmdIdouMeireiParam::AssignToCity(const std::vector<CBushou*>& officers, int cityId) {
    Plan().AssignToCity(officers, cityId);
    Plan().Recount();
    RefreshMode();
}

// The plan is not part of the copy: both candidates go on using the one shared plan.
void CCmdIdouMeireiParam::CopyFrom(const CCmdIdouMeireiParam& other) {
    if (this == &other) return;
    actorId = other.actorId;
    cityList.CopyFrom(other.cityList);
    bushouList.CopyFrom(other.bushouList);
    changed = other.changed;
    mode = other.mode;
    silent = other.silent;
    noDialog = other.noDialog;
}

// Gives a copy of the entry, so later changes to the plan do not show in it. When the officer is
// not on the board the output stays untouched and the caller supplies its own fallback; a null
// output just asks whether he is there.
bool CCmdIdouMeireiParam::FindIdouBoardEntry(IdouBushouEntry* out, int officerId) const {
    if (officerId < 0 || officerId >= CBushou::kCount) return false;
    const std::vector<IdouBushouEntry>& entries = Plan().bushou;
    const auto at = std::find_if(entries.begin(), entries.end(), [officerId](const IdouBushouEntry& e) { return e.bushou == officerId; });
    if (at == entries.end()) return false;
    if (out != nullptr) *out = *at;
    return true;
}

// Goes through every entry on the board, not just the officers who move, because an officer who
// stays loses his post when his superior leaves. With both in city 3 and the superior bound for 5,
// the officer is listed; if both are bound for 5 he keeps the post.
void CCmdIdouMeireiParam::ListIdouPostLosers(std::vector<CBushou*>& out) const {
    out.clear();
    for (const IdouBushouEntry& e : Plan().bushou) {
        CBushou* officer = FindBushou(e.bushou);
        // Without a valid destination there is nothing to compare, so the entry is passed over, as
        // is an officer without a superior below.
        if (officer == nullptr || FindCity(e.destination) == nullptr) continue;
        const CBushou* superior = FindBushou(GetBushouSuperiorId(e.bushou, false));
        if (superior == nullptr) continue;
        IdouBushouEntry s;
        // A superior who is not on the board is taken to stay in his present city.
        const int superiorCity = FindIdouBoardEntry(&s, superior->id) ? s.destination : superior->GetCityId();
        if (IsKeyRetainerPost(officer->GetPost()) && superiorCity != e.destination) out.push_back(officer);
    }
}

// The probe's Refresh builds the shared plan for this officer, so this call belongs before a
// candidate's own Refresh and not between that and its Run.
bool CCmdIdouMeireiParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kTransferOrder, officerId, kTestNone)) return false;
    CCmdIdouMeireiParam probe;
    probe.SetActor(officerId);
    probe.Refresh();
    int message = -1;
    // With one city there is nowhere to move anybody, so this is tested before the list of
    // officers.
    if (probe.cityList.size() < 2) message = kMsgOneCity;
    else if (probe.bushouList.empty()) message = kMsgNobody;
    if (message < 0) return true;
    SetCommandReason(reason, message);
    return false;
}

bool CCmdIdouMeireiParam::Run() {
    // The plan is the map screen's and outlives the candidate that built it: a candidate without
    // an actor applies none of it.
    if (FindBushou(actorId) == nullptr) return false;
    CCommandRun run;
    if (mode == 0) run.HideLayers();
    if (mode == 1) ShowOrderToPlayer();
    if (mode == 0) {
        // A cancel leaves before Apply, so nobody moves and no post is taken.
        if (!RunIdouMeireiDialog(*this)) {
            run.Finish();
            return false;
        }
        ShowOrderResult();
    }
    // The report goes by the player's present post and city, and Apply can change both, so it has
    // to come first.
    if (mode == 2) ReportToPlayer();
    Apply();
    run.Finish();
    return true;
}

void CCmdIdouMeireiParam::ShowOrderToPlayer() {
    if (mode != 1) return;
    const int p = GetPlayerBushouId();
    const int actor = actorId;
    IdouBushouEntry entry;
    if (!FindIdouBoardEntry(&entry, p)) entry = {p, -1, -1};
    if (!AreBushouApart(actor, p)) {
        SayPersonnel(actor, {actor, p}, entry.city, kMsgOrderSays, entry.destination);
        PlayPersonnelVoice(kVoiceAccepts, p, actor);
        SayPersonnel(p, {p, actor}, entry.city, kMsgOrderAnswers, entry.destination);
    } else {
        SayPersonnel(kMessengerBushou, {kMessengerBushou, p, actor}, entry.city, kMsgOrderBrought, entry.destination);
        PlayPersonnelVoice(kVoiceApproves, p, kMessengerBushou);
        SayPersonnel(p, {p, kMessengerBushou, actor}, entry.city, kMsgOrderBroughtAnswers, entry.destination);
    }
    CloseCommandMessages();
    // The scene told by the messenger had him as first argument; the history text needs the actor
    // first and the player second, so they are set again.
    SetPersonnelArgs({actor, p}, entry.city, entry.destination);
    WritePersonnelHistoryAtCity(actor, kMsgOrderHistory, entry.destination);
}

void CCmdIdouMeireiParam::ShowOrderResult() {
    std::vector<CBushou*> moved;
    Plan().CollectMoved(moved);
    if (moved.empty()) return;
    // Three stable sorts from the weakest key to the strongest: id, then rank class with the
    // highest first, then post. The officer who ends up in front speaks for all who move.
    SortRecordList(moved, [](const CBushou* a, const CBushou* b) { return a->id < b->id; });
    SortRecordList(moved, [](const CBushou* a, const CBushou* b) {
        return GetBushouColumnKey(kRankClassColumn, a) > GetBushouColumnKey(kRankClassColumn, b);
    });
    SortByPost(moved);
    const int actor = actorId;
    if (moved.size() >= 2) {
        const auto self = std::find_if(moved.begin(), moved.end(), [actor](const CBushou* b) { return b->id == actor; });
        // Puts the actor at the end and keeps the others in order: actor, 12, 40 becomes 12, 40,
        // actor. He then speaks for the group just when nobody else moves.
        if (self != moved.end()) std::rotate(self, self + 1, moved.end());
    }
    const int first = moved.front()->id;
    IdouBushouEntry entry;
    (void)FindIdouBoardEntry(&entry, first);
    // When the actor moves himself alone there is nobody to answer him, so the scene falls away
    // and the history line alone is written.
    if (first != actor) {
        if (!AreBushouApart(actor, first)) {
            PlayPersonnelVoice(kVoiceAccepts, first, actor);
            SayPersonnel(first, {first, actor}, entry.destination, kMsgResultInPerson);
            AcquaintPersonnel(first, actor);
        } else {
            SayPersonnel(kMessengerBushou, {kMessengerBushou, actor, first}, entry.destination, kMsgResultBrought);
        }
    }
    CloseCommandMessages();
    int x = 0;
    int z = 0;
    // Read before Apply, so an actor who moves himself is recorded at the place he is leaving.
    GetBushouCityMapPosition(FindBushou(actor), &x, &z);
    SetPersonnelArgs({actor, first}, entry.destination);
    WritePersonnelHistory(actor, moved.size() == 1 ? kMsgResultHistoryOne : kMsgResultHistoryMany, x, z);
}

// Tells the player how many officers leave and arrive where he is in charge: the cities of his
// corps for a corps leader, his own city for a kPostTaishu holder. Any other post gets no report,
// nor does a silent order or one given during a story event.
void CCmdIdouMeireiParam::ReportToPlayer() {
    if (IsStoryEventRunning() || silent != 0) return;
    const CBushou* player = FindBushou(GetPlayerBushouId());
    if (player == nullptr) return;
    const int post = player->GetPost();
    if (post != kPostGundanLeader && post != kPostTaishu) return;
    const int home = player->GetCityId();
    std::vector<CBushou*> leaving;
    std::vector<CBushou*> arriving;
    if (post == kPostGundanLeader) {
        std::vector<CCity*> area;
        ListGundanCitiesOfBushou(area, player->id);
        Plan().CollectLeavingSet(leaving, area);
        Plan().CollectArrivingSet(arriving, area);
    } else {
        Plan().CollectLeaving(leaving, home);
        Plan().CollectArriving(arriving, home);
    }
    // A plan that moves officers elsewhere does not touch the player's area and is not reported.
    if (leaving.empty() && arriving.empty()) return;
    CMessageManager& m = GetMessageManager();
    if (post == kPostGundanLeader) {
        SetPersonnelArgs({-1, actorId}, -1);
        m.SetGundanArg(GetPlayerGundanId(), 0);
    } else {
        SetPersonnelArgs({player->id, actorId}, home);
    }
    m.SetNumberArgs(static_cast<int>(leaving.size()), static_cast<int>(arriving.size()), 0, 0, 0);
    GetMessageWin().ShowMessage(GetMessage(post == kPostGundanLeader ? kMsgCorpsReport : kMsgCityReport));
    GetMessageWin().CloseMessage(true);
    // The corps report leaves the player and his city out of its arguments, while the history line
    // takes both, so they are set anew.
    SetPersonnelArgs({player->id, actorId}, home);
    if (post == kPostGundanLeader) m.SetGundanArg(GetPlayerGundanId(), 0);
    WritePersonnelHistoryAtCity(actorId, post == kPostGundanLeader ? kMsgCorpsReportHistory : kMsgCityReportHistory, home);
}

// The list of losers rests on present posts, superiors and cities. It is therefore complete before
// the first post is taken, and the posts are taken before anybody moves.
void CCmdIdouMeireiParam::Apply() {
    std::vector<CBushou*> losers;
    ListIdouPostLosers(losers);
    for (const CBushou* officer : losers) {
        SetBushouPostById(officer->id, kPostServing, -1, IsCommandPlayer(officer->id));
    }
    std::vector<CBushou*> moved;
    Plan().CollectMoved(moved);
    // Sorted after the posts were taken, so an officer who has just lost his takes his place by
    // the new one.
    SortByPost(moved);
    for (const CBushou* officer : moved) {
        IdouBushouEntry entry;
        if (!FindIdouBoardEntry(&entry, officer->id)) continue;
        TraceLine("Transfer " + std::to_string(officer->id) + " " + std::to_string(entry.destination));
        TransferBushouToCity(officer->id, entry.destination, silent != 0, silent != 0, true);
    }
}

// ---------------------------------------------------------------------------------------------
// The transfer proposal.

void CCmdIdouTeianParam::Reset() {
    actorId = -1;
    targetCityId = -1;
    targetBushouId = -1;
    cityList.clear();
    bushouList.clear();
    step = 0;
    fixedBushou = 0;
    cityCount = 0;
    bushouCount = 0;
    approverId = -1;
    mode = 2;
}

void CCmdIdouTeianParam::Refresh() {
    const CBushou* actor = FindBushou(actorId);
    if (actor == nullptr) {
        Reset();
        return;
    }
    // The counts are taken from the lists as they stand now. Run chooses the dialog's first step
    // by cityCount, so a change to the lists needs another Refresh.
    cityCount = CountRecords(cityList);
    bushouCount = CountRecords(bushouList);
    const CForce* force = FindBushouForce(actor);
    const CGundan* corps = FindBushouGundan(actor);
    const int ruler = force != nullptr ? ReadRecordId(force->GetRulerId(), CBushou::kCount) : -1;
    const int leader = corps != nullptr ? ReadRecordId(corps->GetLeaderId(), CBushou::kCount) : -1;
    const CCity* target = FindCity(targetCityId);
    const int targetCorps = target != nullptr ? ReadRecordId(target->gundanId, CGundan::kCount) : -1;
    // The corps leader decides on a move into a city of the actor's own corps, the ruler on one
    // into any other city. If the actor is in corps 4 and the target city in corps 6, it is the
    // ruler.
    const int byCorps = corps != nullptr && corps->id == targetCorps ? leader : ruler;
    const int player = GetPlayerBushouId();
    const bool leads = IsBushouGundanLeader(actor);
    const bool governs = IsBushouTaishu(actor);
    // The order of the tests matters: a proposal by the player's officer is mode 0 whatever post
    // he holds, and a corps leader is settled before the last branch, which goes by the target
    // city.
    if (IsCommandPlayer(actorId)) mode = 0;
    else if (leads && player == ruler) mode = 1;
    else if (governs && player == leader) mode = 1;
    else if (leads) mode = 2;
    else mode = byCorps >= 0 && byCorps == player ? 1 : 2;
    // A corps leader answers to the ruler and a governor to his corps leader, wherever the target
    // city lies. For the rest the target city decides.
    if (leads) approverId = ruler;
    else if (governs) approverId = leader;
    else approverId = byCorps;
}

// A computer actor comes with officer and city already chosen, so the dialog's step is fixed at 2.
// For the player this fills the officers alone; the city list is left as it is.
void CCmdIdouTeianParam::Init() {
    if (!IsCommandPlayer(actorId)) {
        fixedBushou = 1;
        step = 2;
        return;
    }
    std::vector<CCity*> sources;
    ListIdouTeianCities(sources, actorId);
    std::vector<CBushou*> officers;
    ListIdouTeianCandidates(officers, actorId, sources);
    bushouList.AssignFrom(officers);
}

void CCmdIdouTeianParam::CopyFrom(const CCmdIdouTeianParam& other) {
    if (this == &other) return;
    actorId = other.actorId;
    targetCityId = other.targetCityId;
    targetBushouId = other.targetBushouId;
    cityList.CopyFrom(other.cityList);
    bushouList.CopyFrom(other.bushouList);
    step = other.step;
    fixedBushou = other.fixedBushou;
    cityCount = other.cityCount;
    bushouCount = other.bushouCount;
    approverId = other.approverId;
    mode = other.mode;
}

bool CCmdIdouTeianParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kTransferProposal, officerId, kTestNone)) return false;
    std::vector<CCity*> destinations;
    ListBushouCommandCities(destinations, officerId);
    std::vector<CCity*> sources;
    ListIdouTeianCities(sources, officerId);
    std::vector<CBushou*> officers;
    ListIdouTeianCandidates(officers, officerId, sources);
    const CBushou* officer = FindBushou(officerId);
    int message = -1;
    // These two are judged by the cities they can draw officers from, and then by whether those
    // hold a candidate. Anybody else is judged just by the cities under his command.
    if (IsBushouGundanLeader(officer) || IsBushouTaishu(officer)) {
        if (sources.empty()) message = kMsgNoProposal;
        else if (officers.empty()) message = kMsgNobodyToPropose;
    } else if (destinations.empty()) {
        message = kMsgNoProposal;
    }
    if (message < 0) return true;
    SetCommandReason(reason, message);
    return false;
}

bool CCmdIdouTeianParam::Run() {
    CCommandRun run;
    const bool withDialog = mode == 0 || mode == 1;
    if (withDialog) run.HideLayers();
    if (mode == 1) ShowProposalToPlayer();
    // With one city there is nothing to pick, so the dialog opens a step further on. A fixed
    // officer keeps the step that Init set.
    if (fixedBushou == 0) step = cityCount == 1 ? 1 : 0;
    const bool ok = withDialog && RunIdouTeianDialog(*this);
    bool accepted = true;
    // A cancelled dialog stops before AskSuperior, so the superior never hears of it and intimacy
    // stays as it was. In mode 1 both answers go to ShowDecision, because a refusal has its own
    // scene. Mode 2 ends here without a transfer.
    if (mode == 0) accepted = ok && AskSuperior();
    else if (mode == 1) accepted = ShowDecision(ok);
    else if (mode == 2) accepted = false;
    if (!accepted) {
        run.Finish();
        return false;
    }
    TransferBushouToCity(targetBushouId, targetCityId, false, false, true);
    run.Finish();
    return true;
}

void CCmdIdouTeianParam::ShowProposalToPlayer() {
    const int proposer = actorId;
    const int superior = approverId;
    const int officer = targetBushouId;
    if (!AreBushouApart(proposer, superior)) {
        PlayPersonnelVoice(kVoiceProposes, proposer, superior);
        SayPersonnel(proposer, {proposer, superior, officer}, targetCityId, kMsgProposalToPlayer);
        AcquaintPersonnel(proposer, superior);
        return;
    }
    // The envoy takes the first slot and the proposer moves behind the superior, so this message
    // has four officers where the one above has three.
    const int speaker = ChooseCommandEnvoy(superior, proposer, officer);
    PlayEnvoyVoice(speaker, superior);
    SayPersonnel(speaker, {speaker, superior, proposer, officer}, targetCityId, kMsgProposalBrought);
    CloseCommandMessages();
    if (IsKeyRetainerSpeaker(speaker)) AcquaintPersonnel(speaker, superior);
}

// Plays the player's proposal, lets the transfer rules decide and gives the superior's reply.
// Apart from him there is no proposal scene, just the envoy with the answer.
bool CCmdIdouTeianParam::AskSuperior() {
    const int proposer = actorId;
    const int superior = approverId;
    const int officer = targetBushouId;
    const bool face = !AreBushouApart(proposer, superior);
    if (face) {
        PlayPersonnelVoice(kVoiceProposes, proposer, superior);
        SayPersonnel(proposer, {proposer, superior, officer}, targetCityId, kMsgProposalSays);
        CloseCommandMessages();
    }
    int reason = -1;
    const bool accepted = CheckBushouTransfer(&reason, superior, proposer, targetCityId, officer);
    const CBushou* moved = FindBushou(officer);
    // The city where the officer remains is passed along for a refusal; after an approval the slot
    // stays empty.
    const int home = !accepted && moved != nullptr ? moved->GetCityId() : -1;
    PlayCommandSe(accepted ? kSeApproval : kSeRefusal);
    if (face) {
        PlayPersonnelVoice(accepted ? kVoiceApproves : kVoiceRefuses, superior, proposer);
        SetPersonnelArgs({superior, proposer, officer}, targetCityId, home);
        GetMessageManager().SetNumberArg(reason, 0);
        SayCommandMessage(superior, accepted ? kMsgAcceptedInPerson : kMsgRefusedInPerson);
        AcquaintPersonnel(proposer, superior);
    } else {
        const int speaker = ChooseCommandEnvoy(superior, proposer, officer);
        SetPersonnelArgs({speaker, proposer, superior, officer}, targetCityId, home);
        GetMessageManager().SetNumberArg(reason, 0);
        SayCommandMessage(speaker, accepted ? kMsgAcceptedBrought : kMsgRefusedBrought);
        // The reserved speakers 970 to 972 make no acquaintance; any other envoy does.
        if (!IsTransferReservedSpeaker(speaker)) AcquaintPersonnel(proposer, speaker);
    }
    CloseCommandMessages();
    if (accepted) {
        // The reply had the superior or the envoy in front; the history line wants the proposer
        // first.
        SetPersonnelArgs({proposer, superior, officer}, targetCityId);
        WritePersonnelHistoryAtCity(proposer, kMsgAcceptedHistory, targetCityId);
    }
    // A refusal costs intimacy just as an approval earns it, so a proposal that reaches the
    // superior is never without effect.
    ChangeBushouIntimacy(FindBushou(proposer), FindBushou(superior), accepted ? kIntimacyRise1 : kIntimacyFall1, false,
                         true, 0, 0, false);
    return accepted;
}

// Gives the player's decision on a proposal made to him and returns it unchanged. An approval is
// written into the history and raises intimacy; a refusal does neither, unlike one given in
// AskSuperior.
bool CCmdIdouTeianParam::ShowDecision(bool approve) {
    const int proposer = actorId;
    const int superior = approverId;
    const int officer = targetBushouId;
    const bool face = !AreBushouApart(proposer, superior);
    const int voice = approve ? kVoiceApproves : kVoiceRefuses;
    // The condition covers face and approve together: the voice is addressed to the messenger just
    // for a refusal given at a distance, and to the proposer in the other three cases.
    PlayPersonnelVoice(voice, superior, face || approve ? proposer : kMessengerBushou);
    if (face) {
        SayPersonnel(superior, {superior, proposer, officer}, targetCityId, approve ? kMsgApproved : kMsgRejected);
    } else {
        SayPersonnel(superior, {superior, kMessengerBushou, proposer, officer}, targetCityId,
                     approve ? kMsgApprovedApart : kMsgRejectedApart);
    }
    CloseCommandMessages();
    if (!approve) return false;
    SetPersonnelArgs({proposer, superior, officer}, targetCityId);
    WritePersonnelHistoryAtCity(proposer, kMsgApprovedHistory, targetCityId);
    ChangeBushouIntimacy(FindBushou(proposer), FindBushou(superior), kIntimacyRise1, true, true, 0, 0, false);
    return true;
}
