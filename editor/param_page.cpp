/*
 * Steps or types four ability numbers and writes each change straight into the record, so the
 * button texts are always rebuilt from the record. Open saves the starting values before an edit
 * can happen, and the second function given to RunPage in RunLoop writes them back on Cancel.
 * Input deals with the arrows frame by frame, while RunLoop opens the number input for a clicked
 * value; both finish with RefreshValues.
 */
#include "editor/param_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/frame_stack.h"
#include "data/entry_bushou.h"
#include "editor/edit_anime_win.h"
#include "editor/value_rows.h"
#include "sound/sound_entry.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/number_input.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kParamPageLeftKind = 118;
constexpr int kParamPageRightKind = 119;
constexpr int kParamPageLabels[kParamPageRows] = {551, 552, 537, 553};
constexpr int kParamPageRowStep = 62;

// A stored 0 reads as 1 and 120 as 100, and a missing record gives 1, so Open and RefreshValues
// work without a record. The backup is read through this too, so Cancel writes back values within
// 1-100.
int ParamPageAbility(const CEntryBushou* e, int n) { return e != nullptr ? std::clamp(e->GetAbility(n), 1, 100) : 1; }

}  // namespace

CBushouParamEditWin::CBushouParamEditWin()
    : CBushouEditPage({kParamPageGuide, kParamPageOk, kParamPageCancel, {332, 117, 336, 294}}) {}

void CBushouParamEditWin::Open() {
    OpenFrame();
    for (int n = 0; n < kParamPageRows; ++n) {
        const auto i = static_cast<std::size_t>(n);
        CStringButton& value = values[i];
        // The ids run 2986-2989, just below OK at 2990, and RunLoop subtracts the first one to get
        // the row; a fifth row would take the id of OK.
        value.SetId(kParamPageFirstValue + n);
        value.x = 517;
        value.y = 157 + kParamPageRowStep * n;
        value.width = 90;
        value.height = 28;
        value.SetVisible(true);
        value.SetEnabled(true);
        AddChild(&value, kWindowLayerCount);
        backup[i] = ParamPageAbility(record, n);
    }
    for (int n = 0; n < kParamPageRows; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // The left arrows share one id and the right arrows another, so Input has to find the row
        // by the control's address and takes only the direction from the id.
        lefts[i].Setup(kValueRowLeftArrowId, kParamPageLeftKind, 489, 161 + kParamPageRowStep * n, 1.0f);
        rights[i].Setup(kValueRowRightArrowId, kParamPageRightKind, 615, 161 + kParamPageRowStep * n, 1.0f);
        for (CImageButton* arrow : {&lefts[i], &rights[i]}) {
            arrow->SetEnabled(true);
            AddChild(arrow, kWindowLayerCount);
        }
    }
    RefreshValues();
}

void CBushouParamEditWin::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (std::size_t i = 0; i < values.size(); ++i) {
        layers.RemoveView(&values[i]);
        layers.RemoveView(&lefts[i]);
        layers.RemoveView(&rights[i]);
    }
    CloseFrame();
}

void CBushouParamEditWin::RefreshValues() {
    char text[8] = {};
    for (int n = 0; n < kParamPageRows; ++n) {
        (void)std::snprintf(text, sizeof text, "%d", ParamPageAbility(record, n));
        values[static_cast<std::size_t>(n)].SetText(text);
    }
}

void CBushouParamEditWin::Draw() {
    if (!IsVisible()) return;
    DrawPanel();
    const SPrimPoint at = ControlOrigin(*this);
    for (int n = 0; n < kParamPageRows; ++n) {
        CTextLabel& label = labels[static_cast<std::size_t>(n)];
        label.glyphSize = 20.0f;
        label.colourSlot = 13;
        label.SetText(GetSystemText(kParamPageLabels[n]));
        // The label is 20 high and starts 4 below the top of the 28 high value button, which
        // centres it on the row; both move by the same row step.
        label.Draw(0, kDrawKeyDefault, static_cast<int>(at.x) + 413, static_cast<int>(at.y) + 161 + kParamPageRowStep * n, 40,
                   20);
    }
}

void CBushouParamEditWin::Input() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    const CMouseState* mouse = GetMouseState();
    const bool fresh = mouse != nullptr && (mouse->pressed & kMouseLeft) != 0;
    const bool repeat = mouse != nullptr && (mouse->repeat & kMouseLeft) != 0;
    if ((fresh || repeat) && IsMouseInClient() && record != nullptr && layers.hovered != nullptr) {
        for (int n = 0; n < kParamPageRows; ++n) {
            const auto i = static_cast<std::size_t>(n);
            if (layers.hovered != &lefts[i] && layers.hovered != &rights[i]) continue;
            const SValueRowStep step = StepValueRow(ParamPageAbility(record, n), 1, 100, layers.hovered->GetId(), fresh);
            if (step.sound) (void)PlaySe(kValueRowRepeatSound);
            if (step.changed) record->SetAbility(n, step.value);
            RefreshValues();
            break;
        }
    }
    PressCancelWhenAsked();
}

bool CBushouParamEditWin::RunLoop() {
    return RunPage(
        [this](int fired) {
            // Id 2988 gives row 2; an id outside 2986-2989 falls outside the rows and is ignored.
            const int row = fired - kParamPageFirstValue;
            if (row < 0 || row >= kParamPageRows || record == nullptr) return;
            GetActiveFrame().layers.ClearFocus();
            const SViewPoint at = GetAbsolutePosition(*this);
            // 185 is the button's top 157 plus its height 28, so the position is level with the
            // lower edge of the clicked value: at.y + 247 for row 1.
            const std::int32_t position[2] = {at.x + 468, at.y + 185 + kParamPageRowStep * row};
            const auto current = static_cast<std::uint32_t>(ParamPageAbility(record, row));
            bool cancelled = false;
            const std::uint32_t typed = RunNumberInput(1, 100, current, position, &cancelled);
            // A cancelled input leaves the record alone, and the number is tested against the
            // range while still unsigned, before the cast.
            if (!cancelled && typed >= 1 && typed <= 100) record->SetAbility(row, static_cast<int>(typed));
            RefreshValues();
        },
        [this] {
            for (int n = 0; n < kParamPageRows; ++n) record->SetAbility(n, backup[static_cast<std::size_t>(n)]);
        });
}
