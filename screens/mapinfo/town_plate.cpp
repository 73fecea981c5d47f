/*
 * Draws a town's name plate on the map and the larger balloon with its allegiance shares, and
 * gathers who is working on each town. Two shared lists feed both windows. The holding armies are
 * as fresh as the last RebuildTownArmyList, while the officers' actions are indexed at most once
 * per game hour unless InvalidateTownActions is called. The plate lays itself out again on every
 * visible Update, because its width depends on measured texts. The balloon counts its empty rows
 * in Layout and Draw moves its lower half up by them, so SetTown or Open must come before Draw.
 */
#include "screens/mapinfo/town_plate.h"

#include <algorithm>
#include <cstring>
#include <cstdio>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/bushou_kao.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/state_stack.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/stratagem_rules.h"
#include "rules/town.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/instances/map_balloons.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Exclusive bound on scenarioWord: a town at or above it gives no map target.
constexpr int kTownPlaceLimit = 2500;
constexpr int kTownForces = 60;
constexpr int kTownCities = 60;
// Scheduled actions of these kinds win a town over; 41 counts over 40.
constexpr int kTownActionA = 40;
constexpr int kTownActionB = 41;
// The mission letter kind that aims at a town.
constexpr int kTownMissionKind = 25;
// The plate's parts.
constexpr SViewRect kTownPlateFlag{0, 12, 20, 24};
constexpr SViewRect kTownPlateBar{1, 5, 104, 6};
constexpr SViewRect kTownPlateName{56, 14, 60, 20};
constexpr SViewRect kTownPlateShare{120, 14, 40, 20};
constexpr SViewRect kTownPlateMarker{-6, -29, 40, 32};
constexpr int kTownLabelLeft = 20;
constexpr int kTownLabelGap = 4;
constexpr int kTownRightMargin = 16;
constexpr float kTownGlyph = 20.0f;
constexpr int kTownStyle = 9;
constexpr int kTownLowShareStyle = 11;
constexpr int kTownCaptionStyle = 13;
constexpr int kTownOutline = 18;
constexpr int kTownOutlineEffect = 2;
constexpr int kTownShareText = 549;
// Inclusive: a share of exactly 70 already takes the low style.
constexpr int kTownLowShare = 70;
// The kind icons lie in this range of sprites.
constexpr int kTownIconFirst = 756;
constexpr int kTownIconLast = 1805;
constexpr float kTownHighlightMargin = 16.0f;
constexpr float kTownHighlightDy = 8.0f;
constexpr SPrimPoint kTownIconAt{20.0f, 12.0f};
constexpr SViewRect kTownFaceFrame{-32, 9, 30, 30};
constexpr SViewRect kTownFace{-30, 11, 26, 26};
// With a step of 2 and a period of 60 the pulse runs 0, 2, ... 58 and starts over, one cycle in 30
// updates.
constexpr int kTownPulseStep = 2;
constexpr int kTownPulsePeriod = 60;
// The balloon.
constexpr int kTownBalloonId = 370;
constexpr int kTownMarkerKind = 5;
constexpr int kTownMarkerStyle = 9;
constexpr SViewRect kTownHomeBox{152, 6, 48, 24};
constexpr int kTownRowMarkerX = 172;
constexpr int kTownRowMarkerWidth = 28;
constexpr int kTownRowsTop = 94;
constexpr SViewRect kTownBalloonBar{18, 86, 146, 8};
constexpr int kTownCaption1 = 747;
constexpr int kTownCaption2 = 748;
constexpr int kTownMarkerHolding = 1718;
constexpr int kTownMarkerActionA = 749;
constexpr int kTownMarkerActionB = 750;

// Hours counted from day 0, so day 3 at hour 5 is 77. The hour of the day alone would not do as
// the key of the action index, since it repeats daily.
int TownHour() {
    const GameStateBlock& state = GetGameData().state;
    return static_cast<int>(state.dayCount) * 24 + state.hour;
}

void SetTownLabelStyle(CTextLabel& label, int style) {
    label.glyphSize = kTownGlyph;
    label.colourSlot = style;
    label.effectColourSlot = kTownOutline;
    label.effect = kTownOutlineEffect;
}

// Copies the owner's layer at this moment, so the owner's layer has to be set first. It links the
// part by its parent pointer only; the owner still has to update and draw it.
void PlaceTownPart(CCmnControl& part, CCmnView& owner, const SViewRect& r) {
    part.x = r.x;
    part.y = r.y;
    part.width = r.width;
    part.height = r.height;
    part.parent = &owner;
    part.layer = owner.layer;
}

