// The gains per work unit that the development orders' candidates and dialogs preview: a group
// form over the officers who work together and an officer form for one officer, for commerce,
// farming and culture; popular support has the officer form only.
#pragma once

#include <vector>

class CBushou;

// 0 for an empty list; at most the room below the city's ceiling of the value.
[[nodiscard]] int GetShougyouGroupGain(const std::vector<CBushou*>& officers, int cityId);
[[nodiscard]] int ComputeBushouListNougyouGain(const std::vector<CBushou*>& officers, int cityId);
[[nodiscard]] int GetBunkaGroupGain(const std::vector<CBushou*>& officers, int cityId);
// 0 for an officer id of 1300 or more (a negative id too).
[[nodiscard]] int GetShougyouOfficerGain(int officerId, int cityId);
[[nodiscard]] int ComputeBushouNougyouGain(int officerId, int cityId);
[[nodiscard]] int GetBunkaOfficerGain(int officerId, int cityId);
[[nodiscard]] int GetMinshinOfficerGain(int officerId, int cityId);
