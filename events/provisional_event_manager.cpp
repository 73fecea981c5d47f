// Provisional story-event manager (see provisional_event_manager.h).
#include "events/provisional_event_manager.h"

#include <utility>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace {

std::function<void(int)> g_script;
bool g_questPlay = false;

constexpr int kStateAccepted = 0;
constexpr int kStateUnderway = 1;
constexpr int kStateReportDue = 4;

// What the driver's quest play makes of a quest event.
void PlayQuestEvent(int n) {
    // While the request's questId is in range, only that quest's offer event counts here, and
    // events of the player's running quest are passed over.
    CGame& game = GetGameData();
    CPlayer& p = game.player;
    SOfficerActionRequest& request = GetOfficerActionRequest();
    SQuestPlayCounts& counts = GetQuestPlayCounts();
    if (request.questId < CQuest::kCount) {
        if (quest_fields::OfferEvent(game.quests[request.questId]) != n) return;
        ++counts.offers;
        GetEventManager().AcceptOfferedQuest();
        return;
    }
    const int q = quest_fields::QuestId(p);
    if (q >= CQuest::kCount) return;
    const CQuest& quest = game.quests[static_cast<std::size_t>(q)];
    // The state is tested with the event number, so a first step run again once the quest is
    // underway changes neither the state nor the count. Because this is one else-if chain, a
    // single run moves the quest by one step at most. The report event has no state test and
    // leaves the state alone.
    if (n == quest_fields::FirstStepEvent(quest) && quest_fields::QuestState(p) == kStateAccepted) {
        ++counts.firstSteps;
        quest_fields::QuestState(p) = kStateUnderway;
    } else if (n == quest_fields::SecondStepEvent(quest) && quest_fields::QuestState(p) == kStateUnderway) {
        ++counts.secondSteps;
        quest_fields::QuestState(p) = kStateReportDue;
    } else if (n == quest_fields::ReportEvent(quest)) {
        ++counts.reports;
    }
}

}  // namespace

// An officer id outside 0 to 1299 empties the slot, so 1300 is stored as -1. A slot other than 0
// or 1 is ignored.
void CEventManager::SetOfficerSlot(int slot, int officerId) {
    if (slot < 0 || slot > 1) return;
    slots_[slot] = officerId >= 0 && officerId < 1300 ? officerId : -1;
}

// The answer -1 stands both for an empty slot and for a slot number out of range.
int CEventManager::GetOfficerSlot(int slot) const { return slot >= 0 && slot <= 1 ? slots_[slot] : -1; }

// The log line is written first, so it shows the slots as they stood before the script could
// change them. The quest play comes after the script and sees the records as the script left them.
bool CEventManager::RunEvent(int n) {
    if (n < 0 || n >= kEventCount) return false;
    GetEventManagerLog().push_back("Event " + std::to_string(n) + " " + std::to_string(slots_[0]) + " " +
                                   std::to_string(slots_[1]));
    if (g_script) g_script(n);
    if (g_questPlay) PlayQuestEvent(n);
    return true;
}

void CEventManager::AcceptOfferedQuest() {
    SOfficerActionRequest& r = GetOfficerActionRequest();
    if (r.questId >= CQuest::kCount || !HasPlayerBushou()) return;
    CGame& game = GetGameData();
    CPlayer& p = game.player;
    quest_fields::QuestId(p) = r.questId;
    quest_fields::QuestState(p) = kStateAccepted;
    quest_fields::QuestStartDay(p) = game.GetDayCount();
    // These fields are stored in 16 bits, so a request value of -1 is kept as 65535.
    quest_fields::QuestOriginPlace(p) = static_cast<std::uint16_t>(r.originPlace);
    quest_fields::QuestTargetPlace(p) = static_cast<std::uint16_t>(r.targetPlace);
    quest_fields::QuestGiver(p) = static_cast<std::uint16_t>(r.giver);
    quest_fields::QuestTargetOfficer(p) = static_cast<std::uint16_t>(r.targetOfficer);
    quest_fields::QuestExtra(p) = static_cast<std::uint16_t>(r.extra);
    quest_fields::QuestItem(p) = static_cast<std::uint16_t>(r.item);
    quest_fields::QuestAmount(p) = r.amount;
    r.acceptMark = 0;
}

CEventManager& GetEventManager() {
    static CEventManager manager;
    return manager;
}

std::vector<std::string>& GetEventManagerLog() {
    static std::vector<std::string> log;
    return log;
}

// Without a player officer, a known city for him or a day of 0 or more, no visit is requested. The
// player's own officer is skipped, since he may stand in the same lists.
void PlayQuestVisitor(int day) {
    constexpr int kVisitAction = 8;
    constexpr int kPlainVisit = 1;
    const CBushou* player = GetPlayerBushou();
    const CCity* city = player == nullptr ? nullptr : FindCity(player->GetPresentCityId());
    if (city == nullptr || day < 0) return;
    std::vector<int> callers;
    for (const auto list : {CCity::kServingOfficers, CCity::kFreeOfficers})
        for (const std::uint16_t id : city->officerLists[list])
            if (id != player->id) callers.push_back(id);
    // An empty list must end here, because the day is next divided by its size. With three
    // callers, day 7 picks index 1.
    if (callers.empty()) return;
    (void)RequestOfficerAction(kVisitAction, callers[static_cast<std::size_t>(day) % callers.size()], kPlainVisit, 0, 1);
}

SQuestPlayCounts& GetQuestPlayCounts() {
    static SQuestPlayCounts counts;
    return counts;
}

// Replaces the earlier script; an empty function switches the hook off, as RunEvent tests for one
// before calling.
void SetEventScript(std::function<void(int)> script) { g_script = std::move(script); }
void SetEventQuestPlay(bool on) { g_questPlay = on; }
bool IsEventQuestPlayOn() { return g_questPlay; }

// The manager, log and counts are reset in place, so references taken to them earlier stay valid.
void ResetEventManager() {
    GetEventManager() = CEventManager{};
    GetEventManagerLog().clear();
    g_script = nullptr;
    g_questPlay = false;
    GetQuestPlayCounts() = SQuestPlayCounts{};
}
