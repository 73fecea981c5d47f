/*
 * Runs the hero-story chart as a window with its own loop: RunHeroChart opens it, runs frames
 * until it turns inactive, and returns its result. A background job loads the packs and the
 * scenario table while Update polls from state 0, then BuildHeroChart makes the card buttons.
 * States 5 to 8 scroll to and play the pending clearings and openings, with input shut out, and
 * state 2 is the rest state in which cards can be chosen. The scroll position is held outside the
 * window, behind GetHeroChartScroll and SetHeroChartScroll.
 */
#include "setup/hero_chart_win.h"

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "setup/hero_chart_prims.h"
#include "setup/hero_content.h"
#include "engine/device/texture_context.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

// The load job takes no arguments, so it finds the window and its pack record through these two.
// The constructor sets them and the destructor nulls them.
CHeroChartWin* CurrentHeroChart = nullptr;
SPendingPack* CurrentHeroChartParts = nullptr;

namespace {

// These are USB HID keyboard usage numbers, the same numbering as kKeyUsageEscape in Input.
constexpr int kKeyA = 4;
constexpr int kKeyD = 7;
constexpr int kKeyHome = 74;
constexpr int kKeyEnd = 77;
constexpr int kKeyRight = 79;
constexpr int kKeyLeft = 80;
constexpr int kCancelSound = 2;
constexpr int kClearingEnd = 35;
constexpr int kOpeningEnd = 21;

HeroChartScript g_script = nullptr;

bool IsFilmEntry(int n) {
    for (const SHeroFilmEntry& film : kHeroContent.films)
        if (film.scenario == n) return true;
    return false;
}

// The upper bound is applied first and 0 last, so a negative high still gives 0. Clamp(10, -50)
// goes to -50 and then to 0, which a chart narrower than its viewport relies on.
int Clamp(int x, int high) {
    if (x > high) x = high;
    return x < 0 ? 0 : x;
}

// States 5 and 6 scroll to and play the clearings, 7 and 8 the openings. Input and OnClick do
// nothing while this holds.
bool IsShowingChanges(int state) { return state >= 5 && state <= 8; }

// A null title and an empty one both count as none. Scenarios without a title are neither scrolled
// to nor animated as openings.
bool HasTitle(int n) {
    const char* title = GetScenarioTitle(n);
    return title != nullptr && title[0] != '\0';
}

// Words in the frame's message window, read page by page, and the window closed afterwards.
void ShowChartWords(const int* ids, int count) {
    CMessageWin& win = GetMessageWin();
    for (int i = 0; i < count; ++i) win.ShowMessage(GetMessage(static_cast<std::uint32_t>(ids[i])));
    win.CloseMessage(true);
}

bool IsFading(const CPrimTransparencyAnime& fade) { return fade.state != CPrimTransparencyAnime::kIdle; }

}  // namespace

SHeroChartGeometry CurrentHeroChartGeometry() { return {GetScreenWidth(), GetScreenHeight()}; }

// ---------------------------------------------------------------------------------------------
// A card

bool CHeroChartButton::HitTest(int px, int py) const {
    // Cards scroll past the edges of the viewport, so a point outside it must miss even where it
    // lies within a card's rectangle.
    if (!CurrentHeroChartGeometry().InViewport(px, py)) return false;
    return CCmnButton::HitTest(px, py);
}