int MeasureTownText(const CTextLabel& label) {
    STextSize size;
    label.Measure(&size);
    // The fraction of the measured width is dropped.
    return static_cast<int>(size.width);
}

// The same, measured only when the text differs from the one measured last (the glyph size is
// the town plates' one).
int MeasureTownText(const CTextLabel& label, COnMapTownInfoWinBase::SMeasure* last) {
    // A null text is treated as an empty one, so both share a measurement and strncmp never sees
    // null.
    const char* text = label.text != nullptr ? label.text : "";
    // Only the text is compared, so the width is valid as long as glyph size stays the same. A
    // text too long for the buffer was stored cut short, so it never compares equal and is
    // measured every time instead of matching another text with the same beginning.
    if (last->valid && std::strncmp(last->text.data(), text, last->text.size()) == 0) return last->width;
    std::strncpy(last->text.data(), text, last->text.size() - 1);
    last->text.back() = '\0';
    last->width = MeasureTownText(label);
    last->valid = true;
    return last->width;
}

const CNinmujou* OfficerLetter(int officerId) {
    // The id may come straight from an action or from the player lookup and is checked before it
    // indexes the table.
    if (officerId < 0 || officerId >= static_cast<int>(CBushou::kCount)) return nullptr;
    const int letter = GetGameData().bushous[static_cast<std::size_t>(officerId)].GetNinmujouId();
    return letter >= 0 ? &GetGameData().ninmujous[static_cast<std::size_t>(letter)] : nullptr;
}

bool IsTownAction(int kind) { return kind == kTownActionA || kind == kTownActionB; }

// The kind of the player officer's current action when it wins this town over (his letter aims
// at it); 0 otherwise. His force comes with it.
int PlayerTownAction(int townId, int* force) {
    const CBushou* player = GetPlayerBushou();
    // Reset before the first early return, so a caller that gets 0 also reads -1 and not a
    // leftover force.
    if (force != nullptr) *force = -1;
    if (player == nullptr) return 0;
    BushouBehaviorProgress progress;
    if (!GetBushouBehaviorProgress(player, &progress)) return 0;
    const CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(progress.behaviorId)];
    if (!IsTownAction(action.kind)) return 0;
    const CNinmujou* letter = OfficerLetter(player->id);
    // The action says what is being done, but the town it concerns is found in the officer's
    // letter, so without a letter no town matches.
    if (letter == nullptr || letter->GetTargetWord(0) != townId) return 0;
    // The force is that of the first officer of the action, the same one GetTownActions files the
    // action under, so both agree on the row.
    if (force != nullptr) *force = GetBushouForceIdById(static_cast<std::uint32_t>(action.GetBushouId(0)));
    return action.kind;
}

// The force of the player officer's corps; -1 none.
int PlayerCorpsForce() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->gundanId >= CGundan::kCount) return -1;
    const int force = GetGameData().gundans[player->gundanId].forceId;
    // A stored force of 60 or more means none and is folded into -1, which lets callers test for
    // >= 0 alone.
    return force < kTownForces ? force : -1;
}

// One entry per town, filled for the game hour in hour; -1 marks an index that has not been built
// or has been invalidated.
struct STownActionIndex {
    int hour = -1;
    std::array<STownActions, CTown::kCount> towns{};
};

STownActionIndex& TownActionIndex() {
    static STownActionIndex index;
    return index;
}

// An army in the holding state: the node it stands on and its force. The force can be negative, so
// readers have to check it.
struct STownHolder {
    std::int32_t node = -1;
    std::int32_t force = -1;
};

std::vector<STownHolder>& TownHolders() {
    static std::vector<STownHolder> holders;
    return holders;
}

}  // namespace

bool GetTownAllegianceSegments(const CTown* town, TownShareList* out) {
    if (town == nullptr) return false;
    // Starts out empty and count drops to 0 when no share list is available, so such a town still
    // returns true, with no segments. Only a null town returns false.
    TownShareList list{};
    std::int32_t count = 0;
    if (!GetTownShareList(town, &list, &count)) count = 0;
    if (out != nullptr) {
        // Every entry of out is written, the unused ones at the end with an empty share. Callers
        // can reuse an old list, and the balloon may assume that unused rows come last.
        for (std::size_t k = 0; k < out->size(); ++k) {
            (*out)[k] = static_cast<std::int32_t>(k) < count ? list[k] : STownShare{};
        }
    }
    return true;
}

