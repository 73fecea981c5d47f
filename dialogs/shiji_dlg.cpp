/*
 * Builds, runs and draws the window in which a student officer picks one of four abilities to
 * study under a teacher, and works out the two bonus chances shown there. RunShijiDialog puts the
 * dialog on its stack, hands it the request, and then opens, runs and closes it in that order,
 * because Open reads both officers from the request. Opening fills the static controls; a click on
 * an ability switch reaches SelectAbility, which rewrites just the parts that depend on the
 * choice. RunLoop watches the activated control and the cancel flag, and copies the choice into
 * the request on OK. The hasContent flag ties it together: without two valid officer ids only the
 * frame is drawn, and Close has no content to take down.
 */
#include "dialogs/shiji_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "command/lesson_command.h"
#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/game.h"
#include "rules/bushou_learning.h"
#include "rules/bushou_values.h"
#include "rules/city_work_services.h"
#include "rules/bushou_identity.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/plate_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kShijiGuideText = 39;
constexpr int kShijiCaptionMsg = 13286;
constexpr int kShijiOkKind = 15;
constexpr int kShijiCancelKind = 11;
constexpr int kShijiButtonsX = 289;
constexpr int kShijiButtonsY = 532;
constexpr int kShijiMouseRight = 2;
// The highest accepted officer id, inclusive; the tactic and relation limits below are exclusive.
constexpr int kShijiIdLimit = 1299;
constexpr int kShijiTacticLimit = 300;
constexpr int kShijiRelationLimit = 1000;
constexpr int kShijiPulsePeriod = 60;
constexpr int kShijiDuelGap = 16;
// Texts.
constexpr int kShijiHeadingTexts[3] = {1417, 510, 1414};
constexpr int kShijiPeriodLabel = 539;
constexpr int kShijiPeriodFormat = 668;
constexpr int kShijiTacticLabel = 1415;
constexpr int kShijiSkillLabel = 1416;
constexpr int kShijiChanceFormat = 549;
constexpr int kShijiClosenessLabel = 901;
constexpr int kShijiExperienceLabel = 1158;
constexpr int kShijiAbilityHeader = 30;
constexpr int kShijiAbilityColumn = 26;
// Styles (colour slots).
constexpr int kShijiValueStyle = 9;
constexpr int kShijiRiseStyle = 10;
constexpr int kShijiCaptionStyle = 13;
constexpr float kShijiTextSize = 20.0f;
constexpr float kShijiSkillTextSize = 16.0f;

// The layout: the two officers' panels side by side, their skill grids under them, the four
// ability lines, then the period, the chances and the closeness.
constexpr int kShijiPanelX[2] = {20, 440};
constexpr int kShijiPanelY = 16;
constexpr int kShijiPanelWidth = 390;
constexpr int kShijiPanelHeight = 128;
constexpr int kShijiGridY = 152;
// Cells are 74 wide on a pitch of 77, so 3 pixels part them; five columns end 384 pixels into the
// 390 wide panel. Four rows of pitch 26 from 152 end before the first separator at 262.
constexpr int kShijiCellWidth = 74;
constexpr int kShijiCellHeight = 24;
constexpr int kShijiCellPitchX = 77;
constexpr int kShijiCellPitchY = 26;
constexpr int kShijiGridColumns = 5;
constexpr int kShijiSeparatorY[2] = {262, 424};
constexpr int kShijiLineY = 300;
constexpr int kShijiLinePitch = 30;
constexpr int kShijiLowerY = 434;
constexpr int kShijiLowerPitch = 28;

// The cast turns a negative id into a huge number, so one comparison refuses both ends: -1 and
// 1300 are bad, 0 and 1299 are good.
bool ShijiBadId(int id) { return static_cast<unsigned>(id) > static_cast<unsigned>(kShijiIdLimit); }