void CHeroChartButton::Update() {
    if (!IsVisible()) return;
    if (clearing) {
        // The counter goes up by 2 and is held at the end value: 2, 4 and so on to 34, then 35 in
        // place of 36. A clearing therefore takes 18 updates.
        clearingCounter = clearingCounter + 2 > kClearingEnd ? kClearingEnd : clearingCounter + 2;
        if (clearingCounter >= kClearingEnd) clearing = false;
    }
    if (opening) {
        // Held in the same way, the counter runs 2 to 20 and then 21, so an opening takes 11
        // updates. It stays at 21 afterwards, and GetEntryOpeningCounter goes on reporting that.
        openingCounter = openingCounter + 2 > kOpeningEnd ? kOpeningEnd : openingCounter + 2;
        if (openingCounter >= kOpeningEnd) {
            opening = false;
            // The enabled state is read again when the opening ends, so it matches what the
            // scenario table says by then.
            SetEnabled(IsHeroScenarioOpened(scenario, true));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The window

CHeroChartWin::CHeroChartWin() : prims(std::make_unique<SHeroChartPrims>()) {
    CurrentHeroChart = this;
    CurrentHeroChartParts = &parts;
}

CHeroChartWin::~CHeroChartWin() {
    // The job writes through the window's members, so it has to be off the list and finished
    // before anything below is freed.
    if (IsBackgroundJobRegistered(&LoadHeroChartJob)) {
        RemoveBackgroundJob(&LoadHeroChartJob);
        WaitForBackgroundJob(&LoadHeroChartJob);
    }
    // Close releases the pack as well and nulls the pointer, so whichever comes second finds
    // nothing to release.
    if (parts.pack != nullptr) parts.pack->Release();
    parts.pack = nullptr;
    if (parts.buffer != nullptr) GameHeapFree(parts.buffer);
    parts.buffer = nullptr;
    parts.size = 0;
    // The chart was attached to chartPack, so it lets go before the pack is released.
    chart.Clear();
    chartPack.Release();
    CurrentHeroChart = nullptr;
    CurrentHeroChartParts = nullptr;
}

void CHeroChartWin::Open() {
    const SHeroChartGeometry g = CurrentHeroChartGeometry();
    SetIdAndRect(-1, SViewRect{0, 0, g.width, g.height});
    CCmnWindow::Open();
    parts.buffer = nullptr;
    parts.size = 0;
    SetVisible(true);
    chartState = 0;
    previousState = 0;
    result = false;
    // The button is 124 wide and centred: on a screen 1024 wide it starts at 450.
    back.Setup(kHeroChartBackId, kSetupBackKind, (g.width - 124) / 2, g.height - 52, 1.0f);
    back.SetPressSound(kCancelSound);
    back.SetVisible(true);
    back.SetClickHandler(this, &CHeroChartWin::OnClick);
    AddChild(&back, layer >= 0 && layer <= 18 ? layer : kWindowLayerCount);
    (void)RegisterBackgroundJob(&LoadHeroChartJob, nullptr);
    // The fade runs frames while the job loads. The load may end during the fade or after it, and
    // UpdateLoading handles both.
    RunFadeWait(true);
}

// Slides the guide caption and fades the chart body and frame in or out, then runs frames until
// all three are at rest. The caption is hidden after it has slid out.
void CHeroChartWin::RunFadeWait(bool in) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    SlideFilterCaption(manager, kHeroChartCaptionGuide, in);
    // A fade that stands at 0 already has nothing to run out.
    for (CPrimTransparencyAnime* fade : {&bodyFade, &frameFade})
        if (in || fade->alpha > 0.0f) StartHeroChartFade(*fade, in);
    RunHeroChartFramesUntil(*this, [](const CHeroChartWin& win) {
        return !IsFilterCaptionSliding(GetFilterWinMgr()) && !IsFading(win.bodyFade) && !IsFading(win.frameFade);
    });
    if (!in) HideFilterCaption(manager);
}

// The condition is tested before a frame is run, so nothing runs if it already holds. The frame
// limit keeps a fade that never settles from blocking the caller, and a nonzero RunFrame ends the
// wait early.
void RunHeroChartFramesUntil(const CHeroChartWin& win, bool (*done)(const CHeroChartWin&)) {
    for (int i = 0; i < kHeroChartFadeWaitFrames && !done(win); ++i)
        if (RunFrame() != 0) return;
}

void CHeroChartWin::Close() {
    RunFadeWait(false);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&back);
    CCmnWindow::Close();
    // The layer set was given the addresses of these member buttons, so they must be taken out
    // before the window goes. Those from buttonCount on were never added.
    for (int k = 0; k < buttonCount; ++k) layers.RemoveView(&buttons[static_cast<std::size_t>(k)]);
    if (parts.pack != nullptr) parts.pack->Release();
    parts.pack = nullptr;
    chart.Clear();
    chartPack.Release();
}

// Runs as a background job. A step that fails ends it early without an error of its own;
// UpdateLoading sees the failure from the missing buffer or pack, or from a chart that is not
// ready.
void LoadHeroChartJob() {
    CHeroChartWin* win = CurrentHeroChart;
    if (win == nullptr || CurrentHeroChartParts == nullptr) return;
    if (!LoadHeroChartPack(*CurrentHeroChartParts)) return;
    if (!win->chartPack.Load(kHeroChartDataEntry)) return;
    (void)win->chart.Attach(win->chartPack);
    LoadHeroScenarioTable();
}

void CHeroChartWin::UpdateLoading() {
    if (IsBackgroundJobRegistered(&LoadHeroChartJob)) {
        const int job = GetBackgroundJobState(&LoadHeroChartJob);
        if (job == kJobWaiting || job == kJobRunning) return;
        RemoveBackgroundJob(&LoadHeroChartJob);
        if (job != kJobDone) Click();
        return;
    }
    // Read before OnHeroChartPackLoaded is handed parts, so the test below does not depend on what
    // that call leaves in the buffer field.
    const bool loaded = parts.buffer != nullptr;
    (void)OnHeroChartPackLoaded(parts);
    if (loaded && parts.pack != nullptr && chart.IsReady()) {
        BuildHeroChart();
    } else {
        // A failed load closes the window: inactive ends RunHeroChartLoop, and RunHeroChart
        // returns false.
        result = false;
        SetActive(false);
        Click();
    }
    chartState = 5;
}

void CHeroChartWin::Update() {
    // Input and OnClick test this copy, not chartState. They stay shut during the update that
    // leaves state 8 and open after the next one begins in state 2.
    previousState = chartState;
    switch (chartState) {
        case 0: UpdateLoading(); break;
        case 1:
        case 2: ShowLockedGuide(); break;
        case 5: {
            int n = -1;
            // Counts down and stops at the first hit, so the marked scenario with the highest
            // number decides where the chart scrolls.
            for (int s = kLastHeroScenario; s >= kFirstHeroScenario && n < 0; --s)
                if (HasHeroClearedMark(s)) n = s;
            // The target is worked out afresh on each update. TargetScrollFor returns the current
            // scroll once the card lies wholly in range, so the movement ends there and need not
            // reach the centre.
            if (n >= 0 && TargetScrollFor(n) != GetHeroChartScroll()) {
                MoveScrollTowards(TargetScrollFor(n));
            } else {
                StartClearingAnimations();
            }
            break;
        }
        case 6: {
            bool running = false;
            for (int k = 0; k < buttonCount; ++k) running = running || buttons[static_cast<std::size_t>(k)].clearing;
            if (!running) {
                // The marks are cleared only after the last clearing has ended, since state 5
                // finds its cards by them. With no marks set, states 5 to 8 pass in one update
                // each.
                ClearHeroClearedMarks();
                chartState = 7;
            }
            break;
        }
        case 7: {
            int n = -1;
            for (int s = kLastHeroScenario; s >= kFirstHeroScenario && n < 0; --s)
                if (HasTitle(s) && (HasHeroOpenedMark(s) || HasHeroBranchOpenedMark(s))) n = s;
            if (n >= 0 && TargetScrollFor(n) != GetHeroChartScroll()) {
                MoveScrollTowards(TargetScrollFor(n));
            } else {
                StartOpeningAnimations();
            }
            break;
        }
        case 8: {
            bool running = false;
            for (int k = 0; k < buttonCount; ++k) running = running || buttons[static_cast<std::size_t>(k)].opening;
            if (!running) FinishOpenings();
            break;
        }
        default: break;
    }
    frameCounter += 2;
}

// Moves by at most kHeroChartCentringStep. The last, shorter step lands exactly on the target,
// which is what lets the comparison in Update come out equal.
void CHeroChartWin::MoveScrollTowards(int target) {
    const int scroll = GetHeroChartScroll();
    const int step = target - scroll;
    if (step > kHeroChartCentringStep) {
        SetHeroChartScroll(scroll + kHeroChartCentringStep);
    } else if (step < -kHeroChartCentringStep) {
        SetHeroChartScroll(scroll - kHeroChartCentringStep);
    } else {
        SetHeroChartScroll(target);
    }
}

void CHeroChartWin::StartClearingAnimations() {
    for (int k = 0; k < buttonCount; ++k) {
        CHeroChartButton& b = buttons[static_cast<std::size_t>(k)];
        if (!HasHeroClearedMark(b.scenario)) continue;
        if (!b.clearing) {
            b.clearing = true;
            b.clearingCounter = 0;
        }
        // With several cleared cards this keeps the last in button order, that is by column and
        // then by row. FinishOpenings compares it with the end of the chain.
        lastCleared = b.scenario;
    }
    chartState = 6;
}

void CHeroChartWin::StartOpeningAnimations() {
    for (int k = 0; k < buttonCount; ++k) {
        CHeroChartButton& b = buttons[static_cast<std::size_t>(k)];
        if (!HasTitle(b.scenario)) continue;
        const bool opened = HasHeroOpenedMark(b.scenario);
        const bool branch = HasHeroBranchOpenedMark(b.scenario);
        if ((opened || branch) && !b.opening) {
            b.opening = true;
            b.openingCounter = 0;
        }
        // The two marks are recorded apart, as a scenario may carry either or both; one opening
        // animation serves for both.
        if (opened) lastOpened = b.scenario;
        if (branch) lastBranchOpened = b.scenario;
    }
    chartState = 8;
}

void CHeroChartWin::FinishOpenings() {
    ClearHeroOpenedMarks();
    // Set before the words are shown, so an Update that came in the meantime would not finish the
    // openings a second time.
    chartState = 2;
    // This is the maxScroll BuildHeroChart gives when the last valid cell is in column 14, since
    // it counts (14 + 1) card widths less the same visible width. The chain words need the chart
    // to end exactly there.
    const int closedChain = 15 * kHeroChartCardWidth - (CurrentHeroChartGeometry().LimitedWidth() - 330);
    if (lastCleared == kHeroContent.chainEndScenario && maxScroll == closedChain) {
        ShowChartWords(kHeroChartChainClosedMessages, 2);
        lastCleared = -1;
    } else if (lastOpened == kHeroContent.wordsOnOpening || lastBranchOpened == kHeroContent.wordsOnOpening) {
        ShowChartWords(&kHeroChartBranchOpenedMessage, 1);
        lastOpened = lastBranchOpened = -1;
    }
}

// Cells are numbered down the columns: with three rows, cell 7 is row 1 of column 2. The last
// valid cell therefore also lies in the rightmost column in use, and its right edge gives the
// chart's length.
void CHeroChartWin::BuildHeroChart() {
    const SHeroChartGeometry g = CurrentHeroChartGeometry();
    maxScroll = 0;
    shown.fill(false);
    int lastValid = -1;
    int lastValidCell = -1;
    for (int i = 0; i < kHeroChartCells; ++i) {
        const int c = i / kHeroChartRows;
        const int n = chart.ChartCellScenario(i % kHeroChartRows, c);
        if (n < 0 || (!IsHeroScenarioValid(n) && n != kHeroContent.alwaysOpened[0])) continue;
        if (IsHeroScenario(n)) shown[static_cast<std::size_t>(n - kFirstHeroScenario)] = true;
        lastValid = n;
        lastValidCell = i;
        maxScroll = (c + 1) * kHeroChartCardWidth;
    }
    // Takes off the visible width, leaving how far the chart can scroll. The value is negative
    // when the whole chart fits; Clamp and TargetScrollFor then give 0.
    maxScroll -= g.LimitedWidth() - 330;
    // Cells before the last valid one are shown even if their own scenario is not valid, so the
    // chart has no gaps. Cells after it stay hidden.
    for (int i = 0; i < lastValidCell; ++i) {
        const int n = chart.ChartCellScenario(i % kHeroChartRows, i / kHeroChartRows);
        if (IsHeroScenario(n)) shown[static_cast<std::size_t>(n - kFirstHeroScenario)] = true;
    }
    (void)lastValid;
    // Must come before the buttons are made, because CreateEntryButton reads the opened state to
    // enable them.
    for (int n : kHeroContent.alwaysOpened)
        if (IsHeroScenarioValid(n)) MarkHeroScenarioOpened(n);
    buttonCount = 0;
    for (int i = 0; i < kHeroChartCells; ++i) {
        const int r = i % kHeroChartRows;
        const int c = i / kHeroChartRows;
        const int n = chart.ChartCellScenario(r, c);
        if (n >= 0) CreateEntryButton(r, c, n);
    }
}

void CHeroChartWin::CreateEntryButton(int r, int c, int n) {
    if (!IsHeroScenario(n) || buttonCount >= kHeroChartCells) return;
    const SHeroChartGeometry g = CurrentHeroChartGeometry();
    CHeroChartButton& b = buttons[static_cast<std::size_t>(buttonCount)];
    // Ids follow the index in buttons, so id minus kHeroChartFirstEntryId finds the button again
    // in HoveredEntry and OnClick. For that reason buttonCount goes up only at the end, once the
    // slot is filled.
    b.id = kHeroChartFirstEntryId + buttonCount;
    b.x = kHeroChartCardWidth * c + 230;
    b.y = g.CardY(r);
    b.width = kHeroChartCardWidth;
    b.height = kHeroChartCardHeight;
    b.SetVisible(false);
    b.SetClickHandler(this, &CHeroChartWin::OnClick);
    b.layer = layer;
    GetWindowLayers().AddView(&b);
    b.rowIndex = r;
    b.scenario = n;
    b.officer = GetHeroScenarioOfficer(n);
    b.portrait = GetHeroScenarioFace(n);
    b.chartRow = r;
    b.chartColumn = c;
    // The story test comes first, so an entry that is both story and film counts as story.
    b.kind = IsHeroStoryEntry(n) ? kHeroStoryEntry : IsFilmEntry(n) ? kHeroFilmEntry : kHeroPlayEntry;
    b.clearing = b.opening = false;
    b.clearingCounter = b.openingCounter = 0;
    b.SetEnabled(IsHeroScenarioOpened(n, true));
    b.SetVisible(IsScenarioShown(n));
    ++buttonCount;
}

bool CHeroChartWin::IsScenarioShown(int n) const {
    return IsHeroScenario(n) && shown[static_cast<std::size_t>(n - kFirstHeroScenario)];
}

// Returns 0 for a scenario without a button, the same as for an opening that has not started.
int CHeroChartWin::GetEntryOpeningCounter(int n) const {
    for (int k = 0; k < buttonCount; ++k)
        if (buttons[static_cast<std::size_t>(k)].scenario == n) return buttons[static_cast<std::size_t>(k)].openingCounter;
    return 0;
}

// Tells whether the line from cell (r, c) to row s is open. Columns are searched from c + 1
// rightwards, link 0 before link 1, and the first linked cell found decides: it must lie in row s
// and its scenario must be opened. A negative link means none.
bool CHeroChartWin::IsChartLinkOpen(int r, int c, int s) const {
    const int links[2] = {chart.ChartCellLink(r, c, 0), chart.ChartCellLink(r, c, 1)};
    bool ok[2] = {false, false};
    for (int k = 0; k < 2; ++k) ok[k] = links[k] >= 0 && IsHeroScenarioOpened(links[k], true);
    for (int col = c + 1; col < kHeroChartColumns; ++col) {
        for (int k = 0; k < 2; ++k) {
            if (links[k] < 0) continue;
            for (int row = 0; row < kHeroChartRows; ++row)
                if (chart.ChartCellScenario(row, col) == links[k]) return row == s && ok[k];
        }
    }
    return false;
}

int CHeroChartWin::TargetScrollFor(int n) const {
    const int scroll = GetHeroChartScroll();
    if (n > 99) return scroll;
    const SHeroChartGeometry g = CurrentHeroChartGeometry();
    for (int i = 0; i < kHeroChartCells; ++i) {
        const int c = i / kHeroChartRows;
        if (chart.ChartCellScenario(i % kHeroChartRows, c) != n) continue;
        const int x = SHeroChartGeometry::CardX(c, scroll);
        // A card that already lies wholly between the left edge at 230 and the right margin of 76
        // needs no scrolling.
        if (x >= 230 && x <= g.width - 76 - kHeroChartCardWidth) return scroll;
        // Brings the point 110 into the card to the middle of the free range. At width 1024 the
        // middle is 230 + 718 / 2 = 589, so scroll 100 and x 1000 give 100 + 1000 + 110 - 589 =
        // 621, before the limits are applied.
        int target = scroll + x + 110 - (230 + (g.width - 76 - 230) / 2);
        if (target > maxScroll) target = maxScroll;
        return target < 0 ? 0 : target;
    }
    return scroll;
}

CHeroChartButton* CHeroChartWin::HoveredEntry() const {
    CCmnControl* hovered = GetWindowLayers().hovered;
    // Other controls can be hovered too, the back button among them, so the id range is checked
    // before it is turned into an index.
    if (hovered == nullptr || hovered->id < kHeroChartFirstEntryId || hovered->id > kHeroChartLastEntryId) return nullptr;
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    if (!CurrentHeroChartGeometry().InViewport(mx, my)) return nullptr;
    const int k = hovered->id - kHeroChartFirstEntryId;
    return k < buttonCount ? const_cast<CHeroChartButton*>(&buttons[static_cast<std::size_t>(k)]) : nullptr;
}

void CHeroChartWin::ShowLockedGuide() {
    const CHeroChartButton* b = HoveredEntry();
    if (b == nullptr || IsHeroScenarioOpened(b->scenario, true)) return;
    (void)CopyBig5Text(guideText, sizeof guideText, GetMessage(kHeroChartLockedGuideMessage), sizeof guideText - 1);
    CFrame& frame = GetActiveFrame();
    frame.keyGuide = guideText;
    frame.keyGuideSet = true;
}

// The chosen card keeps the focus while its question is open, wherever the mouse goes.
CHeroChartButton* CHeroChartWin::GetFocusedButton() const { return chosen != nullptr ? chosen : HoveredEntry(); }

void CHeroChartWin::SetScroll(int x) { SetHeroChartScroll(Clamp(x, maxScroll)); }

void CHeroChartWin::Cancel() {
    result = false;
    SelectHeroScenario(-1);
    SetActive(false);
    Click();
}

void CHeroChartWin::Input() {
    if (IsShowingChanges(previousState)) return;
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        if (!IsQuitRequested()) (void)PlaySe(kCancelSound, 1.0f);
        Cancel();
    }
    const SHeroChartGeometry g = CurrentHeroChartGeometry();
    const int scroll = GetHeroChartScroll();
    if (mouse != nullptr && (mouse->pressed & kMouseLeft) != 0) {
        const int px = static_cast<int>(mouse->x);
        // A press inside an edge strip starts no drag; dragX and dragY keep their 0, and the held
        // branch scrolls by steps instead.
        if (!SHeroChartGeometry::InLeftStrip(px) && !g.InRightStrip(px)) {
            dragX = mouse->x;
            dragY = mouse->y;
        }
        return;
    }
    if (mouse != nullptr && (mouse->held & kMouseLeft) != 0) {
        // Zero in either coordinate means no drag is under way. The chart follows the mouse:
        // moving from 500 to 480 adds 20 to the scroll.
        if (dragX != 0.0f && dragY != 0.0f) {
            SetScroll(scroll + static_cast<int>(dragX - mouse->x));
            dragX = mouse->x;
            dragY = mouse->y;
        } else if (SHeroChartGeometry::InLeftStrip(static_cast<int>(mouse->x))) {
            SetScroll(scroll - kHeroChartScrollStep);
        } else if (g.InRightStrip(static_cast<int>(mouse->x))) {
            SetScroll(scroll + kHeroChartScrollStep);
        }
        return;
    }
    if (mouse != nullptr && (mouse->released & kMouseLeft) != 0) {
        dragX = dragY = 0.0f;
        return;
    }
    // Reached only when the left button is neither pressed, held nor released, so keys never
    // compete with a drag. Left and right repeat while held; Home and End act once per press.
    if (IsPadKeyDown(kKeyLeft) || IsPadKeyDown(kKeyA)) {
        SetScroll(scroll - kHeroChartScrollStep);
    } else if (IsPadKeyDown(kKeyRight) || IsPadKeyDown(kKeyD)) {
        SetScroll(scroll + kHeroChartScrollStep);
    } else if (IsPadKeyPressed(kKeyHome)) {
        SetScroll(0);
    } else if (IsPadKeyPressed(kKeyEnd)) {
        SetScroll(maxScroll);
    }
}

