// The two panes of a city-work dialog's summary step: the helping officer (who he is, the bond
// mark, what he adds, his closeness to the acting officer and the chance that he agrees) and the
// common pane (the city's value of the work's kind as a gauge against its ceiling with the
// projected gain, the value before and after, a gain box and a side value). Display panes: the
// dialog computes the numbers not read from the records and refills the panes when the player
// changes the facility, the plan or the helper. The barracks and the patrol have forms of their
// own. Main thread only.
#pragma once

#include <cstdint>

#include "dialogs/naisei_info_controls.h"
#include "dialogs/naisei_kinds.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/text_label.h"

class CCmnWindow;

struct SNaiseiHelpParam {
    std::int32_t actor = -1;
    std::int32_t helper = -1;
    ENaiseiPaneKind kind = ENaiseiPaneKind::kMarket;
    std::int32_t city = -1;
    std::uint8_t useCityRate = 0;
};

struct SNaiseiCommonParam {
    std::int32_t valueKind = 0;  // 0-2 commerce, agriculture, culture; the troop kind in the barracks
    std::int32_t sideValue = -1;  // -1: the acting officer rules his force (the row is hidden)
    std::int32_t gaugeA = 0;
    std::int32_t gaugeB = 0;
    std::int32_t gain = 0;
    std::int32_t baseGain = 0;
    std::int32_t uncappedGain = 0;
    std::int32_t uncappedBaseGain = 0;
    std::int32_t bonusPart = 0;
    std::int32_t city = -1;
    std::uint8_t flag = 0;  // the patrol: the chosen plan can succeed
};

inline constexpr int kNaiseiGaugeId = 893;

// The helping-officer pane.
class CNaiseiHelpBushouInfo : public CCmnString {
public:
    CNaiseiHelpBushouInfo();
    // Closeness, acceptance, contribution and bond bonus from the stored officers and rate.
    virtual void Recompute();
    virtual void Create(int px, int py, int w, int h, CCmnWindow* parentWindow) { SetRect(px, py, w, h, parentWindow); }
    virtual void SetRect(int px, int py, int w, int h, CCmnWindow* parentWindow);
    virtual void AttachControls();
    virtual void DetachControls();
    // The name, the rows and the mark from the stored values.
    virtual void Refresh();
    void Draw() override;
    // Stores the officers, the kind (a barracks kind counts as the barracks) and the city, and
    // takes the rate.
    void SetHelpInfo(const SNaiseiHelpParam& param);
    [[nodiscard]] bool HelperValid() const { return helper >= 0 && helper < 1300; }
    [[nodiscard]] bool ShowsBond() const;

    CPrimSprt bondMark;
    CKoumokuString caption;
    CParamString name;
    CKoumokuParamString closenessRow;
    CKoumokuParamString acceptRow;
    CSpKoumokuParamString contributionRow;
    CCmnWindow* parentWindow = nullptr;
    std::int32_t actor = -1;
    ENaiseiWorkKind workKind = ENaiseiWorkKind::kCommerce;
    std::int32_t city = -1;
    std::int32_t contribution = 0;
    std::int32_t bondBonus = 0;
    std::int32_t rate = 1000;
    std::int32_t helper = -1;
    std::int32_t acceptance = 0;
    std::int32_t closeness = 0;

protected:
    // The closeness and the acceptance both forms share; false without a valid helper.
    bool RecomputeCommon();
    void RefreshContribution(int y);
    [[nodiscard]] virtual int MarkY() const { return 226; }
    [[nodiscard]] virtual int CaptionY() const { return 228; }
};

class CNaiseiHelpBushouInfoForHeisha : public CNaiseiHelpBushouInfo {
public:
    void Recompute() override;
};

class CNaiseiHelpBushouInfoForJunsatsu : public CNaiseiHelpBushouInfo {
public:
    void Recompute() override;
    void AttachControls() override;
    void Refresh() override;
    void Draw() override;

    CKoumokuParamString patrolAcceptRow;

protected:
    [[nodiscard]] int MarkY() const override { return 203; }
    [[nodiscard]] int CaptionY() const override { return 205; }
};

// The common pane.
class CNaiseiCommonInfo : public CCmnString {
public:
    CNaiseiCommonInfo();
    void SetVisible(bool on) override;
    void Draw() override;
    virtual void Create(int id, int px, int py, int w, int h, CCmnWindow* parentWindow) {
        SetIdAndRect(id, px, py, w, h, parentWindow);
    }
    virtual void SetIdAndRect(int id, int px, int py, int w, int h, CCmnWindow* parentWindow);
    virtual void AttachControls();
    // Takes the owner's values and reads the city's value and ceiling into the gauge fractions.
    virtual void SetWorkInfo(const SNaiseiCommonParam& param);
    virtual void Refresh();
    // Off the frame with the gauge.
    void DetachControls();
    using CCmnString::SetIdAndRect;

    CCmnWindow* parentWindow = nullptr;
    CTextLabel kindLabel;
    CTextLabel valueLabel;
    CSenyouMojiInfo gainBox;
    CKoumokuParamString sideRow;
    CCmnBarWin gauge;
    std::int32_t valueKind = 0;
    std::int32_t gaugeA = 0;
    std::int32_t sideValue = -1;
    std::int32_t gaugeB = 0;
    std::int32_t gain = 0;
    std::int32_t baseGain = 0;
    std::int32_t uncappedGain = 0;
    std::int32_t uncappedBaseGain = 0;
    std::int32_t bonusPart = 0;
    float fractions[3] = {};
    std::int32_t currentValue = 0;
    std::uint8_t flag = 0;

protected:
    // The gauge from the city's value and ceiling of the form.
    void TakeValues(const SNaiseiCommonParam& param, bool withSide, int value, int ceiling);
    void AttachParts(int gaugeDx, const char* kindText, bool withSide);
    void DrawParts(int kindWidth, int valueDx);
    [[nodiscard]] virtual const char* KindText() const;
};

class CNaiseiCommonInfoForHeisha : public CNaiseiCommonInfo {
public:
    void Draw() override;
    void AttachControls() override;
    void SetWorkInfo(const SNaiseiCommonParam& param) override;

protected:
    [[nodiscard]] const char* KindText() const override;
};

class CNaiseiCommonInfoForJunsatsu : public CNaiseiCommonInfo {
public:
    void Draw() override;
    void AttachControls() override;
    void SetWorkInfo(const SNaiseiCommonParam& param) override;
    void Refresh() override;

    CSenyouMojiInfoForJunsatsu patrolGainBox;

protected:
    [[nodiscard]] const char* KindText() const override;
};