// The officer's tactic id, or -1 for a null officer or an id outside 0-299. Callers rely on -1 as
// the single mark for no tactic.
int ShijiTactic(const CBushou* o) { return o != nullptr && o->auxId >= 0 && o->auxId < kShijiTacticLimit ? o->auxId : -1; }

// The experience as a per cent of the next rise, clamped to 0-100. A null officer or an ability
// outside 0-3 gives 0 before the array is indexed.
int ShijiExperience(const CBushou* o, int ability) {
    if (o == nullptr || ability < 0 || ability > 3) return 0;
    return std::clamp<int>(o->abilityExp[static_cast<std::size_t>(ability)], 0, 100);
}

// The duel exception of both chances.
bool ShijiDuelBars(int student, int teacher) {
    // Only an exempt student is held back. A teacher with 90 and 74 has a gap of 16 and bars the
    // bonus; with 90 and 75 the gap is 15 and he does not.
    if (!IsBushouDuelExempt(student)) return false;
    const auto t = static_cast<std::uint32_t>(teacher);
    return GetBushouEffectiveAbilityById(t, 1) - GetBushouEffectiveAbilityById(t, 2) >= kShijiDuelGap;
}

void ShijiFormat(char* out, std::size_t size, int textId, int value) {
    (void)FormatDataText(out, size, GetSystemText(textId), {value});
}

void ShijiStyle(CTextLabel& label, int style, int anchor) {
    label.glyphSize = kShijiTextSize;
    label.colourSlot = style;
    label.anchor = anchor;
}

// The cell of a skill relative to the dialog's corner, filled row by row. Skill 7 on side 1 is
// column 2, row 1: x = 440 + 2 + 154 = 596, y = 152 + 26 = 178. The hover areas, the balloon and
// the painted plates all take their place from here, so they stay aligned.
SViewRect ShijiCellRect(std::size_t side, int skill) {
    return SViewRect{kShijiPanelX[side] + 2 + kShijiCellPitchX * (skill % kShijiGridColumns),
                     kShijiGridY + kShijiCellPitchY * (skill / kShijiGridColumns), kShijiCellWidth, kShijiCellHeight};
}

using ShijiDoubleFn = std::function<bool(SShijiRequest&)>;
// Holds the installed double in a function-local static, which exists from the first call on; an
// empty function means that the real dialog runs.
ShijiDoubleFn& ShijiDouble() {
    static ShijiDoubleFn stand;
    return stand;
}

}  // namespace

int GetShijiTacticChance(int student, int teacher) {
    // Equal tactics leave nothing to gain. Two officers without a tactic also compare equal, as
    // both give -1.
    if (ShijiTactic(FindBushou(student)) == ShijiTactic(FindBushou(teacher))) return 0;
    if (ShijiDuelBars(student, teacher)) return 0;
    // Multiplied before dividing, so that the integer division drops only the last fraction: a
    // learning chance of 77 gives 3080 / 100 = 30.
    return GetLearningChance(student, teacher) * 40 / 100;
}

int GetShijiSkillChance(int student, int teacher, bool anyCandidate) {
    if (!anyCandidate || ShijiDuelBars(student, teacher)) return 0;
    // The larger share of the same learning chance: 77 gives 4620 / 100 = 46.
    return GetLearningChance(student, teacher) * 60 / 100;
}

CCmdShijiDlgBase::CCmdShijiDlgBase() {
    // The guide image and the system buttons belong to the filter window manager and are set at
    // construction, before Open; without a manager this step is skipped and the call is still
    // recorded.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kShijiGuideText;
        manager->SystemButtons().ShowButtons(true);
    }
    RecordCall("ShijiDlg guide " + std::to_string(kShijiGuideText));
}

CCmdShijiDlgBase::~CCmdShijiDlgBase() {
    // Covers a dialog destroyed while still open. After an explicit Close the flag is false and
    // nothing is taken down twice.
    if (open_) Close();
}

void CCmdShijiDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kShijiDlgWidth, kShijiDlgHeight);
    SetIdAndRect(kShijiDlgId, SViewRect{at.x, at.y, kShijiDlgWidth, kShijiDlgHeight});
    SetActive(true);
    hideMainLayers = 1;
    CCmdDlgBase::Open();
    // Set before the content is built, so that Close also runs for a dialog that got no content.
    open_ = true;
    SetupContent();
    SetFilterCaption(GetMessage(kShijiCaptionMsg));
}

void CCmdShijiDlgBase::SetupContent() {
    hasContent = false;
    frame.SetIdAndRect(kShijiFrameId, SViewRect{0, 0, kShijiDlgWidth, kShijiDlgHeight});
    frame.parent = this;
    // Leaving here or at the id check below keeps hasContent false: the window shows its bare
    // frame, and the OK and cancel buttons are not registered.
    if (request == nullptr) return;
    student = request->actor;
    // An actor outside 0-1299 stands for the player's officer. The id found is written back at
    // once, so the caller sees it even after a cancel.
    if (ShijiBadId(student)) {
        student = GetPlayerBushouId();
        request->actor = student;
    }
    teacher = request->visited;
    // The student is tested again because the player's id put in above may itself be out of range.
    if (ShijiBadId(student) || ShijiBadId(teacher)) return;
    // The value 4 lies just past the abilities 0-3, so the range tests in SelectAbility and
    // RunLoop treat it as no choice.
    chosen = kShijiNoAbility;
    candidates.clear();
    pulse = 0;
    abilityChosen = false;
    studentIsPlayer = IsPlayerBushou(static_cast<std::uint32_t>(student));
    period = kShijiPeriod;
    hasContent = true;
    PlaceContent();
}

// Writes the header and current value of one ability into a row and puts the normal colour back.
// SelectAbility depends on that reset to undo the raised value and rise colour of the earlier
// choice.
void CCmdShijiDlgBase::SetAbilityRow(int row, int officer, int ability) {
    CKoumokuParamString& r = rows[static_cast<std::size_t>(row)];
    char text[32] = {};
    (void)std::snprintf(text, sizeof text, "%s",
                        GetBushouColumnValueById(kShijiAbilityColumn + ability, officer, nullptr, nullptr));
    r.SetItemTexts(GetBushouColumnHeader(kShijiAbilityHeader + ability), text);
    r.value.colourSlot = kShijiValueStyle;
}