void CHeroChartWin::OnClick() {
    if (IsShowingChanges(previousState)) return;
    CCmnControl* control = GetWindowLayers().activated;
    if (control == &back) {
        Cancel();
        return;
    }
    if (control == nullptr || control->id < kHeroChartFirstEntryId || control->id > kHeroChartLastEntryId) return;
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    if (!CurrentHeroChartGeometry().InViewport(mx, my)) return;
    const int k = control->id - kHeroChartFirstEntryId;
    if (k >= buttonCount) return;
    // Set before the question so that GetFocusedButton returns this card during it. A refusal or a
    // failed start sets it back to null.
    chosen = &buttons[static_cast<std::size_t>(k)];
    // The title goes in whole characters, at most 127 bytes of them.
    GetMessageManager().SetStringArg(GetScenarioTitle(chosen->scenario), 0);
    if (!RunYesNoBox(GetMessage(kHeroChartStartQuestion), false) || !StartHeroEntry(chosen->scenario)) chosen = nullptr;
}

void SetHeroChartScript(HeroChartScript script) { g_script = script; }

void RunHeroChartLoop(CHeroChartWin& win) {
    while (win.IsActive()) {
        GetWindowLayers().UpdateMouse();
        // UpdateMouse can lead to a handler that closes the window, so activity is tested again
        // before another frame is run.
        if (!win.IsActive() || RunFrame() != 0) break;
    }
}

bool RunHeroChart() {
    // A script that has been set takes the place of the whole window: nothing is opened or loaded,
    // and its return value is the answer.
    if (g_script != nullptr) return g_script();
    CHeroChartWin win;
    win.Open();
    RunHeroChartLoop(win);
    const bool started = win.result;
    win.Close();
    return started;
}
