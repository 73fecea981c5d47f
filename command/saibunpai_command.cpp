/*
 * Carries a redistribution of gold and food from the plan in the map screen's list into the
 * cities. Refresh must have set the mode and the superior before Run, which then takes one of
 * three paths: dialog and history entry, dialog and the superior's answer, or a notice to the
 * player's officer. Apply comes last on each path that is not cancelled or refused. The steps
 * share no copy of the plan: each asks the map screen again for the changed cities, so the list
 * must keep its contents from the dialog until Apply is done.
 */
#include "command/saibunpai_command.h"

#include <algorithm>
#include <initializer_list>

#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/saibunpai_dlg.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_post.h"
#include "rules/candidate_lists.h"
#include "rules/diplomacy_targets.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"

namespace {

constexpr int kNoSaibunpaiOfficer = -1;
// The highest amount Apply writes into a city; a planned figure outside 0 to 1000000 leaves that
// stock as it is.
constexpr std::int32_t kMaxAmount = 1000000;
constexpr int kVoiceProposes = 120;
constexpr int kVoiceApproves = 128;
constexpr int kVoiceRefuses = 129;
constexpr int kIntimacyApproved = 1;
constexpr int kIntimacyRefused = 5;

constexpr int kMsgNoStock = 11548;
constexpr int kMsgOneCity = 11549;
constexpr int kMsgPost = 11550;
constexpr int kMsgHistory = 11557;
constexpr int kMsgProposal = 11558;
constexpr int kMsgApproved = 11559;
constexpr int kMsgApprovedByEnvoy = 11560;
constexpr int kMsgApprovedHistory = 11561;
constexpr int kMsgRefused = 11562;
constexpr int kMsgRefusedByEnvoy = 11563;
constexpr int kMsgNotice = 11564;

bool IsSaibunpaiOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

std::vector<SSaibunpaiCityEntry> Changed() {
    std::vector<SSaibunpaiCityEntry> out;
    GetStrategyWinMgr().m_SaibunpaiList.ListChangedCities(out);
    return out;
}

// Gives -1 without a player's officer. No real city has that id, so the passes that put the home
// city first then move nothing.
int PlayerHome() {
    const CBushou* p = FindBushou(GetPlayerBushouId());
    return p != nullptr ? p->GetCityId() : kNoSaibunpaiOfficer;
}

// One pass of the list sort: the entries that pass the test go first.
template <typename First>
void StableFirst(std::vector<SSaibunpaiCityEntry>& v, First first) {
    // Two entries that both pass, or both fail, compare as equal. The callers chain several passes
    // and count on equal entries keeping the order of the pass before.
    SortRecordList(v, [&first](const SSaibunpaiCityEntry& a, const SSaibunpaiCityEntry& b) { return first(a) && !first(b); });
}

void ById(std::vector<SSaibunpaiCityEntry>& v) {
    SortRecordList(v, [](const SSaibunpaiCityEntry& a, const SSaibunpaiCityEntry& b) { return a.city < b.city; });
}

// The changed entries with the one the decision's words name first.
std::vector<SSaibunpaiCityEntry> InDecisionOrder() {
    std::vector<SSaibunpaiCityEntry> v = Changed();
    SortChangedCitiesForDecision(v);
    return v;
}


void Slots(std::initializer_list<int> officers, int city, int number) {
    SetPersonnelArgs(officers, city);
    GetMessageManager().SetNumberArg(number, 0);
}

}  // namespace

void SortChangedCitiesForDecision(std::vector<SSaibunpaiCityEntry>& changed) {
    // The passes run from the weakest key to the strongest, so the last one decides first. With
    // home city 7 and the changes 3 (gold), 7 (food) and 9 (both), the order goes 3, 7, 9 by id,
    // then 7, 3, 9 for home, 7, 9, 3 for food and 9, 3, 7 for gold; the last pass keeps 9 in
    // front.
    const int home = PlayerHome();
    ById(changed);
    StableFirst(changed, [home](const SSaibunpaiCityEntry& e) { return e.city == home; });
    StableFirst(changed, [](const SSaibunpaiCityEntry& e) { return e.IsFoodChanged(); });
    StableFirst(changed, [](const SSaibunpaiCityEntry& e) { return e.IsGoldChanged(); });
    StableFirst(changed, [](const SSaibunpaiCityEntry& e) { return e.IsGoldChanged() && e.IsFoodChanged(); });
}

void SortChangedCitiesForNotice(std::vector<SSaibunpaiCityEntry>& changed) {
    const int home = PlayerHome();
    // The home city's pass comes last, so it beats the corps. With home city 12, a corps of 7 and
    // 12 and the changes 3, 7 and 12, the corps' pass gives 7, 12, 3 and the home pass 12, 7, 3.
    ById(changed);
    SortRecordList(changed, ComparePlayerGundanCitiesFirst);
    StableFirst(changed, [home](const SSaibunpaiCityEntry& e) { return e.city == home; });
}

