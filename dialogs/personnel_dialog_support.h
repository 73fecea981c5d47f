// What the personnel dialogs share: the caption a step writes into the caption bar, the city a
// map pick names, and the caption bar's third system button that the map choices show.
#pragma once

#include <array>
#include <vector>

#include "march/target_ref.h"
#include "ui/toolkit/text_label.h"

// The message (none for -1) into the caption bar's text, cut on a whole character.
void SetPersonnelCaption(int messageId);
// The first picked target that is a city (0-59), -1 none.
[[nodiscard]] int FirstPickedCity(const std::vector<STargetRef>& picks);
// The caption bar's third system button shown and enabled.
void ShowCaptionThirdButton();

// A labelled row of an appointment dialog, in 20-point text: its place and label (a system text).
struct SPersonnelRowPlace {
    int x;
    int y;
    int width;
    int label;
};
void SetupPersonnelRow(CKoumokuParamString& row, CCmnView* parent, const SPersonnelRowPlace& place);

// The officer lines of the appointment dialogs at one height: his name, his post and two labelled
// columns, each cut on a whole character; nobody shows them empty.
struct SPersonnelOfficerInfo {
    CParamString name;
    CParamString post;
    std::array<CKoumokuParamString, 2> rows{};
    std::array<int, 2> columns{};

    void Setup(CCmnView* parent, int y, int postX, int postWidth, const std::array<SPersonnelRowPlace, 2>& places,
               const std::array<int, 2>& rowColumns);
    void Show(int officerId);
    void Draw();

private:
    std::array<std::array<char, 40>, 4> texts_{};
};
