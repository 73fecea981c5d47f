/*
 * Runs a modal question box and returns the index of the answer clicked. RunChoiceBox picks the
 * two- or three-answer window by kind and hands it to RunAnimatedPopup with two callbacks: one
 * fills the texts, the other reads the result. The result travels through the chosen field, which
 * RunLoop writes when a button is activated or the frame loop ends. Button ids follow one another
 * from kChoiceFirstId, so Open turns an answer index into an id and RunLoop turns it back by
 * subtraction.
 */
#include "ui/system/choice_box.h"

#include <cstring>

#include "app/run_frame.h"
#include "text/big5_text.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/popup_run.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The plate by visual state: normal, hovered, pressed, disabled, pressed and hovered, hovered and
// disabled.
constexpr RSC_SPRITE_ID kChoicePlates[6] = {415, 416, 417, 418, 415, 418};

}  // namespace

void CStringButtonChoice::Draw() {
    if (!IsVisible()) return;
    // A state outside 0 to 5 falls back to the normal plate, which keeps the table index in range;
    // the label still gets the state as it came.
    const int visual = GetVisualState();
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    (void)PaintStretch3(&plate, kChoicePlates[visual >= 0 && visual < 6 ? visual : 0], {x, y},
                        {static_cast<float>(width), static_cast<float>(height)}, 16.0f, 16.0f, 16.0f, true);
    QueueControlPrims(&plate);
    // The text is inset 24 on both sides, so a 448 wide button leaves 400 for it.
    label.Draw(visual, -1, at.x + 24, at.y + 8, width - 48, 20);
}

template <int Answers>
TEventSelectChoiceWinBase<Answers>::TEventSelectChoiceWinBase() {
    layer = kPopupBoxLayer;
    SetupPopupBoxLabel(label, text);
}

template <int Answers>
void TEventSelectChoiceWinBase<Answers>::SetTexts(const char* question, const char* const* answers) {
    // The constructor passed this same buffer to the label's setup, so the question is changed in
    // place. The copy limit is one byte below the buffer size, which keeps room for the ending
    // zero.
    std::memset(text, 0, sizeof text);
    (void)CopyBig5Text(text, sizeof text, question, sizeof text - 1);
    // A null table gives every button a null text; any other table must hold at least Answers
    // entries.
    for (int i = 0; i < Answers; ++i) buttons[i].SetText(answers != nullptr ? answers[i] : nullptr);
}

template <int Answers>
void TEventSelectChoiceWinBase<Answers>::Open() {
    const SViewPoint at = GetPopupBoxPosition(kWidth, kHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kWidth, kHeight});
    CCmnWindow::Open();
    for (int i = 0; i < Answers; ++i) {
        CStringButtonChoice& button = buttons[i];
        button.SetId(kChoiceFirstId + i);
        button.x = 17;
        // Rows are 50 apart: the answers start at 96, 146 and 196. With a height of 36 the last
        // one ends at 182 of 206 in the two-answer window and at 232 of 246 in the three-answer
        // one.
        button.y = 96 + 50 * i;
        button.width = 448;
        button.height = 36;
        AttachBoxButton(*this, button);
    }
}

template <int Answers>
void TEventSelectChoiceWinBase<Answers>::Close() {
    // Undoes the attaching in Open, and does so before the window itself closes.
    for (CStringButtonChoice& button : buttons) DetachBoxButton(button);
    CCmnWindow::Close();
}

template <int Answers>
void TEventSelectChoiceWinBase<Answers>::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    BackdropPrim::Queue(-1);
    SetDlgWinBack(&look.back, {x, y}, {static_cast<float>(kWidth), static_cast<float>(kHeight)}, true);
    SetPanelFrame(&look.bar, {x + 16.0f, y + 81.0f}, 450.0f);
    QueueControlPrims(&look);
    label.Draw(0, -1, at.x + 41, at.y + 16, 400, 20);
}

template <int Answers>
bool TEventSelectChoiceWinBase<Answers>::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.GetActivatedControlId();
        // With three answers the ids 136 to 138 count, and 137 gives answer 1. Any other id is
        // ignored and the loop goes on to the next frame.
        if (id >= kChoiceFirstId && id < kChoiceFirstId + Answers) {
            layers.ClearFocus();
            chosen = id - kChoiceFirstId;
            return true;
        }
        // The frame loop ends the run with no answer, never with the first one.
        if (RunFrame() != 0) {
            chosen = kChoiceNoAnswer;
            return false;
        }
    }
}

// The member bodies are in this file and the header declares both instances extern, so another
// answer count would need its own line here and there.
template class TEventSelectChoiceWinBase<2>;
template class TEventSelectChoiceWinBase<3>;

namespace {

template <int Answers>
int RunChoice(const char* question, const char* const* answers) {
    using Box = TEventSelectChoiceWinBase<Answers>;
    return RunAnimatedPopup<Box>([&](Box& box) { box.SetTexts(question, answers); },
                                 [](const Box& box) { return box.chosen; });
}

}  // namespace

namespace {
ChoiceBoxDouble g_choiceDouble = nullptr;
}  // namespace

void InstallChoiceBoxDouble(ChoiceBoxDouble stand) { g_choiceDouble = stand; }

int RunChoiceBox(const char* question, int kind, const char* const* answers) {
    // The double is asked before the kind is checked, so it also receives kinds the window would
    // refuse.
    if (g_choiceDouble != nullptr) return g_choiceDouble(question, kind, answers);
    if (kind == 2) return RunChoice<2>(question, answers);
    if (kind == 3) return RunChoice<3>(question, answers);
    // Differs from kChoiceNoAnswer (-2), so a caller can tell an unsupported kind from a run that
    // ended early.
    return -1;
}
