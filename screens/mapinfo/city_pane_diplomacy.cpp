/*
 * Turns the diplomacy records into the texts, marks and positions of the panes. Setup lays out the
 * fixed labels once; each Refresh then takes a new SPaneDiplomacy from ReadPaneDiplomacy, hides
 * the pane when it is not valid, and otherwise fills the labels. No Refresh here shows the pane
 * again, and a hidden pane is not refreshed by Update, so making it visible is left to whoever
 * owns it. Where a figure changes its number of digits, the parts after it move in steps of 10
 * units.
 */
#include "screens/mapinfo/city_pane_diplomacy.h"

#include <algorithm>
#include <cstdio>

#include "rules/diplomacy_demands.h"
#include "rules/diplomacy_lookups.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/city_values.h"
#include "screens/mapinfo/city_pane_domestic.h"
#include "screens/mapinfo/city_plate_queries.h"
#include "text/big5_text.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/text_tables.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kDiploGoodwillColumn = 17;
constexpr int kDiploFirstColumn = 15;
constexpr int kDiploSecondColumn = 16;
constexpr int kDiploAdviceColumn = 49;
constexpr int kDiploGoldCaption = 504;
constexpr int kDiploFoodCaption = 564;
constexpr int kDiploPrisonerCaption = 836;
constexpr int kDiploEdgeColour = 3;
constexpr int kDiploValueCap = 10;
constexpr int kDiploMarkerValueColour = 9;
constexpr int kDiploMarkerKind6Colour = 12;
constexpr int kDiploValueY = 6;
constexpr int kDiploMarkerY = 4;
constexpr int kDiploBackX = 28;
constexpr int kDiploBackY = 4;

int DiploInt(float value) { return static_cast<int>(value); }

// The record read is that of force, seen toward reference, so swapping the two asks for the other
// side's column. The key the lookup fills is not needed here.
const char* ForceColumn(int column, int force, int reference) {
    int key = 0;
    return GetForceColumnValue(column, FindForce(force), &key, reference);
}

void SetupDiploMarker(CCmnMarkerString* marker, const SPaneRect& rect) {
    marker->SetIdAndRect(-1, DiploInt(rect.x), DiploInt(rect.y), DiploInt(rect.width), DiploInt(rect.height));
    marker->value.glyphSize = 20.0f;
    marker->value.effect = 2;
    marker->value.colourSlot = kDiploMarkerValueColour;
    marker->SetEnabled(true);
    marker->SetText("");
}

// A marker with its text and kind at (x, y), shown.
void ShowDiploMarker(CCmnMarkerString* marker, int text, int kind, int x, int y) {
    marker->SetText(GetSystemText(text));
    marker->marker = kind;
    // Set on every call, because one marker can change its kind from refresh to refresh. The kinds
    // passed in this file (1, 4 and 5) all take colour 9.
    marker->value.colourSlot = kind == 6 ? kDiploMarkerKind6Colour : kDiploMarkerValueColour;
    marker->x = x;
    marker->y = y;
    marker->SetVisible(true);
}

// Visibility matters beyond drawing: the diplomacy view places its second marker by whether the
// first is visible.
void HideDiploMarker(CCmnMarkerString* marker) {
    marker->SetText("");
    marker->SetVisible(false);
}

}  // namespace

// The force ids and the values are filled in even when valid stays false, for instance for a city
// that is not the capital. CollectCaptives relies on this and tests only the force.
SPaneDiplomacy ReadPaneDiplomacy(int cityId) {
    SPaneDiplomacy d;
    const CCity* city = FindCity(cityId);
    d.force = GetCityForceId(city);
    d.playerForce = GetPlayerForceId();
    d.valid = city != nullptr && d.force >= 0 && GetForceCapitalIdById(d.force) == cityId;
    const CForce* player = FindForce(d.playerForce);
    if (player != nullptr && d.force >= 0) {
        // The lookups take an unsigned force id; the test for d.force >= 0 above keeps -1 from
        // turning into a huge index.
        const auto toward = static_cast<unsigned>(d.force);
        d.d1 = player->GetDiploValue1(toward);
        d.d2 = player->GetDiploValue2(toward);
        // The layouts only ask whether this value reaches 10, so 37 and 10 are treated alike; the
        // goodwill text shown comes from its own column.
        d.d3 = std::min(player->GetDiploValue3(toward), kDiploValueCap);
    }
    // The text of the column is copied into the struct, at most 31 of its 32 bytes.
    const int reference = d.playerForce >= 0 ? d.playerForce : -1;
    (void)CopyBig5Text(d.goodwillText.data(), d.goodwillText.size(),
                       ForceColumn(kDiploGoodwillColumn, d.force, reference), d.goodwillText.size() - 1);
    return d;
}

