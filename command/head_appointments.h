// The appointments of heads below the ruler: a city's governor, named by the ruler or a corps
// leader, and a corps' viceroy (its leader), named by the ruler. Each candidate is one object with
// its driver; a computer appointer fills the same candidate and runs it without a dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/gundan.h"

class CCmdTaishuNinmeiParam {
public:
    CCmdTaishuNinmeiParam() { Reset(); }

    void Reset();
    void Refresh();
    // Officers with a key-retainer skill first, then by total ability, then by reading.
    void SortCandidates();
    // The cities and candidates of the player's dialog; a fixed appointment otherwise.
    void Init();
    void CopyFrom(const CCmdTaishuNinmeiParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void ShowAppointmentToPlayer();
    // Nothing when the dialog was cancelled; else the words (unless the story events are busy)
    // and the appointment.
    bool ShowResult(bool result);
    void Apply();

    int actorId = -1;
    int targetBushouId = -1;
    int targetCityId = -1;
    CRecordList<CBushou, CBushou::kCount> bushouList;
    CRecordList<CCity, CCity::kCount> cityList;
    std::uint8_t silent = 0;  // the appointee is placed in the city at once
    int step = 0;
    std::uint8_t fixedBushou = 0;
    // 0 the player appoints; 1 the player's officer is made governor, 2 he governs already and is
    // given the city, 3 he is the governor replaced, 4 he is not concerned.
    int mode = 2;
    int cityCount = 0;
    std::uint8_t noDialog = 0;
};
using CCmdTaishuNinmeiExec = CCmdTaishuNinmeiParam;

class CCmdTotokuNinmeiParam {
public:
    CCmdTotokuNinmeiParam() { Reset(); }

    void Reset();
    void Refresh();
    // The corps, their candidates and seat cities, for the player's ruler only.
    void Init();
    void CopyFrom(const CCmdTotokuNinmeiParam& other);
    // The candidates beside the corps in `gundanList` (none when it is not listed).
    void GetCandidatesOf(std::vector<CBushou*>& out, int gundanId) const;

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void ShowAppointment();
    void ShowAppointmentToPlayer();

    int actorId = -1;
    int targetGundanId = -1;
    int targetBushouId = -1;
    CRecordList<CGundan, CGundan::kCount> gundanList;
    std::vector<std::vector<CBushou*>> candidateLists;
    CRecordList<CCity, CCity::kCount> seatCityList;
    int step = 0;
    int mode = 1;  // 0 the player's ruler in the dialog, 1 a computer ruler
};
using CCmdTotokuNinmeiExec = CCmdTotokuNinmeiParam;
