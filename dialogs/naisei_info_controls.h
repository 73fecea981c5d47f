// The small display controls of the city-work dialogs: a caption-and-value box on a plate, the
// money rows with their icon, what a behaviour plan requires (a skill or a presence), and the
// detail strip of a plan (its effect on the work, its success rate, its cost against the
// player's money). None takes input: the owner fills them, places them and draws them from its
// own draw. Each draw lays its texts out first (Fill), so the texts and styles a frame shows
// can be read back after it. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/text_label.h"

// Text styles of the city-work displays.
inline constexpr int kNaiseiStyleCaption = 6;
inline constexpr int kNaiseiStyleValue = 7;
inline constexpr int kNaiseiStyleBetter = 1;
inline constexpr int kNaiseiStyleUnmet = 2;
inline constexpr int kNaiseiStyleDisabled = 8;

// A caption's width at its size for a count of half-width glyphs (4 when below 1).
[[nodiscard]] int NaiseiCaptionWidth(float size, int count);
// The signed value text: system text 954 before a positive number, 955 before the magnitude of a
// negative one, the bare number at zero.
void FormatNaiseiSigned(char* text, std::size_t size, int value);
// The player's money, kept within 0-500000.
[[nodiscard]] int GetNaiseiPlayerMoney();

// A caption and a value on the alternative plate.
class CSenyouMojiInfo : public CCmnString {
public:
    CSenyouMojiInfo();
    // Only the id and the rectangle.
    void SetIdAndRect(int id, int px, int py, int w, int h) override { SetIdAndRectOnly(id, px, py, w, h); }
    // 0 the caption, 1 the value; null for another index.
    [[nodiscard]] virtual const char* GetItemText(int i) const;
    virtual void SetItemTexts(const char* caption, const char* itemValue);
    virtual void SetItemText(int i, const char* source);
    void Draw() override;

    CTextLabel caption;
    CTextLabel value;
    CPrimStretch9 plate;
    std::int32_t captionChars = 0;
};

// The same in the patrol pane's wider box.
class CSenyouMojiInfoForJunsatsu : public CSenyouMojiInfo {
public:
    void Draw() override;
};

// A caption and value row led by the money icon.
class CKinIconKoumokuParamString : public CKoumokuParamString {
public:
    void Draw() override;

    CPrimSprt icon;
};

// The money left: the icon, a caption and the value, in a 190 x 20 row.
class CNokoriKinIconInfo : public CCmnControl {
public:
    CNokoriKinIconInfo();
    void Setup(int id, int px, int py, int w, int h) { SetIdAndRect(id, px, py, w, h); }
    virtual void SetIdAndRect(int id, int px, int py, int w, int h);
    [[nodiscard]] virtual const char* GetItemText(int i) const;
    virtual void SetItemTexts(const char* captionText, const char* itemValue);
    virtual void SetItemText(int i, const char* source);
    void Draw() override;

    CPrimSprt icon;
    CTextLabel caption;
    CTextLabel value;
};

// The skill a behaviour plan needs, with whether the officer has it.
class CNaiseiNeedSkill : public CCmnString {
public:
    CNaiseiNeedSkill();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h); }
    // Id -1 and the rectangle.
    virtual void SetRect(int px, int py, int w, int h);
    // The caption, and for a needed skill 0-29 the icon (261 held, 266 not) and the skill's name.
    void Fill();
    void Draw() override;
    // Held: no officer to test, or he has it.
    [[nodiscard]] bool IsSkillHeld() const;
    [[nodiscard]] bool ShowsSkill() const { return neededSkill >= 0 && neededSkill < 30; }
    [[nodiscard]] int IconSprite() const { return 260 + IconPlate(); }
    // The numbered plate: 1 held, 6 not.
    [[nodiscard]] int IconPlate() const { return IsSkillHeld() ? 1 : 6; }

    CTextLabel caption;
    CTextLabel skillName;
    CPrimStretch3 iconPrim;
    std::int32_t neededSkill = -1;
    std::int32_t officer = -1;
};

// The presence a behaviour plan needs.
class CNaiseiNeedSonzaikan : public CCmnString {
public:
    CNaiseiNeedSonzaikan();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h); }
    virtual void SetRect(int px, int py, int w, int h);
    void Fill();
    void Draw() override;

    CTextLabel caption;
    CTextLabel value;
    std::int32_t neededPresence = 0;
    std::int32_t officer = -1;
};

// The detail strip of a behaviour plan: five captions and six values (effect with base points,
// effect, the skill's share, success, cost, money), recomputed every frame.
class CNaiseiInfoDetail : public CCmnString {
public:
    static constexpr int kLabels = 11;
    static constexpr int kFirstValue = 5;

    CNaiseiInfoDetail();
    virtual void Create(int px, int py, int w, int h) { SetRect(px, py, w, h); }
    virtual void SetRect(int px, int py, int w, int h);
    // The plan, the plan it is compared with, the city, the officer's base points, the cost added
    // to the plan's, the officer, and whether the rate is the city's (for troop kind 0-2 its
    // training rate, else its condition rate).
    void SetPlanInfo(int planId, int comparison, int city, int basePoints, int extra, int officerId, bool useCityRate,
                     int troopKind);
    // The labels' texts and styles for this frame.
    virtual void Fill();
    void Draw() override;

    CTextLabel labels[kLabels];
    CPrimSprt moneyIcon;
    std::int32_t plan = -1;
    std::int32_t comparisonPlan = -1;
    std::int32_t rate = 1000;
    std::int32_t basePoints = 0;
    std::int32_t extraCost = 0;
    std::int32_t officer = -1;

protected:
    void DrawLabels(const int (*boxes)[4], int iconX, int iconY);
    // The effect-points highlight: the plan's above the comparison plan's.
    [[nodiscard]] bool EffectBeatsComparison() const;
};

// The patrol's strip: plain points, the facility-30 bonus in place of the base points.
class CNaiseiInfoDetailForJunsatsu : public CNaiseiInfoDetail {
public:
    void Fill() override;
    void Draw() override;
};