int GetIntimacyLabelOffset(int intimacy) {
    // Tested first because -100 would also pass the next test. By length, "-100" gives 0, "-45"
    // and "100" give -10, "45" and "-5" give -20, and "7" gives -30. The steps fit values from
    // -100 to 100.
    if (intimacy == -100) return 0;
    if (intimacy <= -10 || intimacy == 100) return -10;
    if (intimacy >= 0 && intimacy <= 9) return -30;
    return -20;
}

// ---------------------------------------------------------------------------------------------
// Goodwill and reinforcement

void CInfoCityShinzenWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&labels[0], kLayout[4], kPaneGoodwillCaption, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[1], kLayout[5], kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&labels[0]);
    AddPart(&labels[1]);
}

void CInfoCityShinzenWin::Refresh() {
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    if (!d.valid) {
        SetVisible(false);
        return;
    }
    labels[1].SetText(d.goodwillText.data());
}

// ---------------------------------------------------------------------------------------------
// Demand

void CInfoCityYoukyuuWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&labels[0], kLayout[4], kPaneGoodwillCaption, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[1], kLayout[5], kPaneNoCaption, kPaneValueColour, 0);
    SetupPaneLabel(&labels[2], kLayout[6], kDiploGoldCaption, kPaneCaptionColour, kDiploEdgeColour);
    SetupPaneLabel(&labels[3], kLayout[7], kPaneNoCaption, kPaneValueColour, 0);
    // The food pair stands on the same two rectangles as the gold pair, so the two must never be
    // shown together; Refresh picks one by demandMode.
    SetupPaneLabel(&labels[4], kLayout[6], kDiploFoodCaption, kPaneCaptionColour, kDiploEdgeColour);
    SetupPaneLabel(&labels[5], kLayout[7], kPaneNoCaption, kPaneValueColour, 0);
    for (CCmnString& label : labels) AddPart(&label);
}

void CInfoCityYoukyuuWin::Refresh() {
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    if (!d.valid) {
        SetVisible(false);
        return;
    }
    labels[1].SetText(d.goodwillText.data());
    char text[16];
    // Both amounts are written whatever the mode, so a change of demandMode only has to switch the
    // visibility below. A mode other than 0 or 1 hides both pairs.
    std::snprintf(text, sizeof(text), "%d", GetYoukyuuKinAmount(d.playerForce, d.force));
    labels[3].SetText(text);
    std::snprintf(text, sizeof(text), "%d", GetYoukyuuHyourouAmount(d.playerForce, d.force));
    labels[5].SetText(text);
    labels[2].SetVisible(demandMode == 0);
    labels[3].SetVisible(demandMode == 0);
    labels[4].SetVisible(demandMode == 1);
    labels[5].SetVisible(demandMode == 1);
}

// ---------------------------------------------------------------------------------------------
// Prisoner demand

void CInfoCityYoukyuuHoryoWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&labels[0], kLayout[4], kPaneGoodwillCaption, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[1], kLayout[5], kPaneNoCaption, kPaneValueColour, 0);
    SetupPaneLabel(&labels[2], kLayout[6], kDiploPrisonerCaption, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[3], kLayout[7], kPaneNoCaption, kPaneValueColour, 0);
    for (CCmnString& label : labels) AddPart(&label);
    listButton.Setup(-1, kPaneListButtonKind, DiploInt(kLayout[8].x), DiploInt(kLayout[8].y), 1.0f);
    listButton.SetClickHandler(this, &CInfoCityYoukyuuHoryoWin::OnListButton);
    // AddButton puts the button among the parts, which update and draw it, and also in Buttons,
    // where the mouse dispatch can reach it.
    AddButton(&listButton);
}

// The list is emptied before any early return, so a city without a force gives a count of 0 and
// not the caller's previous officers.
void CInfoCityYoukyuuHoryoWin::CollectCaptives(std::vector<CBushou*>& out) const {
    out.clear();
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    if (d.force < 0) return;
    (void)ListGundanBushou(&out, d.force, d.playerForce);
}

void CInfoCityYoukyuuHoryoWin::Refresh() {
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    if (!d.valid) {
        SetVisible(false);
        return;
    }
    labels[1].SetText(d.goodwillText.data());
    std::vector<CBushou*> list;
    CollectCaptives(list);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(list.size()));
    labels[3].SetText(text);
}

