// The domestic-work result dialog: what a finished city work brought (its officers, the house and
// plan, the success, the gain and its parts, the room left below the ceiling, the letter's goal
// and bonus). Its modal run dims the screen, lets the acting officer speak, waits for the player's
// click and resets its display afterwards. Main thread only.
//
// Provisional until the dialog's own layout is built: the eight display controls only note their
// resets, and the window instance that opens and runs it is RunNaiseiKekkaWindow below.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/toolkit/window.h"

// The 14 values a finished city work hands the dialog, in the order the dialog reads them.
struct SNaiseiKekkaData {
    int record = -1;         // the scheduled action
    int city = -1;
    std::uint8_t success = 0;
    int kindConstant = 0;    // 33 market, farmland and scholar; 31 patrol; 30 barracks
    int combination = 255;
    int workType = 0;        // 0 commerce, 1 agriculture, 2 culture, 3 public support, 4 training
    int troopKind = 0;
    int room = 0;            // below the ceiling before the gain
    int gain = 0;
    int plainGain = 0;       // without assistant, plan, house and combination
    int baseGain = 0;        // the base term alone (market, farmland, scholar)
    int goal = 0;            // the letter's goal value
    int bonus = -1;          // the letter's bonus amount
    int rate = 0;            // per mille
    // The acting officer (the work's leader), who speaks when the dialog opens.
    int actor = -1;
};

// One display control of the dialog: its reset appends its index to the dialog's log.
struct SNaiseiKekkaDisplay {
    int index = 0;
    std::vector<int>* log = nullptr;
    void Reset() const {
        if (log != nullptr) log->push_back(index);
    }
};

// The control id whose click closes the dialog once its entrance animation has run.
inline constexpr int kNaiseiKekkaCloseId = 932;

class CNaiseiKekkaDlgBase : public CCmnWindow {
public:
    CNaiseiKekkaDlgBase();

    // Dims, speaks, waits for the click, then resets and undims unless the filter was up already
    // (the voice is stopped and released on that path too). Always false.
    bool RunModal();
    // The window instance's loop.
    bool RunLoop() { return RunModal(); }
    // The eight display controls reset in order, the animation block to its start values, the
    // voice stopped and released.
    void ResetDisplay();

    SNaiseiKekkaData data;
    // The officers' still, the acting officer, the house and plan, the helping officer, the
    // request effect, the assisting officer, the total result, the progress display.
    std::array<SNaiseiKekkaDisplay, 8> displays{};
    std::vector<int> resetLog;
    // The animation block: 100.0, 1, 0, 30, 0, 1.0, 0, 0, 6.
    float animScale = 0.0f;
    std::array<int, 4> animA{};
    float animAlpha = 0.0f;
    std::array<int, 3> animB{};
    // The voice it plays: its channel + 1, 0 none.
    int voiceHandle = 0;
    // Animations still to finish before the filter may go (the entrance animation is the
    // control's busy counter).
    int pendingAnimations = 0;
};

// Provisional: the animated window over the dimming filter that the due handlers build on the
// stack, open, run and close. Until the window instances exist it runs as the command dialogs'
// stand-in does (ui/provisional_dialog_template.h): "Dialog CNaiseiKekkaDlgBase" in the call log,
// the result data as the candidate.
void RunNaiseiKekkaWindow(const SNaiseiKekkaData& data);
