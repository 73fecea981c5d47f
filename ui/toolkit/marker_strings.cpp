/*
 * Draws text lines that carry an image, each as prims plus labels at fixed offsets from the
 * control's top left. The setters prepare the texts, plate number, colours and face id, and Draw
 * only places and queues them; the force flag alone looks up its officer's force while drawing.
 * SetBushouSkill and SetButaiSkill both end in SetSkillText, which changes text, level and colours
 * together. Controls with a text buffer of their own point a label straight at it.
 */
#include "ui/toolkit/marker_strings.h"

#include <cstring>

#include "data/bushou.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/force_names.h"
#include "rules/butai_values.h"
#include "text/big5_text.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kSkillCount = 30;

void SetLabelLook(CTextLabel* label, int slot, int anchor) {
    label->glyphSize = 20.0f;
    label->colourSlot = slot;
    label->anchor = anchor;
}

}  // namespace

CCmnMarkerString::CCmnMarkerString() { SetLabelLook(&value, 9, kAnchorTopCentre); }

void CCmnMarkerString::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetNumberedIconSprite(&plate, at, static_cast<float>(width), marker, 1.0f, 1.0f);
    QueueControlPrims(&plate);
    // The label is inset 4 on each side, so a plate 100 wide leaves 92 for the text.
    value.Draw(0, kDrawKeyDefault, static_cast<int>(at.x) + 4, static_cast<int>(at.y) + 2, width - 8, 20);
}

void CCmnSkillMarkerString::SetRectAndLevel(int px, int py, int w, int h, int newLevel) {
    x = px;
    y = py;
    width = w;
    height = h;
    level = newLevel;
}

void CCmnSkillMarkerString::SetSkillText(int skill, int value) {
    // A skill outside 0-29 shows the name of skill 0, though the caller's lookup of the value
    // still used the number as given.
    const char* skillName = GetSkillName(skill >= 0 && skill < kSkillCount ? skill : 0);
    // Nine bytes and the terminator: four two-byte characters and a one-digit level just fit. A
    // level of 0 or less is left out of the text.
    char text[10] = {};
    // The bounded formatter cuts the name at a character boundary.
    if (value > 0) {
        (void)FormatDataText(text, sizeof text, "%s%d", {skillName, value});
    } else {
        (void)FormatDataText(text, sizeof text, "%s", {skillName});
    }
    SetText(text);
    // UpdateLevelColour reads level, so it has to be stored first. The parameter value hides the
    // label of the same name in this method.
    level = value;
    UpdateLevelColour();
}

void CCmnSkillMarkerString::SetBushouSkill(const CBushou* officer, int skill) {
    SetSkillText(skill, GetBushouSkillValue(officer, skill, false));
}

void CCmnSkillMarkerString::SetButaiSkill(const CButai* unit, int skill) {
    SetSkillText(skill, GetButaiSkillValue(unit, skill));
}

void CCmnSkillMarkerString::UpdateLevelColour() {
    if (level < 0 || level > 9) return;
    // Level 5, for example, gives marker 8 and colour slot 15; Draw then picks the plate by that
    // marker.
    if (level == 0) {
        marker = 6;
        value.colourSlot = 12;
    } else if (level <= 4) {
        marker = 7;
        value.colourSlot = 13;
    } else if (level <= 8) {
        marker = 8;
        value.colourSlot = 15;
    } else {
        marker = 9;
        value.colourSlot = 9;
    }
}

CJogenString::CJogenString() {
    SetLabelLook(&name, 7, kAnchorTopLeft);
    SetLabelLook(&abilityName, 6, kAnchorTopLeft);
    SetLabelLook(&abilityValue, 7, kAnchorTopRight);
    SetLabelLook(&descriptionLabel, 7, kAnchorTopLeft);
}

void CJogenString::SetIdAndRect(int newId, int officer, int newAbility, int px, int py, int w, int h) {
    SetId(newId);
    x = px;
    y = py;
    width = w;
    height = h;
    officerId = officer;
    ability = newAbility;
    // The range check comes before the cast, since a negative officer would turn into a huge
    // unsigned id.
    faceId = officer >= 0 && officer < CBushou::kCount ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 1)
                                                       : -1;
    // Reads officerId and ability, so it runs after both are stored.
    UpdateTexts();
}

