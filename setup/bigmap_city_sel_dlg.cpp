/*
 * Shows the land map with a button per city and loops until a city or officer is picked or the
 * player leaves. SetMode must come before Run, since OpenDialog reads the mode, the lists and the
 * officer counts to decide which cities can be clicked. Run turns a click into a city and the mode
 * sends it on: mode 0 takes the city, mode 1 writes the officers' new places, the others offer an
 * officer list over the map. Update moves the balloon when hoveredCity changes and shows it only
 * while active is 1.
 */
#include "setup/bigmap_city_sel_dlg.h"

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "lists/bushou_list.h"
#include "setup/bigmap_positions.h"
#include "setup/new_game_setup.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Corps ids from 120 up stand for no corps and must be ruled out before indexing gundans.
constexpr int kNoCorps = 120;
constexpr int kFreePost = 14;
constexpr int kServingPost = 12;
constexpr int kDimLevel = 2;

// The map's place on the screen: full height, 16:9, centred across.
struct SMapPlace {
    int x0 = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;
};

// Everything follows from the screen height: at 2560 x 1080 the map is 1920 wide, starts at x 320
// and has scale 1; at 960 x 540 it is 960 wide, starts at 0 and has scale 0.5.
SMapPlace MapPlace() {
    SMapPlace place;
    place.height = GetScreenHeight();
    place.width = place.height * 16 / 9;
    place.x0 = (GetScreenWidth() - place.width) / 2;
    place.scale = static_cast<float>(place.height) / static_cast<float>(kBigmapHeight);
    return place;
}

// Takes a box from the 1920 x 1080 frame to the screen, cutting fractions off: city 0's {1557, 36,
// 36, 36} on a 960 x 540 screen becomes {778, 18, 18, 18}. There is no y offset because the map
// fills the height. The caller keeps city within 0-59.
SViewRect CityRect(const SMapPlace& place, int city) {
    const SBigmapCityBox& box = kBigmapCityBoxes[static_cast<std::size_t>(city)];
    const float s = place.scale;
    return {place.x0 + static_cast<int>(static_cast<float>(box.x) * s), static_cast<int>(static_cast<float>(box.y) * s),
            static_cast<int>(static_cast<float>(box.width) * s), static_cast<int>(static_cast<float>(box.height) * s)};
}

// The hovered state of a disabled button counts too, so a city that can't be chosen still enlarges
// its marker.
bool IsVisualEnlarged(int state) {
    return state == kButtonHovered || state == kButtonPressed || state == kButtonPressedHovered ||
           state == kButtonDisabledHovered;
}

void SetCaptionShown(bool on) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->Caption().SetVisible(on);
}

bool CaptionShown() {
    const CFilterWinMgr* manager = GetFilterWinMgr();
    return manager != nullptr && manager->Caption().visible != 0;
}

}  // namespace

// Paints nothing at rest, as the dialog's own Draw shows the normal marker. The enlarged one is
// 1.5 times the size about the same centre: a 36 x 36 button at (100, 100) gives 54 x 54 at (91,
// 91).
void CSetupMapButton::Draw() {
    if (!IsVisible() || IgnoresMouse()) return;
    if (!IsVisualEnlarged(GetVisualState())) return;
    const SViewRect r = GetAbsoluteRect();
    const float w = static_cast<float>(r.width) * 1.5f;
    const float h = static_cast<float>(r.height) * 1.5f;
    const SPrimPoint at{static_cast<float>(r.x) + (static_cast<float>(r.width) - w) / 2.0f,
                        static_cast<float>(r.y) + (static_cast<float>(r.height) - h) / 2.0f};
    PaintForceFlag(&flag, &initial, forceId, at, {w, h});
    QueueControlPrims(&flag, sizeof(flag));
    initial.Draw(0, kDrawKeyDefault, static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(w),
                 static_cast<int>(h));
}

