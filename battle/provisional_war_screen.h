// Stand-in until the battle screen is built.
// The battle screen's windows, balloons and markers as the battle root holds them. Until
// the battle screen lands each keeps the state the battle root sets and reads (open or not, the
// index it shows) and records its calls in the call log ("Class::Operation"), nothing is drawn.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/battle_scene_win.h"

class CWarUnit;

// A battle window or balloon that opens and closes.
class CWarScreenWindow {
public:
    explicit CWarScreenWindow(const char* name) : name_(name) {}
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const { return open_ != 0; }
    [[nodiscard]] const char* Name() const { return name_; }
    // The window's screen rectangle (left, top, width, height); empty until the screen lays it out.
    std::array<std::int32_t, 4> rect{0, 0, 0, 0};

protected:
    void Record(const char* operation) const;

private:
    const char* name_;
    std::uint8_t open_ = 0;
};

class CBattleCursorGuide : public CWarScreenWindow {
public:
    CBattleCursorGuide() : CWarScreenWindow("CBattleCursorGuide") {}
    void Refresh();
};

// The unit billboard set: cleared, and rebuilt with a scale.
void ClearUnitBillboards();
void RebuildUnitBillboards(float scale);
// The unit-figure drawing manager draws the battle (true) or the map (false).
void SetUnitFigureBattleDrawing(bool battle);
[[nodiscard]] bool IsUnitFigureBattleDrawing();

