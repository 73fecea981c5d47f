// The game clock control of the main screen: the clock button with the year, the date, the season
// and the clock speed, which the player clicks (or presses Space) to stop or restart the clock,
// and two small speed buttons showing the next slower and the next faster speed. The control
// keeps the button's stopped look in step with the clock itself, shows a guide text for the
// button under the mouse, and tells its owner through one notify handler what the player asked
// for; the owner changes the clock and calls SetSpeedMode back. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim_stretch.h"
#include "ui/sprites/clock_painters.h"
#include "ui/toolkit/buttons.h"

class CWindowLayerSet;

// Control ids: a speed button showing speed s is 91 + s; the clock button is 94.
inline constexpr int kTimeSpeedIdFirst = 91;
inline constexpr int kTimeButtonId = 94;
inline constexpr int kTimeTextBytes = 64;

class CTimeButton : public CCmnButton {
public:
    // The counter runs by 2, wrapping at 360 while stopped and at 60 while running.
    void Update() override;
    void Draw() override;

    // The prims in drawing order, queued as one range.
    struct SPrims {
        SGlassPrims glass;
        SImageButtonPrims face;    // the face and a spare
        SImageButtonPrims season;  // the season icon and its companion
        CPrimFont year;
        CPrimFont date;
        CPrimFont seasonName;
        SImageButtonPrims speed;  // the speed image and its companion
        STimeBurstPrims burst;
        CPrimSprt flash;
        CPrimSprt pulse;
    } prims;
    std::uint8_t stopped = 1;
    std::int32_t counter = 0;  // negative: no animation
    // The texts the last draw laid out.
    char yearText[kTimeTextBytes] = {};
    char dateText[kTimeTextBytes] = {};
    char seasonText[kTimeTextBytes] = {};
};

class CTimeSpeedButton : public CImageButton {
public:
    void Draw() override;

    SGlassPrims glass;
};

class CTimeControl : public CCmnControl {
public:
    CTimeControl();
    // Off the layers it joined, with its buttons.
    ~CTimeControl() override;
    CTimeControl(const CTimeControl&) = delete;
    CTimeControl& operator=(const CTimeControl&) = delete;

    // Joins the current frame on its parent's layer (its own without a parent) with its buttons.
    void AddToFrame();
    // Off the layers it joined (nothing when it joined none).
    void RemoveFromFrame();
    // Code 91-93: the speed the clock runs at; the speed buttons show the next slower and faster.
    void SetSpeedMode(int code);
    void SetEnabledAll(bool on);
    void Update() override;
    void Input() override;

    // The speed buttons' click handler and the end of the clock click: a speed button's id
    // becomes the speed code; then the owner is told.
    void Notify();
    void OnClockClick();

    template <class Owner>
    void SetNotifyHandler(Owner* owner, void (Owner::*member)()) {
        notify.Set(owner, member);
    }

    CTimeButton button;
    CTimeSpeedButton speedButtons[2];  // 0 slower, 1 faster
    CControlHandler notify;
    std::int32_t lastDay = 0;
    std::int32_t lastHour = 0;
    std::int32_t lastTick = 0;
    std::int32_t lastMode = 3;
    std::uint8_t notifyPending = 0;
    std::uint8_t notified = 0;
    std::int32_t speedCode = -1;

private:
    void UpdateSpeedButton(int index, int speed);

    CWindowLayerSet* joined_ = nullptr;  // the layers it was added to, if it is on a frame
};
