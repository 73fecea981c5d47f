// The provisions trade dialogs of the supplies menu: selling food for gold and buying food with
// gold at two food for one gold, one design with mirrored numbers. The player walks the
// candidate's step: 0 the city (a city selection on the map), 1 the amount (three presets and a
// custom amount typed on the number pad), 2 amount chosen, OK possible. The dialog writes only the
// city, the choice, the custom amount and the step into the candidate; the trade's driver applies
// the amount on OK. Built on the driver's stack inside the animated window over the dimming
// filter, opened, run modally, closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "command/hyourou_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/text_label.h"

// What the two dialogs differ in.
struct SHyourouDlgTraits {
    bool selling;
    const char* name;
    int dialogId;      // D; the city button D+1, the amount group D+2, its buttons D+3..D+6, the set D+7
    int amountCaption;
    int freeText;
    std::array<int, 3> captions;  // step 1, step 2 (mode 1), step 2 (other modes)
    int cityChoiceCaption;
    int okHint;
    int guideText;
};
[[nodiscard]] const SHyourouDlgTraits& HyourouDlgTraits(bool selling);

// The rate: "two food for one gold", each side in its own box.
class CHyourouInfoSouba : public CCmnControl {
public:
    CHyourouInfoSouba();
    void SetSellRate(int food);
    void SetBuyRate(int food);
    void Draw() override;

    std::array<CTextLabel, 4> labels{};
};

// An amount button: its image, and under it the amount or, with none, system text 943.
class CHyourouButton : public CImageButton {
public:
    void Draw() override;

    std::int32_t amount = 0;
    std::uint8_t noAmount = 0;
    CTextLabel text;
};

class CCmdHyourouTradeDlg : public CCmdDlgBase {
public:
    explicit CCmdHyourouTradeDlg(bool selling);
    ~CCmdHyourouTradeDlg() override;

    void SetCandidate(CCmdHyourouParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] const CCmdHyourouParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Draw() override;
    void Input() override;

    // The modal body: true for OK; the candidate is refreshed on leaving.
    bool RunLoop();
    void DetachControls();
    void OnCityButton();
    void OnAmount();
    void ChooseCity(int previousStep);
    void SetCandidateCity(int city);
    void RefreshView();

    [[nodiscard]] int CaptionMessage() const { return caption_; }

    const SHyourouDlgTraits& traits;
    SWinBack9 back;
    CStringButton cityButton;
    CCmnButtonSet buttonSet;
    CSwitchControl amountGroup;
    std::array<CHyourouButton, 4> amountButtons{};
    std::array<CKoumokuString, 2> captions{};
    std::array<CKoumokuParamString, 10> rows{};  // gold, food; then food and gold after each amount
    CHyourouInfoSouba rate;
    CTextLabel freeText;

private:
    [[nodiscard]] int Id(int offset) const { return traits.dialogId + offset; }
    void Refresh();
    void ShowCaption(int message);
    void UpdateGuide();

    CCmdHyourouParam* candidate_ = nullptr;
    bool open_ = false;
    bool backRequested_ = false;
    int caption_ = -1;
    std::array<std::array<char, 16>, 10> rowTexts_{};
};

class CCmdHyourouBaikyakuDlgBase : public CCmdHyourouTradeDlg {
public:
    CCmdHyourouBaikyakuDlgBase() : CCmdHyourouTradeDlg(true) {}
};
class CCmdHyourouKounyuuDlgBase : public CCmdHyourouTradeDlg {
public:
    CCmdHyourouKounyuuDlgBase() : CCmdHyourouTradeDlg(false) {}
};

// Runs the trade's dialog over the candidate as the driver does; true for OK. Records
// "Dialog <name>"; a test may stand a double in its place (null puts the real dialog back).
[[nodiscard]] bool RunHyourouTradeDialog(CCmdHyourouParam& candidate, bool selling);
using HyourouDialogDouble = std::function<bool(bool selling, CCmdHyourouParam& candidate)>;
void InstallHyourouDialogDouble(HyourouDialogDouble stand);
