#include "command/transfer_commands.h"

#include <algorithm>
#include <string>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "events/event_runner.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/candidate_lists.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/transfer_rules.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "text/provisional_bushou_columns.h"
#include "ui/message_win.h"

namespace {

constexpr int kMessenger = 971;
constexpr int kRankClassColumn = 119;

constexpr int kVoiceAccepts = 117;
constexpr int kVoiceApproves = 128;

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

CIdouMeireiPlan& Plan() { return GetStrategyWinMgr().idouPlan; }

bool IsKeyRetainerPost(int post) {
    return (post >= 1 && post <= 3) || (post >= 5 && post <= 7) || (post >= 9 && post <= 11);
}

// Ascending post, the order of the stable sort by the post column.
void SortByPost(std::vector<CBushou*>& list) {
    SortRecordList(list, [](const CBushou* a, const CBushou* b) { return a->GetPost() < b->GetPost(); });
}

}  // namespace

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
    if (IsBushouRuler(FindBushou(actorId))) ListForceCitiesOfBushou(cities, actorId);
    else ListGundanCitiesOfBushou(cities, actorId);
    cityList.AssignFrom(cities);
    std::vector<CBushou*> officers;
    ListIdouCandidates(officers, actorId, cities);
    bushouList.AssignFrom(officers);
    Plan().Build(actorId, cities, officers);
    RefreshMode();
}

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

bool CCmdIdouMeireiParam::FindIdouBoardEntry(IdouBushouEntry* out, int officerId) const {
    if (officerId < 0 || officerId >= CBushou::kCount) return false;
    const std::vector<IdouBushouEntry>& entries = Plan().bushou;
    const auto at = std::find_if(entries.begin(), entries.end(), [officerId](const IdouBushouEntry& e) { return e.bushou == officerId; });
    if (at == entries.end()) return false;
    if (out != nullptr) *out = *at;
    return true;
}

void CCmdIdouMeireiParam::ListIdouPostLosers(std::vector<CBushou*>& out) const {
    out.clear();
    for (const IdouBushouEntry& e : Plan().bushou) {
        CBushou* officer = FindBushou(e.bushou);
        if (officer == nullptr || FindCity(e.destination) == nullptr) continue;
        const CBushou* superior = FindBushou(GetBushouSuperiorId(e.bushou, false));
        if (superior == nullptr) continue;
        IdouBushouEntry s;
        const int superiorCity = FindIdouBoardEntry(&s, superior->id) ? s.destination : superior->GetCityId();
        if (IsKeyRetainerPost(officer->GetPost()) && superiorCity != e.destination) out.push_back(officer);
    }
}

bool CCmdIdouMeireiParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kTransferOrder, officerId, kTestNone)) return false;
    CCmdIdouMeireiParam probe;
    probe.SetActor(officerId);
    probe.Refresh();
    int message = -1;
    if (probe.cityList.size() < 2) message = kMsgOneCity;
    else if (probe.bushouList.empty()) message = kMsgNobody;
    if (message < 0) return true;
    SetCommandReason(reason, message);
    return false;
}

bool CCmdIdouMeireiParam::Run() {
    CCommandRun run;
    if (mode == 0) run.HideLayers();
    if (mode == 1) ShowOrderToPlayer();
    if (mode == 0) {
        if (!run.RunDialog("CCmdIdouMeireiDlgBase", this)) {
            run.Finish();
            return false;
        }
        ShowOrderResult();
    }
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
        SayPersonnel(kMessenger, {kMessenger, p, actor}, entry.city, kMsgOrderBrought, entry.destination);
        PlayPersonnelVoice(kVoiceApproves, p, kMessenger);
        SayPersonnel(p, {p, kMessenger, actor}, entry.city, kMsgOrderBroughtAnswers, entry.destination);
    }
    CloseCommandMessages();
    SetPersonnelArgs({actor, p}, entry.city, entry.destination);
    WritePersonnelHistoryAtCity(actor, kMsgOrderHistory, entry.destination);
}

void CCmdIdouMeireiParam::ShowOrderResult() {
    std::vector<CBushou*> moved;
    Plan().CollectMoved(moved);
    if (moved.empty()) return;
    SortRecordList(moved, [](const CBushou* a, const CBushou* b) { return a->id < b->id; });
    SortRecordList(moved, [](const CBushou* a, const CBushou* b) {
        return ProvisionalGetBushouColumnKey(a, kRankClassColumn) > ProvisionalGetBushouColumnKey(b, kRankClassColumn);
    });
    SortByPost(moved);
    const int actor = actorId;
    if (moved.size() >= 2) {
        const auto self = std::find_if(moved.begin(), moved.end(), [actor](const CBushou* b) { return b->id == actor; });
        if (self != moved.end()) std::rotate(self, self + 1, moved.end());
    }
    const int first = moved.front()->id;
    IdouBushouEntry entry;
    (void)FindIdouBoardEntry(&entry, first);
    if (first != actor) {
        if (!AreBushouApart(actor, first)) {
            PlayPersonnelVoice(kVoiceAccepts, first, actor);
            SayPersonnel(first, {first, actor}, entry.destination, kMsgResultInPerson);
            AcquaintPersonnel(first, actor);
        } else {
            SayPersonnel(kMessenger, {kMessenger, actor, first}, entry.destination, kMsgResultBrought);
        }
    }
    CloseCommandMessages();
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(FindBushou(actor), &x, &z);
    SetPersonnelArgs({actor, first}, entry.destination);
    WritePersonnelHistory(actor, moved.size() == 1 ? kMsgResultHistoryOne : kMsgResultHistoryMany, x, z);
}

void CCmdIdouMeireiParam::ReportToPlayer() {
    if (IsEventRunnerBusy() || silent != 0) return;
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
    SetPersonnelArgs({player->id, actorId}, home);
    if (post == kPostGundanLeader) m.SetGundanArg(GetPlayerGundanId(), 0);
    WritePersonnelHistoryAtCity(actorId, post == kPostGundanLeader ? kMsgCorpsReportHistory : kMsgCityReportHistory, home);
}

void CCmdIdouMeireiParam::Apply() {
    std::vector<CBushou*> losers;
    ListIdouPostLosers(losers);
    for (const CBushou* officer : losers) {
        SetBushouPostById(officer->id, kPostServing, -1, IsCommandPlayer(officer->id));
    }
    std::vector<CBushou*> moved;
    Plan().CollectMoved(moved);
    SortByPost(moved);
    for (const CBushou* officer : moved) {
        IdouBushouEntry entry;
        if (!FindIdouBoardEntry(&entry, officer->id)) continue;
        TraceLine("Transfer " + std::to_string(officer->id) + " " + std::to_string(entry.destination));
        TransferBushouToCity(officer->id, entry.destination, silent != 0, silent != 0, true);
    }
}
