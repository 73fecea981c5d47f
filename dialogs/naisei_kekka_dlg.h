// The domestic-work result dialog: what a finished city work brought. A large portrait of the
// working officer on the right and, on the left, seven result rows that slide in and count their
// numbers up one after another (the worker, the facility and plan, the helping officer, the
// request's effect, the assisting officer, the total, and the city value's progress toward the
// worker's goal). A click completes the count at once; once everything is shown a right click,
// Escape or the close button ends it. Its modal run dims the screen, lets the acting officer
// speak and resets its display afterwards. Nothing is chosen or written back. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

// The values a finished city work hands the dialog, in the order the dialog reads them.
struct SNaiseiKekkaData {
    int record = -1;         // the scheduled action
    int city = -1;
    std::uint8_t success = 0;
    int kindConstant = 0;    // the officer-list column of the ability used: 33 market, farmland and
                             // scholar; 31 patrol; 30 barracks
    int combination = 255;   // the request's combination, below 30
    int workType = 0;        // 0 commerce, 1 agriculture, 2 culture, 3 public support, 4 training
    int troopKind = 0;
    int room = 0;            // below the ceiling before the gain
    int gain = 0;            // the total
    int plainGain = 0;       // the worker's own part: without assistant, plan, house and combination
    int baseGain = 0;        // the base term alone, from which a failed plan's penalty is taken
    int goal = 0;            // the letter's goal value
    int bonus = -1;          // the second, higher goal; -1 none
    int rate = 0;            // per mille
    // The acting officer (the work's leader), who speaks when the dialog opens.
    int actor = -1;
    // The helping officer (his contribution counted) and the assisting officer (a fixed 5); -1
    // none.
    int helper = -1;
    int assistant = -1;
};

// The control id whose click closes the dialog once its entrance animation has run.
inline constexpr int kNaiseiKekkaCloseId = 932;
inline constexpr int kNaiseiKekkaCountSteps = 30;
inline constexpr int kNaiseiKekkaCountSe = 146;
inline constexpr int kNaiseiKekkaStampSe = 145;

// The common shape of the seven rows: the transform pair round the row, its window back, up to
// six labels and one or two count-up counters (-1 not started, 30 down to 0 while counting, 0
// complete) with the looping count sound.
class CNaiseiKekkaRow : public CCmnString {
public:
    CNaiseiKekkaRow();
    // The rectangle and owner; starts the row's open transform after the delay (frames).
    void SetRectAndOwner(int px, int py, int w, int h, CCmnWindow* owner, int delay);
    // With an owner: the set-transform control, the row and the reset control on the owner's
    // layer, in that order; the counters -1.
    void PutOnFrame();
    // The transform to identity and the three controls off their layer.
    void TakeOffFrame();
    // The display reset of the dialog's modal run: transform, counters and sound back to rest,
    // noted in the log when one is set.
    void Reset();
    void Update() override;
    void Draw() override;

    // The count started: counter 0 counts (sound when asked) or completes at once.
    void StartCounter(std::size_t n, bool counts);
    // Every counter 0 and the sound stopped: the targets shown.
    void FinishCount();
    [[nodiscard]] bool IsStarted() const { return counters[0] >= 0; }
    // The last counter at 0.
    [[nodiscard]] bool IsComplete() const { return counters[counterCount - 1] == 0; }
    [[nodiscard]] bool IsOpening() const { return transform.IsTransformActive() && transform.counter < transform.duration; }
    // (30 - counter) x target / 30; 0 before the count.
    [[nodiscard]] int Shown(std::size_t n) const;

    CCmnWindow* owner = nullptr;
    CCmnSetVSTrans2D transform;
    CCmnResetVSTrans2D transformEnd{&transform};
    SWinBack9 back;
    struct SLabel {
        CTextLabel label;
        SViewRect rect{};
        bool shown = false;
        char text[80] = {};
    };
    std::array<SLabel, 6> labels{};
    std::array<int, 2> counters{-1, -1};
    std::array<int, 2> targets{};
    std::size_t counterCount = 1;
    // The second counter waits for the first; then it counts (or completes at once when false).
    bool secondWaits = false;
    bool secondCounts = false;
    std::uint32_t seHandle = 0;
    bool looping = false;  // the count's loop was requested and is not stopped yet
    int index = 0;
    std::vector<int>* log = nullptr;

protected:
    void SetLabel(std::size_t n, const char* text, int px, int py, int w, int h, float size, int style, int anchor);
    void SetNumber(std::size_t n, int value, bool signedText);
    virtual void OnCounted() {}
    void StopSound();
};

class CNaiseiKekkaJikkouBushou : public CNaiseiKekkaRow {
public:
    void Fill(const SNaiseiKekkaData& d);
    void Start() { StartCounter(0, targets[0] > 0); }
    void Update() override;

private:
    bool capped_ = false;
};

class CNaiseiKekkaHousePlan : public CNaiseiKekkaRow {
public:
    CNaiseiKekkaHousePlan() { counterCount = 2; }
    void Fill(const SNaiseiKekkaData& d);
    void Start();
    void Update() override;
    void Draw() override;

    CPrimSprt stamp;
    bool patrol = false;
    bool hasHouse = false;
    bool planSucceeded = false;
    bool stampSounded = false;
};

class CNaiseiKekkaHelpBushou : public CNaiseiKekkaRow {
public:
    CNaiseiKekkaHelpBushou() { counterCount = 2; }
    void SetData(const SNaiseiKekkaData& d);
    void Start();
    void Update() override;
    void Draw() override;

