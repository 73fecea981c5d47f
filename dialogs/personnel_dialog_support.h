// What the personnel dialogs share: the caption a step writes into the caption bar, the city a
// map pick names, and the caption bar's third system button that the map choices show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "march/target_ref.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

// The message (none for -1) into the caption bar's text, cut on a whole character.
void SetPersonnelCaption(int messageId);
// The first picked target that is a city (0-59), -1 none.
[[nodiscard]] int FirstPickedCity(const std::vector<STargetRef>& picks);
// The caption bar's third system button shown and enabled.
void ShowCaptionThirdButton();

// The dialog guide's text id on the filter's caption bar, as a personnel dialog's constructor
// sets it.
void SetPersonnelGuide(int guideText);
// A personnel dialog opened: its id and size at the dialog anchor for the anchor height, active,
// the base open; the caption bar's system buttons hidden and enabled.
void OpenPersonnelDialog(CCmdDlgBase& dialog, int id, int width, int height, int anchorHeight);
// The dialog's OK and back pair at its place on the dialog's layer, handed to the event layer.
void SetupPersonnelButtonSet(CCmnButtonSet& set, CCmnView* owner, int baseId, int kindA, int kindB, int px, int py);
// A dialog's key guide: the key-guide text (-1 none), a child of the dialog, hidden, since the
// game never leaves mouse input for the pad's.
void SetupPersonnelKeyGuide(CKeyGuideString& guide, CCmnView* owner, int keyGuideText);
// A right click in this pass (its sound played): the dialogs' cancel request.
[[nodiscard]] bool TakePersonnelRightClick();

// An officer's card of a scroll list: the entry the list copies in (the officer, whether he
// may be chosen and the badge on the card's corner) drawn by the card.
template <class Card>
class CListedBushouCard : public Card {
public:
    struct Entry {
        std::int32_t key = -1;  // the officer
        std::uint8_t enabled = 1;
        std::int32_t mark = -1;  // the card's badge, -1 none
    };
    Entry entry;

    void Draw() override {
        this->bushouId = entry.key;
        this->itemEnabled = entry.enabled != 0;
        this->mark = entry.mark;
        Card::Draw();
    }
};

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
