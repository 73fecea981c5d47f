// The main command bar: the player's entry to every command on the strategic map. While a city is
// in focus it floats seven city buttons over that city's buildings (market, farmland, scholar,
// barracks, government office, gate, streets), up to seven speech plates in which officers of the
// city talk about their mission letters, and a gauge for the player officer's current scheduled
// action. The strategy loop calls it once per pass: the council summons, the hover reason and
// `OpenMainCommandMenu` (declared with the screen). The plates' contents are in speech_plates.cpp.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/sprites/clock_painters.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/command_buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kMainBarLayer = 7;
inline constexpr int kMainBarButtons = 6;
inline constexpr int kMainBarCityButtons = 7;
inline constexpr int kMainBarPlates = 7;
inline constexpr int kMainBarCitySize = 72;
inline constexpr int kMainBarPlateWidth = 288;
inline constexpr int kMainBarPlateHeight = 64;
inline constexpr int kMainBarGaugeWidth = 158;
inline constexpr int kMainBarGaugeHeight = 44;
inline constexpr int kMainBarReasonBytes = 64;
inline constexpr int kMainBarPlateTextBytes = 128;
// The obstacles of one layout: the city buttons, the plates and the gauge.
inline constexpr int kMainBarRectCapacity = kMainBarCityButtons + kMainBarPlates + 1;
// The overlap resolution stops after this many moves.
inline constexpr int kMainBarOverlapMoveLimit = 1000;

// The main buttons' image kinds (222-227), the city buttons' model nodes (228-234) and the
// pending command codes 0-23 with the control id each queues (-1 none).
inline constexpr std::array<int, kMainBarButtons> kMainBarButtonKinds = {45, 46, 48, 49, 43, 44};
inline constexpr std::array<int, kMainBarCityButtons> kMainBarCityNodes = {2, 7, 12, 17, 22, 23, 24};
inline constexpr std::array<int, 24> kMainBarPendingIds = {228, 229, 230, 246, 231, 222, -1,  236,
                                                          237, 238, 223, 224, 225, 235, 247, 245,
                                                          248, 249, 226, 227, 239, 244, 251, 240};
// The city-button index (0-6) whose place shows the gauge of a scheduled action of the kind.
[[nodiscard]] int GaugeButtonOfActionKind(int kind);
// A pending command code's control id; -1 for 6 and for codes outside 0-23.
[[nodiscard]] int PendingCommandId(int code);

// A rectangle of the overlap pass: absolute position, size, the index of its control and whether
// it is a plate (plates are put back into the command area above their point, the rest clamped).
struct SMainBarRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t index = 0;
    bool plate = false;
};

// The spans [x, x + w] and [y, y + h] of both intersect (touching edges count).
[[nodiscard]] bool RectsOverlap(const SMainBarRect& a, const SMainBarRect& b);
// Pushes overlapping rectangles apart vertically, each back into the command area after a move,
// restarting the scan after each move; stops after 1000 moves. Returns the moves made.
int ResolveRectOverlaps(SMainBarRect* rects, int count);

// One speech plate's record.
struct SNinmujouSerifuInfo {
    std::uint8_t active = 0;
    std::int32_t startDay = 0;
    std::int32_t endDay = 0;
    std::int32_t officer = -1;
    std::array<char, kMainBarPlateTextBytes> text{};
    std::uint8_t runnable = 0;
    std::uint8_t remark = 0;
    std::int32_t letter = -1;
};

// A mission-letter kind's plate slot (0 -> 0, 1 -> 1, 2 -> 2, 11 -> 3, 12 -> 6), -1 for none; a
// plate's index (id - 253) back to its slot (4 and 5 have none).
[[nodiscard]] int LetterKindToPlateSlot(int kind);
[[nodiscard]] int PlateIdToSlot(int index);
// The message of a letter offer by kind (-1 for a kind without a slot).
[[nodiscard]] int PlateOfferMessage(int kind);
// The message of a progress remark by kind and the assignee's ability (-1 for a kind without one),
// and the ability that decides it.
[[nodiscard]] int PlateProgressMessage(int kind, int ability);
[[nodiscard]] int PlateProgressAbility(int kind);