    int helper = -1;
    int bond = -1;
    CPrimSprt face;
    CPrimSprt bondIcon;
};

class CNaiseiKekkaIraiKouka : public CNaiseiKekkaRow {
public:
    void Fill(const SNaiseiKekkaData& d);
    void Start() { StartCounter(0, targets[0] > 0); }
    void Update() override;
};

class CNaiseiKekkaAssistBushou : public CNaiseiKekkaRow {
public:
    void SetData(const SNaiseiKekkaData& d);
    void Start() { StartCounter(0, assistant >= 0); }
    void Update() override;
    void Draw() override;

    int assistant = -1;
    CPrimSprt face;
};

class CNaiseiKekkaTotalSeika : public CNaiseiKekkaRow {
public:
    void Fill(const SNaiseiKekkaData& d);
    void Start() { StartCounter(0, targets[0] > 0); }
    void Update() override;
};

class CNaiseiKekkaProgress : public CNaiseiKekkaRow {
public:
    void SetData(const SNaiseiKekkaData& d);
    void Start() { StartCounter(0, true); }
    void Update() override;
    void Draw() override;
    // The gauge's three parts for the count shown.
    void UpdateGauge();

    CCmnBarWin gauge;
    int current = 0;
    int ceiling = 0;
    int newValue = 0;
    int firstRemaining = 0;
    int secondRemaining = -1;
};

// The portrait of the working officer.
class CNaiseiKekkaJikkouBushouStill : public CCmnControl {
public:
    void SetRectAndOwner(int px, int py, int w, int h, CCmnWindow* owner);
    void PutOnFrame();
    void TakeOffFrame();
    void Reset();
    void Draw() override;

    CCmnWindow* owner = nullptr;
    CCmnSetVSTrans2D transform;
    CCmnResetVSTrans2D transformEnd{&transform};
    std::array<CPrimSprt, 3> prims{};
    int officer = -1;
    int face = -1;
    int index = 0;
    std::vector<int>* log = nullptr;
};

class CNaiseiKekkaCancel : public CImageButton {};

class CNaiseiKekkaDlgBase : public CCmdDlgBase {
public:
    CNaiseiKekkaDlgBase();
    ~CNaiseiKekkaDlgBase() override;

    void Open() override;
    void Close() override;
    // The reveal: the next row starts once the one above has completed.
    void Update() override;
    // A click completes every row while revealing; once complete a right click or Escape ends.
    void Input() override;

    // Dims, speaks, waits until the dialog is decided (itself, or the close button once every
    // row is complete), then resets and undims unless the filter was up already (the voice is
    // stopped and released on that path too). Always false.
    bool RunModal();
    // The window instance's loop.
    bool RunLoop() { return RunModal(); }
    // The display reset in order (the still, then the seven rows), the animation block to its
    // start values, the voice stopped and released.
    void ResetDisplay();
    // Every row complete (true when no rows are on the frame).
    [[nodiscard]] bool IsComplete() const;
    // Every row's count finished at once, in row order.
    void FinishAll();
    // The seven rows' values and texts from the data.
    void FillRows();
    // The seven rows, top to bottom.
    [[nodiscard]] std::array<CNaiseiKekkaRow*, 7> Rows();

    SNaiseiKekkaData data;
    CNaiseiKekkaCancel closeButton;
    CNaiseiKekkaJikkouBushouStill still;
    CNaiseiKekkaJikkouBushou worker;
    CNaiseiKekkaHousePlan housePlan;
    CNaiseiKekkaHelpBushou help;
    CNaiseiKekkaIraiKouka request;
    CNaiseiKekkaAssistBushou assist;
    CNaiseiKekkaTotalSeika total;
    CNaiseiKekkaProgress progress;
    // Whether the data is a record to show (the rows are on the frame).
    bool hasRecord = false;
    std::vector<int> resetLog;
    // The animation block: 100.0, 1, 0, 30, 0, 1.0, 0, 0, 6.
    float animScale = 0.0f;
    std::array<int, 4> animA{};
    float animAlpha = 0.0f;
    std::array<int, 3> animB{};
    // The voice it plays: its channel + 1, 0 none.
    int voiceHandle = 0;
    // Animations still to finish before the filter may go.
    int pendingAnimations = 0;
    // The layout origin of the rows and of the portrait.
    int contentX = 0, contentY = 0, portraitX = 0, portraitY = 0;

private:
    bool open_ = false;
    bool endRequested_ = false;  // the right click or Escape once complete
};

// The layout of the screen width and height: the rows' origin and the portrait's top-left.
struct SNaiseiKekkaLayout {
    int contentX, contentY, portraitX, portraitY;
};
[[nodiscard]] SNaiseiKekkaLayout GetNaiseiKekkaLayout(int width, int height);
// The guide text of a work kind and troop kind; -1 none.
[[nodiscard]] int GetNaiseiKekkaGuide(int workType, int troopKind);

// The animated window over the dimming filter that the due handlers build on the stack, open,
// run and close. A test or the headless driver may stand a double in its place (null puts the
// window back); the call is noted "Dialog CNaiseiKekkaDlgBase" either way.
void RunNaiseiKekkaWindow(const SNaiseiKekkaData& data);
void InstallNaiseiKekkaWindowDouble(std::function<void(const SNaiseiKekkaData&)> stand);
