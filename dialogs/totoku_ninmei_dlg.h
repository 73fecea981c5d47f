// The viceroy appointment's dialog: the ruler picks one of his other corps on the map through its
// seat city, then its new leader from a strip of that corps' candidates or from the officer list,
// and sees the corps' seat and officers and the chosen officer's post and home. The dialog writes
// only the candidate's corps and officer; the appointment's driver applies them. Built on the
// driver's stack inside the animated window over the dimming filter, opened, run modally, closed,
// destroyed. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "command/head_appointments.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/force_info_panels.h"
#include "dialogs/personnel_dialog_support.h"
#include "dialogs/taishu_ninmei_dlg.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kTotokuNinmeiDlgId = 731;
inline constexpr int kTotokuNinmeiListButtonId = 732;
inline constexpr int kTotokuNinmeiCorpsButtonId = 733;
inline constexpr int kTotokuNinmeiStripId = 734;
inline constexpr int kTotokuNinmeiButtonSetId = 735;
inline constexpr int kTotokuNinmeiOkId = 736;
inline constexpr int kTotokuNinmeiCancelId = 737;

class CCmdTotokuNinmeiDlgBase : public CCmdDlgBase {
public:
    CCmdTotokuNinmeiDlgBase();
    ~CCmdTotokuNinmeiDlgBase() override;

    void SetCandidate(CCmdTotokuNinmeiParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] CCmdTotokuNinmeiParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    // The modal body: true on OK.
    bool RunLoop();
    void DetachControls();
    // Step 0 hides the dialog; otherwise the caption, the corps rows, the corps button and OK.
    void UpdateControls();
    // The map's choice among the seat cities; `restore` is the step the dialog goes back to when
    // the same corps is taken again.
    void ChooseGundan(int restore);
    void SelectGundan(int gundanId);
    // The strip rebuilt from the corps' candidates; a single one is chosen at once.
    void FillRows(int gundanId);
    void ChooseBushou();
    void OnCorpsButton();
    // The rows of the officer shown (-1: the chosen one).
    void RefreshInfo(int officer);

    [[nodiscard]] int CaptionMessage() const { return caption_; }
    [[nodiscard]] bool StripShown() const { return stripSet_; }

    std::uint8_t backRequested = 0;

    SWinBack9 back;
    CImageButton listButton;
    CStringButton corpsButton;
    std::array<CKoumokuString, 2> sections{};
    std::array<CKoumokuParamString, 2> corpsRows{};  // seat city, serving officers
    SPersonnelOfficerInfo officerInfo;
    CCmnButtonSet buttonSet;
    CKeyGuideString keyGuide;
    CTaishuNinmeiStrip strip;
    CCmdForceInfoGunJuushin forcePanel;

private:
    [[nodiscard]] int StripChoice() const;
    [[nodiscard]] int CandidateCount() const;
    void SetupControls();
    void ShowCaption(int message);

    CCmdTotokuNinmeiParam* candidate_ = nullptr;
    bool open_ = false;
    bool stripSet_ = false;
    int caption_ = -1;
    int lastHovered_ = -2;
    int lastTarget_ = -2;
    std::array<std::array<char, 40>, 2> texts_{};
};

// Runs the dialog over the candidate as the driver does; true on OK. Records "Dialog
// CCmdTotokuNinmeiDlgBase"; a test may stand a double in its place (null puts the real dialog
// back).
[[nodiscard]] bool RunTotokuNinmeiDialog(CCmdTotokuNinmeiParam& candidate);
using TotokuNinmeiDialogDouble = std::function<bool(CCmdTotokuNinmeiParam& candidate)>;
void InstallTotokuNinmeiDialogDouble(TotokuNinmeiDialogDouble stand);
