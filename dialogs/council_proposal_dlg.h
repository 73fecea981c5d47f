// The proposal choice of a council: when the player's officer's turn comes, one button per
// objective kind the council may propose, greyed with its reason while that kind cannot be
// proposed now; a chosen kind runs its objective dialog on top, and the filled objective ends the
// choice. The council's driver hands its request and reads the objective from it after the run.
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "command/council_meeting.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/council_info_controls.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kHyoujouTeianButtons = 5;
inline constexpr int kHyoujouTeianFirstId = 758;
inline constexpr int kHyoujouTeianCancelId = 841;

// Whether the council may propose the kind now; the proposals and cities as the request gives them.
[[nodiscard]] bool IsHyoujouKindProposable(const SHyoujouDialogSetting& request, int kind);

class CHyoujouTeianSentakuDlgBase : public CCmdDlgBase {
public:
    CHyoujouTeianSentakuDlgBase();
    ~CHyoujouTeianSentakuDlgBase() override;

    // The driver's request: the council, its proposals and targets, the kinds; it receives the
    // objective and the chosen button.
    void SetRequest(SHyoujouDialogSetting* value) { request_ = value; }

    void Open() override;
    void Close() override;
    void Update() override { header.Update(); }
    void Draw() override;
    void Input() override;
    // The modal body: true when an objective was filled in.
    bool RunLoop();
    // Button i's kind chosen, as its click does: true when the objective was filled in.
    bool ChooseKind(int i);
    // The objective kind of button i (-1 none).
    [[nodiscard]] int KindOf(int i) const;

    std::array<CStringButton, kHyoujouTeianButtons> buttons{};
    std::array<CParamString, kHyoujouTeianButtons> lines{};
    SWinBack9 back;
    CPrimStretch3 rule;
    CHyoujouHoushinSelHeader header;
    CCmnButtonSet buttonSet;

private:
    [[nodiscard]] bool CanCancel() const { return request_ != nullptr && request_->hasProposals; }
    void UpdateHelp();
    void ShowCaption(int message);
    [[nodiscard]] int CapturedId() const;

    SHyoujouDialogSetting* request_ = nullptr;
    CHyoujouMokuhyouParam objective_;
    bool open_ = false;
    bool endRequested_ = false;
    char help_[101] = {};
};

// Runs the proposal choice over the request, as the council's driver does; true when an
// objective was filled in (then in request.result). A test may stand a double in its place.
bool RunHyoujouTeianDialog(SHyoujouDialogSetting& request);
void InstallHyoujouTeianDialogDouble(std::function<bool(SHyoujouDialogSetting&)> stand);