// Indexes into the game's army table, valid until the next rebuild. The caller gets the shared
// list itself, not a copy.
std::vector<std::int32_t>& GetTownArmyList() {
    static std::vector<std::int32_t> list;
    return list;
}

void RebuildTownArmyList() {
    std::vector<std::int32_t>& list = GetTownArmyList();
    std::vector<STownHolder>& holders = TownHolders();
    // Both lists are emptied and filled in the same pass, so they describe the same moment.
    list.clear();
    holders.clear();
    const CGame& game = GetGameData();
    for (std::size_t i = 0; i < game.gunzeis.size(); ++i) {
        const CGunzei& army = game.gunzeis[i];
        if (army.mode != 0 || army.leaderId >= CBushou::kCount) continue;
        list.push_back(static_cast<std::int32_t>(i));
        // Every army that passes the first test is listed; only those now holding a town go on to
        // the holders.
        if (army.states.CurrentIndex() != kStateHoldTown) continue;
        const CGunzeiFunc* figure = GetGunzeiFunc(static_cast<std::uint32_t>(i));
        const CNode* node = figure != nullptr ? figure->GetCurrentNode() : nullptr;
        // An army without a figure or without a current node cannot be tied to a town and is left
        // out of the holders.
        if (node != nullptr) holders.push_back({static_cast<std::int32_t>(node->id), GetGunzeiForceId(&army)});
    }
}

std::vector<std::int32_t> GetTownHoldingForces(int townId) {
    std::vector<std::int32_t> forces;
    if (townId < 0 || townId >= static_cast<int>(CTown::kCount)) return forces;
    // Armies are tied to the town by place: its scenarioWord is compared with the id of the node
    // the army stands on.
    const int node = GetGameData().towns[static_cast<std::size_t>(townId)].scenarioWord;
    for (const STownHolder& h : TownHolders()) {
        if (h.node != node || h.force < 0) continue;
        // Each force is named once, in the order first met: armies of forces 4, 9 and 4 give {4,
        // 9}.
        if (std::find(forces.begin(), forces.end(), h.force) == forces.end()) forces.push_back(h.force);
    }
    return forces;
}

const STownActions& GetTownActions(int townId) {
    // A static empty entry, so that a reference can be returned for a bad id as well. References
    // into the index stay valid too, but their contents change when it is rebuilt.
    static const STownActions none{};
    if (townId < 0 || townId >= static_cast<int>(CTown::kCount)) return none;
    STownActionIndex& index = TownActionIndex();
    const int hour = TownHour();
    // The scan over all actions runs once for each new hour. An action that starts or ends within
    // the hour shows up here only after InvalidateTownActions.
    if (index.hour != hour) {
        index.towns.fill(STownActions{});
        for (const CBushouBehavior& action : GetGameData().bushouBehaviors) {
            if (!IsTownAction(action.kind)) continue;
            const int officer = action.GetBushouId(0);
            const CNinmujou* letter = OfficerLetter(officer);
            const int town = letter != nullptr ? letter->GetTargetWord(0) : -1;
            if (town < 0 || town >= static_cast<int>(CTown::kCount)) continue;
            STownActions& entry = index.towns[static_cast<std::size_t>(town)];
            // Set before the force is checked, so an officer without a force still marks the town
            // as being won over although no row can carry his marker.
            entry.any = true;
            const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officer));
            if (force < 0 || force >= kTownForces) continue;
            std::uint8_t& kind = entry.kindByForce[static_cast<std::size_t>(force)];
            // Several officers of one force may work on the same town; the larger kind stays, so
            // 40 and 41 together give 41.
            kind = std::max<std::uint8_t>(kind, action.kind);
        }
        index.hour = hour;
    }
    return index.towns[static_cast<std::size_t>(townId)];
}

// TownHour yields 0 or more for a day count from 0, so -1 never matches and the next
// GetTownActions rebuilds the index.
void InvalidateTownActions() { TownActionIndex().hour = -1; }

bool FormatTownShareText(int share, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return false;
    // Terminated before the range check, so out is an empty string whenever the share is not
    // shown.
    out[0] = '\0';
    // Only a divided town gets a figure: 0 and 100 both return false.
    if (share < 1 || share > 99) return false;
    (void)FormatDataText(out, size, GetSystemText(kTownShareText), {share});
    return true;
}

int GetTownShareStyle(int share, bool townOfPlayersForce) {
    // The low style is a hint about the player's own towns. There 70 is low and 71 is not, while a
    // town of another force keeps the plain style at any share.
    if (!townOfPlayersForce) return kTownStyle;
    return share <= kTownLowShare ? kTownLowShareStyle : kTownStyle;
}

