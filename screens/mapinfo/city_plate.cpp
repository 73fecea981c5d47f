// The city plate's structure, life cycle, per-frame choice of pane and markers, hit test and
// input. What it computes for its own parts and how it draws them is in city_plate_draw.cpp.
#include "screens/mapinfo/city_plate.h"

#include "data/game.h"
#include "march/target_func.h"
#include "rules/player.h"
#include "screens/mapinfo/city_plate_panes.h"
#include "screens/mapinfo/city_plate_queries.h"
#include "screens/strategy_screen.h"
#include "screens/system_button_win.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kPlateLabelBytes = 40;
constexpr float kPlateTextSize = 20.0f;
constexpr int kPlateValueColour = 9;
constexpr int kPlateEdgeMode = 2;
constexpr int kPlateLayer = 2;

// The layer is copied from the plate at this moment and does not follow later changes, so the
// plate's own layer has to be set before any child is placed.
void PlaceCityPlateChild(CCmnControl& child, CCmnView* plate, const SViewRect& rect) {
    child.x = rect.x;
    child.y = rect.y;
    child.width = rect.width;
    child.height = rect.height;
    child.parent = plate;
    child.layer = plate->layer;
}

// Leaves the label enabled but empty. RefreshLabels later writes the text, the colour slot and the
// rectangle, while the glyph size and the effect stay as set here.
void SetupCityPlateLabel(CCmnString& label) {
    char text[kPlateLabelBytes] = {};
    label.label.glyphSize = kPlateTextSize;
    label.label.colourSlot = kPlateValueColour;
    label.label.effect = kPlateEdgeMode;
    label.SetEnabled(true);
    label.SetText(text);
}

// The city's place is engaged by armies (fighting or besieged).
bool IsCityPlaceEngaged(int cityId) {
    // The range is tested before the cast, because an id of -1 would turn into a huge unsigned
    // index.
    if (cityId < 0 || cityId >= CCity::kCount) return false;
    const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(cityId));
    return place != nullptr && (place->flags & (CPlaceFunc::kFighting | CPlaceFunc::kBesieged)) != 0;
}

}  // namespace

// The panes must exist before the body runs: Setup reaches into them through SetupAll and Pane.
COnMapCityInfoWinBase::COnMapCityInfoWinBase() : panes(std::make_unique<SCityPlatePanes>()) {
    cityRef = CityInfoRef{};
    // Laid out at once, so that a plate the screen has not yet set up already stands whole.
    (void)Setup();
    depthKey = 1.0f;
}

// Defined here and not in the header, where SCityPlatePanes is merely declared: the unique_ptr
// needs the complete type to delete it.
COnMapCityInfoWinBase::~COnMapCityInfoWinBase() = default;

CCmnControl* COnMapCityInfoWinBase::Pane(ECityPlatePane pane) { return panes->At(pane); }

const CCmnControl* COnMapCityInfoWinBase::Pane(ECityPlatePane pane) const { return panes->At(pane); }

bool COnMapCityInfoWinBase::IsPaneVisible(ECityPlatePane pane) const {
    const CCmnControl* control = Pane(pane);
    return control != nullptr && control->IsVisible();
}

// Diplomacy is passed over because Update can show it on top of the pane chosen for the screen
// mode. Callers that care about it ask IsPaneVisible for it separately.
ECityPlatePane COnMapCityInfoWinBase::VisiblePane() const {
    for (int i = 1; i <= kCityPlatePaneCount; ++i) {
        const auto pane = static_cast<ECityPlatePane>(i);
        if (pane != ECityPlatePane::kDiplomacy && IsPaneVisible(pane)) return pane;
    }
    return ECityPlatePane::kNone;
}

void COnMapCityInfoWinBase::SetCouncilPaneLock(std::uint8_t lock) { panes->council.lock = lock; }

std::uint8_t COnMapCityInfoWinBase::CouncilPaneLock() const { return panes->council.lock; }

// Both slots are cleared first, so a mode with one button leaves the second null and a mode
// without buttons leaves both null. The pointers belong to the panes and live as long as the
// plate.
int COnMapCityInfoWinBase::PlateButtons(int mode, std::array<CCmnControl*, 2>* out) {
    out->fill(nullptr);
    switch (mode) {
        case 1: (*out)[0] = &panes->moveOrder.listButton; return 1;
        case 2: (*out)[0] = &panes->transferProposal.listButton; return 1;
        case 8:
            (*out)[0] = &panes->redistribution.goldButton;
            (*out)[1] = &panes->redistribution.foodButton;
            return 2;
        case 10: (*out)[0] = &panes->sortie.removeButton; return 1;
        case 16: (*out)[0] = &panes->prisonerDemand.listButton; return 1;
        default: return 0;
    }
}

