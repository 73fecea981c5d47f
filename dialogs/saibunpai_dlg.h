// The redistribution dialog of the supplies menu: no panel of its own, only the caption over a
// selection on the map, where the player edits each listed city's gold and food in its city
// window and uses the selection window's buttons to pool everything (832), spread the pools over
// every city (833) or over the cities whose amount is not locked (834), decide (829) or cancel
// (830). The amounts live in the map screen's redistribution list; decide is possible only once
// something changed and both pools are empty. A cancel or a leave after a change asks first, and
// a yes puts every amount back. Built on the driver's stack inside the animated window over the
// dimming filter, opened, run modally, closed, destroyed. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "command/saibunpai_command.h"
#include "dialogs/cmd_dlg_base.h"
#include "march/target_ref.h"

class CCmnSelectStageSaibunpaiWinBase;

// The ids of the selection window's controls the dialog answers.
inline constexpr int kSaibunpaiDlgId = 827;
inline constexpr int kSaibunpaiDecideId = 829;
inline constexpr int kSaibunpaiCancelId = 830;
inline constexpr int kSaibunpaiPoolAllId = 832;
inline constexpr int kSaibunpaiSpreadAllId = 833;
inline constexpr int kSaibunpaiSpreadUnlockedId = 834;

class CCmdSaibunpaiDlgBase : public CCmdDlgBase {
public:
    static constexpr std::size_t kCaptionLength = 43;

    CCmdSaibunpaiDlgBase();
    ~CCmdSaibunpaiDlgBase() override;

    void SetCandidate(CCmdSaibunpaiParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] CCmdSaibunpaiParam* Candidate() const { return candidate_; }

    // Registers itself as the open redistribution dialog, then opens with id 827 and an empty
    // rectangle, and shows its caption.
    void Open() override;
    // Closed, and no longer the open redistribution dialog.
    void Close() override;
    // Every frame: the step moves to 1 at the first change; the decide button follows the
    // pools and the changes; the caption follows.
    void Update() override;
    void UpdateCaption();
    // True when the amounts are put back (at once before any change, after a yes to 11556).
    bool Cancel();
    // The modal body: the map selection; true when the amounts were changed and kept.
    bool RunLoop();
    // Every plate on the map locked for the selection but the plates of the listed cities, which
    // stay pickable and show their planned amounts.
    void LockPlatesButTheListed() const;
    // Nothing of its own stands on the frame; for the candidate run.
    void DetachControls() {}

    // The selection callbacks, answered by the open dialog (false while none is open).
    static bool IsPick(const std::vector<STargetRef>& picks);
    static bool OnPickEnd(const std::vector<STargetRef>& picks);
    static bool OnCommand(int controlId);
    static void OnGuide(int controlId);

    [[nodiscard]] const char* CaptionText() const { return caption_; }
    // The selection window while it runs, null otherwise; the run sets it, and a test that steps
    // the frames by hand may.
    [[nodiscard]] CCmnSelectStageSaibunpaiWinBase* StageWindow() const { return stage_; }
    void SetStageWindow(CCmnSelectStageSaibunpaiWinBase* window) { stage_ = window; }

private:
    void PoolAll();
    void Spread(bool unlockedOnly);

    CCmdSaibunpaiParam* candidate_ = nullptr;
    CCmnSelectStageSaibunpaiWinBase* stage_ = nullptr;
    char caption_[kCaptionLength + 1] = {};
};

// The open redistribution dialog, null while none is.
[[nodiscard]] CCmdSaibunpaiDlgBase* GetOpenSaibunpaiDlg();

// Runs the redistribution dialog over the candidate as the driver does; true when the amounts are
// to be applied. Records "Dialog CCmdSaibunpaiDlgBase"; a test may stand a double in its place
// (null puts the real dialog back).
[[nodiscard]] bool RunSaibunpaiDialog(CCmdSaibunpaiParam& candidate);
using SaibunpaiDialogDouble = std::function<bool(CCmdSaibunpaiParam& candidate)>;
void InstallSaibunpaiDialogDouble(SaibunpaiDialogDouble stand);