int GetTownBalloonHeight(int emptyRecords, int missingCities) {
    // Each empty share saves a row, but cities stand two a row, so only a full missing pair does.
    // With 2 empty shares, 1 missing city takes off 2 rows in all, 3 missing cities take off 3.
    return kTownBalloonHeight - kTownBalloonRow * emptyRecords - kTownBalloonRow * (missingCities / 2);
}

// ---------------------------------------------------------------------------------------------
// The plate

bool COnMapTownInfoWinBase::Setup() {
    // Each game's plate starts unlit and its highlight pulses from its start, whatever an earlier
    // game left (the pointer over it there, a pulse half done).
    pulse = 0;
    SetHovered(false);
    SetPressed(false);
    SetIdAndRect(-1, SViewRect{0, 0, kTownPlateWidth, kTownPlateHeight});
    // Has to come before the PlaceTownPart calls, which copy this layer into the parts.
    layer = kOnMapPlateLayer;
    SetActive(false);
    PlaceTownPart(flagIcon, *this, kTownPlateFlag);
    PlaceTownPart(bar, *this, kTownPlateBar);
    nameLabel.SetIdAndRect(-1, kTownPlateName.x, kTownPlateName.y, kTownPlateName.width, kTownPlateName.height);
    PlaceTownPart(nameLabel, *this, kTownPlateName);
    shareLabel.SetIdAndRect(-1, kTownPlateShare.x, kTownPlateShare.y, kTownPlateShare.width, kTownPlateShare.height);
    PlaceTownPart(shareLabel, *this, kTownPlateShare);
    for (CCmnString* label : {&nameLabel, &shareLabel}) {
        label->SetText("");
        SetTownLabelStyle(label->label, kTownStyle);
    }
    PlaceTownPart(marker, *this, kTownPlateMarker);
    SetVisible(false);
    return true;
}

void COnMapTownInfoWinBase::SetRecord(int townId) {
    ref.townId = townId;
    // The record is looked up again after the id has changed; everything below reads ref.record
    // and would otherwise describe the previous town.
    ref.Update();
}

const void* COnMapTownInfoWinBase::GetRecord() const { return ref.record; }

STargetRef COnMapTownInfoWinBase::GetMapTarget() const {
    STargetRef placeRef;
    // With no record, or a scenarioWord of 2500 or more, the reference returned is an empty one.
    if (ref.record != nullptr && ref.record->scenarioWord < kTownPlaceLimit) placeRef.SetTown(ref.record);
    return placeRef;
}

const char* COnMapTownInfoWinBase::PlateName() const {
    return ref.record != nullptr ? GetTownDisplayName(*ref.record) : nullptr;
}

int COnMapTownInfoWinBase::PlateColour() const { return GetTownForceColorById(ref.townId); }

bool COnMapTownInfoWinBase::IsPlayerWinningOver() const {
    if (ref.record == nullptr) return false;
    const int kind = PlayerTownAction(ref.townId, nullptr);
    return IsTownAction(kind);
}

void COnMapTownInfoWinBase::RefreshBar() {
    // Hidden first, so each early return below leaves no bar from an earlier state.
    bar.SetVisible(false);
    const CTown* town = ref.record;
    if (town == nullptr) return;
    // Asks the same question as GetTownHoldingForces without building a list. It indexes the town
    // table unchecked, which is why the call below tests townId first.
    const auto held = [](int townId) {
        const int node = GetGameData().towns[static_cast<std::size_t>(townId)].scenarioWord;
        return std::any_of(TownHolders().begin(), TownHolders().end(),
                           [node](const STownHolder& h) { return h.node == node && h.force >= 0; });
    };
    const bool beingWon = GetTownActions(ref.townId).any || (ref.townId >= 0 && held(ref.townId));
    const int corpsForce = PlayerCorpsForce();
    // The entries of shareCityId are compared with a force id here. The bar is meant for towns in
    // which the player's corps' force has a share, so being won over is not enough by itself.
    const bool ownShare = corpsForce >= 0 && std::find(town->shareCityId.begin(), town->shareCityId.end(), corpsForce) !=
                                                 town->shareCityId.end();
    if (!beingWon || !ownShare) return;
    TownShareList segments{};
    (void)GetTownAllegianceSegments(town, &segments);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        bar.shares[k] = segments[k].share;
        const CForce* force = segments[k].force >= 0 ? &GetGameData().forces[static_cast<std::size_t>(segments[k].force)]
                                                     : nullptr;
        // -1 stands for no colour, both for an unused segment and for a force whose colour id is
        // out of range.
        bar.colours[k] = force != nullptr && force->colorId < CForceColor::kCount ? force->colorId : -1;
    }
    bar.SetVisible(true);
}

