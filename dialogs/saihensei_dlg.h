// The army re-organisation dialog: for each unit of an army standing at a city the player picks a
// new troop type and two further kinds, and tops the whole army's provisions up in steps of 30
// days. The dialog works on copies of the army's units; nothing in the game changes until the
// caller applies the result after OK (ApplySaihenseiResult). Above the unit rows the city's
// soldiers, its gold after the work and its food after it are shown, and OK is refused while the
// city cannot pay.
//
// Built on the caller's stack inside its animated template (CCmnAnimeWindowWithFilter), given
// Init, opened, run by RunLoop, read with GetResult after a true run, closed. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/butai.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hensei_unit_panel.h"
#include "screens/plate_support.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

// Control ids the loop and the tests read.
inline constexpr int kSaihenseiOkId = 546;
inline constexpr int kSaihenseiCancelId = 547;
inline constexpr int kSaihenseiFirstCommandId = 514;
inline constexpr int kSaihenseiAllHeikaId = 516;
inline constexpr int kSaihenseiAllKind2Id = 519;
inline constexpr int kSaihenseiAllKind3Id = 520;
inline constexpr int kSaihenseiRowBaseId = 556;
inline constexpr int kSaihenseiRowIdStep = 23;
inline constexpr int kSaihenseiSliderId = 529;
inline constexpr int kSaihenseiScrollId = 527;
inline constexpr int kSaihenseiWidth = 938;
inline constexpr int kSaihenseiHeight = 530;

// The row of a control id of the unit rows ((id - 556) / 23), -1 outside the five rows.
[[nodiscard]] constexpr int SaihenseiRowOfId(int id) {
    return id >= kSaihenseiRowBaseId && id < kSaihenseiRowBaseId + 5 * kSaihenseiRowIdStep
               ? (id - kSaihenseiRowBaseId) / kSaihenseiRowIdStep
               : -1;
}

// What the city can pay for the work shown.
enum class ESaihenseiState { kReady, kFoodShort, kGoldShort };

class CCmdSaihenseiDlgBase;

// One unit row: its value buttons (0 name, 1 troop type, 2 troops, 3 second kind, 4 third kind),
// the attack and troop-type numbers and two marker texts.
class CSaihenseiButaiPanel {
public:
    static constexpr int kValueButtons = 5;

    void Setup(CCmdSaihenseiDlgBase* dialog, int row, int baseId);
    void AttachControls(CCmdSaihenseiDlgBase* dialog);
    void Close();
    // Fills the row for the working copy (null for none), as a cleared copy shows it.
    void SetButai(const CButai* copy);
    // The officer balloon over a hovered face (above the lower rows, below the upper two), the
    // faces' frame counter.
    void PlaceBalloon();
    // The plate, the faces sliding in one after the other, the bond marks.
    void Draw(int dialogX, int dialogY);
    // Officer slot k (0 leader, 1 and 2 deputies) of the copy shown; -1 none.
    [[nodiscard]] int OfficerOf(int k) const;
    // The guide message of a hovered control of the row, -1 none.
    [[nodiscard]] int GetGuideMessage(int hoveredId) const;

    void ChooseHeika();
    void ChooseKind2();
    void ChooseKind3();

    // On the composition dialog's button face, their texts in the face less 10.
    std::array<CHenseiButton, kValueButtons> values{};
    std::array<CParamString, 2> numbers{};
    std::array<CCmnString, 2> markers{};
    CImageButton kindIcon;
    // The hot spots of the leader's and the deputies' faces.
    std::array<CCmnControl, 3> faceAreas{};
    CCmdHenseiBalloon balloon;
    CPrimSprt plate;
    std::array<CPrimSprt, 3> faces{};
    std::array<CPrimSprt, 2> bonds{};
    std::array<std::array<char, 48>, 2> markerTexts{};
    const CButai* copy = nullptr;
    CCmdSaihenseiDlgBase* owner = nullptr;
    int row = 0;
    int baseId = 0;
    int frameCounter = 0;
};