// Keeps the two list pointers rather than copies, so both vectors must outlive Run. The counts
// start from zero each time and skip null officers and those without a city in range; with no
// officer list all stay 0, which leaves no city enabled in mode 2.
void CBigmapCitySelDlg::SetMode(int newMode, const std::vector<CCity*>* cities, const std::vector<CBushou*>* officers) {
    mode = newMode;
    cityList = cities;
    officerList = officers;
    officerCounts.fill(0);
    if (officers == nullptr) return;
    for (const CBushou* officer : *officers) {
        if (officer == nullptr) continue;
        const int city = officer->GetCityId();
        if (city >= 0 && city < kSetupCities) ++officerCounts[static_cast<std::size_t>(city)];
    }
}

// Follows city to corps to force and gives -1 as soon as a step leads nowhere: a city out of
// range, a corps of 120 or more, or a force id past the table.
int CBigmapCitySelDlg::HolderOf(int city) {
    if (city < 0 || city >= kSetupCities) return -1;
    const CGame& game = GetGameData();
    const int corps = game.cities[static_cast<std::size_t>(city)].gundanId;
    if (corps >= kNoCorps) return -1;
    const int force = game.gundans[static_cast<std::size_t>(corps)].forceId;
    return force < CForce::kCount ? force : -1;
}

// Centres the 188 wide balloon on the button and sets its top 208 above, which leaves 16 under its
// 192 height. A 36 x 36 button at (1000, 300) gives (924, 92). With the button at y 200 the top
// would be -8, less than 32, so the balloon goes below the button at 260. On a 1920 wide screen a
// left beyond 1700 becomes 1684.
SViewPoint CBigmapCitySelDlg::BalloonPlace(const SViewRect& button) {
    const int screenWidth = GetScreenWidth();
    int left = button.x + button.width / 2 - kBigmapBalloonWidth / 2;
    if (left < 32) {
        left = 32;
    } else if (left > screenWidth - 220) {
        left = screenWidth - 236;
    }
    int top = button.y - 208;
    if (top < 32) top = button.y + button.height + 24;
    return {left, top};
}

void CBigmapCitySelDlg::OpenDialog() {
    active = 1;
    hoveredCity = -1;
    resultCity = -1;
    resultOfficer = -1;
    // Read before the caption is hidden, so that CloseDialog can bring back the state found here.
    captionWasShown_ = CaptionShown();
    SetCaptionShown(false);

    SViewRect rect;
    InitCenteredDialogRect(&rect);
    layer = kBigmapLayer;
    SetIdAndRect(-1, rect);
    CCmnWindow::Open();
    filter.Show(kDimLevel, kBigmapLayer);
    filter.Hide();

    const SMapPlace place = MapPlace();
    CWindowLayerSet& layers = GetWindowLayers();
    for (int c = 0; c < kSetupCities; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const int force = HolderOf(c);
        const SViewRect r = CityRect(place, c);
        PaintForceFlag(&markers[i], &markerInitials[i], force, {static_cast<float>(r.x), static_cast<float>(r.y)},
                       {static_cast<float>(r.width), static_cast<float>(r.height)});
        CSetupMapButton& button = cityButtons[i];
        button.id = kBigmapCityButton + c;
        button.x = r.x;
        button.y = r.y;
        button.width = r.width;
        button.height = r.height;
        // The buttons go into the layers directly, without a parent, so the screen coordinates
        // from CityRect serve as they are.
        button.parent = nullptr;
        button.layer = kBigmapLayer;
        button.forceId = force;
        button.SetIgnoresMouse(false);
        bool enabled = false;
        // What enables a city depends on the mode: being in the city list, being home to a listed
        // officer, or being held by a force. A null city list leaves every city button disabled in
        // modes 0 and 1.
        if (mode == 0 || mode == 1) {
            if (cityList != nullptr)
                for (const CCity* city : *cityList) enabled = enabled || (city != nullptr && city->GetId() == c);
        } else if (mode == 2) {
            enabled = officerCounts[i] != 0;
        } else {
            enabled = force >= 0;
        }
        button.SetEnabled(enabled);
        layers.AddView(&button);
    }

    const SAnchor anchor = GetSelectWinAnchor(false);
    back.Setup(kBigmapBackButton, kSetupBackKind, anchor.x, anchor.y, 1.0f);
    back.SetPressSound(2);
    back.parent = nullptr;
    back.layer = kBigmapLayer;
    back.SetVisible(true);
    layers.AddView(&back);

    balloon.layer = kBigmapBalloonLayer;
    balloon.SetIdAndRect(kBigmapBalloonId, SViewRect{0, 0, kBigmapBalloonWidth, kBigmapBalloonHeight});
    balloon.Open();
    // The balloon only informs: it is opened once, inactive and hidden, and Update moves and shows
    // it.
    balloon.SetActive(false);
    balloon.SetVisible(false);
    mapCursor.SetVisible(false);
}

