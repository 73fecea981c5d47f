// The driver's quest play (quest_play.h).
#include "tools/driver/quest_play.h"

#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "events/story/event_manager.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace {

bool g_questPlay = false;

// Which of the quest scripts a started script is, by the request's offer and the player's quest.
void CountQuestScript(int n) {
    // Called with the number of each script the observer reports; a number that matches none of
    // the quest's events leaves the counts alone.
    CGame& game = GetGameData();
    SQuestPlayCounts& counts = GetQuestPlayCounts();
    const SOfficerActionRequest& request = GetOfficerActionRequest();
    // A request that names a quest decides alone: its script can count only as an offer, and the
    // player's own quest is not looked at.
    if (request.questId < CQuest::kCount) {
        if (quest_fields::OfferEvent(game.quests[request.questId]) == n) ++counts.offers;
        return;
    }
    const int q = quest_fields::QuestId(game.player);
    // Ids from kCount up stand for no quest and would index past the quests.
    if (q >= CQuest::kCount) return;
    const CQuest& quest = game.quests[static_cast<std::size_t>(q)];
    // One script raises at most one count; if two stages shared an event, the earlier stage would
    // take it.
    if (n == quest_fields::FirstStepEvent(quest)) ++counts.firstSteps;
    else if (n == quest_fields::SecondStepEvent(quest)) ++counts.secondSteps;
    else if (n == quest_fields::ReportEvent(quest)) ++counts.reports;
}

}  // namespace

SQuestPlayCounts& GetQuestPlayCounts() {
    static SQuestPlayCounts counts;
    return counts;
}

void SetEventQuestPlay(bool on) {
    g_questPlay = on;
    // Switching off empties the counts too, so the summary has to be read before that.
    GetQuestPlayCounts() = SQuestPlayCounts{};
    SetCommandScriptObserver(on ? std::function<void(int)>(&CountQuestScript) : nullptr);
}

bool IsEventQuestPlayOn() { return g_questPlay; }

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
    // An empty list would make the remainder below divide by zero. With 3 callers, day 7 takes 7 %
    // 3 = 1, the second.
    if (callers.empty()) return;
    (void)RequestOfficerAction(kVisitAction, callers[static_cast<std::size_t>(day) % callers.size()], kPlainVisit, 0, 1);
}
