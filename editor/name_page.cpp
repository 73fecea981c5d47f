/*
 * Edits three names of an officer through a text prompt opened from each name's button. RunLoop
 * maps the button id to a field and AskName repeats the prompt until StoreNamePageText accepts the
 * text or the prompt is cancelled. An accepted name goes into the record at once, so Open copies
 * the names beforehand and Cancel writes those copies back. The field's enum value serves as index
 * for the table, the buttons and the backup alike.
 */
#include "editor/name_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/entry_bushou.h"
#include "editor/edit_anime_win.h"
#include "editor/entry_edit.h"
#include "editor/name_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kNamePagePromptTail = 1437;
// Four bytes are two double-byte characters, the only kind the checks accept for these names.
constexpr int kNamePageByteLimit = 4;

struct SNamePageRow {
    int label;
    int labelY;
    int buttonY;
    int kind;
    std::uint32_t refused;
};
// Indexed by ENamePageField, so the rows must keep the enum's order: family, given, style.
constexpr SNamePageRow kNamePageRows[3] = {
    {1031, 143, 139, kNameTextFamily, 10068},
    {1020, 201, 197, kNameTextGiven, 10069},
    {847, 259, 255, kNameTextStyle, 10070},
};

const char* NamePageSystem(int n) {
    const char* text = GetSystemText(n);
    return text != nullptr ? text : "";
}

// Returns the record's own buffer, not a copy, so the text changes as soon as a name is stored.
char* NamePageField(CEntryBushou& e, ENamePageField field) {
    switch (field) {
        case ENamePageField::kFamily: return e.familyName;
        case ENamePageField::kGiven: return e.givenName;
        case ENamePageField::kStyle: return e.secondName;
    }
    return e.familyName;
}

void NamePageSet(CEntryBushou& e, ENamePageField field, const char* text) {
    switch (field) {
        case ENamePageField::kFamily: e.SetFamilyName(text); break;
        case ENamePageField::kGiven: e.SetGivenName(text); break;
        case ENamePageField::kStyle: e.SetSecondName(text); break;
    }
}

}  // namespace

bool StoreNamePageText(CEntryBushou& entry, ENamePageField field, const char* typed) {
    const SNamePageRow& row = kNamePageRows[static_cast<int>(field)];
    // The check comes before the setter, so a refused text never touches the record.
    if (!CheckNameText(row.kind, typed)) return false;
    NamePageSet(entry, field, typed);
    return true;
}

CBushouNameEditWin::CBushouNameEditWin()
    : CBushouEditPage({kNamePageGuide, kNamePageOk, kNamePageCancel, {272, 103, 456, 332}}) {}

void CBushouNameEditWin::Open() {
    OpenFrame();
    for (std::size_t i = 0; i < nameButtons.size(); ++i) {
        CStringButton& button = nameButtons[i];
        button.SetId(kNamePageFamilyButton + static_cast<int>(i));
        button.x = 412;
        button.y = kNamePageRows[i].buttonY;
        button.width = 130;
        button.height = 28;
    }
    for (std::size_t i = 0; i < backup.size(); ++i) {
        backup[i].fill('\0');
        if (record != nullptr) {
            const char* name = NamePageField(*record, static_cast<ENamePageField>(i));
            // Copies at most 15 bytes into the zero-filled 16-byte buffer, which leaves a
            // terminator whatever the name's length.
            std::memcpy(backup[i].data(), name, std::min<std::size_t>(std::strlen(name), backup[i].size() - 1));
        }
    }
    RefreshNames();
    for (CStringButton& button : nameButtons) {
        button.SetVisible(true);
        button.SetEnabled(true);
        AddChild(&button, kWindowLayerCount);
    }
}

void CBushouNameEditWin::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CStringButton& button : nameButtons) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    CloseFrame();
}

void CBushouNameEditWin::Draw() {
    if (!IsVisible()) return;
    DrawPanel();
    const SPrimPoint at = ControlOrigin(*this);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        CTextLabel& label = labels[i];
        label.glyphSize = 20.0f;
        label.colourSlot = 13;
        label.SetText(NamePageSystem(kNamePageRows[i].label));
        label.Draw(0, kDrawKeyDefault, static_cast<int>(at.x) + 308, static_cast<int>(at.y) + kNamePageRows[i].labelY, 80, 20);
    }
}

void CBushouNameEditWin::Input() { PressCancelWhenAsked(); }

void CBushouNameEditWin::RefreshNames() {
    for (std::size_t i = 0; i < nameButtons.size(); ++i)
        nameButtons[i].SetText(record != nullptr ? NamePageField(*record, static_cast<ENamePageField>(i)) : "");
}

// Each pass starts the prompt from the stored name with an empty buffer, so a refused text is not
// offered again. Cancelling leaves the stored name as it was.
void CBushouNameEditWin::AskName(ENamePageField field) {
    if (record == nullptr) return;
    const SNamePageRow& row = kNamePageRows[static_cast<int>(field)];
    char prompt[32] = {};
    (void)std::snprintf(prompt, sizeof prompt, "%s%s", NamePageSystem(row.label), NamePageSystem(kNamePagePromptTail));
    for (;;) {
        char typed[32] = {};
        if (!RunTextInput(typed, sizeof typed, prompt, kNamePageByteLimit, 0, NamePageField(*record, field))) break;
        if (StoreNamePageText(*record, field, typed)) break;
        TellEntryEdit(GetMessage(row.refused));
        // Runs a frame between the refusal and the next prompt; a nonzero result gives up the
        // retry and keeps the stored name.
        if (RunFrame() != 0) break;
    }
    RefreshNames();
}

bool CBushouNameEditWin::RunLoop() {
    return RunPage(
        [this](int fired) {
            // Ids 2977-2979 become fields 0-2: 2978 - 2977 = 1 is the given name. This relies on
            // Open numbering the buttons in enum order.
            if (fired < kNamePageFamilyButton || fired >= kNamePageFamilyButton + 3) return;
            GetActiveFrame().layers.ClearFocus();
            AskName(static_cast<ENamePageField>(fired - kNamePageFamilyButton));
        },
        [this] {
            // Cancel goes through the same setters as an accepted name but skips the check, so an
            // earlier name that the check would refuse still comes back.
            for (std::size_t i = 0; i < backup.size(); ++i) NamePageSet(*record, static_cast<ENamePageField>(i), backup[i].data());
        });
}