bool COnMapCityInfoWinBase::Setup() {
    // The highlight pulses from its start in every game, whatever an earlier game left.
    pulse = 0;
    (void)CStrategyInfoWindow::Init();
    SetIdAndRect(-1, kCityPlateLayout[kCityPlateLayoutPlate]);
    // Comes before the children are placed, since each of them takes over this value.
    layer = kPlateLayer;
    SetActive(false);
    PlaceCityPlateChild(cityFlag, this, {0, 14, 28, 28});
    PlaceCityPlateChild(forceFlag, this, {4, 16, 20, 24});
    PlaceCityPlateChild(placeFlag, this, {4, 16, 20, 24});
    placeFlag.colourId = -1;
    placeFlag.visible = 0;
    PlaceCityPlateChild(soldierIcon, this, {74, 16, 20, 24});
    // The three markers share one rectangle above the flag and start hidden; Update decides each
    // frame which of them appears.
    for (CCmnControl* marker : std::initializer_list<CCmnControl*>{&requestMarker, &objectiveMarker, &missionMarker}) {
        PlaceCityPlateChild(*marker, this, {-6, -20, 40, 32});
        marker->visible = 0;
    }
    PlaceCityPlateChild(gauge, this, kCityPlateLayout[kCityPlateLayoutGauge]);
    gauge.visible = 0;
    PlaceCityPlateChild(nameLabel, this, kCityPlateLayout[kCityPlateLayoutName]);
    PlaceCityPlateChild(soldierLabel, this, kCityPlateLayout[kCityPlateLayoutSoldier]);
    SetupCityPlateLabel(nameLabel);
    SetupCityPlateLabel(soldierLabel);
    // The panes set themselves up first; the loop below then writes position, parent, layer and
    // visibility, so the values from the place table are the ones that stand.
    panes->SetupAll();
    for (const SCityPlatePanePlace& place : kCityPlatePanePlaces) {
        CCmnControl* pane = Pane(place.pane);
        if (pane == nullptr) continue;
        pane->x = place.x;
        pane->y = place.y;
        pane->parent = this;
        pane->layer = kPlateLayer;
        pane->visible = 0;
    }
    return true;
}

// The order matters: Update resolves the reference, and the panes must receive the resolved id,
// not the one passed in. The plate's own Refresh comes last and reads the same resolved reference.
void COnMapCityInfoWinBase::SetCity(const CityInfoRef& reference) {
    cityRef = reference;
    cityRef.Update();
    panes->SetCityAll(cityRef.cityId);
    panes->RefreshShown();
    Refresh();
}

void COnMapCityInfoWinBase::SetCity(int cityId) {
    CityInfoRef reference;
    reference.cityId = cityId;
    SetCity(reference);
}

void COnMapCityInfoWinBase::Open() {
    Refresh();
    SetVisible(true);
}

// An unresolved city returns before the lookup, so its id is not cast to an unsigned index.
STargetRef COnMapCityInfoWinBase::GetTargetRef() const {
    STargetRef ref;
    if (cityRef.city == nullptr) return ref;
    const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(cityRef.cityId));
    if (place != nullptr) ref.SetPlace(place);
    return ref;
}

// Measured on the force flag even while the city flag is shown in its place. With the rectangle
// from Setup (4, 16, 20, 24) the centre lies at 4 + 10 = 14 and 16 + 12 = 28 from the plate's
// corner. Either pointer may be null.
void COnMapCityInfoWinBase::GetFlagCenter(std::int32_t* px, std::int32_t* py) const {
    const SViewPoint at = GetAbsolutePosition(forceFlag);
    if (px != nullptr) *px = at.x + forceFlag.width / 2;
    if (py != nullptr) *py = at.y + forceFlag.height / 2;
}

bool COnMapCityInfoWinBase::IsDiplomacyTarget() const {
    return IsDiplomacyMode(GetCityPlateScreenMode()) && IsPlateCityForceCapital(cityRef.cityId);
}

int COnMapCityInfoWinBase::GetPlayerDiploValue1() const {
    return GetPlayerDiploValues(GetPlateCityForceId(cityRef.cityId)).d1;
}

int COnMapCityInfoWinBase::GetPlayerDiploValue2() const {
    return GetPlayerDiploValues(GetPlateCityForceId(cityRef.cityId)).d2;
}

