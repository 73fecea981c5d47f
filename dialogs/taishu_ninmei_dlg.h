// The governor appointment's dialog: the appointer picks one city of his corps on the map, then
// its new governor from a strip of officer cards or from the officer list, and sees the city's
// present governor and soldiers and the chosen officer's post, loyalty and home. The dialog
// writes only the candidate's city and officer; the appointment's driver applies them. Built on
// the driver's stack inside the animated window over the dimming filter, opened, run modally,
// closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "command/head_appointments.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/force_info_panels.h"
#include "dialogs/personnel_dialog_support.h"
#include "dialogs/hscroll_list.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kTaishuNinmeiDlgId = 787;
inline constexpr int kTaishuNinmeiStripId = 835;
inline constexpr int kTaishuNinmeiListButtonId = 836;
inline constexpr int kTaishuNinmeiCityButtonId = 837;
inline constexpr int kTaishuNinmeiButtonSetId = 839;
inline constexpr int kTaishuNinmeiOkId = 840;
inline constexpr int kTaishuNinmeiCancelId = 841;

// One candidate's card in the strip: his loyalty under his figure.
using CListedTaishuButton = CListedBushouCard<CBushouJuushinButton>;
using CTaishuNinmeiStrip = CHScrollList<CListedTaishuButton, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

class CCmdTaishuNinmeiDlgBase : public CCmdDlgBase {
public:
    CCmdTaishuNinmeiDlgBase();
    ~CCmdTaishuNinmeiDlgBase() override;

    void SetCandidate(CCmdTaishuNinmeiParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] CCmdTaishuNinmeiParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    // The modal body: true on OK.
    bool RunLoop();
    void DetachControls();
    // Step 0 hides the controls; otherwise the caption, the city rows, the candidates and OK.
    void UpdateControls();
    // The map's choice among the corps' cities (taken at once when there is one); true when a
    // city was taken.
    bool ChooseCity();
    // The officer list over the candidates; the officer chosen is selected in the strip.
    void ChooseBushou();
    // The city button: back to the city choice.
    void OnCityButton();
    // The rows of the officer shown (-1: the chosen one).
    void RefreshInfo(int officer);

    [[nodiscard]] int CaptionMessage() const { return caption_; }
    [[nodiscard]] bool StripShown() const { return stripSet_; }

    std::uint8_t firstChoice = 0;
    std::uint8_t backRequested = 0;

    SWinBack9 back;
    CImageButton listButton;
    CStringButton cityButton;
    std::array<CKoumokuString, 2> sections{};
    std::array<CKoumokuParamString, 2> cityRows{};  // present governor, soldiers
    SPersonnelOfficerInfo officerInfo;
    CCmnButtonSet buttonSet;
    CKeyGuideString keyGuide;
    CTaishuNinmeiStrip strip;
    CCmdForceInfoGunJuushin forcePanel;
    CCmdForceInfoGundanJuushin corpsPanel;

private:
    [[nodiscard]] int StripChoice() const;
    void SetupControls();
    void ListCandidatesFor(int cityId);
    void ShowCaption(int message);

    CCmdTaishuNinmeiParam* candidate_ = nullptr;
    bool open_ = false;
    bool stripSet_ = false;
    int caption_ = -1;
    int lastHovered_ = -2;
    int lastTarget_ = -2;
    std::array<std::array<char, 40>, 2> texts_{};
};

// Runs the dialog over the candidate as the driver does; true on OK. Records "Dialog
// CCmdTaishuNinmeiDlgBase"; a test may stand a double in its place (null puts the real dialog
// back).
[[nodiscard]] bool RunTaishuNinmeiDialog(CCmdTaishuNinmeiParam& candidate);
using TaishuNinmeiDialogDouble = std::function<bool(CCmdTaishuNinmeiParam& candidate)>;
void InstallTaishuNinmeiDialogDouble(TaishuNinmeiDialogDouble stand);
