// The new corps' dialog: the player picks the leader from a strip of candidate cards (or from the
// officer list), then the cities the corps takes over on the map, sees the seat, the number of
// cities and their soldiers, and confirms. Step 0 has no leader, step 1 a leader and the cities to
// choose (the map opens at once), step 2 cities chosen and OK open; a force with one city to
// choose skips step 1. The city choice runs on the map over the screen's corps plan, the new corps
// in the slot after the force's corps, with the corps legend at the foot of the map. The dialog
// writes only the candidate; the founding's driver applies it. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "command/corps_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/force_info_panels.h"
#include "dialogs/hscroll_list.h"
#include "dialogs/step_allow.h"
#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kGundanShinsetsuDlgId = 711;
inline constexpr int kGundanShinsetsuListButtonId = 712;
inline constexpr int kGundanShinsetsuCitiesButtonId = 713;
inline constexpr int kGundanShinsetsuStripId = 714;
inline constexpr int kGundanShinsetsuButtonSetId = 715;
inline constexpr int kGundanShinsetsuOkId = 716;
inline constexpr int kGundanShinsetsuCancelId = 717;
inline constexpr int kShinsetsuStageButtonSetId = 718;
inline constexpr int kShinsetsuStageOkId = 719;
inline constexpr int kShinsetsuStageCancelId = 720;
inline constexpr int kShinsetsuSelectKind = 23;
// A city's soldiers count at most this much in the dialog's total.
inline constexpr int kShinsetsuCitySoldiersShown = 100000;

// One leader candidate's card in the strip.
class CListedGundanLeaderButton : public CBushouJuushinButton {
public:
    struct Entry {
        std::int32_t key = -1;  // the officer
        std::uint8_t enabled = 1;
        std::int32_t cardKind = 114;
    };
    Entry entry;

    void Draw() override;
};
using CGundanLeaderStrip =
    CHScrollList<CListedGundanLeaderButton, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

// The corps legend at the foot of the map: each slot's badge and label.
class CInfoGundanIchiranWin : public CCmnControl {
public:
    void Draw() override;

    SWinBack9 back;
    std::array<SForceFlagPrims, 4> flags{};
    std::array<char[3], 4> badges{};
    CTextLabel label;
};

// The city choice on the map: OK and cancel and the legend.
class CCmnSelectStageGundanShinsetsuWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectStageGundanShinsetsuWinBase() { selectionKind = 24; }
    ~CCmnSelectStageGundanShinsetsuWinBase() override { CCmnSelectStageGundanShinsetsuWinBase::Close(); }
    CCmnSelectStageGundanShinsetsuWinBase(const CCmnSelectStageGundanShinsetsuWinBase&) = delete;
    CCmnSelectStageGundanShinsetsuWinBase& operator=(const CCmnSelectStageGundanShinsetsuWinBase&) = delete;

    void Open() override;
    void Close() override;
    void Draw() override;
    void Input() override {}

    CCmnButtonSet buttonSet;
    CInfoGundanIchiranWin legend;
    std::vector<STargetRef> picks;
};

class CCmdGundanShinsetsuDlgBase : public CCmdDlgBase {
public:
    CCmdGundanShinsetsuDlgBase();
    ~CCmdGundanShinsetsuDlgBase() override;

    void SetCandidate(CCmdGundanShinsetsuParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] CCmdGundanShinsetsuParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    // The modal body: true on OK.
    bool RunLoop();
    void DetachControls();
    void ChooseLeader();
    // The cities on the map; a cancelled choice keeps the cities chosen before.
    void ChooseCities();
    void RefreshInfo();
    // The officer's fields (an officer id), else the leader's, else empty.
    void ShowInfo(int officer);
    void SetCaption();
    void ShowAcceptHint();
    // The step machine over the strip's choice (-1 none).
    void FollowChoice(int chosen);

    [[nodiscard]] int CaptionMessage() const { return caption_; }
    [[nodiscard]] bool CitySelectionPending() const { return startSelection_; }

    SWinBack9 back;
    CPrimStretch3 divider;
    CImageButton listButton;
    CStringButton citiesButton;
    std::array<CKoumokuString, 2> titles{};  // the leader and the cities
    CKoumokuParamString soldiers;
    CParamString name;
    CKoumokuParamString home;
    CParamString rank;
    CParamString post;
    CGundanLeaderStrip strip;
    CCmnButtonSet buttonSet;
    CCmnDlgStepAllow<SEIRYOKU_20_50_01_LAYER_ID, 15, 2> steps;
    CCmdForceInfoGunJuushin forceInfo;

private:
    [[nodiscard]] int StripChoice() const;

    CCmdGundanShinsetsuParam* candidate_ = nullptr;
    bool open_ = false;
    bool stripSet_ = false;
    bool startSelection_ = false;
    int caption_ = -1;
    int lastHovered_ = -2;
    std::array<char, 80> citiesText_{};
    std::array<char, 16> soldiersText_{};
    std::array<std::array<char, 40>, 4> fieldTexts_{};
};

// The founding that runs, and its city stage (null while none does).
[[nodiscard]] CCmdGundanShinsetsuDlgBase* GetOpenGundanShinsetsuDlg();
[[nodiscard]] CCmnSelectStageGundanShinsetsuWinBase* GetOpenGundanShinsetsuStage();

// The city choice's callbacks; each does nothing (false) while no founding runs.
[[nodiscard]] bool ShinsetsuStageAcceptsTargets(const std::vector<STargetRef>& picks);
[[nodiscard]] bool ShinsetsuStageOnPick(const std::vector<STargetRef>& picks);
[[nodiscard]] bool ShinsetsuStageOnButton(int controlId);
void ShinsetsuStageOnHover(int controlId);

// The soldiers the dialog shows for the cities: each city at most 100000.
[[nodiscard]] int ShinsetsuShownSoldiers(const CRecordList<CCity, CCity::kCount>& cities);

// Runs the dialog over the candidate as the driver does; true on OK. Records "Dialog
// CCmdGundanShinsetsuDlgBase"; a test may stand a double in its place (null puts the real dialog
// back).
[[nodiscard]] bool RunGundanShinsetsuDialog(CCmdGundanShinsetsuParam& candidate);
using GundanShinsetsuDialogDouble = std::function<bool(CCmdGundanShinsetsuParam& candidate)>;
void InstallGundanShinsetsuDialogDouble(GundanShinsetsuDialogDouble stand);
