// The extras' play records: the 43 achievements as a list of two tabs of columns that the player
// may sort and mark; nothing is chosen. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/jisseki_list.h"

inline constexpr int kPlayRecordEntries = 43;
inline constexpr int kPlayRecordGuide = 85;
inline constexpr int kPlayRecordBackId = 77;

class CPlayRecordList : public CIchiranJissekiList {
public:
    CPlayRecordList();
    void Open() override;
    // A right click or Escape: sound 2 and the window is the control that fired.
    void Input() override;
    // Ids 0-5 start ascending, 6 and 7 with direction 255; the same header again inverts.
    [[nodiscard]] int DefaultDirection(int column) const override;
    // The open animation, the wait for the back button, a right click or Escape, the close.
    void Run();
    void WaitLeave();
};

// Builds, runs and closes the records; true (back to the extras).
bool RunPlayRecords();
