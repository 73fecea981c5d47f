// Computer-force task and development helpers: the ten-day chance test of whether an officer
// takes on a task, whether a city still needs commerce, agriculture, culture, training or public
// support, the quota its objectives leave, the amount already under way in mission letters, and
// the routines that fill a development command's candidate object and run its driver without a
// dialog.
#pragma once

#include <vector>

class CBushou;

// The ability index (0-3) and skill (-1 none) that computer-force task 0-29 needs; a task out of
// the table needs ability index 4 and no skill.
struct SAiTask {
    int ability;
    int skill;
};
[[nodiscard]] SAiTask GetAiTask(int task);

[[nodiscard]] bool CanBushouDoAiTask(int officerId, int task, bool strict, bool skipSkill);
[[nodiscard]] bool IsCityShougyouDue(int cityId);
[[nodiscard]] bool IsCityNougyouDue(int cityId);
[[nodiscard]] bool IsCityBunkaDue(int cityId);
[[nodiscard]] bool IsCityMinshinDue(int cityId);
// Troop kind 0-2, or 3 (or more) for any of them.
[[nodiscard]] bool IsCityKunrenDue(int cityId, int troopKind);
void RunAiShougyou(int officerId, int cityId, const std::vector<CBushou*>& assigned);
void RunAiNougyou(int officerId, int cityId, const std::vector<CBushou*>& assigned);
void RunAiBunka(int officerId, int cityId, const std::vector<CBushou*>& assigned);
void RunAiMinshin(int officerId, int cityId, const std::vector<CBushou*>& assigned);
// Troop kind 0-2, or 3 (or more) to let the city's leading officer choose.
void RunAiKunren(int officerId, int cityId, const std::vector<CBushou*>& assigned, int troopKind);
[[nodiscard]] int GetCityShougyouQuota(int cityId);
[[nodiscard]] int GetCityNougyouQuota(int cityId);
[[nodiscard]] int GetCityBunkaQuota(int cityId);
[[nodiscard]] int GetCityMinshinQuota(int cityId);
[[nodiscard]] int GetCityKunrenQuota(int cityId, int troopKind);
[[nodiscard]] int GetCityShougyouUnderWay(int cityId);
[[nodiscard]] int GetCityNougyouUnderWay(int cityId);
[[nodiscard]] int GetCityBunkaUnderWay(int cityId);
[[nodiscard]] int GetCityMinshinUnderWay(int cityId);
[[nodiscard]] int GetCityKunrenUnderWay(int cityId, int troopKind);
