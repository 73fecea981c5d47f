// The house-gain dialog: the city, its governor and the group's development value, the four
// facility slots of the group with their facts and one button each; the player picks a
// selectable facility (confirmed in a yes/no box) or, unless he is the governor, leaves the choice
// (also confirmed). Built on the stack inside the animated window over the dimming filter by
// RunHouseGainDialog. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/house_gain.h"
#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kHouseGainDlgId = 431;
inline constexpr int kHouseGainLeaveId = 20000;
inline constexpr int kHouseGainFirstSlotId = 20001;

// One slot's facility facts: the rank class it needs, its bonus at the city's rate, its second
// value and its description.
class CHouseConditionWin : public CCmnControl {
public:
    CHouseConditionWin();
    // Fills the texts from the kind and city set.
    void Refresh();
    void Draw() override;

    std::array<CCmnString, 4> captionStrings{};
    std::array<CCmnString, 4> valueStrings{};
    int kind = -1;
    int city = -1;

private:
    std::array<std::array<char, 64>, 4> texts_{};
};

// The bonus points a facility shows in the city: its points at the city's rate per mille (the
// training gain rate x 10 for kinds 24-26, the condition rate otherwise); 0 for a bad kind or city.
[[nodiscard]] int HouseGainShownBonus(int kind, int city);

class CHouseGainDlgBase : public CCmdDlgBase {
public:
    CHouseGainDlgBase();
    ~CHouseGainDlgBase() override;

    void SetUp(const SHouseGainChoice& choice);
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    // The chosen facility kind on true; false when the loop ended without one.
    bool RunLoop();
    std::uint8_t OnHouseButton(int kind);
    std::uint8_t OnLeaveButton();

    [[nodiscard]] int Result() const { return result_; }
    [[nodiscard]] int HintMessage() const { return hint_; }

    SWinBack9 back;
    std::array<CPrimStretch3, 4> frames{};
    CPrimSprt face;
    CKoumokuString title;
    CParamString groupTitle;
    std::array<CKoumokuParamString, 5> rows{};
    std::array<CHouseConditionWin, SHouseGainChoice::kSlots> conditions{};
    std::array<CCmnMarkerString, SHouseGainChoice::kSlots> builtMarks{};
    std::array<CStringButton, SHouseGainChoice::kSlots> slotButtons{};
    CImageButton leaveButton;

private:
    SHouseGainChoice choice_;
    bool ended_ = false;
    bool open_ = false;
    int result_ = -1;
    int hint_ = -1;
    std::array<std::array<char, 40>, 5> rowTexts_{};
};

// Runs the dialog over the choice (its result written) as RunHouseGainDialog does; true when a
// facility was chosen or the choice left. A test may stand a double in its place.
[[nodiscard]] bool RunHouseGainChoiceDialog(SHouseGainChoice& choice);
void InstallHouseGainDialogDouble(std::function<bool(SHouseGainChoice& choice)> stand);