class CCmdSaihenseiDlgBase : public CCmdDlgBase {
public:
    static constexpr std::size_t kCopies = 10;
    static constexpr int kRows = 5;
    static constexpr int kMaxDays = 180;
    static constexpr int kDayStep = 30;
    static constexpr int kLastSliderPos = 4;
    static constexpr std::size_t kReasonBytes = 64;

    CCmdSaihenseiDlgBase();

    // The army (below 1000) and the city that pays (below 60): the working copies of its valid
    // units in slot order, their troops, and the provisions now and as first offered. Other ids
    // leave the dialog without units and without a city.
    void Init(int army, int city);
    // The modal loop: true on OK; false on cancel (asked first when something changed) or when
    // the frame loop stops.
    bool RunLoop();
    // The kinds of the ten working copies in order (-1 for none, a value of 40 or more), the
    // source unit of each (-1 beyond the units) and the days to add.
    void GetResult(std::vector<int>* list1, std::vector<int>* list2, std::vector<int>* list3, int* addedDays,
                   std::vector<int>* units = nullptr) const;
    // Recomputes the cost, the food, the state, OK's reason, the city values and the rows; row
    // 0-4 marks that row as changed, 5 all of them, -1 none.
    void Recalc(int row);
    // The provisions target of the slider's position; the lowest step is cut down to what the
    // city's food pays for when the army has fewer than 30 days.
    void ApplySliderPos(int position);

    // A choice of the lists: written into copy j (or every copy below the unit count), then
    // Recalc. A type of 40 or more stores none.
    void ChooseKind(std::size_t copy, int kind, int value);
    void ChooseKindForAll(int kind, int value);
    // The candidate types of the kind for a copy's own city (the dialog's city when it names none).
    [[nodiscard]] std::vector<int> ListKinds(std::size_t copy, int kind) const;
    // The list run of a row's button (kind 0-2) or of the all-units buttons (copy -1).
    void RunKindChoice(int copyIndex, int kind);

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    void SetAllHeika() { RunKindChoice(-1, 0); }
    void SetAllKind2() { RunKindChoice(-1, 1); }
    void SetAllKind3() { RunKindChoice(-1, 2); }

    [[nodiscard]] bool IsOkEnabled() const { return state == ESaihenseiState::kReady; }
    [[nodiscard]] const CButai& Copy(std::size_t j) const { return copies[j]; }

    int gunzeiId = -1;
    int cityId = -1;
    std::array<CButai, kCopies> copies{};
    std::array<CButai*, kCopies> sources{};
    int unitCount = 0;
    int totalTroops = 0;
    int currentDays = 0;
    int targetDays = 0;
    int sliderPos = 0;
    bool modified = false;
    ESaihenseiState state = ESaihenseiState::kReady;
    int cost = 0;
    int foodNeed = 0;
    std::array<char, kReasonBytes + 1> okReason{};
    int scrollPos = 0;
    int scrollRange = 0;
    bool allSameCity = false;
    // What the header shows: the city's soldiers, gold after, food after and the troops.
    int shownSoldiers = 0;
    int shownGold = 0;
    int shownFood = 0;

    // The controls.
    SWinBack9 back;
    std::array<CPrtLineWWin, 2> bars{};
    CKoumokuString title;
    std::array<CImageButton, 2> cityArrows;
    CParamString cityName;
    CKoumokuParamString soldiersField;
    CKoumokuParamString goldField;
    CKoumokuString commandLabel;
    std::array<CStringButton, 7> commands{};
    std::array<CKoumokuString, 7> header{};
    std::array<CSaihenseiButaiPanel, kRows> rows{};
    CKoumokuString daysLabel;
    CCmnSwitchSlider slider;
    CParamString daysValue;
    CKoumokuParamString foodField;
    CKoumokuParamString troopsField;
    CVScrollBar scrollBar;
    CDlgButton okButton;
    CDlgButton cancelButton;

private:
    void RefreshRows(int row);
    void ShowCityValues();
    bool open_ = false;
};

// The dialog run over an army standing at the city: Init, open, run; after OK the result applied
// to the army's own units. True when the re-organisation was applied.
bool RunSaihenseiDialog(int army, int city);
