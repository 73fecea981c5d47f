// The candidates of the three council orders (force, corps, city council): who calls the council,
// where it sits, whom he may summon and whom he summons, each officer's route days to the seat,
// how many days the gathering takes and how the order's driver proceeds. The menu, the computer
// forces and the order dialogs fill them; the drivers read them.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "data/bushou.h"

class CCity;
class CGundan;

// The three councils.
enum class EHyoujouOrder { kForce = 0, kCorps = 1, kCity = 2 };

// How the driver proceeds.
namespace hyoujou_mode {
inline constexpr int kPlayerOrders = 0;    // the player's officer calls it: the order dialog runs
inline constexpr int kPlayerSummoned = 1;  // a computer officer calls it and summons the player's officer
inline constexpr int kComputer = 2;        // a computer officer calls it without him
inline constexpr int kNobody = 3;          // a computer officer calls it and summons nobody
inline constexpr int kReset = 4;           // no valid actor or seat
}  // namespace hyoujou_mode

// A negative route counts as this many days.
inline constexpr int kHyoujouNoRouteDays = 360;
// Days added to the longest route for the gathering itself, and the least when the player's
// officer is summoned.
inline constexpr int kHyoujouGatherDays = 10;
// The members a council letter has room for besides its head.
inline constexpr std::size_t kHyoujouMaxMembers = 59;

// What the three candidates share.
class CCmdHyoujouParamBase {
public:
    int actorId = -1;
    int cityId = -1;  // the seat (force), the corps leader's present city (corps), the council's city (city)
    std::vector<CBushou*> participants;
    std::vector<CBushou*> eligible;
    int days = 0;
    std::array<int, CBushou::kCount> routeDays{};
    int seatValid = 0;
    bool playerJoins = false;
    int mode = hyoujou_mode::kReset;
    int dialogStep = 0;  // read and written by the order dialog

    // The longest route of the participants (and of the actor when he is the player's officer), a
    // negative one counting as 360, plus 10 when not 0; at least 10 with the player's officer
    // summoned.
    void ComputeDays();
    // By route to the seat, then position, rank class, ability sum and name reading.
    void SortEligible();
    void SortParticipants();

protected:
    void ResetBase();
    // A letter holds the head and 59 members: further participants are dropped.
    void KeepLetterRoom();
    // A computer caller's mode from his participants, with eligible a copy of them.
    void TakeComputerParticipants();
    // Every route day 0, then the player's actor's and each eligible officer's route to the city.
    void FillRouteDays(int routeCity);
    // The route days to the city, the gathering days and both lists sorted.
    void FinishRefresh(int routeCity);
};

class CCmdHyoujouSeiryokuParam : public CCmdHyoujouParamBase {
public:
    CCmdHyoujouSeiryokuParam() { Reset(); }
    void Reset();
    // Callers set actorId and cityId (and a computer caller participants) first.
    void Refresh();
};

class CCmdHyoujouGundanParam : public CCmdHyoujouParamBase {
public:
    CCmdHyoujouGundanParam() { Reset(); }
    void Reset();
    // Callers set actorId (and a computer caller gundanId and participants) first.
    void Refresh();

    int gundanId = -1;
    std::vector<CGundan*> gundanList;
    std::vector<CCity*> cityList;  // the present city of each corps leader of gundanList
};

class CCmdHyoujouToshiParam : public CCmdHyoujouParamBase {
public:
    CCmdHyoujouToshiParam() { Reset(); }
    void Reset();
    // Callers set actorId (and a computer caller cityId and participants) first.
    void Refresh();

    std::vector<CCity*> cityList;
};
