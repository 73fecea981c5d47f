/*
 * Raises cities by one prosperity level in two passes: the first picks those that qualify, the
 * second changes them and tells the player about his own city. Because the picking is finished
 * before any change, no city is judged on another's new values, and each climbs at most one level
 * per call.
 */
#include "turn/city_prosperity.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/city_notices.h"
#include "ui/system/message_win.h"
#include "ui/instances/shared_helpers.h"

namespace {

constexpr int kTopLevel = 3;
// The commerce a city needs to leave each level.
constexpr std::array<int, kTopLevel> kCommerceThreshold{1000, 2000, 4000};
constexpr int kSeProsperityNews = 8;
constexpr int kMsgProsperityHistory = 10380;
constexpr int kMsgProsperityShown = 10381;

// The test for the top level must come first, because the level indexes a table of three
// thresholds. A city at level 1, for example, needs commerce of 2000.
bool HasFilledCeilings(const CCity& city) {
    if (city.hanei >= kTopLevel) return false;
    const int commerce = std::clamp(std::min<int>(city.shougyou, CCity::kDevelopMax) + GetCityTownShougyouBonus(&city), 0, CCity::kDevelopMax);
    const int agriculture = std::clamp(std::min<int>(city.nougyou, CCity::kDevelopMax) + GetCityTownNougyouBonus(&city), 0, CCity::kDevelopMax);
    const int culture = std::min<int>(city.bunka, CCity::kDevelopMax);
    return commerce >= kCommerceThreshold[city.hanei] && agriculture >= GetCityNaiseiLimit(&city, 1, true) &&
           culture >= GetCityNaiseiLimit(&city, 2, true);
}

// Level 1 takes the people and soldiers up by 100/66.
void Swell(CCity& city) {
    // Worked in 64 bits, since people * 100 could overflow 32 bits. 6600 people become 10000.
    const long long people = std::clamp<long long>(city.tamiJinkou, 0, CCity::kStockMax);
    city.tamiJinkou = static_cast<std::int32_t>(std::min<long long>(people * 100 / 66, CCity::kStockMax));
    const long long troops = GetCityTotalTroops(&city, true);
    // The troops themselves stay as they are and their increase goes into the soldier pool: 660
    // troops add 1000 - 660 = 340. The pool's old content is not scaled.
    const long long pool = std::min<long long>(city.heiJinkou, CCity::kSoldierMax) + troops * 100 / 66 - troops;
    city.heiJinkou = static_cast<std::int32_t>(std::clamp<long long>(pool, 0, CCity::kSoldierMax));
}

}  // namespace

void RaiseCityProsperity() {
    std::vector<CCity*> rising;
    for (CCity& city : GetGameData().cities) {
        if (HasFilledCeilings(city)) rising.push_back(&city);
    }
    for (CCity* city : rising) {
        // Must run before the level is raised, as it tests for the old level 0.
        if (city->hanei == 0) Swell(*city);
        ++city->hanei;
        const int cityId = city->GetId();
        if (cityId < 0 || cityId != GetPlayerCityId()) continue;
        SetCityMessageArgs(cityId);
        AddCityHistoryEntry(cityId, kMsgProsperityHistory);
        if (IsFieldBattleRunning()) continue;
        (void)PlaySe(kSeProsperityNews);
        SetCityMessageArgs(cityId);
        ShowMessageAtCity(cityId, GetMessage(kMsgProsperityShown), true);
        GetMessageWin().CloseMessage(true);
    }
}
