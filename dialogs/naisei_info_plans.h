// The facility and behaviour-plan controls of the city-work dialogs. Step 0 offers up to five
// facilities, one row each, and step 1 up to five plans; step 2 sums the choice up in a facility
// line and a plan line. Rows and lines show values and carry one button each, which calls back
// into the dialog; the dialog owns the steps. The patrol has no facility step and its own plan
// row and line. Each draw lays its texts out first (Fill), so a frame's texts and styles can be
// read back. Main thread only.
#pragma once

#include <cstdint>

#include "dialogs/naisei_info_controls.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"

class CCmnWindow;
class CCmdNaiseiDlgBase;

// What the owner puts into a facility row.
struct SNaiseiHouseRowParam {
    std::int32_t officer = -1;
    std::int32_t house = -1;
    std::int32_t comparisonHouse = -1;
    std::int32_t city = -1;
    std::int32_t basePoints = 0;
    std::int32_t columnHeader = 37;
    std::uint8_t useCityRate = 0;
    std::int32_t troopKind = -1;
};

// What the owner puts into a plan row.
struct SNaiseiPlanRowParam {
    std::int32_t neededSkill = -1;
    std::int32_t officer = -1;
    std::int32_t city = -1;
    std::int32_t plan = -1;
    std::int32_t comparisonPlan = -1;
    std::int32_t basePoints = 0;
    std::int32_t extraCost = 0;
    std::uint8_t useCityRate = 0;
    std::int32_t troopKind = -1;
};

inline constexpr int kNaiseiRowPitch = 86;
inline constexpr int kNaiseiHouseLineButton = 856;
inline constexpr int kNaiseiPlanLineButton = 850;
inline constexpr int kNaiseiFirstPlanRowButton = 851;
inline constexpr int kNaiseiFirstHouseRowButton = 857;

// The rank class a facility needs, in style 2 when the officer's class is below it.
class CNaiseiHouseNeedKaikyuu : public CCmnString {
public:
    CNaiseiHouseNeedKaikyuu();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h); }
    virtual void SetRect(int px, int py, int w, int h);
    void Fill();
    void Draw() override;

    CTextLabel caption;
    CTextLabel value;
    std::int32_t neededClass = -1;
    std::int32_t officer = -1;
};

// A facility's strip: its effect with the base points, its effect, its second value and its
// description, on plate 6.
class CNaiseiHouseDetail : public CCmnString {
public:
    static constexpr int kLabels = 8;

    CNaiseiHouseDetail();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h); }
    virtual void SetRect(int px, int py, int w, int h);
    void Fill();
    void Draw() override;

    CTextLabel labels[kLabels];
    CPrimStretch9 plate;
    std::int32_t house = -1;
    std::int32_t comparisonHouse = -1;
    std::int32_t basePoints = 0;
    std::int32_t rate = 1000;
    std::int32_t columnHeader = 37;
};

// One facility of step 0: its button, the rank it needs and its strip.
class CNaiseiHouseSimpleInfo : public CCmnString {
public:
    void SetHouseInfo(const SNaiseiHouseRowParam& row);
    // The row keeps the id (the control's own becomes -1) and places its parts.
    void SetIdAndRect(int id, int px, int py, int w, int h) override;
    // On the frame with the button (handler: the dialog's facility choice) and the separator.
    void AttachControls(CCmdNaiseiDlgBase* dialog);
    void DetachControls();
    void SetVisible(bool on) override;
    void SetEnabled(bool on) override;
    void Update() override;
    void Draw() override;
    void DrawPass() override;

    CNaiseiHouseNeedKaikyuu need;
    CNaiseiHouseDetail detail;
    CStringButton button;
    CPrtLineWWin separator;
    std::int32_t rowId = -1;
    std::int32_t house = -1;
    std::int32_t comparisonHouse = -1;
};

// The facility line of step 2.
class CNaiseiBehaviorHouseInfo : public CCmnString {
public:
    CNaiseiBehaviorHouseInfo();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h, nullptr); }
    virtual void SetRect(int px, int py, int w, int h, CCmnWindow* parentWindow);
    // The button (id 856) on the parent's layer with the handler, and the rows filled.
    void AttachControls(CCmnWindow* dialog, const CControlHandler& handler);
    void DetachControls();
    // Another facility (0-39; anything else is ignored): button and rows refilled.
    void SetHouse(int kind);
    void SetVisible(bool on) override;
    void Draw() override;

    CKoumokuString caption;
    CStringButton button;
    CKoumokuParamString secondValue;
    CKoumokuParamString description;
    CSpKoumokuParamString effect;
    CCmnWindow* parentWindow = nullptr;
    std::int32_t house = -1;
    std::int32_t rate = 1000;
    std::int32_t columnHeader = 37;