// The layers were given the addresses of member controls, so these must come out before the dialog
// is destroyed; Run calls this on each way out.
void CBigmapCitySelDlg::CloseDialog() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&mapCursor);
    layers.RemoveView(&back);
    for (CSetupMapButton& button : cityButtons) layers.RemoveView(&button);
    balloon.Close();
    filter.Hide();
    CCmnWindow::Close();
    SetCaptionShown(captionWasShown_);
}

void CBigmapCitySelDlg::Update() {
    const CCmnControl* hovered = GetWindowLayers().hovered;
    int city = -1;
    for (int c = 0; c < kSetupCities; ++c)
        if (hovered == &cityButtons[static_cast<std::size_t>(c)]) city = c;
    // The balloon is placed and filled only on a change of city, not on each frame the mouse rests
    // there.
    if (city == hoveredCity) return;
    hoveredCity = city;
    if (city < 0) {
        balloon.SetVisible(false);
        return;
    }
    const SViewPoint at = BalloonPlace(cityButtons[static_cast<std::size_t>(city)].GetAbsoluteRect());
    balloon.x = at.x;
    balloon.y = at.y;
    balloon.SetCity(city);
    balloon.SetVisible(active == 1);
}

void CBigmapCitySelDlg::Draw() {
    if (!IsVisible()) return;
    const SMapPlace place = MapPlace();
    const SRscSpriteRect* land = GetSetupSprite(kSetupLandMapSprite);
    // A missing land sprite leaves out only the land; the markers prepared in OpenDialog are
    // queued all the same.
    if (land != nullptr) {
        SetSprtFromRectSized(&mapImage, *land, SetupAtlas, {static_cast<float>(place.x0), 0.0f},
                             {static_cast<float>(place.width), static_cast<float>(place.height)});
        mapImage.SetHidden(false);
        QueueControlPrims(&mapImage, sizeof(mapImage));
    }
    for (int c = 0; c < kSetupCities; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        QueueControlPrims(&markers[i], sizeof(markers[i]));
        const SViewRect r = CityRect(place, c);
        markerInitials[i].Draw(0, kDrawKeyDefault, r.x, r.y, r.width, r.height);
    }
}

void CBigmapCitySelDlg::Input() {
    PressSetupBackWhenAsked(GetWindowLayers(), back);
}

// Modes 0 and 1 end with the first city clicked. In the other modes a list left without a choice
// gives -1, so chosen stays 0 and the loop goes on with the map.
std::uint8_t CBigmapCitySelDlg::Run() {
    OpenDialog();
    std::uint8_t chosen = 0;
    for (;;) {
        CWindowLayerSet& layers = GetWindowLayers();
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        int city = -1;
        for (int c = 0; c < kSetupCities; ++c)
            if (clicked == &cityButtons[static_cast<std::size_t>(c)]) city = c;
        if (city >= 0) {
            if (mode == 0) {
                resultCity = city;
                chosen = 1;
            } else if (mode == 1) {
                resultCity = PlaceOfficers(city);
                chosen = 1;
            } else if (mode == 2) {
                resultOfficer = PickOfficerInCity(city);
                chosen = resultOfficer >= 0 && resultOfficer < kSetupOfficers ? 1 : 0;
            } else {
                resultOfficer = PickOfficerOfCityForce(city);
                chosen = resultOfficer >= 0 && resultOfficer < kSetupOfficers ? 1 : 0;
            }
            if (chosen != 0) break;
        }
        // The back button is tested first, so it leaves without running another frame.
        if (clicked == &back || RunFrame() != 0) break;
    }
    CloseDialog();
    return chosen;
}

