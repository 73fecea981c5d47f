// The entry selection of a new game: which registered and additional officers take part and
// where, the new forces, a summary of the entries with the new forces' rulers, OK and back.
// Every command writes the game records at once.
#pragma once

#include <vector>

#include "setup/scenario_info.h"
#include "setup/setup_paint.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CBushou;

inline constexpr int kEntryCommandCount = 5;
inline constexpr int kEntryFirstCommandId = 10000;
inline constexpr int kEntryOkId = 20000;
inline constexpr int kEntryBackId = 20001;
inline constexpr int kEntryWindowLayer = 13;
inline constexpr int kEntryGuideText = 103;
inline constexpr int kEntryFirstCommandText = 1621;
inline constexpr int kEntryStartOverMessage = 10084;

// What the summary counts of the officers taking part (post neither 16 nor 17).
struct SEntrySummary {
    int takingPart = 0;
    int all = 0;
    int ofAge = 0;
    int ofAgeHomed = 0;
    int young = 0;       // 0 when every officer counts as of age
    int youngHomed = 0;  // likewise
    int rulers = 0;
};
[[nodiscard]] SEntrySummary CountEntrySummary(const std::vector<CBushou*>& entries);

// The officer's portrait (variant 2) queued, hidden without an officer or a face that may be
// drawn (1400 or more).
void DrawEntryFace(CPrimSprt* prim, const CBushou* officer, const SPrimPoint& at, const SPrimPoint& size);

// A new force's ruler card: plate, face and name.
class CEntryKunshInfoWin : public CCmnControl {
public:
    void Draw() override;
    const CBushou* officer = nullptr;
    CPrimStretch9 plate;
    CPrimSprt face;
    CCmnString name;
};

// The summary of the entries.
class CEntryInfoWin : public CCmnControl {
public:
    explicit CEntryInfoWin(const std::vector<CBushou*>& entries) : entries_(entries) {}
    void Draw() override;
    // The six value texts as drawn (line 0-5).
    void BuildValues(char (&values)[6][kTextLabelBytes]) const;

    SWinBack9 back;
    // Between the counts and the new forces' rulers.
    CPrimStretch3 divider;
    // Each a label as wide as its text at the left and its value at the right.
    CKoumokuParamString lines[6];
    CEntryKunshInfoWin rulers[4];

private:
    const std::vector<CBushou*>& entries_;
};

class CEntrySelDlg : public CCmnWindow {
public:
    CEntrySelDlg();
    // 1 confirmed (the entries placed), 0 backed out or the frame ended.
    [[nodiscard]] int Run();
    void OpenDialog();
    void CloseDialog();
    // A right click or the cancel key presses back.
    void Input() override;
    void RefreshButtons();
    void ChooseParticipants();
    void SetUpNewForces();
    void PlaceInCity();
    void Release();
    // Command 4, once the player said yes: the entries as the scenario loaded them.
    void StartOver();

    // The running game's cities (new forces in their colours the moment they are founded) and
    // its scenario's title.
    CScenarioMinimapWin minimap;
    CScenarioTitleWin titleWin;
    CSetupCmdButton commands[kEntryCommandCount];
    CImageButton ok;
    CImageButton back;
    CEntryInfoWin summary;
};

// For tests: the dialog's clicks in place of the player's, one per pass: 0-4 the commands (4
// asks its question through the yes-or-no box), 5 OK, 6 back; a used-up script presses back.
void ScriptEntrySelect(std::vector<int> clicks);