private:
    void FillRows();
};

// One plan of step 1: its button, what it needs, its strip and, for plans 4 and 9, a mark.
class CNaiseiBehaviorPlanSimpleInfo : public CCmnString {
public:
    void SetIdAndRect(int id, int px, int py, int w, int h) override;
    virtual void AttachControls(CCmdNaiseiDlgBase* dialog);
    virtual void DetachControls();
    virtual void SetPlanInfo(const SNaiseiPlanRowParam& row);
    void SetVisible(bool on) override;
    void SetEnabled(bool on) override;
    void Update() override;
    void Draw() override;
    void DrawPass() override;
    // Plans 4 and 9 need presence (mode 2); a plan with a needed skill 0-29 that skill (1).
    [[nodiscard]] static int NeedModeOf(int plan, int neededSkill);

    CNaiseiNeedSkill needSkill;
    CNaiseiNeedSonzaikan needPresence;
    CNaiseiInfoDetail detail;
    CStringButton button;
    CPrtLineWWin separator;
    CPrimSprt mark;
    std::int32_t rowId = -1;
    std::int32_t comparisonPlan = -1;
    std::int32_t plan = -1;
    std::int32_t needMode = 0;
};

// The patrol's plan row: its own strip in the detail's place.
class CNaiseiBehaviorPlanSimpleInfoForJunsatsu : public CNaiseiBehaviorPlanSimpleInfo {
public:
    void SetIdAndRect(int id, int px, int py, int w, int h) override;
    void SetPlanInfo(const SNaiseiPlanRowParam& row) override;
    void SetVisible(bool on) override;
    void Update() override;
    void Draw() override;
    void DrawPass() override;

    CNaiseiInfoDetailForJunsatsu patrolDetail;
};

// The plan line of step 2.
class CNaiseiBehaviorPlanInfo : public CCmnString {
public:
    CNaiseiBehaviorPlanInfo();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h, nullptr); }
    virtual void SetRect(int px, int py, int w, int h, CCmnWindow* parentWindow);
    void AttachControls(CCmnWindow* dialog, const CControlHandler& handler);
    void DetachControls();
    // Another plan (0-49; anything else is ignored): button, effect, percent and (with the cost
    // shown) cost refilled; the money row stays.
    void SetPlan(int planId);
    void SetVisible(bool on) override;
    void Draw() override;

    CKoumokuString caption;
    CStringButton button;
    CKoumokuParamString cost;
    CKoumokuParamString percent;
    CSpKoumokuParamString effect;
    CKinIconKoumokuParamString money;
    CCmnWindow* parentWindow = nullptr;
    std::int32_t plan = -1;
    std::int32_t city = -1;
    std::int32_t rate = 1000;
    std::int32_t extraCost = 0;
    bool showCost = true;
    std::int32_t officer = -1;

private:
    void FillRows(bool withMoney);
};

// The patrol's plan line: plain points, and the facility-30 line.
class CNaiseiBehaviorPlanInfoForJunsatsu : public CCmnString {
public:
    CNaiseiBehaviorPlanInfoForJunsatsu();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h, nullptr); }
    virtual void SetRect(int px, int py, int w, int h, CCmnWindow* parentWindow);
    void AttachControls(CCmnWindow* dialog, const CControlHandler& handler);
    void DetachControls();
    void SetPlan(int planId);
    void SetVisible(bool on) override;
    void Draw() override;

    CKoumokuString caption;
    CStringButton button;
    CKoumokuParamString cost;
    CKoumokuParamString percent;
    CSpKoumokuParamString effect;
    CKinIconKoumokuParamString money;
    CSpKoumokuParamString houseLine;
    CCmnWindow* parentWindow = nullptr;
    std::int32_t plan = -1;
    std::int32_t extraCost = 0;
    bool showCost = true;
    std::int32_t officer = -1;

private:
    void FillRows(bool withMoney);
};
