// The transfer order on the map. The dialog has no window of its own: while it runs, the map is
// its window. A click on one of the order's cities opens the officer list of every officer the
// order may move, those planned for the city ticked and those staying there marked; the ticked
// officers are planned to go there, and whoever else was planned for it goes home. The plan lives
// on the map screen (`m_IdouPlan`), so that the city plates show it while the player works.
// Decide asks before it breaks a key retainer's post; back and the restore button ask before they
// drop the plan. Built on the driver's stack; main thread only.
#pragma once

#include <functional>
#include <vector>

#include "command/transfer_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "march/target_ref.h"

class CCmnSelectStageIdouMeireiWinBase;

inline constexpr int kIdouMeireiDlgId = 794;
inline constexpr int kIdouMeireiDecideId = 796;
inline constexpr int kIdouMeireiBackId = 797;

class CCmdIdouMeireiDlgBase : public CCmdDlgBase {
public:
    CCmdIdouMeireiDlgBase();
    ~CCmdIdouMeireiDlgBase() override;

    void SetCandidate(CCmdIdouMeireiParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] CCmdIdouMeireiParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void DetachControls() {}
    // 11392 with no plan, 11393 with one; the stage's decide and restore buttons only with one.
    void UpdateCaption();
    // The post losers asked about (11397): true to go on.
    bool ConfirmOrder();
    // With a plan, asks 11398 (no keeps it: false); then the plan dropped, and true.
    bool ConfirmCancel();
    // Asks 11399; on yes the plan is dropped. The stage goes on either way.
    void ResetPlan();
    // The officer list for the city: the ticked officers are planned there.
    void ChooseOfficersFor(int cityId);
    // The selection; true when it left officers moved.
    bool RunLoop();

    [[nodiscard]] int CaptionMessage() const { return caption_; }

private:
    CCmdIdouMeireiParam* candidate_ = nullptr;
    bool open_ = false;
    int caption_ = -1;
};

// The order that runs, and its stage (null while none does).
[[nodiscard]] CCmdIdouMeireiDlgBase* GetOpenIdouMeireiDlg();
[[nodiscard]] CCmnSelectStageIdouMeireiWinBase* GetOpenIdouMeireiStage();

// The selection's callbacks; each does nothing (false) while no order runs.
[[nodiscard]] bool IdouMeireiCanSelect(const std::vector<STargetRef>& picks);
[[nodiscard]] bool IdouMeireiOnPick(const std::vector<STargetRef>& picks);
[[nodiscard]] bool IdouMeireiOnButton(int controlId);
void IdouMeireiOnHover(int controlId);

// Runs the dialog over the candidate as the driver does; true when it left officers moved.
// Records "Dialog CCmdIdouMeireiDlgBase"; a test may stand a double in its place (null puts the
// real dialog back).
[[nodiscard]] bool RunIdouMeireiDialog(CCmdIdouMeireiParam& candidate);
using IdouMeireiDialogDouble = std::function<bool(CCmdIdouMeireiParam& candidate)>;
void InstallIdouMeireiDialogDouble(IdouMeireiDialogDouble stand);