bool ComparePlayerGundanCitiesFirst(const SSaibunpaiCityEntry& a, const SSaibunpaiCityEntry& b) {
    std::vector<CCity*> corps;
    ListGundanCitiesOfBushou(corps, GetPlayerBushouId());
    const auto in = [&corps](int city) {
        return std::any_of(corps.begin(), corps.end(), [city](const CCity* c) { return c != nullptr && c->GetId() == city; });
    };
    // False both ways when both cities or neither belong to the corps, so such a pair counts as
    // equal and keeps its order by id.
    return in(a.city) && !in(b.city);
}

void CCmdSaibunpaiParam::Reset() {
    actorId = kNoSaibunpaiOfficer;
    cityList.clear();
    step = 0;
    superiorId = kNoSaibunpaiOfficer;
    mode = 2;
}

void CCmdSaibunpaiParam::SetCities(const std::vector<CCity*>& cities) {
    // The command's own list and the map screen's plan must name the same cities, so both are
    // filled here from one source.
    cityList.AssignFrom(cities);
    GetStrategyWinMgr().m_SaibunpaiList.SetCities(cities);
}

void CCmdSaibunpaiParam::Refresh() {
    if (!IsSaibunpaiOfficer(actorId)) {
        Reset();
        return;
    }
    const int postKind = IsBushouHeadPost(actorId, false);
    superiorId = GetBushouSuperiorId(actorId, false);
    // Mode 2 holds for a computer officer and also for a player's officer whose post gives neither
    // 1 nor 0; Run then opens no dialog.
    mode = 2;
    if (actorId == GetPlayerBushouId()) {
        if (postKind == 1) mode = 0;
        if (postKind == 0) mode = 1;
    }
}

// Only the command's own fields are copied. The planned amounts stay in the map screen's list,
// which both objects go on sharing.
void CCmdSaibunpaiParam::CopyFrom(const CCmdSaibunpaiParam& other) {
    actorId = other.actorId;
    cityList.CopyFrom(other.cityList);
    step = other.step;
    superiorId = other.superiorId;
    mode = other.mode;
}

bool CCmdSaibunpaiParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kRedistribution, officerId, kTestNone)) return false;
    const CBushou* o = FindBushou(officerId);
    const int post = o != nullptr ? o->GetPost() : kNoSaibunpaiOfficer;
    std::vector<CCity*> cities;
    // Posts 0 to 2 count the cities of the whole force; any other post, none included, counts
    // those of the corps.
    if (post >= 0 && post <= 2)
        ListForceCitiesOfBushou(cities, officerId);
    else
        ListGundanCitiesOfBushou(cities, officerId);
    // One city with some gold or some food is enough. An empty list fails here too, so an officer
    // without cities gets this text and not the one about a single city.
    if (std::none_of(cities.begin(), cities.end(), [](const CCity* c) { return c != nullptr && (c->kin > 0 || c->hyourou > 0); })) {
        SetCommandReason(reason, kMsgNoStock);
        return false;
    }
    if (cities.size() <= 1) {
        SetCommandReason(reason, kMsgOneCity);
        return false;
    }
    // Posts 0, 1, 2, 4, 5 and 6 pass. This test comes last, so an officer of post 3 with a single
    // stocked city is told about the city, not about his post.
    if (post < 0 || post == 3 || post > 6) {
        SetCommandReason(reason, kMsgPost);
        return false;
    }
    return true;
}

bool CCmdSaibunpaiParam::Run() {
    CCommandRun run;
    if (mode == 0 || mode == 1) {
        run.HideLayers();
        if (!RunSaibunpaiDialog(*this)) {
            run.Finish();
            return false;
        }
    }
    if (mode == 0) {
        LogDecision();
    } else if (mode == 1) {
        // A refusal leaves before Apply, so no planned amount reaches a city.
        if (!AskSuperior()) {
            run.Finish(false);
            return false;
        }
    } else {
        NotifyPlayer();
    }
    Apply();
    // The cities' gold and food changed: the command bar is laid out and refreshed again.
    run.Finish();
    return true;
}

void CCmdSaibunpaiParam::LogDecision() const {
    const std::vector<SSaibunpaiCityEntry> changed = InDecisionOrder();
    // An unchanged plan leaves no history entry, but Run still goes on to Apply, which then finds
    // nothing to write.
    if (changed.empty()) return;
    const int c1 = changed.front().city;
    Slots({actorId}, c1, 0);
    WritePersonnelHistoryAtCity(actorId, kMsgHistory, c1);
}