// Slots are addressed by number here, in SelectAbility and in Close. In rows: 0 period, 1 tactic
// chance, 2 skill chance, 3-6 the student's abilities, 7 closeness, 8-11 the teacher's. In texts:
// 0-3 experience captions, 4 and 5 the student's name and tactic, 6-9 experience, 10-13 gain, 14
// and 15 the teacher's name and tactic.
void CCmdShijiDlgBase::PlaceContent() {
    const CBushou* s = FindBushou(student);
    const CBushou* t = FindBushou(teacher);
    for (std::size_t i = 0; i < separators.size(); ++i) {
        separators[i].SetIdAndRect(-1, SViewRect{20, kShijiSeparatorY[i], 810, 8});
        separators[i].parent = this;
    }
    // The headings: the lesson's abilities, the student and the teacher.
    const SViewRect headingAt[3] = {{20, kShijiLineY - 32, 100, 28},
                                    {kShijiPanelX[0] + 202, kShijiPanelY + 6, 180, 28},
                                    {kShijiPanelX[1] + 202, kShijiPanelY + 6, 180, 28}};
    for (std::size_t i = 0; i < headings.size(); ++i) {
        headings[i].SetIdAndRect(-1, headingAt[i].x, headingAt[i].y, headingAt[i].width, headingAt[i].height);
        headings[i].SetText(GetSystemText(kShijiHeadingTexts[i]));
        headings[i].parent = this;
    }

    // The rows: period, tactic chance, skill chance and closeness below; the abilities by line.
    char text[64] = {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CKoumokuParamString& r = rows[i];
        r.parent = this;
        // The rows with long captions (0-2 and 7) get 8 characters, the ability rows 4.
        r.captionChars = i <= 2 || i == 7 ? 8 : 4;
        r.value.anchor = kAnchorTopRight;
        r.value.colourSlot = kShijiValueStyle;
    }
    rows[0].SetIdAndRect(-1, 20, kShijiLowerY, 380, 20);
    rows[1].SetIdAndRect(-1, 20, kShijiLowerY + kShijiLowerPitch, 380, 20);
    rows[2].SetIdAndRect(-1, 20, kShijiLowerY + 2 * kShijiLowerPitch, 380, 20);
    rows[7].SetIdAndRect(-1, 440, kShijiLowerY, 380, 20);
    ShijiFormat(text, sizeof text, kShijiPeriodFormat, period);
    rows[0].SetItemTexts(GetSystemText(kShijiPeriodLabel), text);
    tacticChance = GetShijiTacticChance(student, teacher);
    ShijiFormat(text, sizeof text, kShijiChanceFormat, tacticChance);
    rows[1].SetItemTexts(GetSystemText(kShijiTacticLabel), text);
    // The value stays blank because the skill chance depends on the ability; SelectAbility fills
    // it in.
    rows[2].SetItemTexts(GetSystemText(kShijiSkillLabel), "");
    skillChance = 0;
    // Read from the teacher towards the student. Student ids of 1000 and above, or a missing
    // teacher record, show 0 without a lookup.
    const int closeness = student >= kShijiRelationLimit || t == nullptr ? 0 : std::clamp(t->GetIntimacy(student), -100, 100);
    (void)std::snprintf(text, sizeof text, "%d", closeness);
    rows[7].SetItemTexts(GetSystemText(kShijiClosenessLabel), text);

    // One line per ability, from left to right: switch at 20, the student's value at 130,
    // experience caption at 276, experience at 326, gauge at 372, gain at 580, the teacher's value
    // at 650.
    for (int k = 0; k < 4; ++k) {
        const int y = kShijiLineY + kShijiLinePitch * k;
        const auto ks = static_cast<std::size_t>(k);
        rows[3 + ks].SetIdAndRect(-1, 130, y, 130, 20);
        SetAbilityRow(3 + k, student, k);
        rows[8 + ks].SetIdAndRect(-1, 650, y, 180, 20);
        SetAbilityRow(8 + k, teacher, k);

        CParamString& caption = texts[ks];
        caption.SetIdAndRect(-1, 276, y, 50, 20);
        ShijiStyle(caption.value, kShijiCaptionStyle, kAnchorTopLeft);
        caption.SetText(GetSystemText(kShijiExperienceLabel));
        CParamString& experience = texts[6 + ks];
        experience.SetIdAndRect(-1, 326, y, 36, 20);
        ShijiStyle(experience.value, kShijiValueStyle, kAnchorTopRight);
        (void)std::snprintf(text, sizeof text, "%d", ShijiExperience(s, k));
        experience.SetText(text);
        CParamString& gain = texts[10 + ks];
        gain.SetIdAndRect(-1, 580, y, 60, 20);
        ShijiStyle(gain.value, kShijiRiseStyle, kAnchorTopRight);
        gain.SetText("");

        CCmnBarWin& gauge = gauges[ks];
        gauge.x = 372;
        gauge.y = y + 2;
        gauge.width = 200;
        gauge.height = 16;
        gauge.parent = this;
        // Fraction 0 is the experience already held, so 45 fills 0.45 of the bar. Fraction 1 is
        // kept for the preview of the gain and starts at 0.
        const float base = static_cast<float>(ShijiExperience(s, k)) / 100.0f;
        gauge.fractions[0] = base >= 0.0f && base <= 1.0f ? base : 0.0f;
        gauge.fractions[1] = 0.0f;
        gauge.fractions[2] = 0.0f;
    }
    // The names and the tactics' descriptions in the panels.
    const std::size_t nameText[2] = {4, 14};
    const std::size_t tacticText[2] = {5, 15};
    const CBushou* officers[2] = {s, t};
    for (std::size_t side = 0; side < 2; ++side) {
        const CBushou* o = officers[side];
        CParamString& name = texts[nameText[side]];
        name.SetIdAndRect(-1, kShijiPanelX[side] + 240, kShijiPanelY + 44, 140, 20);
        ShijiStyle(name.value, kShijiValueStyle, kAnchorTopLeft);
        (void)std::snprintf(text, sizeof text, "%s%s", o != nullptr ? o->GetFamilyName() : "",
                            o != nullptr ? o->GetGivenName() : "");
        name.SetText(text);
        CParamString& tactic = texts[tacticText[side]];
        tactic.SetIdAndRect(-1, kShijiPanelX[side] + 202, kShijiPanelY + 102, 180, 20);
        ShijiStyle(tactic.value, kShijiValueStyle, kAnchorTopLeft);
        const int id = ShijiTactic(o);
        tactic.SetText(id >= 0 ? GetTacticsDescription(id) : "");
    }
    for (CParamString& p : texts) p.parent = this;

    // The ability switches, one line each, none selected.
    abilities.Layout(*this, kShijiSwitchId, kShijiFirstSwitchId, 100, 28);
    for (int k = 0; k < 4; ++k) {
        CStringButtonBase* b = abilities.buttons[static_cast<std::size_t>(k)];
        // Layout gives the switches their ids and size; the positions are then set here, 4 pixels
        // above the text of each line: y = 296, 326, 356 and 386.
        b->x = 20;
        b->y = kShijiLineY - 4 + kShijiLinePitch * k;
        b->SetText(GetBushouColumnHeader(kShijiAbilityHeader + k));
        b->label.glyphSize = kShijiTextSize;
        b->SetVisible(true);
        b->SetEnabled(true);
    }
    // The handler receives no index, so OnAbilitySwitch finds the clicked switch through the
    // group's selection.
    abilities.group.SetClickHandler(this, &CCmdShijiDlgBase::OnAbilitySwitch);

    // The hover areas over both skill columns.
    for (int i = 0; i < kShijiSkills; ++i) {
        const auto is = static_cast<std::size_t>(i);
        const SViewRect a = ShijiCellRect(0, i);
        const SViewRect b = ShijiCellRect(1, i);
        // Twenty ids per side, 985-1004 and 1015-1034, which do not overlap. The controls have no
        // text and serve as hit areas; Draw paints the cells themselves.
        studentHover[is].SetIdAndRect(kShijiStudentHoverId + i, a.x, a.y, a.width, a.height);
        teacherHover[is].SetIdAndRect(kShijiTeacherHoverId + i, b.x, b.y, b.width, b.height);
        for (CCmnString* h : {&studentHover[is], &teacherHover[is]}) {
            h->SetText("");
            h->SetVisible(true);
            AddChild(h, layer);
        }
    }
    // The balloon is opened once and kept hidden; UpdateSkillBalloon afterwards only moves it and
    // switches its visibility.
    balloon.skillId = -1;
    balloon.OpenOnFrame();
    balloon.SetVisible(false);
    stepIndicator.x = 0;
    stepIndicator.y = 0;
    stepIndicator.requestedStep = 0;
    AddChild(&stepIndicator, layer);

    buttons.Setup(kShijiButtonSetId, kShijiOkKind, kShijiCancelKind, kShijiButtonsX, kShijiButtonsY);
    buttons.parent = this;
    buttons.layer = layer;
    for (CDlgButton& b : buttons.buttons) b.layer = layer;
    RegisterDialogButtons(buttons);
    // OK stays disabled until SelectAbility has accepted an ability.
    buttons.buttons[0].SetEnabled(false);
}

