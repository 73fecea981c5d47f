/*
 * Turns one ranking call into one log line, then hands the same arguments to the award call,
 * whether or not the ranking stopped early.
 */
#include "dialogs/provisional_kouseki_dialog.h"

#include "data/game.h"
#include "dialogs/kouseki_ranking.h"
#include "rules/player.h"
#include "rules/record_ids.h"

std::vector<std::string>& GetProvisionalKousekiDialogLog() {
    static std::vector<std::string> log;
    return log;
}

void RunKousekiRankingDialog(CForce* force, CCity* city, const std::vector<CBushou*>& list) {
    // A force takes precedence: when both are given, the ruler is the head and the governor is not
    // read.
    const int head = force != nullptr ? force->GetRulerId() : city != nullptr ? ReadBushouId(city->taishuId) : -1;
    // The speaker lookup runs only when this is false, so its head is an officer that FindBushou
    // found.
    const bool stop = (force == nullptr && city == nullptr) || list.empty() || GetPlayerBushou() == nullptr ||
                      FindBushou(head) == nullptr;
    std::string line = "Ranking " + std::to_string(force != nullptr ? force->id : -1) + " " +
                       std::to_string(city != nullptr ? city->id : -1) + " speaker " +
                       std::to_string(stop ? -1 : GetKousekiRankingSpeaker(head)) + " list";
    for (const CBushou* o : list) line += " " + std::to_string(o != nullptr ? o->id : -1);
    GetProvisionalKousekiDialogLog().push_back(line);
    // An early stop (a city without a governor, say) still owes the player his award.
    GiveKousekiRankingPlayerAward(force, city, list);
}
