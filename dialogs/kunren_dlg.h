// The training order's dialog over its candidate: the player walks the candidate's step, 0 the
// city (a city selection on the map), 1 the troop kind, 2 the work target (five amounts of that
// kind's training), 3 the officer, 4 complete; OK only then and only while the city pays. The
// dialog writes only into the candidate; the training driver applies it on OK. Built on the
// driver's stack inside the animated window over the dimming filter, opened, run modally,
// closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "command/training_commands.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/force_selectors.h"
#include "ui/toolkit/marker_strings.h"

inline constexpr int kKunrenDlgId = 671;
inline constexpr int kKunrenChooseId = 672;
inline constexpr int kKunrenCityId = 673;
inline constexpr int kKunrenTroopId = 674;
inline constexpr int kKunrenTargetId = 675;
inline constexpr int kKunrenButtonSetId = 677;
inline constexpr int kKunrenOkId = 678;
inline constexpr int kKunrenBackId = 679;
inline constexpr int kKunrenListId = 435;

// An officer's training figures at the candidate's city, troop kind and an amount.
struct SKunrenFigures {
    int unitGain = 0;
    int units = 0;
    int cost = 0;
    int days = 0;
    int gain = 0;
    int merit = 0;
};
// The merit (one preview per unit) only when asked for.
[[nodiscard]] SKunrenFigures ComputeKunrenFigures(int officer, int troopKind, int city, int amount,
                                                  bool withMerit = true);

// The OK and back images of a dialog mode (-1 hides the button); a mission letter shows back only.
struct SKunrenButtonKinds {
    int ok;
    int back;
};
[[nodiscard]] SKunrenButtonKinds KunrenButtonKinds(int mode, bool fromLetter);

class CCmdKunrenDlgBase : public CCmdForceOrderDlg {
public:
    CCmdKunrenDlgBase();
    ~CCmdKunrenDlgBase() override;

    void SetCandidate(CCmdKunrenParam* candidate) { candidate_ = candidate; }
    [[nodiscard]] const CCmdKunrenParam* Candidate() const { return candidate_; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;

    // True for OK; the candidate is refreshed before it returns.
    bool RunLoop();
    void DetachControls();

    void OnCityButton();
    void OnTroopKind();
    void OnTarget();
    void OpenOfficerList();
    void ChooseCity(int step);
    void SetCandidateCity(int city);

    CCmdForceJikkouHeika troopKinds;
    CCmdForceKunrenSagyouMokuhyou target;
    std::array<CKoumokuString, 4> captions{};
    std::array<CKoumokuParamString, 5> cityRows{};  // spear, cavalry, bow, gold; the level bonus
    CCmnSkillMarkerString skillMarker;
    CCmnMarkerString aptitudeMarker;

private:
    [[nodiscard]] int Gold() const;
    [[nodiscard]] bool FromLetter() const;
    void Layout();
    void PrepareOwnWork();
    void Refresh();
    void ShowCityRow(bool shown);
    void ShowTarget(bool shown);
    void ShowBonus(int index);
    void ShowPreview(bool shown, int officer, int amount);
    void UpdateGuide();
    void OnHover();
    [[nodiscard]] CDevOrderOfficerList::EntryList BuildEntries() const;

    CCmdKunrenParam* candidate_ = nullptr;
    bool open_ = false;
    bool backRequested_ = false;
    bool listSelectable_ = false;
    std::array<std::array<char, 40>, 5> cityTexts_{};
    std::array<char, 64> aptitudeText_{};
};

// Runs the training dialog over the candidate as the driver does; true for OK. Records
// "Dialog CCmdKunrenDlgBase"; a test may stand a double in its place (null puts the dialog back).
[[nodiscard]] bool RunTrainingDialog(CCmdKunrenParam& candidate);
void InstallTrainingDialogDouble(std::function<bool(CCmdKunrenParam& candidate)> stand);
