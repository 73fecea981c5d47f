// What the dialogs of the force's orders over a candidate (the development orders, popular
// support, training) share: the back, the city button, the officer-list button, the OK and back
// pair, the officer's name and five preview rows, the scroll list of the candidate's officers with
// one mark, the caption and the OK hint, and the list columns they compute for the officer list
// window. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/city.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hscroll_list.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kForceOrderDlgWidth = 850;
inline constexpr int kForceOrderDlgHeight = 530;

// One officer's card in an order dialog's list: the domestic card (a column row, the skill
// plate and the cost) or the stratagem card (his name, a column row and the skill plate).
class CListedDevOrderButton : public CBushouNaiseiButton {
public:
    enum : std::uint8_t { kDomesticCard = 0, kStratagemCard = 1 };
    struct Entry {
        std::int32_t key = -1;  // the officer
        std::uint8_t enabled = 1;
        std::int32_t style = 4;
        std::int32_t skillKind = -1;
        std::int32_t cost = 0;
        std::int32_t mark = -1;  // the mark on the card's corner, -1 none
        std::uint8_t look = kDomesticCard;
    };
    Entry entry;

    void Draw() override;

protected:
    void DrawLines(const SCard& card) override;
};

using CDevOrderOfficerList =
    CHScrollList<CListedDevOrderButton, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

// The candidate cities sorted for the city choice: by the column (ascending) first, then the
// larger gold, then the city id.
[[nodiscard]] std::vector<CCity*> SortOrderCities(const CRecordList<CCity, CCity::kCount>& cities, int column);
// The cities sorted stably by each (column, ascending) pass in turn: the last pass decides first.
[[nodiscard]] std::vector<CCity*> SortCitiesByColumns(const CRecordList<CCity, CCity::kCount>& cities,
                                                      std::initializer_list<std::pair<int, int>> passes);

// The city choice on the map: the sorted candidates, the city preselected (-1 none), the
// selection kind, its caller value and title message; the city picked or -1. A test may stand a
// double in its place (null puts the map's selection back).
using OrderCityChoice =
    std::function<int(const std::vector<CCity*>& cities, int current, int selectKind, int value, int title)>;
[[nodiscard]] int RunOrderCityChoice(const std::vector<CCity*>& cities, int current, int selectKind, int value,
                                     int title);
void InstallOrderCityChoiceDouble(OrderCityChoice stand);
// The map's city selection itself, with no double: the candidates (with the caller value, -1
// none), the city preselected (-1 none) and the selection kind; the city picked or -1.
[[nodiscard]] int PickOrderCityOnMap(const std::vector<CCity*>& cities, int current, int selectKind, int value);

// The envoy an adviser names from a list of officers: the player's officer as soon as he is met,
// else the first, passing over the adviser himself unless he is alone; -1 for an empty list.
template <class OfficerList>
[[nodiscard]] int FindAdvisedEnvoy(const OfficerList& list, int advisor, int player) {
    int found = -1;
    const bool skipAdvisor = list.size() > 1;
    for (const CBushou* o : list) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        if (id == player) return id;
        if (skipAdvisor && id == advisor) continue;
        if (found < 0) found = id;
    }
    return found;
}

// The figures a list column of the officer list window shows for one officer.
struct SOrderColumnFigures {
    int cost = 0;
    int days = 0;
    int gain = 0;
    int merit = 0;
};

class CCmdForceOrderDlg : public CCmdDlgBase {
public:
    [[nodiscard]] int MarkedOfficer() const;
    // The caption and the hint raised last (-1 none).
    [[nodiscard]] int CaptionMessage() const { return caption_; }
    [[nodiscard]] int HintMessage() const { return hint_; }

    SWinBack9 back;
    CImageButton chooseButton;
    CStringButton cityButton;
    CCmnButtonSet buttonSet;
    CImageListParamString officerName;
    std::array<CImageListKoumokuParamString, 5> previewRows{};
    CDevOrderOfficerList officerList;

protected:
    // The name the dialog's captions and hints are recorded under.
    explicit CCmdForceOrderDlg(const char* recordName) : recordName_(recordName) { layer = kCmdDlgLayer; }

    // The city button at (156, 16) with its handler, joined to the dialog.
    template <class Dialog>
    void PlaceCityButton(int buttonId, void (Dialog::*handler)()) {
        PlaceCityButtonControl(buttonId);
        cityButton.SetClickHandler(static_cast<Dialog*>(this), handler);
        AddChild(&cityButton, layer);
    }
    // The officer's name and the five preview rows with their captions.
    void PlaceOfficerRows(const std::array<const char*, 5>& captions);
    // Sets up the list over the entries the first time there are any.
    void SetUpList(int listId, const CDevOrderOfficerList::EntryList& entries, int listY = 338);
    // The list's entries renewed in place while their number stays, else laid out again.
    void RenewListEntries(const CDevOrderOfficerList::EntryList& entries);
    // The OK and back pair at the place, on the dialog's layer, registered for the clicks.
    void PlaceButtonSet(int setId, int okKind, int backKind, int px, int py);
    // The dimming filter's guide text, and its caption shown.
    void ShowGuide(int guideText);
    // The dimming filter's three system buttons hidden and enabled; then, for an acting officer
    // who is not the player's, the second shown, and with `withCity` the first as well, taking
    // the city it brings the view to (-1 none); the third always shown.
    void ShowSystemButtons(int actorId, bool withCity, int city);
    // A right click while the back button shows the kind asks the loop to go back.
    void RequestBackOnRightClick(int backKind);
    // The list, the OK and back pair, the city button and the officer-list button off the frame.
    void DetachOrderControls();
    // The officer of the list entry under the pointer, -1 none.
    [[nodiscard]] int HoveredListOfficer() const;
    // Every entry of the list enabled or not.
    void EnableListEntries(bool on);
    // The message as the dialog's caption (-1 the empty one), into the shared caption too.
    void ShowCaption(int message);
    void BeginHintPass();
    // One pass of a dialog's modal loop begun: the mouse dispatched over the layers and the hint
    // pass begun; the id of the control clicked in it, -1 none.
    [[nodiscard]] int BeginLoopPass();
    void RaiseHint(int message);
    // The officer list window over the eligible officers, on the dialog's tab set (with the
    // default tabs after it) and the given row value; the officer chosen there is marked.
    void ChooseFromOfficerList(const CRecordList<CBushou, CBushou::kCount>& eligible, int tab, int context = -1);
    // The text of a list column: 152 cost, 153 days, 154 gain, 179 merit; any other the empty text
    // with the key untouched.
    [[nodiscard]] const char* ColumnText(int column, const SOrderColumnFigures& figures, int* key);
    // The back and the panel separators at the heights given.
    void DrawBack(std::initializer_list<float> separatorY);
    void DrawOfficerRows();

    bool listSet_ = false;
    std::array<std::array<char, 40>, 5> rowTexts_{};

private:
    void PlaceCityButtonControl(int buttonId);

    const char* recordName_;
    int caption_ = -1;
    int hint_ = -1;
    int lastHint_ = -1;
    char captionText_[44] = {};
    char paramText_[40] = {};
    std::array<CPrimStretch3, 3> separators_{};
};