void CCmdShijiDlgBase::Close() {
    // Makes a second call harmless, such as the destructor's after an explicit Close.
    if (!open_) return;
    open_ = false;
    // Takes back what PlaceContent registered, and so must run only when PlaceContent ran. A
    // control newly added as a child there needs its removal here.
    if (hasContent) {
        UnregisterDialogButtons(buttons);
        RemoveChild(&stepIndicator);
        balloon.CloseOnFrame();
        for (std::size_t i = 0; i < studentHover.size(); ++i) {
            RemoveChild(&studentHover[i]);
            RemoveChild(&teacherHover[i]);
        }
        abilities.Detach();
    }
    candidates.clear();
    CCmdDlgBase::Close();
}

// Counts 0-59 and wraps; Draw hands the count to the plates of the candidate skills.
void CCmdShijiDlgBase::Update() { pulse = (pulse + 1) % kShijiPulsePeriod; }

void CCmdShijiDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kShijiMouseRight)) {
        PlaySystemSe2();
        // Only leaves a request; RunLoop acts on it and clears it.
        cancelRequested = 1;
    }
}

void CCmdShijiDlgBase::OnAbilitySwitch() {
    for (int k = 0; k < 4; ++k)
        if (abilities.group.selected == abilities.buttons[static_cast<std::size_t>(k)]) {
            SelectAbility(k);
            return;
        }
}