void CInfoCityYoukyuuHoryoWin::Update() {
    CCityPaneBase::Update();
    // The base update runs Refresh, which may just have hidden the pane; the captives are then not
    // collected again. The button's own update has already run by now, so the visibility set here
    // first counts for the draw that follows.
    if (!IsVisible()) return;
    std::vector<CBushou*> list;
    CollectCaptives(list);
    listButton.SetVisible(!list.empty());
}

void CInfoCityYoukyuuHoryoWin::OnListButton() {
    // Collected anew at the click, so the list follows the records of that moment and not those of
    // the last refresh.
    std::vector<CBushou*> list;
    CollectCaptives(list);
    RunPaneOfficerList(list, 0, 0, false);
}

// ---------------------------------------------------------------------------------------------
// Alliance and truce

void CInfoCityDoumeiWin::Setup() {
    // The truce pane uses this Setup and the Refresh below unchanged; it differs only in
    // SecondValue, MarkerText and MarkerKind.
    BeginSetup();
    SetupPaneLabel(&labels[0], kLayout[4], kPaneGoodwillCaption, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[1], kLayout[5], kPaneNoCaption, kPaneValueColour, 0);
    SetupPaneLabel(&labels[2], kLayout[7], kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&labels[0]);
    AddPart(&labels[1]);
    SetupDiploMarker(&marker, kLayout[6]);
    AddPart(&marker);
    AddPart(&labels[2]);
}

const char* CInfoCityDoumeiWin::SecondValue(const SPaneDiplomacy& d) const {
    return ForceColumn(kDiploFirstColumn, d.force, d.playerForce);
}

const char* CInfoCityTeisenWin::SecondValue(const SPaneDiplomacy& d) const {
    return ForceColumn(kDiploSecondColumn, d.playerForce, d.force);
}

void CInfoCityDoumeiWin::Refresh() {
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    // SecondValue passes this force's record on to the column lookup, so the pane also hides when
    // the record cannot be found.
    if (!d.valid || FindForce(d.force) == nullptr) {
        SetVisible(false);
        return;
    }
    goodwill = d.d3;
    labels[1].SetText(d.goodwillText.data());
    labels[2].SetText(SecondValue(d));
    // With a goodwill of 7 the marker stands at 108 and the second value at 160; at 10 they stand
    // at 118 and 170, the places in the layout table.
    const bool twoDigits = d.d3 >= 10;
    labels[2].x = twoDigits ? 170 : 160;
    labels[2].y = kDiploValueY;
    ShowDiploMarker(&marker, MarkerText(), MarkerKind(), twoDigits ? 118 : 108, kDiploMarkerY);
}

// ---------------------------------------------------------------------------------------------
// Breaking an agreement

void CInfoCityHakiWin::Setup() {
    BeginSetup();
    SetupDiploMarker(&firstMarker, kLayout[4]);
    SetupPaneLabel(&labels[0], kLayout[5], kPaneNoCaption, kPaneValueColour, 0);
    SetupDiploMarker(&secondMarker, kLayout[6]);
    SetupPaneLabel(&labels[1], kLayout[7], kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&firstMarker);
    AddPart(&labels[0]);
    AddPart(&secondMarker);
    AddPart(&labels[1]);
}

// Both agreements are shown at once, each with the player's force as the record read and the
// city's force as the reference.
void CInfoCityHakiWin::Refresh() {
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    if (!d.valid) {
        SetVisible(false);
        return;
    }
    diplo1 = d.d1;
    labels[0].SetText(ForceColumn(kDiploFirstColumn, d.playerForce, d.force));
    labels[1].SetText(ForceColumn(kDiploSecondColumn, d.playerForce, d.force));
    // The second pair moves with the digits of the first value: 9 puts its marker at 100 and its
    // value at 152, 12 puts them at 110 and 162. This test and the d1 > 9 below must split at the
    // same point to keep the distance of 52.
    labels[1].x = d.d1 < 10 ? 152 : 162;
    labels[1].y = kDiploValueY;
    ShowDiploMarker(&firstMarker, kPaneAllianceText, kPaneMarkerAlliance, DiploInt(kLayout[4].x),
                    DiploInt(kLayout[4].y));
    ShowDiploMarker(&secondMarker, kPaneTruceText, kPaneMarkerTruce, d.d1 > 9 ? 110 : 100, kDiploMarkerY);
}

// ---------------------------------------------------------------------------------------------
// Advice

void CInfoCityKankokuWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&label, kLabelRect, kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&label);
}

