// The hero-story chart: three rows of up to 34 cards, one per hero-story scenario, joined by the
// lines of what each leads to. The chart scrolls sideways; when the mode comes back after a story
// was cleared, it first scrolls to the cleared card and plays its clearing, then to the cards that
// opened and plays their openings, and only then takes input.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/archive_pack.h"
#include "app/finale.h"
#include "setup/hero_chart_data.h"
#include "setup/hero_story.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kHeroChartBackId = 3080;
inline constexpr int kHeroChartFirstEntryId = 3081;
inline constexpr int kHeroChartLastEntryId = 3189;
inline constexpr int kHeroChartCardWidth = 220;
inline constexpr int kHeroChartCardHeight = 144;
inline constexpr int kHeroChartScrollStep = 32;
inline constexpr int kHeroChartCentringStep = 64;
// The caption's guide while the chart shows.
inline constexpr int kHeroChartCaptionGuide = 138;
// The key-guide line over a card not yet opened, the question before an entry starts, and the
// words when the first chain is closed at the chart's far end or scenario 63 opens.
inline constexpr int kHeroChartLockedGuideMessage = 31963;
inline constexpr int kHeroChartStartQuestion = 31964;
inline constexpr int kHeroChartChainClosedMessages[2] = {33127, 33128};
inline constexpr int kHeroChartBranchOpenedMessage = 33101;
// The most frames the opening and the closing wait for their fades and slides.
inline constexpr int kHeroChartFadeWaitFrames = 120;
inline constexpr int kHeroChartGuideBytes = 512;

struct SHeroChartPrims;

enum HeroEntryKind : std::int32_t { kHeroPlayEntry = 0, kHeroStoryEntry = 1, kHeroFilmEntry = 2 };

class CHeroChartButton : public CCmnButton {
public:
    // Only over the chart's viewport, then the button's own rectangle.
    [[nodiscard]] bool HitTest(int px, int py) const override;
    // Advances the clearing and opening animations while the card shows.
    void Update() override;

    std::int32_t kind = kHeroPlayEntry;
    std::int32_t rowIndex = -1;
    std::int32_t officer = -1;
    std::int32_t portrait = -1;
    std::int32_t scenario = -1;
    std::int32_t chartRow = 0;
    std::int32_t chartColumn = 0;
    bool clearing = false;
    std::int32_t clearingCounter = 0;
    bool opening = false;
    std::int32_t openingCounter = 0;
};

// The chart's geometry on a screen of the given size.
struct SHeroChartGeometry {
    int width = 1280;
    int height = 720;
    [[nodiscard]] int BandTop() const { return (height - 740) / 2 + 76; }
    [[nodiscard]] int CardY(int row) const { return BandTop() + 8 + 130 * row; }
    [[nodiscard]] static int CardX(int column, int scroll) { return 230 + kHeroChartCardWidth * column - scroll; }
    [[nodiscard]] bool InViewport(int x, int y) const {
        return width - 344 > 0 && x >= 254 && y >= BandTop() + 8 && x <= width - 91 && y <= BandTop() + 411;
    }
    [[nodiscard]] static bool InLeftStrip(int x) { return x >= 0 && x <= 253; }
    [[nodiscard]] bool InRightStrip(int x) const { return x >= width - 90; }
    // The width the chart's length is measured against: at most 1280.
    [[nodiscard]] int LimitedWidth() const { return width < 1280 ? width : 1280; }
};
[[nodiscard]] SHeroChartGeometry CurrentHeroChartGeometry();

class CHeroChartWin : public CCmnWindow {
public:
    CHeroChartWin();
    ~CHeroChartWin() override;
    CHeroChartWin(const CHeroChartWin&) = delete;
    CHeroChartWin& operator=(const CHeroChartWin&) = delete;

    void Open() override;
    void Close() override;
    void Update() override;
    void Input() override;
    // Queues the chart's scene for the frame, by the previous state.
    void Draw() override;
    void OnClick();