void COnMapTownInfoWinBase::Refresh() {
    // Set before the visibility test, so a hidden or ending plate still has the right map target.
    target = GetMapTarget();
    if (!IsVisible() || ending != 0 || ref.record == nullptr) return;
    const CTown& town = *ref.record;
    flagIcon.colourId = GetTownForceColorById(ref.townId);
    flagIcon.alpha = 255;
    std::int32_t category = -1;
    std::int32_t grade = -1;
    (void)GetTownKindClasses(town, &category, &grade);
    iconWidth = static_cast<int>(GetTownIconSize(category, grade, town.scenarioCode).x);

    const char* name = GetTownDisplayName(town);
    nameLabel.SetText(name != nullptr ? name : "");
    SetTownLabelStyle(nameLabel.label, kTownStyle);
    // The plate is laid out from left to right, each part starting where the previous one ends.
    // With an icon 20 wide, a name of 60 and a share of 30, the name starts at 40, the share at
    // 104, and the plate is 150 wide. The name must be measured before the share can be placed.
    nameLabel.x = iconWidth + kTownLabelLeft;
    nameLabel.y = kTownPlateName.y;
    nameLabel.width = MeasureTownText(nameLabel.label, &nameMeasure_);
    nameLabel.height = kTownPlateName.height;

    // Cleared before the conditions below, so a town that no longer has a divided share loses its
    // old figure.
    shareLabel.SetText("");
    shareLabel.SetVisible(false);
    SetTownLabelStyle(shareLabel.label, kTownStyle);
    const int playerForce = GetPlayerForceId();
    if (playerForce >= 0 && playerForce < kTownForces) {
        const int share = GetTownCityShare(&town, playerForce);
        if (FormatTownShareText(share, shareText, sizeof shareText)) {
            shareLabel.SetText(shareText);
            SetTownLabelStyle(shareLabel.label, GetTownShareStyle(share, GetTownForceIdById(ref.townId) == playerForce));
            shareLabel.SetVisible(true);
        }
    }
    shareLabel.x = nameLabel.x + nameLabel.width + kTownLabelGap;
    shareLabel.y = kTownPlateShare.y;
    shareLabel.width = shareLabel.GetText() != nullptr ? MeasureTownText(shareLabel.label, &shareMeasure_) : 0;
    shareLabel.height = kTownPlateShare.height;
    width = shareLabel.x + shareLabel.width + kTownRightMargin;
    RefreshBar();
}

void COnMapTownInfoWinBase::Open() {
    // While the plate is still hidden this sets just the target; the labels and the bar follow in
    // Update, which calls Refresh again once the plate is visible.
    Refresh();
    CStrategyInfoWindow::Open();
}

void COnMapTownInfoWinBase::Update() {
    if (!IsVisible()) return;
    // An ending plate hides itself here, and the Refresh that follows then stops after the target.
    if (ending != 0) SetVisible(false);
    Refresh();
    flagIcon.Update();
    bar.Update();
    nameLabel.Update();
    shareLabel.Update();
    // Decided anew on each update: the marker shows only while the player officer carries a letter
    // of kind 25 whose first target word is this town.
    marker.SetVisible(false);
    const CNinmujou* letter = OfficerLetter(GetPlayerBushouId());
    if (letter != nullptr && letter->letterKind == kTownMissionKind && ref.townId >= 0 &&
        letter->GetTargetWord(0) == ref.townId) {
        marker.SetVisible(true);
    }
    marker.Update();
    pulse = (pulse + kTownPulseStep) % kTownPulsePeriod;
}