void CInfoCityKankokuWin::Refresh() {
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    if (!d.valid) {
        SetVisible(false);
        return;
    }
    int key = 0;
    // The city is found here, since valid is only set for an existing one.
    label.SetText(GetCityColumnValue(kDiploAdviceColumn, FindCity(cityId), &key, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Diplomacy view

void CInfoCityGaikouInfoWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&labels[0], kLayout[5], kPaneNoCaption, kPaneValueColour, 0);
    SetupPaneLabel(&labels[1], kLayout[6], kMiddleCaption, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[2], kLayout[7], kPaneNoCaption, kPaneValueColour, 0);
    for (CCmnString& label : labels) AddPart(&label);
    SetupDiploMarker(&firstMarker, kLayout[8]);
    SetupDiploMarker(&secondMarker, kLayout[9]);
    AddPart(&firstMarker);
    AddPart(&secondMarker);
    // Hidden until the first DrawBehind has given it a sprite and a position.
    back.SetHidden(true);
}

void CInfoCityGaikouInfoWin::Refresh() {
    const SPaneDiplomacy d = ReadPaneDiplomacy(cityId);
    if (!d.valid || FindForce(d.force) == nullptr) {
        SetVisible(false);
        return;
    }
    diplo1 = d.d1;
    diplo2 = d.d2;
    const bool other = d.playerForce >= 0 && d.playerForce != d.force;
    // Kept when the player has no force or owns this one: the fixed text then takes the room of a
    // two-character figure.
    int e = -20;
    if (other) {
        const int v = GetForceRulerIntimacy(d.playerForce, d.force);
        char text[16];
        std::snprintf(text, sizeof(text), "%d", v);
        labels[0].SetText(text);
        e = GetIntimacyLabelOffset(v);
    } else {
        labels[0].SetText(GetSystemText(kNoIntimacyText));
    }
    labels[0].x = DiploInt(kLayout[5].x);
    labels[0].y = kDiploValueY;
    labels[1].x = e + 100;
    labels[1].y = kDiploValueY;
    labels[2].SetText(d.goodwillText.data());
    labels[2].x = e + 124;
    labels[2].y = kDiploValueY;
    // Only the markers take this step, so it must come after the labels are placed. An intimacy of
    // 45 gives e = -20, the caption at 80 and the goodwill at 104; a goodwill value of 7 then
    // makes e -30 and puts the first marker at 118 and the second at 166.
    if (other && d.d3 < 10) e -= 10;
    offset = e;
    // An alliance wins over a truce when both values are set, as there is one marker for the two.
    if (d.d1 != 0) {
        ShowDiploMarker(&firstMarker, kPaneAllianceText, kPaneMarkerAlliance, e + 148, kDiploMarkerY);
    } else if (d.d2 != 0) {
        ShowDiploMarker(&firstMarker, kPaneTruceText, kPaneMarkerTruce, e + 148, kDiploMarkerY);
    } else {
        HideDiploMarker(&firstMarker);
    }
    // Reads the visibility just set above, so the first marker has to be settled before this.
    // Without it the second marker moves up into its place.
    const int secondX = e + (firstMarker.IsVisible() ? 196 : 148);
    const CGame& game = GetGameData();
    const CForce* force = FindForce(d.force);
    // The leader is tested before the members, so a leader that also counts as a member is marked
    // as leader; the target comes last.
    if (d.force == GetCoalitionLeader(game)) {
        ShowDiploMarker(&secondMarker, kLeaderText, kPaneMarkerAlliance, secondX, kDiploMarkerY);
    } else if (force != nullptr && IsCoalitionMember(*force)) {
        ShowDiploMarker(&secondMarker, kMemberText, kPaneMarkerAlliance, secondX, kDiploMarkerY);
    } else if (d.force == GetCoalitionTarget(game)) {
        ShowDiploMarker(&secondMarker, kTargetText, kPaneMarkerTarget, secondX, kDiploMarkerY);
    } else {
        HideDiploMarker(&secondMarker);
    }
}

void CInfoCityGaikouInfoWin::DrawBehind() {
    // Worked out at each draw, because the plate moves the pane and the sprite needs absolute
    // coordinates.
    const SViewPoint at = GetAbsolutePosition(*this);
    SetPrimSprite(g_RscStationTable, &back, kBackSprite,
                  SPrimPoint{static_cast<float>(at.x + kDiploBackX), static_cast<float>(at.y + kDiploBackY)});
    back.SetHidden(NoStationTable());
    (void)QueuePanePrims(&back, sizeof(back));
}