void CCmdShijiDlgBase::SelectAbility(int ability) {
    // The controls are not set up without content, and repeating the same choice would only
    // restart the pulse, so both leave at once.
    if (!hasContent || ability == chosen || ability < 0 || ability > 3) return;
    const CBushou* s = FindBushou(student);
    // Takes the earlier choice off the screen; the first choice skips this because chosen is still
    // 4. The gauge's fraction 0 stays, as the held experience does not depend on the choice.
    if (chosen >= 0 && chosen <= 3) {
        const auto c = static_cast<std::size_t>(chosen);
        SetAbilityRow(3 + chosen, student, chosen);
        texts[10 + c].SetText("");
        gauges[c].fractions[1] = 0.0f;
    }
    chosen = ability;
    buttons.buttons[0].SetEnabled(true);
    abilityChosen = true;
    const auto k = static_cast<std::size_t>(ability);
    // Starts at 0, so the display shows no gain if the call leaves it unwritten. The return value
    // is ignored; only the amount is used.
    int gain = 0;
    (void)TryLearnFromBushou(&gain, nullptr, student, teacher, ability);
    char text[32] = {};
    FormatSignedParam(text, sizeof text, gain, false, true);
    texts[10 + k].SetText(text);
    const int experience = ShijiExperience(s, ability);
    // The preview is cut at the end of the bar: with 85 held and a gain of 30 it is min(115, 100)
    // - 85 = 15, or 0.15, while the text beside it still shows the full 30. A negative gain fails
    // the range test and leaves the preview at 0.
    const float preview = static_cast<float>(std::min(experience + gain, 100) - experience) / 100.0f;
    if (preview >= 0.0f && preview <= 1.0f) gauges[k].fractions[1] = preview;
    // This call takes the teacher before the student, the reverse of the chance functions. It must
    // come before the skill chance, which is 0 when the list is empty.
    ListLearnableSkills(&candidates, teacher, student, ability);
    skillChance = GetShijiSkillChance(student, teacher, !candidates.empty());
    ShijiFormat(text, sizeof text, kShijiChanceFormat, skillChance);
    rows[2].SetItemText(1, text);
    // Reaching 100 shows the ability one higher: 85 + 30 passes it, so 72 appears as 73 in the
    // rise colour. This changes the row's text only, not the officer.
    if (experience + gain >= 100 && s != nullptr) {
        (void)std::snprintf(text, sizeof text, "%d", s->GetAbility(ability) + 1);
        rows[3 + k].SetItemText(1, text);
        rows[3 + k].value.colourSlot = kShijiRiseStyle;
    }
    // Starts the new candidates' pulse from its first frame.
    pulse = 0;
}

