// The dialog of winning over a town: the town chosen on the map (step 0, the dialog hidden), the
// town panel (its kind, the force of its city, the share still to win, the merit once an envoy is
// chosen) with its allegiance, and the envoy panel over the strip of envoy cards (his ability,
// days, the gold the visits cost and what his home city holds). An envoy whose home city cannot
// pay for his visits stands in the strip but cannot be chosen. OK works once an envoy is chosen
// (step 2). The dialog writes only into the candidate and refreshes it after every change; the
// driver pays and writes the letter. Built on the driver's stack inside the animated window over
// the dimming filter, opened, run modally, closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "command/kaijuu_command.h"
#include "dialogs/force_info_panels.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/step_allow.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kKaijuuDlgId = 788;
inline constexpr int kKaijuuDlgListButtonId = 836;
inline constexpr int kKaijuuDlgTownButtonId = 837;
inline constexpr int kKaijuuDlgListId = 838;
inline constexpr int kKaijuuDlgButtonSetId = 839;
inline constexpr int kKaijuuDlgOkId = 840;
inline constexpr int kKaijuuDlgCancelId = 841;

class CCmdKaijuuDlgBase : public CCmdForceOrderDlg {
public:
    CCmdKaijuuDlgBase();
    ~CCmdKaijuuDlgBase() override;

    void SetCandidate(CCmdKaijuuParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] const CCmdKaijuuParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    // The modal body: true for OK; the candidate is refreshed on leaving.
    bool RunLoop();
    void DetachControls();

    // Choose the town, choose the envoy, confirm.
    CCmnDlgStepAllow<SEIRYOKU_20_10_01_04_LAYER_ID, 26, 2> steps;
    // The town on the map, from the step the dialog stood at.
    void ChooseTown(int previousStep);
    void OnTownButton();
    void ChooseEnvoy();
    // Steps 1 and 2: the candidate refreshed, the cards, the panels and OK as the step has them;
    // step 0 hides the dialog.
    void RefreshStep();
    // The envoy panel for the officer (1300 or more, or none: the chosen envoy).
    void RefreshInfo(int officer);

    // Whether the officer's home city holds the gold his visits to the chosen town cost.
    [[nodiscard]] bool CanPay(int officer) const;

    std::array<CKoumokuString, 2> labels{};        // town, envoy
    std::array<CKoumokuParamString, 4> townRows{};  // kind, force, share to win, merit
    CCmdTownJuuzokuritsu allegiance;
    CCmnSkillMarkerString skillMarker;

private:
    [[nodiscard]] CDevOrderOfficerList::EntryList BuildEntries() const;
    void SetUpControls();
    void SetButtonKinds();
    void RefreshTown();
    void SetCaption();
    void ShowAcceptHint();
    [[nodiscard]] int ActingForce() const;

    CCmdKaijuuParam* candidate_ = nullptr;
    bool open_ = false;
    int endResult_ = -1;
    int shownEnvoy_ = -2;
    std::array<std::array<char, 48>, 4> townTexts_{};
};

// The town choice on the map: the candidates and the town preselected (-1 none); the town picked
// or -1. A test may stand a double in its place (null puts the map's selection back).
using KaijuuTownChoice = std::function<int(const std::vector<CTown*>& towns, int current)>;
[[nodiscard]] int RunKaijuuTownChoice(const std::vector<CTown*>& towns, int current);
void InstallKaijuuTownChoiceDouble(KaijuuTownChoice stand);

// Runs the dialog over the candidate as the driver does; true for OK. It records "Dialog
// CCmdKaijuuDlgBase"; the envoy dialogs' double (InstallEnvoyDialogDouble) stands in for it too.
[[nodiscard]] bool RunKaijuuDialog(CCmdKaijuuParam& candidate);
