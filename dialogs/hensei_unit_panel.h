// One unit of a planned army in the army composition dialog: the faces of its leader and two
// deputies, the five buttons that open its choosers (officers, troop type, soldiers, siege
// weapon, ship) with the reason a disabled one shows, its attack and troop-type values, the
// march days of its officers to the base city, the leader's aptitude, and the dismiss button.
// The panel writes nothing itself: the dialog's choosers write into the unit record of the plan
// the panel shows. Five panels stand in the dialog, one under the other. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "data/butai.h"
#include "screens/plate_support.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CCmdHenseiDlgBase;
class CCmdShutsujinParam;
class CCmnWindow;

// The ids of a panel: base 556 + 23 x panel, each control the base plus its layout index.
inline constexpr int kHenseiPanelIdBase = 556;
inline constexpr int kHenseiPanelIdStep = 23;
inline constexpr int kHenseiPanelCount = 5;
inline constexpr int kHenseiButtonCount = 5;
inline constexpr std::array<int, kHenseiButtonCount> kHenseiButtonLayout = {13, 16, 17, 18, 19};
inline constexpr int kHenseiDismissLayout = 12;
inline constexpr int kHenseiReasonNoUnit = 10659;
inline constexpr int kHenseiReasonNoSoldiers = 10660;

// The panel a control id belongs to, or -1 (above 4 or below the first base).
[[nodiscard]] int HenseiPanelOfControl(int id);

// A text button on the composition dialog's stretched face (sprite 676 + visual state).
class CHenseiButton : public CStringButtonBase {
public:
    void Draw() override;

    SFace3Prims face;
};

class CHenseiUnitPanel {
public:
    enum EButton { kOfficers = 0, kTroopType = 1, kSoldiers = 2, kSiege = 3, kShip = 4 };

    // Places the controls relative to (x, y) with ids base + layout index, gives the buttons the
    // dialog's choosers, and puts them on the dialog's layers.
    void Setup(CCmdHenseiDlgBase& dialog, int idBase, int panelIndex, int px, int py);
    // Every control off the frame's layers.
    void Detach(CCmnWindow& dialog);
    // Fills the panel from the unit (null: an empty panel); restart starts the faces' animation.
    void SetUnit(CButai* shown, bool editable, bool leaderCommands, CCmdShutsujinParam* plan, int army, bool restart);
    void UpdateHover();
    void Draw();
    void HandleInput();
    // Officer k (0 leader, 1 and 2 deputies) of the unit exists and stands away from the base city.
    [[nodiscard]] bool IsOfficerAway(int k) const;
    [[nodiscard]] int OfficerOf(int k) const;
    // Deputy k (1 or 2) wears his bond ring: he and the leader exist, their bond is below 100 and
    // the counter has passed his face's delay.
    [[nodiscard]] bool ShowsBondRing(int k) const;
    // The commander's mark shows (the leader commands the army and the counter is above 1); its
    // scale and alpha grow in from the first steps.
    [[nodiscard]] bool ShowsCommanderMark() const;
    [[nodiscard]] float CommanderMarkScale() const;
    [[nodiscard]] float CommanderMarkAlpha() const;
    // The medium-face slot the leader's face is drawn from: one per panel (8-12).
    [[nodiscard]] int LeaderFaceSlot() const;

    int x = 0;
    int y = 0;
    int index = 0;
    bool leaderIsCommander = false;
    CImageButton dismiss;
    std::array<CHenseiButton, kHenseiButtonCount> buttons{};
    CCmnString attack;
    CCmnString troopValue;
    CKoumokuParamString marchDays;
    CCmnMarkerString column41;
    CCmnMarkerString aptitude;
    std::array<CCmnControl, 3> faceAreas{};
    CCmdHenseiBalloon balloon;
    CPrimSprt back;
    std::array<CPrimSprt, 3> faces{};
    CPrimSprt commanderMark;
    std::array<CPrimSprt, 2> bondMarks{};
    std::array<CPrimSprt, 3> awayMarks{};
    CButai* unit = nullptr;
    CCmdShutsujinParam* candidate = nullptr;
    int armyIndex = -1;
    std::array<int, kHenseiButtonCount> reasons{};
    int counter = 0;

private:
    std::array<std::array<char, 48>, 6> texts_{};
};