void CCmdShijiDlgBase::UpdateSkillBalloon() {
    // Hidden first, so every early return and a search without a match leave no balloon from the
    // previous pass.
    balloon.SetVisible(false);
    if (!hasContent) return;
    const CCmnControl* hovered = GetWindowLayers().hovered;
    if (hovered == nullptr) return;
    for (int i = 0; i < kShijiSkills; ++i) {
        const auto is = static_cast<std::size_t>(i);
        // The value 2 means that neither cell of this skill is hovered.
        std::size_t side = 2;
        if (hovered == &studentHover[is]) side = 0;
        else if (hovered == &teacherHover[is]) side = 1;
        if (side == 2) continue;
        const SViewRect cell = ShijiCellRect(side, i);
        // The balloon lies on the frame, not in the dialog, so the dialog's absolute position is
        // added to the cell's. Subtracting the balloon's height sets its lower edge on the cell's
        // top.
        const SViewPoint at = GetAbsolutePosition(*this);
        balloon.skillId = i;
        balloon.x = at.x + cell.x;
        balloon.y = at.y + cell.y - balloon.height;
        balloon.SetVisible(true);
        return;
    }
}

bool CCmdShijiDlgBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    bool ok = false;
    for (;;) {
        layers.UpdateMouse();
        UpdateSkillBalloon();
        const CCmnControl* captured = layers.activated;
        // With no activated control the id is -1, which matches neither button.
        const int decided = captured != nullptr ? captured->GetId() : -1;
        // The range test repeats what the disabled button expresses, so a choice of 4 can never
        // reach the request.
        if (decided == kShijiOkId && chosen >= 0 && chosen <= 3) {
            ok = true;
            break;
        }
        if (decided == kShijiCancelId) break;
        if (cancelRequested != 0) {
            // Cleared so that a later run does not cancel at its first pass.
            cancelRequested = 0;
            break;
        }
        UpdateSkillBalloon();
        // A nonzero result means the frame loop is stopping; this counts as a cancel, and the
        // request's kind is left alone.
        if (RunFrame() != 0) return false;
    }
    if (ok && request != nullptr) request->kind = chosen;
    return ok;
}

// Refills one side's prims on each Draw. They are members and keep their state between frames, so
// each part that may be missing has to be hidden explicitly.
void CCmdShijiDlgBase::DrawOfficer(std::size_t side, int officer, float px, float py) {
    SShijiSkillTablePrims::SOfficer& p = prims.officers[side];
    const CBushou* o = FindBushou(officer);
    SetPlateSprite(&p.plate, {px, py}, {static_cast<float>(kShijiPanelWidth), static_cast<float>(kShijiPanelHeight)});
    const SPrimPoint facePos{px + 8.0f, py + 20.0f};
    const SPrimPoint faceSize{186.0f, 90.0f};
    // The face is shown again only if the painter reports success, so a missing officer or
    // portrait leaves the spot empty.
    p.face.SetHidden(true);
    if (o != nullptr && DrawBushouFaceMedium(&p.face, GetBushouKaoId(o, 1), &facePos, &faceSize, side == 0 ? 8 : 9))
        p.face.SetHidden(false);
    DrawBushouForceFlag(&p.flag, {px + 204.0f, py + 40.0f}, o != nullptr ? officer : -1);
    const int tactic = ShijiTactic(o);
    CTextLayout* layout = GetTextLayout();
    // Without a tactic or a text layout both the icon and the name are hidden; otherwise those of
    // an earlier frame could remain.
    if (tactic < 0 || layout == nullptr) {
        p.tacticIcon.SetHidden(true);
        p.tacticName.SetHidden(true);
        return;
    }
    const SPrimPoint iconAt{px + 202.0f, py + 72.0f};
    SetNumberedIconSprite(&p.tacticIcon, iconAt, 180.0f, 1, 1.0f, 1.0f);
    // The icon is 180 wide, so an offset of 90 with the top-centre anchor centres the name on it.
    layout->Init(iconAt.x + 90.0f, iconAt.y + 2.0f, kShijiTextSize, kShijiTextSize, kShijiValueStyle, 18);
    layout->anchor = kAnchorTopCentre;
    (void)layout->Draw(&p.tacticName, GetTacticsName(tactic), 0.0f);
    p.tacticName.SetHidden(false);
}

