// String controls that put an image before or behind their text: a text on a coloured marker
// plate, the same for a skill with its level, a whole officer line (plate, portrait, name and
// one ability), a text after a rank icon, a text after an officer's force flag, and the key-guide
// text.
#pragma once

#include <cstdint>

#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/text_label.h"

class CBushou;
class CButai;

// The value label on the 3-slice plate 260 + marker number.
class CCmnMarkerString : public CParamString {
public:
    CCmnMarkerString();
    void Draw() override;

    CPrimStretch3 plate;
    std::int32_t marker = 0;
};

class CCmnSkillMarkerString : public CCmnMarkerString {
public:
    // The rectangle and the level; the colours stay.
    void SetRectAndLevel(int px, int py, int w, int h, int newLevel);
    void SetBushouSkill(const CBushou* officer, int skill);
    void SetButaiSkill(const CButai* unit, int skill);
    // Level 0-9 picks the marker and the label colour; any other leaves both.
    void UpdateLevelColour();

    std::int32_t level = 0;

private:
    void SetSkillText(int skill, int value);
};

class CJogenString : public CCmnControl {
public:
    static constexpr int kDescriptionBytes = 96;

    CJogenString();
    void Setup(int newId, int officer, int newAbility, int px, int py, int w, int h) {
        SetIdAndRect(newId, officer, newAbility, px, py, w, h);
    }
    // Also the officer's face (officers 0-1299, else none) and the texts.
    void SetIdAndRect(int newId, int officer, int newAbility, int px, int py, int w, int h);
    [[nodiscard]] const char* GetText() const { return description; }
    // At most 95 bytes, cut at a character boundary; null leaves no description.
    void SetText(const char* text);
    void UpdateTexts();
    void Draw() override;

    CTextLabel name;
    CTextLabel abilityName;
    CTextLabel abilityValue;
    CTextLabel descriptionLabel;
    CPrimStretch9 plate;
    CPrimSprt portrait;
    std::int32_t officerId = -1;
    std::int32_t ability = 0;
    std::int32_t faceId = -1;
    const char* description = nullptr;
    char buffer[kDescriptionBytes] = {};
};

class CIconKaikyuuString : public CCmnControl {
public:
    [[nodiscard]] const char* GetText() const { return label.text; }
    void SetText(const char* text) { label.SetText(text); }
    void Draw() override;

    CPrimSprt icon;
    CTextLabel label;
};

class CIconMibunString : public CCmnControl {
public:
    CIconMibunString();
    [[nodiscard]] const char* GetText() const { return label.text; }
    void SetText(const char* text, int officer);
    void Draw() override;

    SForceFlagPrims flag;
    CTextLabel label;
    std::int32_t officerId = -1;
};

class CKeyGuideString : public CCmnControl {
public:
    static constexpr int kBytes = 512;

    CKeyGuideString();
    [[nodiscard]] const char* GetText() const { return buffer; }
    // At most 511 bytes, cut at a character boundary; null leaves it empty.
    void SetText(const char* text);

    CPrimStretch9 plate;
    CTextLabel label;
    char buffer[kBytes] = {};
};
