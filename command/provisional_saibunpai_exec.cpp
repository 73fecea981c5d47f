#include "command/provisional_saibunpai_exec.h"

#include "data/game.h"
#include "rules/record_ids.h"
#include "screens/provisional_saibunpai_list.h"

namespace {

constexpr int kComputerMode = 2;

void ApplyList(const CSaibunpaiCityList& list) {
    for (const CSaibunpaiCityList::SEntry& e : list.Entries()) {
        CCity* city = FindCity(e.cityId);
        if (city == nullptr) continue;
        if (e.goldChanged) city->kin = e.gold;
        if (e.foodChanged) city->hyourou = e.food;
    }
}

}  // namespace

bool CCmdSaibunpaiExec::Run(const CCmdSaibunpaiParam& param, bool /*flag*/) {
    if (param.mode != kComputerMode) {
        GetProvisionalSaibunpaiRuns().push_back("Saibunpai " + std::to_string(param.officerId) + " " +
                                                std::to_string(param.mode));
        if (!GetProvisionalSaibunpaiAnswers().confirm) return false;
    }
    ApplyList(GetSaibunpaiCityList());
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
