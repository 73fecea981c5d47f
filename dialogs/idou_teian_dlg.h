// The transfer proposal's dialog: the destination city chosen on the map (the dialog hidden
// meanwhile; a single city stands chosen), the city's rows, and the strip of the officers who may
// be proposed with the shown officer's home city, seniority and corps. The player proposing picks
// the officer (an ordinary officer proposes himself, chosen at once); the player deciding on a
// computer officer's proposal sees it fixed and answers. OK works once an officer is chosen. The
// dialog writes only the city and the officer into the candidate. Built on the driver's stack
// inside the animated window over the dimming filter, opened, run modally, closed, destroyed.
// Main thread only.
#pragma once

#include <array>
#include <functional>

#include "command/transfer_commands.h"
#include "dialogs/force_order_dlg.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kIdouTeianDlgId = 800;
inline constexpr int kIdouTeianDlgListButtonId = 801;
inline constexpr int kIdouTeianDlgCityButtonId = 802;
inline constexpr int kIdouTeianDlgListId = 803;
inline constexpr int kIdouTeianDlgButtonSetId = 804;
inline constexpr int kIdouTeianDlgOkId = 805;
inline constexpr int kIdouTeianDlgCancelId = 806;

class CCmdIdouTeianDlgBase : public CCmdForceOrderDlg {
public:
    CCmdIdouTeianDlgBase();
    ~CCmdIdouTeianDlgBase() override;

    void SetCandidate(CCmdIdouTeianParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] const CCmdIdouTeianParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    bool RunLoop();
    void DetachControls();
    // The city on the map, from the step the dialog stood at (0: the first choice).
    void ChooseCity(int previousStep);
    void SelectCity(int city);
    void ChooseBushou();
    void OnCityButton();
    void UpdateControls();
    // The officer's rows (-1: the chosen officer).
    void ShowOfficer(int officer);

    std::array<CKoumokuString, 2> labels{};
    std::array<CKoumokuParamString, 2> cityRows{};

private:
    [[nodiscard]] CDevOrderOfficerList::EntryList BuildEntries() const;
    [[nodiscard]] bool RowsChoosable() const;
    void SetButtonKinds();
    void ShowAcceptHint();

    CCmdIdouTeianParam* candidate_ = nullptr;
    bool open_ = false;
    int endResult_ = -1;
    int shownOfficer_ = -2;
    std::array<std::array<char, 40>, 2> cityTexts_{};
};

// Runs the dialog over the candidate as the driver does; true for OK. It records "Dialog
// CCmdIdouTeianDlgBase"; a test or a headless player may stand a double in (null puts the real
// dialog back).
[[nodiscard]] bool RunIdouTeianDialog(CCmdIdouTeianParam& candidate);
using IdouTeianDialogDouble = std::function<bool(CCmdIdouTeianParam& candidate)>;
void InstallIdouTeianDialogDouble(IdouTeianDialogDouble stand);
