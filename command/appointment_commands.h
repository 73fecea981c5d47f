// The appointments of the personnel menu: a head's three key retainers, a city's governor and a
// corps' viceroy (its leader). Each candidate is one object with its driver; the computer forces
// fill the same candidates and run them without a dialog, the player's officer then hearing of
// what concerns him.
#pragma once

#include <array>
#include <cstdint>

#include "command/record_list.h"
#include "data/bushou.h"

class CCmdJuushinNinmeiParam {
public:
    CCmdJuushinNinmeiParam() { Reset(); }

    void Reset();
    // The present holders, the candidates (for the player's head) or how the player's officer is
    // concerned (for another head), and the changed slots.
    void Refresh();
    void CopyFrom(const CCmdJuushinNinmeiParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void ShowPlayerPostChange();
    void ShowAppointment();
    void ReportToPlayer();
    void LogHistory();
    // Every holder of a changed slot leaves it first, then the new holders take their slots in
    // order, so that an officer moving between slots never vacates his successor's.
    void Apply();

    int actorId = -1;
    CRecordList<CBushou, CBushou::kCount> bushouList;
    std::uint8_t changed = 0;
    // 0 the player's head decides, 1 the player's officer takes a slot, 2 he changes slots, 3 he
    // loses his, 4 he is not concerned.
    int mode = 4;
    std::array<int, 3> newJuushinIds{};
    std::array<int, 3> curJuushinIds{};
    std::array<std::uint8_t, 3> slotChanged{};
};
using CCmdJuushinNinmeiExec = CCmdJuushinNinmeiParam;

// The head's key retainer in the slot (0-2): of his force for a ruler, of his corps for a corps
// leader, of his city for a governor; -1 otherwise.
[[nodiscard]] int GetHeadJuushinId(const CBushou* head, int slot);