void COnMapCityInfoWinBase::Update() {
    // Has to run before the panes are hidden below. After that loop the diplomacy pane would test
    // as hidden, and the labels and the width would be computed as if it were not there.
    Refresh();
    const int z = GetCityPlateZoomLevel();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const int m = screen.m_ScreenMode;
    const CSystemButtonWinBase& buttons = screen.m_SystemButtonWin;
    const bool closeView = IsMapCloseView();
    const bool dimmed = selectionLock != 0;

    // Everything optional is switched off first, so the steps below merely switch on what this
    // frame needs and nothing lingers from the last mode.
    for (CCmnControl* child : std::initializer_list<CCmnControl*>{&requestMarker, &objectiveMarker, &missionMarker, &gauge}) {
        child->SetVisible(false);
    }
    for (int i = 1; i <= kCityPlatePaneCount; ++i) {
        if (CCmnControl* pane = Pane(static_cast<ECityPlatePane>(i))) pane->SetVisible(false);
    }

    IdouCityEntry moveEntry;
    SCityPlateChoiceInputs in;
    in.mode = m;
    in.zoom = z;
    in.dimmed = dimmed;
    in.demandMode = screen.m_DemandMode;
    in.closeView = closeView;
    // The plan is searched in mode 1 alone. Whether the city is found is all that counts here; the
    // entry itself is not used.
    in.moveOrderEntry = m == 1 && screen.m_IdouPlan.FindCity(&moveEntry, cityRef.cityId);
    in.diplomacyTarget = IsDiplomacyTarget();
    const SCityPlateChoice choice = ChooseCityPlatePane(in);
    switch (choice.labels) {
        case ECityPlateLabels::kHidden:
            nameLabel.SetVisible(false);
            soldierLabel.SetVisible(false);
            soldierIcon.SetVisible(false);
            break;
        case ECityPlateLabels::kShownWithIcon: soldierIcon.SetVisible(true); [[fallthrough]];
        case ECityPlateLabels::kShown:
            nameLabel.SetVisible(true);
            soldierLabel.SetVisible(true);
            break;
        // Keeps the visibility that RefreshLabels has just given to the labels and the icon.
        case ECityPlateLabels::kAsRefreshed: break;
    }
    // A choice of kNone gives a null pane, and then no command pane is shown.
    if (CCmnControl* pane = Pane(choice.pane)) {
        pane->SetVisible(true);
        if (choice.pane == ECityPlatePane::kDemand) {
            // Stored ahead of the pane's Refresh, so that the refresh runs with this frame's
            // demand mode.
            panes->demand.demandMode = choice.demandMode;
            panes->demand.Refresh();
        }
    }
    requestMarker.SetVisible(choice.requestMarker);
    // Decides visibility alone. The fill was computed by RefreshGauge, also for cities whose gauge
    // stays hidden.
    gauge.SetVisible(choice.gaugeAllowed && IsCityPlaceEngaged(cityRef.cityId));

    SCityPlateShowInputs show;
    // Read before SetVisible below replaces it, so the choice sees whether the plate was shown up
    // to now.
    show.wasVisible = visible != 0;
    show.mode = m;
    show.diplomacyToggle = buttons.stageSwitch != 0;
    show.selectionFlag = buttons.forcedDisplay != 0;
    show.closeView = closeView;
    show.capital = IsPlateCityForceCapital(cityRef.cityId);
    // A focused city's panel stands over the map: the placement opens every plate each frame,
    // and the focus hides them again before they are drawn.
    show.focusFlag = screen.m_CityFocusOn;
    show.hidden = ending != 0;
    SetVisible(ChooseCityPlateShown(show));

    // Without a player officer both markers stay hidden from the loop above. The cityId >= 0 test
    // keeps an unresolved plate, whose id is -1, from matching a negative mission target.
    if (const CBushou* officer = GetPlayerBushou()) {
        const ECityPlateMarker marker = ChooseCityPlateMarker(
            choice.requestMarker, true, GetNinmujouTargetCity(officer->GetNinmujouId()) == cityRef.cityId && cityRef.cityId >= 0,
            IsPlayerWorkTargetCity(cityRef.cityId), m, z);
        missionMarker.SetVisible(marker == ECityPlateMarker::kMission);
        objectiveMarker.SetVisible(marker == ECityPlateMarker::kObjective);
    }

    // Comes on top of the pane chosen above, so two panes can be visible at once. The viewer's own
    // cities are left out, as are the whole-map zoom and a running target pick.
    if (buttons.stageSwitch != 0 && buttons.forcedDisplay == 0 && z != kCityPlateWholeMapZoom &&
        !screen.m_TargetPickActive && GetPlateViewerForceId() != GetPlateCityForceId(cityRef.cityId)) {
        if (CCmnControl* pane = Pane(ECityPlatePane::kDiplomacy)) pane->SetVisible(true);
    }

    // Runs once all visibility is settled, and covers hidden children too.
    for (CCmnControl* child : std::initializer_list<CCmnControl*>{&cityFlag, &forceFlag, &placeFlag, &soldierIcon,
                                                                  &requestMarker, &objectiveMarker, &missionMarker,
                                                                  &gauge, &nameLabel, &soldierLabel}) {
        child->Update();
    }
    for (int i = 1; i <= kCityPlatePaneCount; ++i) {
        if (CCmnControl* pane = Pane(static_cast<ECityPlatePane>(i))) pane->Update();
    }
    // Advances one step per Update, hovered or not; DrawHighlight reads the new value.
    pulse = NextCityPlatePulse(pulse);
}

