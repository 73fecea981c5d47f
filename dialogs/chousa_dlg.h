// The investigation dialog: the city chosen on the map (the dialog hidden until there is one; a
// single city stands chosen and skips the map), the city panel (its force, the mission's merit),
// the adviser's words on who would find something, and the envoy panel over the strip of envoy
// cards, the envoys the adviser expects to succeed first (his ability, days, whereabouts, road).
// OK works once an envoy is chosen. The dialog writes only the chosen city and envoy into the
// candidate; the driver computes the letter's road from the chosen pair. Built on the driver's
// stack inside the animated window over the dimming filter, opened, run modally, closed,
// destroyed. Main thread only.
#pragma once

#include <array>

#include "command/stratagem_candidates.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/step_allow.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kChousaDlgId = 684;
inline constexpr int kChousaDlgListButtonId = 685;
inline constexpr int kChousaDlgCityButtonId = 686;
inline constexpr int kChousaDlgListId = 687;
inline constexpr int kChousaDlgButtonSetId = 688;
inline constexpr int kChousaDlgOkId = 689;
inline constexpr int kChousaDlgCancelId = 690;

class CCmdForceChousaDlgBase : public CCmdForceOrderDlg {
public:
    CCmdForceChousaDlgBase();
    ~CCmdForceChousaDlgBase() override;

    void SetCandidate(CCmdForceChousaParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] const CCmdForceChousaParam* Candidate() const { return candidate_; }
    // 0 no city, 1 no envoy, 2 both.
    [[nodiscard]] int Step() const;

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // Column 155: flag 1 and text 996 for an envoy the adviser expects to succeed.
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;
    // The city choice's order key (column 62): the city's id, -1 for a city of the actor's own
    // force (they come first), 60 for none; the text is empty.
    [[nodiscard]] const char* GetCityParamText(int column, const CCity* city, int* key) override;

    bool RunLoop();
    void DetachControls();

    // Choose the city, choose the envoy, confirm.
    CCmnDlgStepAllow<SEIRYOKU_20_30_01_03_LAYER_ID, 16, 2> steps;
    // The city on the map; true when one was chosen. Cancelling the first choice leaves none.
    bool ChooseCity(bool firstTime);
    void OnCityButton();
    void ChooseEnvoy();
    // The envoy panel for the officer (-1: the chosen envoy), the city panel and the adviser.
    void RefreshInfo(int officer);

    [[nodiscard]] bool PlayerChooses() const;

    std::array<CKoumokuString, 2> labels{};        // city, envoy
    std::array<CKoumokuParamString, 2> cityRows{};  // force, merit
    CJogenString advice;

private:
    [[nodiscard]] CDevOrderOfficerList::EntryList BuildEntries() const;
    void SetUpControls();
    void SetButtonKinds();
    void RefreshList();
    void RefreshVisibility();
    void RefreshAdvice();
    void SetCaption();
    void ShowAcceptHint();
    [[nodiscard]] int Days(int officer) const;

    CCmdForceChousaParam* candidate_ = nullptr;
    bool open_ = false;
    int endResult_ = -1;
    int shownEnvoy_ = -2;
    int spokenCity_ = -1;  // the city of the adviser's last words
    int textCity_ = -1;    // the city of his last text
    std::array<std::array<char, 48>, 2> cityTexts_{};
    std::array<char, 16> paramText_{};
};

// Runs the dialog over the candidate as the driver does; true for OK. It records "Dialog
// CCmdForceChousaDlgBase"; the envoy dialogs' double (InstallEnvoyDialogDouble) stands in for it.
[[nodiscard]] bool RunChousaDialog(CCmdForceChousaParam& candidate);
