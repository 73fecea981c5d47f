// The government office: the column of command-family buttons that slides in at the left while
// the player's officer is in a city's office. A family button opens that family's force-command
// menu beside it; the leave button (or a right click) ends the visit. On entry the office runs
// the force's own decision step once, holds a council whose day has come and reports what the
// force's officers want. The window is built on its caller's stack for one visit. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/command_buttons.h"
#include "ui/toolkit/window.h"

struct SSeichouAudienceArgs;

inline constexpr int kOfficeButtonCount = 11;
inline constexpr int kOfficeReasonBytes = 64;
inline constexpr int kOfficeLayer = 7;
// The message a fully locked family shows as its reason.
inline constexpr int kOfficeLockedMessage = 12528;

// One bit of the command locks: bit `bit` of lock byte `byte`.
struct SLockBit {
    int byte;
    int bit;
};

// A family button: its control id, picture kind and the lock bits that must all be set to lock
// the whole family (the leave button has none).
struct SOfficeFamily {
    int id;
    int imageKind;
    int lockCount;
    std::array<SLockBit, 8> locks;
};

// The family buttons from top to bottom: council, domestic, military, personnel inquiry,
// stratagem, diplomacy, mission, appointment, reward, supplies and leave.
inline constexpr std::array<SOfficeFamily, kOfficeButtonCount> kOfficeFamilies = {{
    {167, 63, 3, {{{2, 3}, {2, 4}, {2, 5}}}},
    {168, 54, 3, {{{0, 0}, {0, 1}, {0, 2}}}},
    {169, 55, 3, {{{0, 3}, {0, 4}, {0, 5}}}},
    {170, 64, 2, {{{0, 6}, {0, 7}}}},
    {171, 56, 4, {{{1, 0}, {1, 1}, {1, 2}, {1, 3}}}},
    {172, 57, 7, {{{1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 0}, {2, 1}, {2, 2}}}},
    {173, 60, 2, {{{4, 4}, {4, 5}}}},
    {174, 58, 7, {{{2, 6}, {2, 7}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}}},
    {175, 59, 4, {{{3, 5}, {3, 6}, {3, 7}, {4, 0}}}},
    {176, 61, 3, {{{4, 1}, {4, 2}, {4, 3}}}},
    {177, 62, 0, {}},
}};

// The family of a control id (nullptr outside 167-177).
[[nodiscard]] const SOfficeFamily* FindOfficeFamily(int id);
// Every lock bit of the family is set (false for the leave button and any other id).
[[nodiscard]] bool IsOfficeFamilyLocked(int id);

// What the office is entered with.
struct SOfficeEntry {
    std::int32_t officer = -1;
    std::int32_t city = -1;
    // Set when the entry checks (the council, the force's decision step, the report) are skipped.
    std::uint8_t skipEntryChecks = 0;
    std::int32_t locationKind = -1;
    // The officer heads his post and may still write a mission letter.
    std::uint8_t hasLetter = 0;
};

// The family button is shown to the office's officer in its city.
[[nodiscard]] bool IsOfficeFamilyShown(const SOfficeEntry& entry, int id);
// The office is the officer's own: any city for a ruler, a city of his corps for a corps leader,
// his own city for anyone else.
[[nodiscard]] bool IsOwnOffice(const SOfficeEntry& entry);

// The office's flags, one byte each.
extern std::uint8_t g_OfficeOpen;
// Asks the office loop (and a family menu running in it) to end.
extern std::uint8_t g_OfficeLeaveRequest;
// Asks for the map's panels as the office is left: the loop stays paused and the city information
// window opens on the focused city.
extern std::uint8_t g_OfficeMapPanelRequest;

// The office window that runs now asked to show itself (or to hide) at its next update, as the
// mission-letter windows ask while their own windows stand over it; nothing while none runs.
void RequestOfficeShown(bool shown);
// Whether the office window that runs now wants to be shown (true while none runs).
[[nodiscard]] bool IsOfficeShownWanted();

class CSeichouMainWinBase : public CCmnWindow {
public:
    CSeichouMainWinBase();
    ~CSeichouMainWinBase() override;
    CSeichouMainWinBase(const CSeichouMainWinBase&) = delete;
    CSeichouMainWinBase& operator=(const CSeichouMainWinBase&) = delete;

    void SetVisible(bool on) override;
    void Update() override;
    void Draw() override;
    void Input() override;
    void Open() override;
    void Close() override;

    // The whole visit: true when it was left with the leave button, false when a frame state or
    // the end of the game ended it.
    bool Run();
    // One pass after another until the office is left.
    bool RunLoop();
    void LayoutButtons();
    void RefreshEnabled();
    // The entry's council, decision step and report.
    void RunOfficeEntryChecks();

    std::array<CMainCmdButton, kOfficeButtonCount> buttons{};
    std::array<SViewPoint, kOfficeButtonCount> buttonAt{};
    std::array<std::array<char, kOfficeReasonBytes>, kOfficeButtonCount> reasons{};
    std::array<CPrimStretch3, 2> separators{};
    std::array<SViewPoint, 2> separatorAt{};
    std::uint8_t layoutDone = 0;
    SOfficeEntry entry;

    // The request of a council that hid the office: pending, and the wanted state.
    std::uint8_t showPending = 0;
    std::uint8_t showWanted = 1;
    // Set by Open, cleared once the entry scene is over: the buttons wait off the window.
    std::uint8_t opening = 0;
};

class CSeichouMainWin : public CCmnAnimeWindowLeft<CSeichouMainWinBase> {};

// One step of the office's loop on the frame's captured control: false when the office is to be
// left.
bool RunMainCommandLoop(CSeichouMainWinBase* office);

// The council of the player officer's council letter when it is due in his city: before its day
// only with every summoned officer present (withMessage tells the player who is missing).
// checkOnly: only whether it would start. hideOffice: the office is hidden while it runs.
bool RunDueCouncil(bool withMessage, bool checkOnly, bool hideOffice);

// The office window running now (nullptr outside a visit), and the family button whose menu is
// open beside it (nullptr while none is).
[[nodiscard]] CSeichouMainWinBase* GetCurrentOfficeWin();
[[nodiscard]] CMainCmdButton* GetOfficeFamilyMenuButton();

// The office window built on the stack with the prepared entry record copied in, entered again and
// run. The result of Run.
bool RunSeichouMainWindow(const SSeichouAudienceArgs& args);
// The player officer's office in his home city: the entry record filled, tested and prepared, then
// the window run as above. False without a player officer or a home city.
bool RunSeichouMainWindow();
