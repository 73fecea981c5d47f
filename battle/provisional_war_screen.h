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

// The order arrows on the field.
class CBattleArrowMarker {
public:
    void Bind(int stageIndex);
    void ResetData();
    void Draw();
    int stageIndex = -1;
};

// The area lines: a quad batch and its line buffer.
class CBattleAreaLineManager {
public:
    CBattleAreaLineManager();
    void Init(int quads, int lines);
    // Registration with the effect context; false when it failed.
    bool Register();
    void Draw();
    std::array<std::uint8_t, 65536> lineBuffer;
    std::uint8_t registered = 0;
    std::uint8_t open = 0;
};



// The unit billboard set: cleared, and rebuilt with a scale.
void ClearUnitBillboards();
void RebuildUnitBillboards(float scale);
// The unit-figure drawing manager draws the battle (true) or the map (false).
void SetUnitFigureBattleDrawing(bool battle);
[[nodiscard]] bool IsUnitFigureBattleDrawing();