bool CCmdSaibunpaiParam::AskSuperior() const {
    const std::vector<SSaibunpaiCityEntry> changed = InDecisionOrder();
    // An empty plan counts as not approved, with no words spoken and no change of intimacy.
    if (changed.empty()) return false;
    const int p = GetPlayerBushouId();
    const int a = actorId;
    const int s = superiorId;
    const int c1 = changed.front().city;
    const bool inPerson = !AreBushouApart(p, s);
    if (inPerson) {
        PlayPersonnelVoice(kVoiceProposes, p, a);
        SayPersonnel(p, {p, a}, c1, kMsgProposal);
        CloseCommandMessages();
    }
    // The three lists run in parallel: the same index means the same city in each, so they must be
    // filled together and none may skip an entry.
    std::vector<CCity*> cities;
    std::vector<int> gold;
    std::vector<int> food;
    for (const SSaibunpaiCityEntry& e : changed) {
        cities.push_back(FindCity(e.city));
        gold.push_back(e.gold);
        food.push_back(e.food);
    }
    // The check may fill this number; it goes into number slot 0 of the superior's answer, whether
    // he approves or refuses.
    int r = kNoSaibunpaiOfficer;
    const bool approved = CheckSaibunpaiPlan(&r, cities, gold, food);
    // An envoy brings the answer only when the two are apart. In person this stays -1 and is not
    // read.
    const int envoy = inPerson ? kNoSaibunpaiOfficer : ChooseCommandEnvoy(s, p, kNoSaibunpaiOfficer);
    if (approved) {
        PlayCommandSe(kSeApproval);
        if (inPerson) {
            PlayPersonnelVoice(kVoiceApproves, s, p);
            Slots({s, p}, c1, r);
            SayCommandMessage(s, kMsgApproved);
        } else {
            Slots({envoy, p, s}, c1, r);
            SayCommandMessage(envoy, kMsgApprovedByEnvoy);
        }
        CloseCommandMessages();
        // Only an approval is written into the history; the intimacy changes after either answer,
        // with a different code for each.
        Slots({p, s}, c1, 0);
        WritePersonnelHistoryAtCity(p, kMsgApprovedHistory, c1);
        ChangeBushouIntimacy(FindBushou(p), FindBushou(s), kIntimacyApproved, false, false, 0, 0, false);
        return true;
    }
    PlayCommandSe(kSeRefusal);
    if (inPerson) {
        PlayPersonnelVoice(kVoiceRefuses, s, p);
        Slots({s, p}, c1, r);
        SayCommandMessage(s, kMsgRefused);
    } else {
        Slots({envoy, p, s}, c1, r);
        SayCommandMessage(envoy, kMsgRefusedByEnvoy);
    }
    CloseCommandMessages();
    ChangeBushouIntimacy(FindBushou(p), FindBushou(s), kIntimacyRefused, false, false, 0, 0, false);
    return false;
}

void CCmdSaibunpaiParam::NotifyPlayer() const {
    const int p = GetPlayerBushouId();
    const CBushou* player = FindBushou(p);
    if (player == nullptr) return;
    std::vector<SSaibunpaiCityEntry> changed = Changed();
    std::vector<CCity*> corps;
    ListGundanCitiesOfBushou(corps, p);
    const auto touches = [&changed](int city) {
        return std::any_of(changed.begin(), changed.end(), [city](const SSaibunpaiCityEntry& e) { return e.city == city; });
    };
    // A governor is told when his own city changes, a corps leader when a city of his corps does.
    // For a governor of city 7 who leads no corps, changes in 3 and 12 pass in silence, while
    // changes in 7 and 12 bring a notice.
    const bool governs = IsBushouTaishu(player) && touches(player->GetCityId());
    const bool leads = IsBushouGundanLeader(player) &&
                       std::any_of(corps.begin(), corps.end(), [&touches](const CCity* c) { return c != nullptr && touches(c->GetId()); });
    // Whoever gets past this line has at least one changed city, which the call of front() below
    // needs.
    if (!governs && !leads) return;
    SortChangedCitiesForNotice(changed);
    const int c1 = changed.front().city;
    Slots({p, actorId}, c1, 0);
    WritePersonnelHistoryAtCity(actorId, kMsgNotice, c1);
}

void CCmdSaibunpaiParam::Apply() const {
    for (const SSaibunpaiCityEntry& e : Changed()) {
        CCity* city = FindCity(e.city);
        if (city == nullptr) continue;
        // Gold and food are tested apart: a plan of 1200000 gold and 500 food writes the food
        // alone. The figures are new totals, not differences.
        if (e.gold >= 0 && e.gold <= kMaxAmount) city->kin = e.gold;
        if (e.food >= 0 && e.food <= kMaxAmount) city->hyourou = e.food;
    }
}