// A speech plate: face, officer, text and whether a click runs its letter.
class CMainNinmujouSerifuPlate : public CCmnButton {
public:
    void Draw() override;

    std::int32_t faceId = -1;
    std::int32_t officer = -1;
    std::array<char, kMainBarPlateTextBytes> text{};
    std::uint8_t runnable = 0;
    CPrimStretch9 plate;
    std::array<CPrimSprt, 4> sprites{};
    CPrimFont textPrim;
};

// The gauge of the player officer's scheduled action.
class CMainBehaviorGauge : public CCmnControl {
public:
    void Draw() override;

    SMainBehaviorGaugePrims prims;
};

class CBtnMainCmdBase : public CCmnWindow {
public:
    CBtnMainCmdBase();

    void SetVisible(bool on) override;
    void Update() override;
    void Input() override {}
    void Open() override;
    void Close() override;
    // Shown or hidden: shown lays the bar out first.
    void Show(bool on) { SetVisible(on); }

    // Places the buttons, plates and gauge over the focused city and pushes them apart.
    void Layout(bool fromUpdate);
    void RefreshEnabled();
    void ShowHoverText();
    // The pending code's control id (-1 none); a code of 0-23 is cleared.
    [[nodiscard]] int TakePendingCommand();
    void CheckCouncilSummons();
    [[nodiscard]] int CountVisibleCityButtons() const;
    void FocusNextCityButton(bool withGuide);
    // The city-button rules: shown (228-234) and marked.
    [[nodiscard]] bool IsMainCmdShown(int id) const;
    [[nodiscard]] bool HasMainCmdMark(int id) const;

    // The speech plates.
    void UpdatePlates();
    // The mission-letter window and the letter runs ask for new plates the same way.
    void RefreshSerifuPlates() { UpdatePlates(); }
    [[nodiscard]] bool RunPlate(int slot);
    void ClearAllPlates();
    void ClearPlate(int slot);
    void ResetPlates();
    void OnBushouLeftBehavior(int officer);
    [[nodiscard]] CMainNinmujouSerifuPlate* GetFirstRunnablePlate();

    [[nodiscard]] CCityCmdButton& CityButton(int id) { return cityButtons[static_cast<std::size_t>(id - 228)]; }
    [[nodiscard]] const char* Reason(int id) const;

    std::array<CMainCmdButton, kMainBarButtons> mainButtons{};
    std::array<CCityCmdButton, kMainBarCityButtons> cityButtons{};
    std::array<CMainNinmujouSerifuPlate, kMainBarPlates> plates{};
    CMainBehaviorGauge gauge;

    std::int32_t currentCityButton = 0;
    std::int32_t pendingCommand = -1;
    std::int32_t pendingVisitTarget = -1;
    std::uint8_t cityFocusSeen = 0;
    std::uint8_t focusChanged = 0;
    std::array<SNinmujouSerifuInfo, kMainBarPlates> records{};
    std::array<std::array<char, kMainBarReasonBytes>, 13> reasons{};
    // The button the event scripts guide the player to (-1 none).
    std::int32_t guidedButton = -1;
    // The moves of the last overlap pass.
    int lastOverlapMoves = 0;

private:
    void LayoutCityButtons(int city, SMainBarRect* rects, int* count);
    void LayoutPlates(int city, SMainBarRect* rects, int* count);
    void LayoutGauge(int city, SMainBarRect* rects, int* count);
    [[nodiscard]] int PlateToGiveWay() const;
    [[nodiscard]] int ActivePlateCount() const;
    bool OfferLetter(int city);
    bool AddWorkRemark(int city, bool progress);
};

// The focused city of the map screen (0-59), -1 when no city is in focus.
[[nodiscard]] int MainBarFocusedCity();
