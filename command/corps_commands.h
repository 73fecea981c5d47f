// The corps commands of the personnel menu: founding a corps (a leader, its seat and the cities it
// takes over) and re-organising the force's cities among its corps. Each candidate is one object
// with its driver, shared by the menu, the on-map city window and (founding only) the computer
// forces, which fill the candidate themselves and run it without a dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/city.h"

class CCmdGundanShinsetsuParam {
public:
    CCmdGundanShinsetsuParam() { Reset(); }

    void Reset();
    void ClearCities();
    // The mode from the actor, the seat from the chosen cities (the leader's home city first,
    // else the most soldiers, then gold, food and the lower id) and the leaders in their order.
    void Refresh();
    void SortLeaders();
    // The leader and city candidates, for the player's officer only.
    void Init();
    void CopyFrom(const CCmdGundanShinsetsuParam& other);

    // The driver.
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // False when the player cancelled or the corps could not be founded.
    bool Run();
    // The new corps (its id), or -1 when none could be founded; nothing else changes then.
    int Apply();
    void ShowFounding();
    void ShowAppointment();

    int actorId = -1;
    int leaderId = -1;
    CRecordList<CCity, CCity::kCount> cityList;
    CRecordList<CBushou, CBushou::kCount> leaderList;
    CRecordList<CCity, CCity::kCount> forceCityList;
    int step = 0;
    int seatCityId = -1;
    int mode = 1;  // 0 the player's ruler in the dialog, 1 another ruler's order, 2 records only
};
using CCmdGundanShinsetsuExec = CCmdGundanShinsetsuParam;

struct SGundanHenseiMove {
    std::int32_t cityId = -1;
    std::int32_t gundanId = -1;
};

class CCmdGundanHenseiParam {
public:
    CCmdGundanHenseiParam() { Reset(); }

    void Reset();
    void Refresh();
    void Init();
    void CopyFrom(const CCmdGundanHenseiParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void LogResult();
    // The moves in two passes: a city that is its corps leader's home goes after every other.
    void Apply();

    int actorId = -1;
    std::vector<SGundanHenseiMove> moveList;
    CRecordList<CCity, CCity::kCount> cityList;
    int changed = 0;
};
using CCmdGundanHenseiExec = CCmdGundanHenseiParam;