void COnMapTownInfoWinBase::Draw() {
    if (!IsVisible() || ending != 0) return;
    const SPrimPoint at = ControlOrigin(*this);
    // The optional prims are hidden at the start of each draw and shown again only where their
    // condition holds, so nothing carries over from the last frame.
    highlight.SetHidden(true);
    if (IsHovered()) {
        const float left = at.x - kTownHighlightMargin;
        // Reaches 16 past the end of the share text and, with the same margin on the left, follows
        // the measured width: texts ending at 134 give a highlight 166 wide.
        const float right = at.x + static_cast<float>(shareLabel.x + shareLabel.width) + kTownHighlightMargin;
        SetOnMapInfoPlate(&highlight, {left, at.y + kTownHighlightDy}, right - left, pulse);
    }
    kindIcon.SetHidden(true);
    if (ref.record != nullptr) {
        std::int32_t category = -1;
        std::int32_t grade = -1;
        (void)GetTownKindClasses(*ref.record, &category, &grade);
        const RSC_SPRITE_ID icon = GetTownIconSpriteId(category, grade, ref.record->scenarioCode);
        // An icon id outside the range leaves the icon hidden, but the name keeps the place that
        // Refresh worked out from the icon size.
        if (icon >= kTownIconFirst && icon <= kTownIconLast) {
            SetPrimSprite(g_RscStationTable, &kindIcon, icon, {at.x + kTownIconAt.x, at.y + kTownIconAt.y});
        }
    }
    HidePrims(&faceFrame, &face.mask, &face.portrait, &face.tint, &face.gauge);
    const CBushou* player = GetPlayerBushou();
    BushouBehaviorProgress progress;
    // The progress is fetched again because IsPlayerWinningOver only answers yes or no and the
    // gauge needs the elapsed and total time.
    if (player != nullptr && IsPlayerWinningOver() && GetBushouBehaviorProgress(player, &progress)) {
        SetInfoFrame(&faceFrame, {at.x + kTownFaceFrame.x, at.y + kTownFaceFrame.y},
                     {static_cast<float>(kTownFaceFrame.width), static_cast<float>(kTownFaceFrame.height)});
        SFacePlateArgs args;
        args.size = {static_cast<float>(kTownFace.width), static_cast<float>(kTownFace.height)};
        args.faceId = GetBushouKaoId(player, 1);
        // The part still to go: 3 elapsed of 12 gives 0.75. A total of 0 is raised to 1 to avoid
        // dividing by zero.
        args.fill = 1.0f - static_cast<float>(progress.elapsed) / static_cast<float>(std::max(progress.total, 1));
        DrawBushouFacePlate(&face, args, {at.x + kTownFace.x, at.y + kTownFace.y});
    }
    QueueControlPrims(&highlight);
    QueueControlPrims(&kindIcon);
    QueueControlPrims(&faceFrame);
    QueueControlPrims(&face);
    marker.Draw();
    flagIcon.Draw();
    bar.Draw();
    nameLabel.Draw();
    shareLabel.Draw();
}

void COnMapTownInfoWinBase::DrawPass() {
    // The parts are tied to the plate by their parent pointer alone, so the plate passes this call
    // on itself. A new part needs a line here as well as in Update and Draw.
    flagIcon.DrawPass();
    bar.DrawPass();
    nameLabel.DrawPass();
    shareLabel.DrawPass();
    marker.DrawPass();
}

// ---------------------------------------------------------------------------------------------
// The balloon

CBalloonTownInfoWinBase::CBalloonTownInfoWinBase() { layer = kMapBalloonLayer; }

bool CBalloonTownInfoWinBase::Init() {
    ApplyMapBalloonRow(*this, balloonSlot);
    // Id and size are set after the balloon row has been applied, so these values are the ones
    // that stand.
    id = kTownBalloonId;
    width = kTownBalloonWidth;
    height = kTownBalloonHeight;
    for (std::size_t k = 0; k < markers.size(); ++k) {
        CCmnMarkerString& m = markers[k];
        // Marker 0 names the home city and gets the wide box; marker k + 1 belongs to allegiance
        // row k and is narrower.
        m.width = k == 0 ? kTownHomeBox.width : kTownRowMarkerWidth;
        m.height = kTownHomeBox.height;
        m.marker = kTownMarkerKind;
        m.value.colourSlot = kTownMarkerStyle;
        m.parent = this;
        m.layer = layer;
        m.SetVisible(false);
    }
    PlaceTownPart(bar, *this, kTownBalloonBar);
    ref = TownInfoRef{};
    // Hands this object's address to the window layers, so the balloon must not be destroyed or
    // moved while it is registered there.
    GetWindowLayers().AddView(this);
    SetVisible(false);
    SetActive(false);
    return true;
}

void CBalloonTownInfoWinBase::SetTown(int townId) {
    ref.townId = townId;
    ref.Update();
    // The segments and the height depend on the record, so they are worked out again as soon as it
    // changes.
    Layout();
}