void COnMapCityInfoWinBase::DrawPass() {
    for (CCmnControl* child : std::initializer_list<CCmnControl*>{&cityFlag, &forceFlag, &placeFlag, &soldierIcon,
                                                                  &requestMarker, &objectiveMarker, &missionMarker,
                                                                  &gauge, &nameLabel, &soldierLabel}) {
        child->DrawPass();
    }
    for (int i = 1; i <= kCityPlatePaneCount; ++i) {
        if (CCmnControl* pane = Pane(static_cast<ECityPlatePane>(i))) pane->DrawPass();
    }
}

void COnMapCityInfoWinBase::Input() {
    if (panes->sortie.drawnThisFrame != 0) panes->sortie.Input();
    (void)InputPaneButtons();
}

// The left button's press and release are handled as two separate events that must meet on the
// same button. Without a mouse state the pointer counts as (-1, -1) with nothing pressed or
// released.
bool COnMapCityInfoWinBase::InputPaneButtons() {
    const CMouseState* mouse = FindMouseState();
    const int mx = mouse != nullptr ? static_cast<int>(mouse->x) : -1;
    const int my = mouse != nullptr ? static_cast<int>(mouse->y) : -1;
    const bool down = mouse != nullptr && (mouse->pressed & kMouseLeft) != 0;
    const bool up = mouse != nullptr && (mouse->released & kMouseLeft) != 0;
    bool took = false;
    for (CCityPaneBase* pane : panes->Panes()) {
        const bool shown = IsVisible() && pane->IsVisible();
        for (CCmnControl* button : pane->Buttons()) {
            const bool on = shown && button->IsVisible() && button->HitTest(mx, my);
            button->SetHovered(on);
            if (!on) {
                // Moving off a button while still holding it keeps its pressed state, so returning
                // and releasing there clicks it. Releasing elsewhere, or the pane being hidden
                // meanwhile, drops the press.
                if (up || !shown) button->SetPressed(false);
                continue;
            }
            if (down) {
                // A disabled button gets Press but no pressed state, so its release cannot click.
                // It still counts as taken, which keeps the map from reacting to the click.
                button->Press();
                if (button->IsEnabled()) button->SetPressed(true);
                took = true;
            } else if (up) {
                // Remembered before it is cleared, and cleared before Click, so the action starts
                // with the button already up.
                const bool wasPressed = button->IsPressed();
                button->SetPressed(false);
                if (wasPressed && button->IsEnabled()) button->Click();
                took = true;
            }
        }
    }
    return took;
}

bool InputShownCityPlates(COnMapCityInfoWinBase* const* plates, int count) {
    bool took = false;
    for (int i = 0; i < count && plates != nullptr; ++i) {
        COnMapCityInfoWinBase* plate = plates[i];
        if (plate == nullptr) continue;
        if (plate->panes->sortie.drawnThisFrame != 0) plate->panes->sortie.Input();
        // The call stands left of the ||, so each plate still updates its hover and press states
        // after an earlier plate has taken the button. The other way round, those plates would be
        // skipped.
        took = plate->InputPaneButtons() || took;
    }
    return took;
}

bool COnMapCityInfoWinBase::HitTest(int px, int py) const {
    if (GetCityPlateZoomLevel() == kCityPlateWholeMapZoom) return forceFlag.HitTest(px, py);
    return CCmnView::HitTest(px, py);
}
