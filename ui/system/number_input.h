// The number pad: a movable calculator with which the player types a whole number between a
// minimum and a maximum (ten digit keys, times 100 and times 1000, delete the last digit, clear,
// minimum, maximum, decide and a close button, with keyboard equivalents). The runner shows it
// without animation over its own dimming filter and returns the number clamped to the range, or
// the caller's value on cancel. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kPadWindowId = 142;
inline constexpr int kPadCloseId = 143;
inline constexpr int kPadFirstKeyId = 144;
inline constexpr int kPadDecideId = 160;
inline constexpr int kPadWidth = 188;
inline constexpr int kPadHeight = 236;
inline constexpr int kPadKeyCount = 16;
// The pad holds at most eight digits.
inline constexpr std::uint32_t kPadValueLimit = 100000000;

class CCalcButton : public CStringButtonBase {
public:
    CCalcButton();
    void Draw() override;

    CPrimStretch3 plate;
};

class CCalcKetteiButton : public CStringButtonBase {
public:
    CCalcKetteiButton();
    void Draw() override;

    CPrimStretch3 plate;
};

class CTmpDentakuInput : public CMoveWindow {
public:
    CTmpDentakuInput();
    void Draw() override;
    void DrawPass() override;
    void Input() override;
    void Open() override;
    void Close() override;
    // The click handler of every button of the pad: acts on the frame's captured control.
    void OnKey();
    // Opens the pad, runs it and closes it: the value clamped to the range on decide, else the
    // cancel result.
    std::uint32_t Run();

    // The pad's actions, shared by the buttons and the keys.
    void AppendDigit(std::uint32_t digit);
    void Multiply(std::uint32_t factor);

    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    std::uint32_t cancelResult = 0;
    std::uint32_t value = 0;
    const std::int32_t* position = nullptr;  // x and y, or none
    CPrimStretch9 back;
    CPrimStretch9 displayPlate;
    CPrimFont displayText;
    CImageButton closeButton;
    CCalcButton keys[kPadKeyCount];
    CCalcKetteiButton decideKey;
    std::uint8_t cancelled = 0;
    CFilter filter;
};

// The value typed, clamped to [minimum, maximum], or cancelValue when the player cancelled or the
// frame loop ended; *cancelledOut (when given) tells which. position (x, y) or null: centred.
[[nodiscard]] std::uint32_t RunNumberInput(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t cancelValue,
                                           const std::int32_t* position, bool* cancelledOut);
// The pad from 1000 to maximum: on decide stores the clamped value and returns true; on cancel
// leaves it and returns false.
bool RunNumberInputFrom1000(std::uint32_t maximum, std::uint32_t* value);
