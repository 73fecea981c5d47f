/*
 * Applies the map screen's redistribution plan to the cities. Any mode but 2 is first recorded and
 * needs the confirm answer, while mode 2 goes straight on. The plan comes from the strategy window
 * manager, not from the parameters, so it has to be filled in before Run.
 */
#include "command/provisional_saibunpai_exec.h"

#include "data/game.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"

namespace {

constexpr int kComputerMode = 2;

void ApplyList(const CSaibunpaiCityList& list) {
    std::vector<SaibunpaiCityEntry> changed;
    list.CollectChanged(changed);
    for (const SaibunpaiCityEntry& e : changed) {
        CCity* city = FindCity(e.city);
        // An entry without a city record is skipped and the rest still apply.
        if (city == nullptr) continue;
        // The amounts are totals, not differences: 500 gold with 300 planned ends at 300.
        city->kin = e.gold;
        city->hyourou = e.food;
    }
}

}  // namespace

bool CCmdSaibunpaiExec::Run(const CCmdSaibunpaiParam& param, bool /*flag*/) {
    if (param.mode != kComputerMode) {
        GetProvisionalSaibunpaiRuns().push_back("Saibunpai " + std::to_string(param.officerId) + " " +
                                                std::to_string(param.mode));
        // The line is already recorded here, so a refused run leaves one too.
        if (!GetProvisionalSaibunpaiAnswers().confirm) return false;
    }
    ApplyList(GetStrategyWinMgr().saibunpaiList);
    return true;
}

ProvisionalSaibunpaiAnswers& GetProvisionalSaibunpaiAnswers() {
    static ProvisionalSaibunpaiAnswers answers;
    return answers;
}

std::vector<std::string>& GetProvisionalSaibunpaiRuns() {
    static std::vector<std::string> runs;
    return runs;
}