// Writes straight into the officers, so nothing is left for the caller to apply. A city without a
// holder skips the question and everyone arrives free. Agreeing gives officers of age post 12 and
// the city's corps; refusing gives them post 14 and no corps.
int CBigmapCitySelDlg::PlaceOfficers(int city) {
    active = 0;
    hoveredCity = -1;
    balloon.SetVisible(false);
    back.SetVisible(false);

    const int force = HolderOf(city);
    int joiningPost = kFreePost;
    int corps = -1;
    if (force >= 0) {
        CMessageManager& messages = GetMessageManager();
        messages.ClearArgs();
        messages.SetNumberArg(force, 0);
        if (RunYesNoBox(GetMessage(kBigmapJoinQuestion), true)) {
            joiningPost = kServingPost;
            const int cityCorps = GetGameData().cities[static_cast<std::size_t>(city)].gundanId;
            corps = cityCorps < kNoCorps ? cityCorps : -1;
        }
    }
    const int startYear = GetGameData().scenario.GetStartYear();
    if (officerList != nullptr) {
        for (CBushou* officer : *officerList) {
            if (officer == nullptr) continue;
            officer->cityId = static_cast<std::uint8_t>(city);
            officer->SetPresentCityId(city);
            // Officers not of age get the city as their home but stay free, without corps or
            // service year, whatever the answer was.
            if (IsEntryOfficerOfAge(*officer)) {
                officer->post = static_cast<std::uint8_t>(joiningPost);
                officer->gundanId = corps < 0 ? kNoId8 : static_cast<std::uint8_t>(corps);
                // A start year of 190 is stored; outside -400 to 300 the officer keeps the year he
                // had.
                if (startYear >= -400 && startYear <= 300)
                    officer->serviceStartYear = static_cast<std::int16_t>(startYear);
            } else {
                officer->post = kFreePost;
                officer->gundanId = kNoId8;
                officer->serviceStartYear = 0;
            }
        }
    }
    return city;
}

void CBigmapCitySelDlg::SetListStep(bool on) {
    mapCursor.SetVisible(false);
    active = on ? 0 : 1;
    // Cleared both ways, so that Update takes the next hover as a change and places the balloon
    // afresh once the map is live again.
    hoveredCity = -1;
    if (on) balloon.SetVisible(false);
    back.SetVisible(!on);
    for (CSetupMapButton& button : cityButtons) button.SetIgnoresMouse(on);
    if (on) {
        filter.Show(kDimLevel, kBigmapLayer);
    } else {
        filter.Hide();
    }
}

// Expects SetListStep(true) to have been called. Only leaving without a choice brings the map
// back; after a valid one it stays dimmed, as Run ends its loop at once and CloseDialog hides the
// filter.
int CBigmapCitySelDlg::PickFrom(const std::vector<CBushou*>& candidates) {
    const int officer = RunBushouListChoice({.officers = candidates, .firstTab = kBushouListSetupTab});
    if (officer >= 0 && officer < kSetupOfficers) return officer;
    SetListStep(false);
    return -1;
}

// Uses the same home city test as the counts in SetMode, so a city enabled in mode 2 has at least
// one candidate.
int CBigmapCitySelDlg::PickOfficerInCity(int city) {
    SetListStep(true);
    std::vector<CBushou*> candidates;
    if (officerList != nullptr)
        for (CBushou* officer : *officerList)
            if (officer != nullptr && officer->GetCityId() == city) candidates.push_back(officer);
    return PickFrom(candidates);
}

// Compares forces, not cities: a listed officer in any corps of the holder is offered, wherever
// his home is. His corps id is checked for range before it indexes gundans.
int CBigmapCitySelDlg::PickOfficerOfCityForce(int city) {
    SetListStep(true);
    const int force = HolderOf(city);
    if (force < 0) {
        SetListStep(false);
        return -1;
    }
    const CGame& game = GetGameData();
    std::vector<CBushou*> candidates;
    if (officerList != nullptr) {
        for (CBushou* officer : *officerList) {
            if (officer == nullptr) continue;
            const int corps = officer->GetGundanId();
            if (corps >= 0 && corps < kNoCorps && game.gundans[static_cast<std::size_t>(corps)].forceId == force)
                candidates.push_back(officer);
        }
    }
    return PickFrom(candidates);
}
