// The choice windows: a question and two or three answers as wide text buttons; the runner
// returns the index of the answer the player clicks. There is no cancel. Main thread only.
#pragma once

#include <cstdint>

#include "ui/system/yes_no_box.h"

inline constexpr int kChoiceFirstId = 136;
// The run ended with the frame loop before an answer was clicked: no caller may take it for one.
inline constexpr int kChoiceNoAnswer = -2;

class CStringButtonChoice : public CStringButtonBase {
public:
    void Draw() override;

    CPrimStretch3 plate;
};

// The two- and three-answer windows share one design; Answers is 2 or 3.
template <int Answers>
class TEventSelectChoiceWinBase : public CCmnWindow {
public:
    static constexpr int kHeight = Answers == 2 ? 206 : 246;
    static constexpr int kWidth = 482;

    TEventSelectChoiceWinBase();
    // The question (at most 2047 bytes; null: empty) and each answer (at most 64 bytes).
    void SetTexts(const char* question, const char* const* answers);
    void Open() override;
    void Close() override;
    void Draw() override;
    bool RunLoop();

    CStringButtonChoice buttons[Answers];
    SPopupBoxLook look;
    CTextLabel label;
    char text[kPopupTextBytes] = {};
    std::int32_t chosen = kChoiceNoAnswer;
    CFilter filter;
};
using CEventSelect2ChoiceWinBase = TEventSelectChoiceWinBase<2>;
using CEventSelect3ChoiceWinBase = TEventSelectChoiceWinBase<3>;
extern template class TEventSelectChoiceWinBase<2>;
extern template class TEventSelectChoiceWinBase<3>;

// Kind 2 or 3 with that many answer texts: the index of the answer clicked, or kChoiceNoAnswer
// when the frame loop ended the run; any other kind -1, and nothing is shown.
[[nodiscard]] int RunChoiceBox(const char* question, int kind, const char* const* answers);
// For tests: a stand-in that answers RunChoiceBox in place of the window (null: the window).
using ChoiceBoxDouble = int (*)(const char* question, int kind, const char* const* answers);
void InstallChoiceBoxDouble(ChoiceBoxDouble stand);
