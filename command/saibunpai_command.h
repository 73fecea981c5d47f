// Redistribution of gold and food between the cities an officer commands. The plan lives in the
// map screen's redistribution list (the dialog or the computer edits it); the driver writes the
// planned amounts into the cities. A head decides alone; another officer proposes the plan to his
// superior, who refuses a plan that empties a city while the cities are not poor.
#pragma once

#include <cstdint>
#include <vector>

#include "command/record_list.h"
#include "data/city.h"

struct SSaibunpaiCityEntry;

class CCmdSaibunpaiParam {
public:
    using CityList = CRecordList<CCity, CCity::kCount>;

    CCmdSaibunpaiParam() { Reset(); }

    void Reset();
    // The cities that take part, handed on to the map screen's plan as they stand.
    void SetCities(const std::vector<CCity*>& cities);
    void Refresh();
    void CopyFrom(const CCmdSaibunpaiParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // False when the player cancels or the superior refuses.
    bool Run();
    void LogDecision() const;
    [[nodiscard]] bool AskSuperior() const;
    void NotifyPlayer() const;
    void Apply() const;

    std::int32_t actorId = -1;
    CityList cityList;
    // 0 nothing changed yet, 1 amounts changed (the dialog's).
    std::int32_t step = 0;
    std::int32_t superiorId = -1;
    // 0 the player's head decides; 1 the player's officer proposes to his superior; 2 no dialog.
    std::int32_t mode = 2;
};
using CCmdSaibunpaiExec = CCmdSaibunpaiParam;

// The changed cities in the order of the history entries, whose words name the first: the
// decision's (gold and food changed, gold changed, food changed, the player's home city, city id)
// and the notice to the player's officer (his home city, his corps' cities, city id).
void SortChangedCitiesForDecision(std::vector<SSaibunpaiCityEntry>& changed);
void SortChangedCitiesForNotice(std::vector<SSaibunpaiCityEntry>& changed);
// The entry's city is one of the player's officer's corps and the other's is not.
[[nodiscard]] bool ComparePlayerGundanCitiesFirst(const SSaibunpaiCityEntry& a, const SSaibunpaiCityEntry& b);