void CCmdShijiDlgBase::Draw() {
    if (!IsVisible()) return;
    frame.Draw();
    // Nothing below has been placed when the officers were invalid.
    if (!hasContent) return;
    for (CPrtLineWWin& s : separators) s.Draw();
    for (CCmnBarWin& g : gauges) g.Draw();
    const SViewPoint at = GetAbsolutePosition(*this);
    const float ox = static_cast<float>(at.x);
    const float oy = static_cast<float>(at.y);
    DrawOfficer(0, student, ox + static_cast<float>(kShijiPanelX[0]), oy + kShijiPanelY);
    DrawOfficer(1, teacher, ox + static_cast<float>(kShijiPanelX[1]), oy + kShijiPanelY);
    const CBushou* s = FindBushou(student);
    const CBushou* t = FindBushou(teacher);
    for (int i = 0; i < kShijiSkills; ++i) {
        SShijiSkillTablePrims::SRow& r = prims.rows[static_cast<std::size_t>(i)];
        const CSkill* own = &GetGameData().skills[static_cast<std::size_t>(i)];
        // Candidates are matched by address: the list holds pointers that are compared with the
        // entries of the game's skill table. Index i is thus both the skill's id and its cell.
        const bool candidate = std::find(candidates.begin(), candidates.end(), own) != candidates.end();
        const SViewRect a = ShijiCellRect(0, i);
        const SViewRect b = ShijiCellRect(1, i);
        const SPrimPoint pa{ox + static_cast<float>(a.x), oy + static_cast<float>(a.y)};
        const SPrimPoint pb{ox + static_cast<float>(b.x), oy + static_cast<float>(b.y)};
        const float half = static_cast<float>(kShijiCellWidth) / 2.0f;
        // A plate that is not a candidate gets -1 in place of the pulse. The teacher's plates
        // below pass no highlight prim at all, since only the student's skills can be raised.
        DrawSkillLevelPlate(&r.studentPlate, pa, static_cast<float>(kShijiCellWidth), {pa.x + half, pa.y + 3.0f},
                            kShijiSkillTextSize, &r.studentText, s, i, 1.0f, 1.0f, &r.highlight, candidate ? pulse : -1);
        DrawSkillLevelPlate(&r.teacherPlate, pb, static_cast<float>(kShijiCellWidth), {pb.x + half, pb.y + 3.0f},
                            kShijiSkillTextSize, &r.teacherText, t, i, 1.0f, 1.0f, nullptr, 0);
    }
    // All the plates, faces and flags go in as one range, and only while the draw list has a free
    // one. With a full list they are left out for this frame, but the headings, rows and texts are
    // still drawn.
    if (g_Prim2DContext != nullptr && g_Prim2DContext->RangeCount() < kDrawListMaxRanges) QueueControlPrims(&prims);
    for (CKoumokuString& h : headings) h.Draw();
    for (CKoumokuParamString& r : rows) r.Draw();
    for (CParamString& p : texts) p.Draw();
}

bool RunShijiDialog(SShijiRequest* request) {
    RecordCall("Dialog CCmdShijiDlgBase");
    // The call is logged before this test, so a null request is recorded too.
    if (request == nullptr) return false;
    // An installed double answers before any dialog is built, so neither the window nor the filter
    // manager is touched.
    if (ShijiDouble()) return ShijiDouble()(*request);
    CCmnAnimeWindowWithFilter<CCmdShijiDlgBase> dialog;
    // Has to precede Open, which reads the officers from the request while setting up.
    dialog.request = request;
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.Close();
    return ok;
}

void InstallShijiDialogDouble(std::function<bool(SShijiRequest&)> stand) { ShijiDouble() = std::move(stand); }