    // The chosen button, else the hovered entry button while the pointer is on the chart.
    [[nodiscard]] CHeroChartButton* GetFocusedButton() const;
    // The scroll that brings scenario n's card into view; the current one when it shows already.
    [[nodiscard]] int TargetScrollFor(int n) const;
    // Builds the chart from the loaded tables: the shown scenarios, the length and the buttons.
    void BuildHeroChart();
    [[nodiscard]] bool IsScenarioShown(int n) const;
    [[nodiscard]] int GetEntryOpeningCounter(int n) const;
    // Whether the line from cell (r, c) to target row s leads to an opened scenario.
    [[nodiscard]] bool IsChartLinkOpen(int r, int c, int s) const;

    SPendingPack parts;
    std::int32_t previousState = -1;
    std::int32_t chartState = -1;
    bool result = false;
    CArchivePack chartPack;
    CHeroChartData chart;
    std::int32_t buttonCount = 0;
    std::uint32_t frameCounter = 0;
    std::int32_t markerCounter = 0;
    float dragX = 0.0f;
    float dragY = 0.0f;
    std::int32_t lastCleared = -1;
    std::int32_t lastOpened = -1;
    std::int32_t lastBranchOpened = -1;
    std::int32_t maxScroll = 0;
    std::array<bool, kHeroScenarioCount> shown{};
    CImageButton back;
    CHeroChartButton* chosen = nullptr;
    std::array<CHeroChartButton, kHeroChartCells> buttons{};
    // The key-guide line's text while the pointer is on a card not yet opened.
    char guideText[kHeroChartGuideBytes] = {};
    // The three fades: the chart body (lines and cards), the frame parts (headers, arrows, the
    // information panel and the minimap) and the full-screen cover.
    CPrimTransparencyAnime bodyFade;
    CPrimTransparencyAnime frameFade;
    CPrimTransparencyAnime coverFade;
    // Every prim the chart draws, made with the window and kept until it goes.
    std::unique_ptr<SHeroChartPrims> prims;

private:
    void CreateEntryButton(int r, int c, int n);
    // The caption's slides and the chart's two fades, in or out, and the frames until all are done.
    void RunFadeWait(bool in);
    void ShowLockedGuide();
    void UpdateLoading();
    void MoveScrollTowards(int target);
    void StartClearingAnimations();
    void StartOpeningAnimations();
    void FinishOpenings();
    void Cancel();
    void SetScroll(int x);
    [[nodiscard]] CHeroChartButton* HoveredEntry() const;
};

// Starts a chart fade: in runs from 0 towards 1, out from where it stands towards 0.
void StartHeroChartFade(CPrimTransparencyAnime& fade, bool in);
// Runs frames until done says the chart's fades and caption have come to rest, or a frame reports
// the end. The fades move as the chart is drawn, so after kHeroChartFadeWaitFrames the wait gives
// up: a screen that draws nothing does not hold the chart forever.
void RunHeroChartFramesUntil(const CHeroChartWin& win, bool (*done)(const CHeroChartWin&));

// The chart while it exists, and its parts record (for the background load).
extern CHeroChartWin* CurrentHeroChart;
extern SPendingPack* CurrentHeroChartParts;

// Runs in the background: the parts, the layout and the scenario headers.
void LoadHeroChartJob();

// Builds, opens and runs the chart until it ends; true when a hero-story game was started.
[[nodiscard]] bool RunHeroChart();
// The frames of an open chart until it ends: each pass offers it the mouse and the keys first.
void RunHeroChartLoop(CHeroChartWin& win);

// For tests and tools: a script that stands for the player at the chart and returns whether a
// hero-story game was started; null (the default) shows the chart.
using HeroChartScript = bool (*)();
void SetHeroChartScript(HeroChartScript script);

// Starts what the chosen card stands for; true when a hero-story game was started.
bool StartHeroEntry(int n);
