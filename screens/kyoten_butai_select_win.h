// The small list that asks the player which of several map objects a click meant: one row per
// city, town or army, with its name and the flag of its force, opened next to the pointer. A
// left click on a row chooses it; a right click, Escape or a left click beside the rows cancels.
// The map's picking builds one on its stack for each choice. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/command_buttons.h"
#include "ui/toolkit/window.h"

class CKyotenButaiSelectWin : public CCmnWindow {
public:
    static constexpr int kRows = 10;
    static constexpr int kWindowId = 395;
    static constexpr int kFirstRowId = 396;
    static constexpr int kLayer = 15;
    static constexpr int kWidth = 150;
    static constexpr int kRowHeight = 32;
    // A row's name is cut to this many characters.
    static constexpr std::size_t kNameLimit = 64;

    CKyotenButaiSelectWin();
    ~CKyotenButaiSelectWin() override = default;
    CKyotenButaiSelectWin(const CKyotenButaiSelectWin&) = delete;
    CKyotenButaiSelectWin& operator=(const CKyotenButaiSelectWin&) = delete;

    // One row per army, city or town of the list, in its order, at most ten; gates, other
    // places and other kinds make no row.
    void SetTargets(const std::vector<STargetRef>& targets);
    // On window layer 15 with its rows, blocking the layers below; 150 wide and as high as its
    // rows (38 without any). Its position is the caller's.
    void Open() override;
    // Every row off the layers (used or not), then the window.
    void Close() override;
    // Pumps frames until a row is chosen (true, its index in result) or the run is cancelled or
    // the frame ends (false, result = count).
    bool Run();
    void Draw() override;
    void Input() override;

    CKyotenButaiSelectButton rows[kRows];
    SGlassBackdrop9 back;
    std::uint32_t count = 0;
    std::int32_t result = 0;
    std::uint8_t clickedBeside = 0;
};