void CJogenString::SetText(const char* text) {
    // The buffer is cleared before text is read, so text must not be the pointer that GetText
    // returned.
    std::memset(buffer, 0, sizeof buffer);
    if (text == nullptr) {
        description = nullptr;
        descriptionLabel.text = nullptr;
        return;
    }
    (void)CopyBig5Text(buffer, sizeof buffer, text, kDescriptionBytes - 1);
    description = buffer;
    descriptionLabel.text = buffer;
}

void CJogenString::UpdateTexts() {
    // An officer or ability out of range returns before any label is touched, so the three labels
    // keep their earlier texts.
    if (officerId < 0 || officerId >= CBushou::kCount) return;
    // System text numbers indexed by ability 0-3: ability 2 takes text 537. The check below must
    // stay ahead of the lookup.
    static constexpr int kAbilityTexts[4] = {551, 552, 537, 553};
    if (ability < 0 || ability > 3) return;
    const CBushou& officer = GetGameData().bushous[static_cast<std::size_t>(officerId)];
    char valueText[16] = {};
    (void)FormatDataText(valueText, sizeof valueText, "%d", {GetBushouEffectiveAbility(&officer, ability, true)});
    name.SetText(officer.GetFullName());
    abilityName.SetText(GetLimitedSystemText(kAbilityTexts[ability]));
    abilityValue.SetText(valueText);
}

void CJogenString::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetPlateSprite(&plate, at, {static_cast<float>(width), static_cast<float>(height)});
    // When no face can be drawn the portrait is hidden, so the one from an earlier frame does not
    // stay on the plate.
    if (!DrawBushouFace(&portrait, faceId, {at.x + 23.0f, at.y + 4.0f}, {92.0f, 92.0f})) portrait.SetHidden(true);
    QueueControlPrims(&plate);
    QueueControlPrims(&portrait);
    const int px = static_cast<int>(at.x);
    const int py = static_cast<int>(at.y);
    name.Draw(0, kDrawKeyDefault, px + 129, py + 4, 80, 20);
    abilityName.Draw(0, kDrawKeyDefault, px + 219, py + 4, 40, 20);
    abilityValue.Draw(0, kDrawKeyDefault, px + 259, py + 4, 30, 20);
    descriptionLabel.Draw(0, kDrawKeyDefault, px + 149, py + 28, 400, 20);
}

void CIconKaikyuuString::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    // Without the sprite table only the icon is dropped; the label is still drawn, at the same
    // offset of 20.
    if (g_RscStationTable == nullptr) {
        HidePrims(&icon);
    } else {
        (void)PaintSprite(&icon, 257, at);
    }
    QueueControlPrims(&icon);
    label.Draw(0, kDrawKeyDefault, static_cast<int>(at.x) + 20, static_cast<int>(at.y), 60, 20);
}

CIconMibunString::CIconMibunString() { SetLabelLook(&label, 9, kAnchorTopLeft); }

void CIconMibunString::SetText(const char* text, int officer) {
    label.SetText(text);
    officerId = officer;
}

void CIconMibunString::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    const auto id = static_cast<std::uint32_t>(officerId);
    // Room for one two-byte character and the terminator, so the flag carries a very short name.
    char forceName[4] = {};
    GetForceNameById(forceName, sizeof forceName, GetBushouForceIdById(id));
    DrawForceFlag(&flag, {at.x, at.y - 2.0f}, GetBushouForceColorById(id), forceName, 255);
    QueueControlPrims(&flag);
    label.Draw(0, kDrawKeyDefault, static_cast<int>(at.x) + 20, static_cast<int>(at.y), 120, 20);
}

CKeyGuideString::CKeyGuideString() {
    SetLabelLook(&label, 9, kAnchorTopLeft);
    // From construction on, the label and GetText read the same buffer, so neither meets a null
    // pointer.
    label.text = buffer;
}

// Null gives an empty text here, while CJogenString::SetText sets its pointers to null.
void CKeyGuideString::SetText(const char* text) {
    std::memset(buffer, 0, sizeof buffer);
    if (text != nullptr) (void)CopyBig5Text(buffer, sizeof buffer, text, kBytes - 1);
    label.text = buffer;
}
