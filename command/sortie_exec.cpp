#include "command/sortie_exec.h"

#include <algorithm>
#include <vector>

#include "command/command_frame.h"
#include "data/game.h"
#include "rules/city_front.h"
#include "rules/city_values.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "text/message_manager.h"

namespace {

constexpr int kOfficers = 1300;
constexpr int kMinSoldiers = 1000;
constexpr int kFacilityStores = 8;
constexpr int kMsgNoBaseCity = 10623;
constexpr int kMsgFewSoldiers = 10621;
constexpr int kMsgLittleFood = 10622;

}  // namespace

CCmdShutsujinExec::CCmdShutsujinExec() {
    MakeCurrent();
    Reset();
}

bool CCmdShutsujinExec::CanExecute(int officer, char* reason, bool privilege) {
    if (!CheckCommandFrame(reason, command_lock::kSortie, -1, kTestNone)) return false;
    if (officer >= kOfficers) officer = GetPlayerBushouId();
    // The availability is judged on a candidate of its own, which leaves the current sortie alone.
    CCmdShutsujinParam scratch;
    scratch.privilege = privilege;
    scratch.actingOfficer = officer;
    scratch.superior = GetBushouSuperiorId(officer, privilege);
    scratch.Refresh();

    std::vector<CCity*> cities;
    ListSortieCities(officer, &cities, privilege);
    CMessageManager& messages = GetMessageManager();
    if (cities.empty()) {
        SetCommandReason(reason, kMsgNoBaseCity);
        return false;
    }
    const bool soldiers = std::any_of(cities.begin(), cities.end(),
                                      [](const CCity* c) { return std::clamp(c->heiJinkou, 0, 100000) >= kMinSoldiers; });
    if (!soldiers) {
        messages.ClearArgs();
        messages.SetNumberArgs(kMinSoldiers, 0, 0, 0, 0);
        SetCommandReason(reason, kMsgFewSoldiers);
        return false;
    }
    int largest = -1;
    for (const CCity* city : cities) {
        const int f = HasCityFacility(city, kFacilityStores) ? 80 : 100;
        const int need = 12 * f / 100 * 30;
        // The food must be above the need, not merely equal to it.
        if (std::clamp(city->hyourou, 0, CCity::kStockMax) > need) return true;
        largest = std::max(largest, need);
    }
    messages.ClearArgs();
    messages.SetNumberArgs(largest < 0 ? 360 : largest, 0, 0, 0, 0);
    SetCommandReason(reason, kMsgLittleFood);
    return false;
}