void CBalloonTownInfoWinBase::Layout() {
    CCmnMarkerString& home = markers[0];
    const CTown* town = ref.record;
    // A cityId of 60 or more means no home city, and its marker is then emptied and hidden.
    const int homeCity = town != nullptr && town->cityId < kTownCities ? town->cityId : -1;
    if (homeCity >= 0) {
        home.SetText(GetGameData().cities[static_cast<std::size_t>(homeCity)].GetName());
        home.SetVisible(true);
    } else {
        home.SetText("");
        home.SetVisible(false);
    }
    id = kTownBalloonId;
    width = kTownBalloonWidth;
    int empty = 0;
    int missing = 0;
    // Kept in the member because Draw, the bar and the row markers all read it; the allegiance
    // shown is therefore that of the last Layout.
    segments = {};
    if (town != nullptr) {
        (void)GetTownAllegianceSegments(town, &segments);
        for (const STownShare& s : segments) empty += s.force < 0 ? 1 : 0;
        for (const std::uint8_t city : town->scenarioCityId) missing += city >= kTownCities ? 1 : 0;
    } else {
        // Without a town every share row and both city rows count as empty, which gives the
        // smallest height.
        empty = static_cast<int>(segments.size());
        missing = 4;
    }
    height = GetTownBalloonHeight(empty, missing);
}

void CBalloonTownInfoWinBase::Open() {
    Layout();
    SetVisible(true);
}

void CBalloonTownInfoWinBase::Update() {
    if (!IsVisible()) return;
    for (CCmnMarkerString& m : markers) m.Update();
    bar.Update();
}

int CBalloonTownInfoWinBase::GetRowMarkerText(int force) const {
    if (force < 0 || force >= kTownForces || ref.record == nullptr) return -1;
    // The order of the tests is the precedence: a force with an army holding the town shows that,
    // even if its officers are winning the town over as well.
    const std::vector<std::int32_t> holding = GetTownHoldingForces(ref.townId);
    if (std::find(holding.begin(), holding.end(), force) != holding.end()) return kTownMarkerHolding;
    int playerForce = -1;
    int act = PlayerTownAction(ref.townId, &playerForce);
    // The player's own action is read live, so it shows before the hourly index has caught up with
    // it. Any other force, or a player who is not acting on this town, goes by the index.
    if (!IsTownAction(act) || playerForce != force) {
        act = GetTownActions(ref.townId).kindByForce[static_cast<std::size_t>(force)];
    }
    if (act == kTownActionA) return kTownMarkerActionA;
    if (act == kTownActionB) return kTownMarkerActionB;
    return -1;
}

void CBalloonTownInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    const int ax = static_cast<int>(at.x);
    const int ay = static_cast<int>(at.y);
    const CTown* town = ref.record;
    int m = 0;
    // The same count that Layout used for the height. Everything below the rows moves up by
    // rowsUp, so the contents and the frame shrink by the same amount.
    for (const STownShare& s : segments) m += s.force < 0 ? 1 : 0;
    const float rowsUp = static_cast<float>(kTownBalloonRow * m);
    SetBalloonFrame(&frame, at, {static_cast<float>(width), static_cast<float>(height)});
    SetPanelFrame(&separators[0], {at.x + 8.0f, at.y + 55.0f}, 192.0f);
    SetPanelFrame(&separators[1], {at.x + 8.0f, at.y + 191.0f - rowsUp}, 192.0f);
    DrawForceFlagById(GetTownForceIdById(ref.townId), &ownerFlag, {at.x + 8.0f, at.y + 6.0f});

    const char* name = town != nullptr ? GetTownDisplayName(*town) : nullptr;
    townName.SetText(name);
    SetTownLabelStyle(townName, kTownStyle);
    kindIcon.SetHidden(true);
    kindName.SetText(nullptr);
    if (town != nullptr) {
        std::int32_t category = -1;
        std::int32_t grade = -1;
        (void)GetTownKindClasses(*town, &category, &grade);
        const RSC_SPRITE_ID icon = GetTownIconSpriteId(category, grade, town->scenarioCode);
        if (icon >= kTownIconFirst && icon <= kTownIconLast) {
            SetPrimSprite(g_RscStationTable, &kindIcon, icon, {at.x + 8.0f, at.y + 32.0f});
        }
        // The name of the kind is set only when a category was found; otherwise the text stays
        // null from above.
        if (category >= 0) kindName.SetText(GetTownKindName(town->scenarioCode));
    }
    SetTownLabelStyle(kindName, kTownStyle);
    caption1.SetText(GetSystemText(kTownCaption1));
    SetTownLabelStyle(caption1, kTownCaptionStyle);
    caption2.SetText(GetSystemText(kTownCaption2));
    SetTownLabelStyle(caption2, kTownCaptionStyle);

    QueueControlPrims(&frame);
    QueueControlPrims(&separators[0]);
    QueueControlPrims(&separators[1]);
    QueueControlPrims(&ownerFlag);
    QueueControlPrims(&kindIcon);
    townName.Draw(0, -1, ax + 32, ay + 8, 60, 20);
    kindName.Draw(0, -1, ax + 32, ay + 32, 130, 20);
    caption1.Draw(0, -1, ax + 8, ay + 60, 60, 20);

    // The allegiance rows and their markers.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SRowPrims& row = rows[k];
        CCmnMarkerString& marker = markers[k + 1];
        const STownShare& s = segments[k];
        // The row keeps its place by index even if one before it is empty. That leaves no gap,
        // because unused segments are put at the end.
        const int y = kTownRowsTop + kTownBalloonRow * static_cast<int>(k);
        // Hidden before the empty-row test, so a row that is skipped does not keep the marker of
        // an earlier draw.
        marker.SetVisible(false);
        if (s.force < 0) {
            HidePrims(&row.flag.flag, &row.flag.label);
            continue;
        }
        DrawForceFlagById(s.force, &row.flag, {at.x + 18.0f, at.y + static_cast<float>(y)});
        QueueControlPrims(&row.flag);
        int key = 0;
        row.name.SetText(GetForceColumnValueById(8, s.force, &key));
        SetTownLabelStyle(row.name, kTownStyle);
        row.name.Draw(0, -1, ax + 42, ay + y + 2, 80, 20);
        (void)FormatDataText(shareTexts[k], sizeof shareTexts[k], GetSystemText(kTownShareText),
                             {static_cast<int>(s.share * 100.0f)});
        // The share is a fraction and its percentage is cut, not rounded: 0.456 gives 45. Unlike
        // on the plate, a full 100 is written out too.
        row.share.SetText(shareTexts[k]);
        SetTownLabelStyle(row.share, kTownStyle);
        row.share.anchor = 6;
        // The 40-wide box ends at 164, where the bar, 146 wide from 18, ends as well.
        row.share.Draw(0, -1, ax + 164 - 40, ay + y + 2, 40, 20);
        const int text = GetRowMarkerText(s.force);
        if (text >= 0) {
            // Starting at 172 and 28 wide, the marker ends at 200, in line with the home marker
            // and the separators.
            marker.x = kTownRowMarkerX;
            marker.y = y;
            marker.SetText(GetSystemText(text));
            marker.SetVisible(true);
        }
    }
    caption2.Draw(0, -1, ax + 8, ay + 196 - static_cast<int>(rowsUp), 80, 20);

    // The tied cities, two a row.
    static constexpr std::array<SViewPoint, 4> kCityAt{{{18, 218}, {100, 218}, {18, 242}, {100, 242}}};
    for (std::size_t j = 0; j < cities.size(); ++j) {
        SRowPrims& row = cities[j];
        // An id of 60 or more is an empty place. The other cities keep their own places, so a
        // missing one can leave half a row open.
        const int city = town != nullptr && town->scenarioCityId[j] < kTownCities ? town->scenarioCityId[j] : -1;
        if (city < 0) {
            HidePrims(&row.flag.flag, &row.flag.label);
            continue;
        }
        const SViewPoint p{kCityAt[j].x, kCityAt[j].y - static_cast<int>(rowsUp)};
        DrawCityForceFlag(&row.flag, {at.x + static_cast<float>(p.x), at.y + static_cast<float>(p.y)}, city);
        QueueControlPrims(&row.flag);
        row.name.SetText(GetGameData().cities[static_cast<std::size_t>(city)].GetName());
        SetTownLabelStyle(row.name, kTownStyle);
        row.name.Draw(0, -1, ax + p.x + 24, ay + p.y + 2, 56, 20);
    }

    // The markers are drawn after the rows loop because that loop decides which of them are
    // visible, where they stand and what they say.
    markers[0].x = kTownHomeBox.x;
    markers[0].y = kTownHomeBox.y;
    for (CCmnMarkerString& marker : markers) marker.Draw();
    // The bar takes the same segments as the rows, so its parts and the figures agree; an unused
    // segment gets colour -1.
    for (std::size_t k = 0; k < segments.size(); ++k) {
        bar.shares[k] = segments[k].share;
        const int force = segments[k].force;
        const CForce* f = force >= 0 ? &GetGameData().forces[static_cast<std::size_t>(force)] : nullptr;
        bar.colours[k] = f != nullptr && f->colorId < CForceColor::kCount ? f->colorId : -1;
    }
    bar.x = kTownBalloonBar.x;
    bar.y = kTownBalloonBar.y;
    bar.Draw();
}
