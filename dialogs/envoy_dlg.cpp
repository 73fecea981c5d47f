/*
 * Runs the modal dialogs in which a player proposes a mission to another force: one shared dialog,
 * shaped by a table of traits per letter kind, and a bare map choice for the one kind without
 * panels. SetCandidate binds a candidate; Open builds the controls, RunLoop asks for the target on
 * the map and then turns frames until OK or leaving, and Close detaches them. The dialog keeps
 * little state of its own: step, target, favours and envoy live in the candidate, which the
 * handlers write and UpdateControls reads back. The Run functions record the call and let an
 * installed double answer in the dialog's place.
 */
#include "dialogs/envoy_dlg.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "lists/bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/city_values.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_demand_values.h"
#include "rules/diplomacy_lookups.h"
#include "rules/diplomacy_missions.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/select_request_win.h"
#include "screens/mapinfo/city_plate_queries.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/big5_text.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The officer list window's tab set.
constexpr int kEnvoyDlgDemandListTab = 0;
// Used both as the cancel button's image in the modes that allow going back and as the kind handed
// to the right-click request in Input.
constexpr int kEnvoyDlgBackKind = 11;
constexpr int kEnvoyDlgListKind = 2;
constexpr int kEnvoyDlgValueStyle = 7;
constexpr int kEnvoyDlgOverStyle = 2;
constexpr int kEnvoyDlgCaptionStyle = 4;
// Handed to ComputeGaikouTerms where no valid officer is given, so that a mission can be valued
// before an envoy is chosen.
constexpr int kEnvoyDlgNoEnvoy = 1300;
// Force ids run from 0 to 59; the advice also walks this whole range when it counts allies.
constexpr int kEnvoyDlgForces = 60;
constexpr int kEnvoyDlgStockCap = 10;
constexpr int kEnvoyDlgDaysColumn = 153;
// Indexed by skill number less 6: entry 0 names skill 6, entry 1 names skill 7.
constexpr int kEnvoyDlgSkillNames[2] = {15663, 15664};
constexpr float kEnvoyDlgTextSize = 20.0f;
constexpr int kEnvoyDlgHakiGuide = 14;
constexpr int kEnvoyDlgHakiCaption = 11131;
constexpr int kEnvoyDlgHakiSelectKind = 18;

// The initialisers are positional, so every row must follow the field order of SEnvoyDlgTraits.
// The pair 5000, 2000 is also what EnvoyDlgMeritTerms returns for letter kind 32; the other rows
// repeat their pairs in the same way, and both places have to change together or the chance and
// the merit shown drift apart.
constexpr SEnvoyDlgTraits kEnvoyDlgAlliance{
    "CCmdDoumeiDlgBase", 32, 13, 530, 17, 3, 11099, 11102, 11103, {11104, 11105, 11106}, 11104, 52, 5000, 2000,
    true, 137, 276, 532, 0, false, 1, 2, false, -1, 146, false, 975, -1, false, false};
constexpr SEnvoyDlgTraits kEnvoyDlgGoodwill{
    "CCmdShinzenDlgBase", 30, 59, 400, 15, 2, 11022, 11025, 11025, {11026, 11027, 11028}, 11028, 51, 1000, 300,
    false, 142, 151, 402, 1, false, 1, 1, false, -1, 146, false, 975, -1, false, true};
constexpr SEnvoyDlgTraits kEnvoyDlgTruce{
    "CCmdTeisenDlgBase", 34, 61, 530, 21, 3, 11186, 11189, 11190, {11191, 11192, 11193}, 11191, 52, 3000, 1000,
    true, 137, 276, 532, 2, true, 1, 2, false, -1, 146, false, 975, -1, false, true};
constexpr SEnvoyDlgTraits kEnvoyDlgDemand{
    "CCmdYoukyuuDlgBase", 31, 60, 530, 16, 3, 11058, 11065, 11066, {11067, 11068, 11069}, 11067, 52, 3000, 1300,
    true, 137, 276, 532, 4, false, 1, 2, false, -1, 146, true, 985, -1, false, true};
// Shown only while one of several officers is being picked, after the city choice has already
// ended; it is therefore no part of the traits row.
constexpr int kEnvoyDlgDemandOfficerCaption = 11062;
constexpr SEnvoyDlgTraits kEnvoyDlgRequest{
    "CCmdYouseiDlgBase", 33, 15, 530, 19, 4, 11148, 11152, 11153, {11154, 11155, 11156}, 11154, 52, 4000, 500,
    true, 95, 276, 532, 3, false, 2, 3, true, 11149, 190, false, 975, -1, false, true};
// The one row with a caption of its own for mode 0, 11229; the -1 in the same place of the other
// rows makes ChosenMessage fall through to the three common captions.
constexpr SEnvoyDlgTraits kEnvoyDlgAdvice{
    "CCmdKankokuDlgBase", 35, 16, 530, 22, 2, 11224, 11227, 11227, {11228, 11230, 11231}, 11228, 50, 5000, 2000,
    false, 142, 151, 532, 1, false, 1, 1, false, -1, 146, false, 975, 11229, true, false};
constexpr int kEnvoyDlgCityButtonId = 943;
constexpr int kEnvoyDlgRequestCityKind = 20;

// A function-local static is built on first use, so a double can be installed from any other
// static initialiser. While it is empty it tests false and the real dialog runs.
EnvoyDialogDouble& EnvoyDlgDouble() {
    static EnvoyDialogDouble stand;
    return stand;
}

YoukyuuCityChoice& EnvoyDlgDemandDouble() {
    static YoukyuuCityChoice stand;
    return stand;
}

DemandedOfficerChoice& EnvoyDlgOfficerDouble() {
    static DemandedOfficerChoice stand;
    return stand;
}

constexpr int kEnvoyDlgDemandSelectKind = 16;

// Ids come from candidates and lists where -1 stands for nobody, so they pass this test before
// they reach a lookup.
bool IsEnvoyDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

// The advice's ratio rows: the number, and past 10000 the number 10000 with the mark of more.
void FormatAdviceRatio(std::array<char, 40>& out, int ratio) {
    // Exactly 10000 still takes the plain form; 10001 is the first ratio to be cut to 10000 and
    // marked.
    if (ratio <= 10000) (void)FormatDataText(out.data(), out.size(), "%d%s", {ratio, GetSystemText(956)});
    else (void)FormatDataText(out.data(), out.size(), "%d%s%s", {10000, GetSystemText(956), GetSystemText(1776)});
}
bool IsEnvoyDlgForce(int id) { return id >= 0 && id < kEnvoyDlgForces; }


// The cap and base merit of a mission kind; {0, 0} for another kind.
std::pair<long long, long long> EnvoyDlgMeritTerms(int kind) {
    // The first number is the mission value at which success is certain, the second scales the
    // merit.
    switch (kind) {
    case 30: return {1000, 300};
    case 31: return {3000, 1300};
    case 32: return {5000, 2000};
    case 33: return {4000, 500};
    case 34: return {3000, 1000};
    case 35: return {5000, 2000};
    default: return {0, 0};
    }
}

}  // namespace

// The OK and cancel image kinds by mode; -1 hides the button.
std::pair<int, int> EnvoyDlgButtonKinds(int mode) {
    // Modes 2 and 5, and the -1 passed while no candidate is bound, reach the default and hide
    // both buttons. Modes 0, 1 and 4 have cancel images other than the back image.
    switch (mode) {
    case 0: return {18, 12};
    case 1:
    case 4: return {19, 16};
    case 3: return {21, kEnvoyDlgBackKind};
    case 6:
    case 7:
    case 8: return {15, kEnvoyDlgBackKind};
    default: return {-1, -1};
    }
}

// Returns a reference to a constant with static storage, which may be kept for as long as the
// program runs. A letter kind without a row gets the alliance's traits.
const SEnvoyDlgTraits& EnvoyDlgTraits(int letterKind) {
    if (letterKind == kEnvoyDlgGoodwill.letterKind) return kEnvoyDlgGoodwill;
    if (letterKind == kEnvoyDlgTruce.letterKind) return kEnvoyDlgTruce;
    if (letterKind == kEnvoyDlgRequest.letterKind) return kEnvoyDlgRequest;
    if (letterKind == kEnvoyDlgDemand.letterKind) return kEnvoyDlgDemand;
    if (letterKind == kEnvoyDlgAdvice.letterKind) return kEnvoyDlgAdvice;
    return kEnvoyDlgAlliance;
}

// The value as a whole percentage of the cap, held within 0 and 100: 1500 of 5000 gives 30, and
// 6000 of 5000 gives 120, cut to 100. The product is taken in 64 bits so that a large value cannot
// overflow before the division.
int GetEnvoyChance(int value, int cap) {
    if (cap <= 0 || value <= 0) return 0;
    return static_cast<int>(std::min(static_cast<long long>(value) * 100 / cap, 100LL));
}

// The merit falls as the mission gets easier. For kind 30 (cap 1000, base 300) a value of 400
// gives 600 * 50 / 1000 + 50 = 80, then 80 * 300 * 2000 / 100 / 100 = 4800, and 11 per cent of
// that is 528. At the cap it is 330. From twice the cap on the first factor is zero or negative,
// and the result is held at 0. Each division drops its remainder, so reordering the factors
// changes results.
int GetGaikouMerit(int letterKind, int value) {
    const auto [cap, base] = EnvoyDlgMeritTerms(letterKind);
    // An unknown kind has a cap of 0, and must leave before the division by it.
    if (cap == 0) return 0;
    const long long v = value;
    const long long m = ((cap - v) * 50 / cap + 50) * base * 2000 / 100 / 100 * 11 / 100;
    return static_cast<int>(std::max(0LL, m));
}

// The single way from the dialogs to ComputeGaikouTerms. Either force out of range gives 0, which
// GetEnvoyChance turns into no chance. The last two arguments carry whatever TargetCities supplies
// for the candidate bound.
int GetEnvoyMissionValue(int letterKind, int actorForce, int targetForce, int favours, int envoy, int extra1,
                         int extra2) {
    if (!IsEnvoyDlgForce(actorForce) || !IsEnvoyDlgForce(targetForce)) return 0;
    const int e = IsEnvoyDlgOfficer(envoy) ? envoy : kEnvoyDlgNoEnvoy;
    return static_cast<int>(ComputeGaikouTerms(nullptr, letterKind, actorForce, targetForce, favours, e, extra1, extra2));
}

// The boundaries belong to the better grade. With the cap of 5000 a value of 4500 is 90 per cent
// and gives 1773, 4499 is cut to 89 and gives 1774, and only 5000 or more gives 1772.
int GetKankokuGradeText(int value) {
    const int chance = GetEnvoyChance(value, kEnvoyDlgAdvice.valueCap);
    return chance >= 100 ? 1772 : chance >= 90 ? 1773 : chance >= 70 ? 1774 : 1775;
}

// Values the mission with no favours spent and without a city or a demand, which suits the
// goodwill panel; the dialogs with favours go through Value instead.
int GetEnvoyMerit(int letterKind, int actorForce, int targetForce, int envoy) {
    return GetGaikouMerit(letterKind, GetEnvoyMissionValue(letterKind, actorForce, targetForce, 0, envoy));
}

// The letter kind fixes the layout, texts and step numbers for the dialog's whole life.
// cancelRequested has to start at 0, since RunLoop takes any other value for a request to go back.
CCmdEnvoyDlg::CCmdEnvoyDlg(int letterKind) : CCmdForceOrderDlg(EnvoyDlgTraits(letterKind).name), traits(EnvoyDlgTraits(letterKind)) {
    hideMainLayers = 1;
    cancelRequested = 0;
    ShowGuide(traits.guideText);
}

// The controls are members and are destroyed after this body, so a dialog still open is first
// taken apart here. Called from a destructor, Close is this class's own and no derived override.
CCmdEnvoyDlg::~CCmdEnvoyDlg() {
    if (open_) Close();
}

// The force of the acting officer, or of the envoy where no acting officer is set; -1 when neither
// is a valid id or no candidate is bound. Callers test the result before using it as a force id.
int CCmdEnvoyDlg::ActorForce() const {
    if (lead_ == nullptr) return -1;
    const int o = IsEnvoyDlgOfficer(lead_->actorId) ? lead_->actorId : lead_->envoyId;
    return IsEnvoyDlgOfficer(o) ? GetBushouForceIdById(static_cast<std::uint32_t>(o)) : -1;
}

// Counts the favours the acting force holds with the target, cut to 10 for the panel. Only the
// acting officer decides the force here; the envoy does not step in for him as he does in
// ActorForce.
int CCmdEnvoyDlg::Stock() const {
    if (lead_ == nullptr) return 0;
    const int own = IsEnvoyDlgOfficer(lead_->actorId) ? GetBushouForceIdById(static_cast<std::uint32_t>(lead_->actorId)) : -1;
    if (!IsEnvoyDlgForce(own) || !IsEnvoyDlgForce(lead_->targetForceId)) return 0;
    return std::min(GetForceFavourStock(own, lead_->targetForceId), kEnvoyDlgStockCap);
}

// The two extra figures of the mission value. What they mean depends on the candidate bound: a
// demand gives its kind and figure, a request the city to attack and the one to defend, and the
// rest give -1 twice.
std::pair<int, int> CCmdEnvoyDlg::TargetCities() const {
    // The request's city, as an attack or a defence by whom it belongs to; the demand's kind and
    // figure.
    if (demand_ != nullptr) return {demand_->demandKind, demand_->GetDemandFigure()};
    if (request_ == nullptr) return {-1, -1};
    return {request_->AttackCity(), request_->DefenceCity()};
}

// A negative favours argument means the number set in the candidate, a number from 0 up values a
// preview without writing it. An officer out of range values the mission without an envoy.
int CCmdEnvoyDlg::Value(int favours, int officer) const {
    if (lead_ == nullptr) return 0;
    const int f = favours >= 0 ? favours : Favours();
    const auto [attack, defence] = TargetCities();
    return GetEnvoyMissionValue(traits.letterKind, ActorForce(), lead_->targetForceId, f, officer, attack, defence);
}

// Estimates are kept because the list column and the envoy panel ask for the same officers again
// and again. The key packs officer and favours: officer 25 with 3 favours is 25 * 16 + 3 = 403.
// Target, city and demand are not in the key, so whoever changes one of them must clear
// days_cache_, as the choosing methods do.
int CCmdEnvoyDlg::Days(int officer) {
    if (!days_) return 0;
    // The days hang on the envoy and the favours alone while the dialog runs.
    const int key = officer * 16 + std::clamp(Favours(), 0, 15);
    if (const auto found = days_cache_.find(key); found != days_cache_.end()) return found->second;
    const int days = days_(officer);
    days_cache_.emplace(key, days);
    return days;
}

// The candidate has to be bound before this, as the controls are built from its mode, envoys and
// acting force. UpdateControls follows SetUpControls because it shows, fills and enables what the
// latter has only placed.
void CCmdEnvoyDlg::Open() {
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, traits.height + 54);
    SetIdAndRect(kEnvoyDlgId, SViewRect{at.x, at.y, kForceOrderDlgWidth, traits.height});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    days_cache_.clear();
    SetUpControls();
    UpdateControls();
    const CBushou* ruler = lead_ != nullptr ? FindBushou(lead_->targetRulerId) : nullptr;
    // Falls to -1 when the target has no known ruler or his city id is not that of a city.
    const int home = ruler != nullptr && ruler->cityId < CCity::kCount ? ruler->cityId : -1;
    ShowSystemButtons(lead_ != nullptr ? lead_->actorId : -1, traits.systemCity, home);
}

// Mark 8 goes to the one officer whom the target's ruler holds as link 4; -1 leaves an entry
// unmarked.
int CCmdEnvoyDlg::EnvoyMark(int officer) const {
    const CBushou* ruler = lead_ != nullptr ? FindBushou(lead_->targetRulerId) : nullptr;
    return ruler != nullptr && officer >= 0 && ruler->GetLinkedBushouId(4) == officer ? 8 : -1;
}

// Chooses who stands in the list. A given proposal shows only its envoy, a fixed envoy is the
// first of the candidate's list, and otherwise the whole list is offered in its present order, so
// sorting has to come first. Null records and ids out of range are dropped, and the result may be
// empty.
CDevOrderOfficerList::EntryList CCmdEnvoyDlg::BuildEntries() const {
    CDevOrderOfficerList::EntryList entries;
    if (view_.step == nullptr || lead_ == nullptr) return entries;
    // Locked entries carry 0 in place of 1 in their second field: the officer is shown, but there
    // is nothing to choose.
    const bool locked = *view_.listsGiven != 0 || *view_.envoyFixed != 0;
    const auto add = [this, &entries, locked](int id) {
        if (IsEnvoyDlgOfficer(id))
            entries.push_back({id, static_cast<std::uint8_t>(locked ? 0 : 1), 2, traits.advice ? 7 : 6, 0, EnvoyMark(id),
                               CListedDevOrderButton::kStratagemCard});
    };
    if (*view_.listsGiven != 0) {
        add(lead_->envoyId);
    } else if (*view_.envoyFixed != 0) {
        if (!(*view_.envoyList).empty() && (*view_.envoyList).front() != nullptr)
            add(ReadBushouId((*view_.envoyList).front()->id));
    } else {
        for (const CBushou* o : (*view_.envoyList))
            if (o != nullptr) add(ReadBushouId(o->id));
    }
    return entries;
}

// Places every control once per opening; what is visible and what it says is left to
// UpdateControls. Controls added with AddChild here are taken out again in DetachControls under
// the same trait conditions, so a change to one side needs the other.
void CCmdEnvoyDlg::SetUpControls() {
    const int mode = view_.step != nullptr ? *view_.mode : -1;
    chooseButton.Setup(kEnvoyDlgListButtonId, kEnvoyDlgListKind, 760, traits.envoyY + 32, 1.0f);
    chooseButton.SetEnabled(IsDiplomacyChoosingMode(mode));
    chooseButton.SetClickHandler(this, &CCmdEnvoyDlg::ChooseEnvoy);
    AddChild(&chooseButton, layer);

    PlaceCityButton(kEnvoyDlgTargetButtonId, &CCmdEnvoyDlg::OnTargetButton);
    cityButton.width = traits.demand ? 170 : 130;

    const int labelTexts[3] = {traits.targetLabel, 978, 510};
    const int labelY[3] = {16, traits.favourY, traits.envoyY};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].SetIdAndRect(-1, 34, labelY[i], 112, 28);
        labels[i].parent = this;
        labels[i].SetText(GetSystemText(labelTexts[i]));
    }
    // The alliance byte, and for the truce the truce byte beside it.
    const int markerTexts[2] = {977, 1192};
    const int markerKinds[2] = {1, 4};
    for (std::size_t i = 0; i < relationValues.size(); ++i) {
        // The second pair stands 110 to the right: its marker at 546, its value at 616. Both pairs
        // are placed for every kind, and ShowTargetPanel decides which are seen.
        const int dx = 110 * static_cast<int>(i);
        relationValues[i].SetIdAndRect(-1, 506 + dx, 20, 20, 20);
        relationValues[i].parent = this;
        relationValues[i].value.anchor = 6;
        relationValues[i].value.glyphSize = kEnvoyDlgTextSize;
        relationMarkers[i].SetIdAndRect(-1, 436 + dx, 18, 68, 24);
        relationMarkers[i].parent = this;
        relationMarkers[i].marker = markerKinds[i];
        relationMarkers[i].value.colourSlot = 9;
        relationMarkers[i].SetText(GetSystemText(markerTexts[i]));
    }

    // Describes one labelled row, so that the kinds of dialog differ in tables and share the code
    // that places them. A label of -1 means that the row is not used.
    struct SRowPlace {
        SViewRect rect;
        int label;
        int anchor;
        int captionChars = 0;  // the caption's width in half characters; 0 the default
    };
    // The alliance's three target rows; goodwill puts the favour stock second.
    const SRowPlace allianceRows[4] = {{{296, 20, 120, 20}, 901, 6, 8}, {{296, 50, 190, 20}, 981, 0, 8},
                                       {{506, 50, 130, 20}, 1419, 6, 8}, {{0, 0, 0, 0}, -1, 0}};
    const SRowPlace goodwillRows[4] = {{{296, 20, 130, 20}, 901, 6, 8}, {{446, 20, 90, 20}, 979, 6, 6},
                                       {{556, 20, 190, 20}, 981, 0, 8}, {{296, 50, 130, 20}, 1419, 6, 8}};
    // The demand names the force, its ruler's closeness and whereabouts and the merit.
    const SRowPlace demandRows[4] = {{{336, 20, 190, 20}, 986, 0, 8}, {{546, 20, 130, 20}, 901, 6, 8},
                                     {{336, 50, 190, 20}, 981, 0, 8}, {{546, 50, 130, 20}, 1419, 6, 8}};
    // A labelled row at its place, its label a system text (none: no row).
    const auto placeRow = [this](CKoumokuParamString& r, const SRowPlace& at) {
        r.SetIdAndRect(-1, at.rect.x, at.rect.y, at.rect.width, at.rect.height);
        r.parent = this;
        r.SetItemTexts(at.label >= 0 ? GetSystemText(at.label) : "", "");
        r.caption.colourSlot = kEnvoyDlgCaptionStyle;
        r.value.colourSlot = kEnvoyDlgValueStyle;
        r.caption.glyphSize = r.value.glyphSize = kEnvoyDlgTextSize;
        r.value.anchor = at.anchor;
        r.captionChars = at.captionChars;
        r.SetVisible(at.label >= 0);
    };
    // The advice names the ruler, his allies, the merit and the soldiers that would stand by him.
    const SRowPlace adviceRows[4] = {{{296, 20, 210, 20}, 981, 0, 10}, {{526, 20, 110, 20}, 1766, 6, 8},
                                     {{656, 20, 130, 20}, 1419, 6, 8}, {{296, 50, 210, 20}, 1767, 6, 10}};
    // The order of the tests matters. A demand has favours as well, so it must be caught before
    // them, and the advice has none and would otherwise end in the goodwill layout.
    // ShowTargetPanel fills the rows by index, so its texts must keep the order of these tables.
    const SRowPlace* rows = traits.advice   ? adviceRows
                            : traits.demand ? demandRows
                            : traits.favours ? allianceRows
                                             : goodwillRows;
    // The advice's second half: the soldiers' and the rulers' standing and who shelters the
    // protected officer.
    const SRowPlace adviceMoreRows[4] = {{{526, 50, 190, 20}, 1768, 6, 8}, {{296, 80, 210, 20}, 903, 6, 10},
                                         {{526, 80, 190, 20}, 1769, 6, 8}, {{296, 110, 210, 20}, 1770, 0, 10}};
    // Rows 4 to 7 are the advice's second half, index 4 reading adviceMoreRows[0]. For the other
    // kinds they get the empty place, whose label of -1 hides them.
    for (std::size_t i = 0; i < targetRows.size(); ++i) {
        const SRowPlace none{{0, 0, 0, 0}, -1, 0, 0};
        placeRow(targetRows[i], i < 4 ? rows[i] : traits.advice ? adviceMoreRows[i - 4] : none);
    }
    const SRowPlace favourPlaces[2] = {{{526, traits.favourY + 2, 90, 24}, 979, 6, 6},
                                       {{636, traits.favourY + 2, 160, 24}, 980, 6, 10}};
    for (std::size_t i = 0; i < favourRows.size(); ++i) placeRow(favourRows[i], favourPlaces[i]);

    // The envoy's name and rows: ability, chance, visits, days, road (goodwill: ability, days, road).
    std::array<const char*, 5> captions{};
    // The position of a caption here, of its rectangle and width below and of its text in
    // ShowEnvoyPanel is one and the same index; a row added or moved has to change in all four.
    if (traits.favours) {
        captions = {GetSystemText(537), GetSystemText(980), GetSystemText(1456), GetSystemText(501), GetSystemText(1455)};
    } else if (traits.advice) {
        captions = {GetSystemText(537), GetSystemText(1771), GetSystemText(501), GetSystemText(1455), ""};
    } else {
        captions = {GetSystemText(537), GetSystemText(501), GetSystemText(1455), "", ""};
    }
    PlaceOfficerRows(captions);
    const SViewRect allianceEnvoy[5] = {
        {246, 280, 70, 20}, {444, 280, 140, 20}, {246, 310, 140, 20}, {396, 310, 110, 20}, {516, 310, 110, 20}};
    const SViewRect goodwillEnvoy[5] = {{246, 155, 70, 20}, {386, 155, 110, 20}, {506, 155, 110, 20}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const SViewRect adviceEnvoy[5] = {{246, 155, 70, 20}, {444, 155, 180, 20}, {246, 185, 110, 20}, {366, 185, 110, 20}, {0, 0, 0, 0}};
    const SViewRect* envoyRects = traits.advice ? adviceEnvoy : traits.favours ? allianceEnvoy : goodwillEnvoy;
    // The rows' captions in half characters: the chance and the visits take more than the others.
    constexpr int allianceEnvoyChars[5] = {4, 10, 8, 4, 4};
    constexpr int goodwillEnvoyChars[5] = {4, 4, 4, 4, 4};
    constexpr int adviceEnvoyChars[5] = {4, 8, 4, 4, 4};
    const int* envoyChars = traits.advice ? adviceEnvoyChars : traits.favours ? allianceEnvoyChars : goodwillEnvoyChars;
    officerName.SetIdAndRect(-1, 156, traits.envoyY + 4, 80, 20);
    officerName.value.anchor = 1;
    for (std::size_t i = 0; i < previewRows.size(); ++i) {
        previewRows[i].SetIdAndRect(-1, envoyRects[i].x, envoyRects[i].y, envoyRects[i].width, envoyRects[i].height);
        previewRows[i].value.anchor = 6;
        previewRows[i].captionChars = envoyChars[i];
    }
    // Must agree with the count in ShowEnvoyPanel, which fills and shows these markers.
    const int skills = traits.favours || traits.advice ? 2 : 1;
    for (int i = 0; i < skills; ++i) {
        CCmnSkillMarkerString& m = skillMarkers[static_cast<std::size_t>(i)];
        m.SetRectAndLevel(318 + 58 * i, traits.envoyY + 2, 58, 24, 0);
        m.parent = this;
    }

    // Only the request has this section. Its button is named and filled by ShowCityPanel, so it
    // starts without a text.
    if (traits.citySection) {
        // The request's city: its button, whether it is the force's own, and its owner.
        cityLabel.SetIdAndRect(-1, 34, 104, 112, 28);
        cityLabel.parent = this;
        cityLabel.SetText(GetSystemText(746));
        targetCityButton.SetId(kEnvoyDlgCityButtonId);
        targetCityButton.x = 156;
        targetCityButton.y = 104;
        targetCityButton.width = 130;
        targetCityButton.height = 28;
        targetCityButton.label.glyphSize = kEnvoyDlgTextSize;
        targetCityButton.label.anchor = 3;
        targetCityButton.SetText("");
        targetCityButton.SetClickHandler(this, &CCmdEnvoyDlg::OnCityButton);
        AddChild(&targetCityButton, layer);
        const SRowPlace cityPlaces[2] = {{{296, 108, 170, 20}, 1067, 0, 8}, {{486, 108, 150, 20}, 520, 0, 4}};
        for (std::size_t i = 0; i < cityRows.size(); ++i) placeRow(cityRows[i], cityPlaces[i]);
    }
    // The control is created for the acting force, which is read from the candidate at this
    // moment. It is added as a child before its buttons are laid out.
    if (traits.favours) {
        favour.Create(kEnvoyDlgFavourId, ActorForce(), 156, traits.favourY - 4, 60, 32, this, traits.letterKind);
        favour.SetOwnerHandler(this, &CCmdEnvoyDlg::OnOngiChosen);
        AddChild(&favour, layer);
        favour.LayoutButtons();
    }
    SetStepShown(0);
    AddChild(&StepStrip(), layer);

    // The images given here are provisional. SetButtonKinds replaces them by mode and reuses the
    // positions PlaceButtonSet has just given the buttons, so it has to come second.
    PlaceButtonSet(kEnvoyDlgButtonSetId, 15, kEnvoyDlgBackKind, 289, traits.okY);
    SetButtonKinds();

    // Cleared so that a list from an earlier opening cannot count as this one's; the test below
    // then tells whether a list was set up now. entries.front() needs at least one entry and rests
    // on that test.
    listSet_ = false;
    const CDevOrderOfficerList::EntryList entries = BuildEntries();
    SetUpList(kEnvoyDlgListId, entries, traits.envoyY + 62);
    if (listSet_) {
        // A given proposal and the officer who goes himself stand chosen.
        if (*view_.listsGiven != 0 || *view_.envoyFixed != 0)
            officerList.SelectByKey(static_cast<BUSHOU_ID>(entries.front().key));
        // Stays hidden until UpdateControls reaches a step that shows the panels.
        officerList.SetVisible(false);
    }
}

// Gives OK and cancel the images for the candidate's mode. A hidden button still gets a real
// image, 15 or 11, because -1 is only the sign to hide it and no image kind.
void CCmdEnvoyDlg::SetButtonKinds() {
    const auto [ok, cancel] = EnvoyDlgButtonKinds(view_.step != nullptr ? *view_.mode : -1);
    CDlgButton& okButton = buttonSet.buttons[0];
    CDlgButton& cancelButton = buttonSet.buttons[1];
    okButton.Setup(kEnvoyDlgOkId, ok < 0 ? 15 : ok, okButton.x, okButton.y, 1.0f);
    cancelButton.Setup(kEnvoyDlgCancelId, cancel < 0 ? kEnvoyDlgBackKind : cancel, cancelButton.x, cancelButton.y, 1.0f);
    okButton.SetVisible(ok >= 0);
    cancelButton.SetVisible(cancel >= 0);
}

// Attaching and detaching both go through here, so the strip removed on closing is the one that
// was added. A trait value without a case of its own gives steps3.
CCmnControl& CCmdEnvoyDlg::StepStrip() {
    if (traits.stepStrip == 1) return steps2;
    if (traits.stepStrip == 2) return steps6;
    if (traits.stepStrip == 3) return steps5;
    if (traits.stepStrip == 4) return steps2b;
    return steps3;
}

// Sets the step on all five strips; only the one from StepStrip is a child, and this way callers
// need not know which.
void CCmdEnvoyDlg::SetStepShown(int step) {
    steps2.requestedStep = steps3.requestedStep = steps6.requestedStep = steps5.requestedStep = steps2b.requestedStep = step;
}

// Brings every control in line with the candidate; handlers change the candidate first and then
// call this. It is more than a redraw: on the panel steps it also refreshes the candidate,
// reorders the envoys and rebuilds the list entries.
void CCmdEnvoyDlg::UpdateControls() {
    if (view_.step == nullptr || lead_ == nullptr) return;
    const int s = *view_.step;
    // Before the first panel step the player is choosing on the map, and the dialog stays out of
    // sight.
    if (s < traits.firstPanelStep) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    chooseButton.SetVisible(true);
    cityButton.SetVisible(true);
    SetGuideText();
    const bool panels = PanelsShown(s);
    ShowTargetPanel(panels);
    if (traits.citySection) ShowCityPanel(panels);
    if (traits.favours) {
        if (panels) {
            ShowOngiPanel(true, -1);
            // A proposal whose lists were given is only to be looked at, so its favours cannot be
            // changed.
            const bool enabled = *view_.listsGiven == 0;
            favour.SetEnabled(enabled);
            if (enabled && IsEnvoyDlgForce(lead_->targetForceId)) {
                favour.SetTarget(lead_->targetForceId, Favours());
                // The buttons stand for 0 to kFavourButtons - 1 favours; a larger number in the
                // candidate has no button to select.
                if (Favours() < kFavourButtons) favour.SelectIndex(Favours());
            }
        } else {
            ShowOngiPanel(false, -1);
            favour.SetEnabled(false);
        }
    }
    if (panels) {
        // The refresh comes before sorting and BuildEntries, because both work on the envoy list
        // as the candidate holds it after the refresh.
        if (refresh_) refresh_();
        if (advice_ != nullptr) {
            // The adviser's forecast puts the envoys he expects to succeed first.
            advice_->PredictEnvoys();
            advice_->SortEnvoys();
        } else {
            SortDiplomacyEnvoys((*view_.envoyList));
        }
        // Passes the entries in the order just sorted, with the marks worked out anew for the
        // present target.
        RenewListEntries(BuildEntries());
        officerList.SetVisible(listSet_);
        officerName.SetVisible(true);
        ShowEnvoyPanel(true, -1);
    } else {
        officerList.SetVisible(false);
        EnableListEntries(false);
        ShowEnvoyPanel(false, -1);
    }
    CDlgButton& ok = buttonSet.buttons[0];
    ok.SetEnabled(s == traits.lastStep);
    SetButtonKinds();
    // Repeated because SetButtonKinds sets the OK button up anew; this leaves it enabled on the
    // last step alone, whatever the setup did to it.
    ok.SetEnabled(s == traits.lastStep);
}

// The caption and hint for the time before an envoy is chosen. When the force holds favours with
// the target and none are being spent, the variant that speaks of them is used. Needs a bound
// candidate, which it does not test.
int CCmdEnvoyDlg::NoEnvoyMessage() const {
    if (!traits.favours) return traits.noEnvoy;
    const int own = IsEnvoyDlgOfficer(lead_->actorId) ? GetBushouForceIdById(static_cast<std::uint32_t>(lead_->actorId)) : -1;
    const bool owed = Favours() == 0 && IsEnvoyDlgForce(own) && Stock() != 0;
    return owed ? traits.noEnvoyOwed : traits.noEnvoy;
}

// Mode 0 uses its own caption where the traits have one and otherwise ends in chosen[2] with the
// remaining modes. Mode 3 takes chosen[0]; modes 1, 4 and 5 take chosen[1].
int CCmdEnvoyDlg::ChosenMessage() const {
    const int mode = *view_.mode;
    if (mode == 0 && traits.chosenMode0 >= 0) return traits.chosenMode0;
    if (mode == 3) return traits.chosen[0];
    if (mode == 1 || mode == 4 || mode == 5) return traits.chosen[1];
    return traits.chosen[2];
}

// The tests run from the most particular step to the general one. Step 1 asks for the city only
// where there is a city section; elsewhere it already belongs to the envoy and gets that message.
void CCmdEnvoyDlg::SetGuideText() {
    const int s = *view_.step;
    int message = -1;
    if (s == 0) message = traits.targetCaption;
    else if (traits.citySection && s == 1) message = traits.cityCaption;
    else if (s == traits.lastStep) message = ChosenMessage();
    else if (s >= 1) message = NoEnvoyMessage();
    ShowCaption(message);
    SetStepShown(s);
}

// Speaks only while the pointer is over OK. Before the last step it tells why the button is
// disabled; on the last step it tells what pressing it will do.
void CCmdEnvoyDlg::ShowAcceptHint() {
    if (GetWindowLayers().GetHoveredControlId() != kEnvoyDlgOkId) return;
    const int s = *view_.step;
    if (s >= traits.firstPanelStep && s < traits.lastStep && !IsEnvoyDlgOfficer(lead_->envoyId)) {
        RaiseHint(NoEnvoyMessage());
    } else if (s == traits.lastStep) {
        // Mode 5, which the caption treats like 1 and 4, needs no case here, since its OK button
        // is hidden and cannot be hovered.
        const int mode = *view_.mode;
        if (mode == 3) RaiseHint(traits.okHintMode3);
        else if (mode == 1 || mode == 4) RaiseHint(traits.chosen[1]);
        else RaiseHint(traits.chosen[2]);
    }
}

// Writes the texts about the target into the dialog's own buffers and hands them to the rows at
// the end. The buffers are emptied first, so a row that no branch fills shows nothing instead of
// the last target's figure.
void CCmdEnvoyDlg::ShowTargetPanel(bool show) {
    labels[0].SetVisible(show);
    cityButton.SetVisible(show);
    for (std::size_t i = 0; i < relationValues.size(); ++i) {
        const bool shown = show && traits.favours && !traits.demand && (i == 0 || traits.truceBytes);
        relationValues[i].SetVisible(shown);
        relationMarkers[i].SetVisible(shown);
    }
    const bool threeRows = traits.favours && !traits.demand;
    // Alliance, truce and request show three rows, goodwill and the demand four, the advice all
    // eight.
    for (std::size_t i = 0; i < targetRows.size(); ++i)
        targetRows[i].SetVisible(show && (threeRows ? i < 3 : i < 4 || traits.advice));
    // With a single force to choose there is nothing to change, so the button only names it.
    cityButton.SetEnabled(*view_.forceCount > 1);
    const CForce* target = IsEnvoyDlgForce(lead_->targetForceId) ? FindForce(lead_->targetForceId) : nullptr;
    for (auto& t : targetTexts_) t[0] = '\0';
    for (auto& t : relationTexts_) t[0] = '\0';
    if (target == nullptr) {
        cityButton.SetText("");
    } else if (demand_ != nullptr) {
        // The thing demanded on the button; the force, its ruler and the merit in the rows.
        const int own = ActorForce();
        const CBushou* ruler = FindBushou(lead_->targetRulerId);
        // demandValue is an officer's id for kind 2 alone; for kinds 0 and 1 it is an amount, and
        // must not be looked up as an officer.
        const CBushou* held = demand_->demandKind == 2 ? FindBushou(demand_->demandValue) : nullptr;
        std::array<char, 64> thing{};
        if (demand_->demandKind == 0 || demand_->demandKind == 1) {
            (void)FormatDataText(thing.data(), thing.size(), GetSystemText(demand_->demandKind == 0 ? 988 : 989),
                                 {demand_->demandValue});
        } else if (held != nullptr) {
            (void)FormatDataText(thing.data(), thing.size(), GetSystemText(990),
                                 {GetBushouColumnValue(5, held, nullptr, nullptr, -1)});
        }
        // Left empty for a demand for an officer who cannot be found.
        cityButton.SetText(thing.data());
        (void)FormatDataText(targetTexts_[0].data(), targetTexts_[0].size(), "%s",
                             {GetForceColumnValue(8, target, nullptr, -1)});
        (void)FormatDataText(targetTexts_[1].data(), targetTexts_[1].size(), "%d",
                             {IsEnvoyDlgForce(own) ? GetForceRulerIntimacy(own, lead_->targetForceId) : 0});
        (void)FormatDataText(targetTexts_[2].data(), targetTexts_[2].size(), "%s",
                             {ruler != nullptr ? GetBushouColumnValue(127, ruler, nullptr, nullptr, -1) : ""});
        (void)FormatDataText(targetTexts_[3].data(), targetTexts_[3].size(), "%d",
                             {GetGaikouMerit(traits.letterKind, Value(-1, lead_->envoyId))});
    } else if (traits.advice) {
        cityButton.SetText(GetForceColumnValue(8, target, nullptr, -1));
        const int own = ActorForce();
        const CBushou* ruler = FindBushou(lead_->targetRulerId);
        const unsigned toward = static_cast<unsigned>(lead_->targetForceId);
        int allies = 0;
        // Counts the forces with a valid ruler whose first relation value towards the target is
        // not zero. The value is read from the other force's side, not the target's.
        for (int f = 0; f < kEnvoyDlgForces; ++f) {
            const CForce* other = FindForce(f);
            if (other != nullptr && IsEnvoyDlgOfficer(other->GetRulerId()) && other->GetDiploValue1(toward) != 0) ++allies;
        }
        // The bloc's total is 64 bits wide, while the row prints an int; it is cut to 2147483647
        // there so that it cannot wrap to a negative number.
        const long long soldiers = GetHostileBlocTroops(own, lead_->targetForceId);
        (void)FormatDataText(targetTexts_[0].data(), targetTexts_[0].size(), "%s",
                             {ruler != nullptr ? GetBushouColumnValue(127, ruler, nullptr, nullptr, -1) : ""});
        (void)FormatDataText(targetTexts_[1].data(), targetTexts_[1].size(), "%d", {allies});
        (void)FormatDataText(targetTexts_[2].data(), targetTexts_[2].size(), "%d",
                             {GetGaikouMerit(traits.letterKind, Value(-1, lead_->envoyId))});
        (void)FormatDataText(targetTexts_[3].data(), targetTexts_[3].size(), "%d", {static_cast<int>(std::min<long long>(soldiers, 2147483647LL))});
        FormatAdviceRatio(targetTexts_[4], GetBlocTroopRatio(own, lead_->targetForceId));
        (void)FormatDataText(targetTexts_[5].data(), targetTexts_[5].size(), "%d",
                             {ruler != nullptr ? static_cast<int>(ruler->intimacyTotal) : 0});
        FormatAdviceRatio(targetTexts_[6], GetRulerInfluenceRatio(own, lead_->targetForceId));
        const CForce* protector = FindForce(GetProtectorForceId());
        (void)FormatDataText(targetTexts_[7].data(), targetTexts_[7].size(), "%s",
                             {protector != nullptr ? GetForceColumnValue(8, protector, nullptr, -1) : GetSystemText(648)});
    } else {
        cityButton.SetText(GetForceColumnValue(8, target, nullptr, -1));
        const int own = ActorForce();
        const int closeness = IsEnvoyDlgForce(own) ? GetForceRulerIntimacy(own, lead_->targetForceId) : 0;
        const CBushou* ruler = FindBushou(lead_->targetRulerId);
        const char* whereabouts = ruler != nullptr ? GetBushouColumnValue(127, ruler, nullptr, nullptr, -1) : "";
        // With favours the merit follows the favours, city and envoy now set in the candidate;
        // goodwill values the envoy alone.
        const int merit = traits.favours ? GetGaikouMerit(traits.letterKind, Value(-1, lead_->envoyId))
                                         : GetEnvoyMerit(traits.letterKind, own, lead_->targetForceId, lead_->envoyId);
        (void)FormatDataText(targetTexts_[0].data(), targetTexts_[0].size(), "%d", {closeness});
        if (traits.favours) {
            (void)FormatDataText(targetTexts_[1].data(), targetTexts_[1].size(), "%s", {whereabouts});
            (void)FormatDataText(targetTexts_[2].data(), targetTexts_[2].size(), "%d", {merit});
            const CForce* acting = IsEnvoyDlgForce(own) ? FindForce(own) : nullptr;
            const unsigned toward = static_cast<unsigned>(lead_->targetForceId);
            // The acting force's two values towards the target, 0 when that force is unknown. Both
            // texts are written each time, though the second is seen only for the truce.
            const int bytes[2] = {acting != nullptr ? acting->GetDiploValue1(toward) : 0,
                                  acting != nullptr ? acting->GetDiploValue2(toward) : 0};
            for (std::size_t i = 0; i < relationTexts_.size(); ++i)
                (void)FormatDataText(relationTexts_[i].data(), relationTexts_[i].size(), "%d", {bytes[i]});
        } else {
            (void)FormatDataText(targetTexts_[1].data(), targetTexts_[1].size(), "%d", {Stock()});
            (void)FormatDataText(targetTexts_[2].data(), targetTexts_[2].size(), "%s", {whereabouts});
            (void)FormatDataText(targetTexts_[3].data(), targetTexts_[3].size(), "%d", {merit});
        }
    }
    // Runs for every row, the empty ones too, so that texts of the previous target are wiped from
    // the controls.
    for (std::size_t i = 0; i < targetRows.size(); ++i) targetRows[i].SetItemText(1, targetTexts_[i].data());
    for (std::size_t i = 0; i < relationValues.size(); ++i) relationValues[i].SetText(relationTexts_[i].data());
}

// Shows the favours held and the chance they give without an envoy. A number from 0 up is a
// preview of the button under the pointer; -1 falls back to the number in the candidate.
void CCmdEnvoyDlg::ShowOngiPanel(bool show, int favours) {
    labels[1].SetVisible(show);
    favour.SetVisible(show);
    for (auto& r : favourRows) r.SetVisible(show);
    const int f = favours >= 0 ? favours : Favours();
    // Keeps the argument as it came, not the resolved number, because Update compares it with the
    // hovered value. Storing f would make the two differ while nothing is hovered, and the panel
    // would be rebuilt on each pass.
    shownFavours_ = favours;
    for (auto& t : favourTexts_) t[0] = '\0';
    if (show && IsEnvoyDlgForce(lead_->targetForceId)) {
        const int stock = Stock();
        (void)FormatDataText(favourTexts_[0].data(), favourTexts_[0].size(), "%d", {stock});
        (void)FormatDataText(favourTexts_[1].data(), favourTexts_[1].size(), GetSystemText(1457),
                             {GetEnvoyChance(Value(f, -1), traits.valueCap)});
        // Both rows change colour once the favours exceed the stock: 3 out of 3 keeps slot 7, 4
        // out of 3 takes slot 2.
        const int style = f <= stock ? kEnvoyDlgValueStyle : kEnvoyDlgOverStyle;
        for (auto& r : favourRows) r.value.colourSlot = style;
    }
    for (std::size_t i = 0; i < favourRows.size(); ++i) favourRows[i].SetItemText(1, favourTexts_[i].data());
}

// Shows the officer under the pointer or, for -1, the candidate's envoy. The argument is
// remembered in shownEnvoy_ as it came, for the same comparison in Update. With neither officer
// the rows are empty and the skill markers carry bare names at level 0.
void CCmdEnvoyDlg::ShowEnvoyPanel(bool show, int officer) {
    labels[2].SetVisible(show);
    officerName.SetVisible(show);
    const int rows = EnvoyRows();
    for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetVisible(show && static_cast<int>(i) < rows);
    const int skills = traits.favours || traits.advice ? 2 : 1;
    for (int i = 0; i < 2; ++i) skillMarkers[static_cast<std::size_t>(i)].SetVisible(show && i < skills);
    shownEnvoy_ = officer;
    const int who = IsEnvoyDlgOfficer(officer) ? officer : lead_->envoyId;
    const CBushou* o = IsEnvoyDlgOfficer(who) ? FindBushou(who) : nullptr;
    for (auto& t : rowTexts_) t[0] = '\0';
    if (o == nullptr) {
        officerName.SetText("");
        for (int i = 0; i < skills; ++i) {
            CCmnSkillMarkerString& m = skillMarkers[static_cast<std::size_t>(i)];
            // The advice lists its skills the other way round, so 1 - i keeps each name in the
            // marker where skill 7 - i appears once an officer is shown.
            m.SetText(GetGameText(kEnvoyDlgSkillNames[traits.advice ? 1 - i : i]));
            m.level = 0;
            m.UpdateLevelColour();
        }
    } else {
        officerName.SetText(o->GetFullName());
        const char* ability = GetBushouColumnValue(28, o, nullptr, nullptr, -1);
        const int days = Days(who);
        // The road is an optional callback; without one the row reads 0.
        const int route = route_ ? route_(who) : 0;
        (void)FormatDataText(rowTexts_[0].data(), rowTexts_[0].size(), "%s", {ability});
        if (traits.favours) {
            // The list is built only for its length: the row shows how many there are.
            std::vector<CBushou*> visits;
            ListForceLobbyTargets(&visits, who, lead_->targetForceId);
            (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), GetSystemText(549),
                                 {GetEnvoyChance(Value(-1, who), traits.valueCap)});
            (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "%d%s",
                                 {static_cast<int>(visits.size()), GetSystemText(536)});
            (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), GetSystemText(974), {days});
            (void)FormatDataText(rowTexts_[4].data(), rowTexts_[4].size(), GetSystemText(974), {route});
        } else if (traits.advice) {
            // The grade of the chance: certain, 90 per cent and more, 70 and more, below.
            (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), "%s",
                                 {GetSystemText(GetKankokuGradeText(Value(-1, who)))});
            (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), GetSystemText(974), {days});
            (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), GetSystemText(974), {route});
        } else {
            (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), GetSystemText(974), {days});
            (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), GetSystemText(974), {route});
        }
        for (int i = 0; i < skills; ++i) {
            CCmnSkillMarkerString& m = skillMarkers[static_cast<std::size_t>(i)];
            // For the advice marker 0 is skill 7 and marker 1 is skill 6, for the others 6 and
            // then 7. Taking 6 off the skill gives the index of its name.
            const int skill = traits.advice ? 7 - i : 6 + i;
            // An officer without the skill still gets its name, at level 0, so the marker does not
            // vanish as the pointer moves along the list.
            if (GetBushouSkillValue(o, skill, false) != 0) {
                m.SetBushouSkill(o, skill);
            } else {
                m.SetText(GetGameText(kEnvoyDlgSkillNames[skill - 6]));
                m.level = 0;
                m.UpdateLevelColour();
            }
        }
    }
    for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetItemText(1, rowTexts_[i].data());
}

// Carries the mark in the officer list over to the candidate and moves the step with it. A first
// mark sets the envoy and goes to the last step, another mark replaces him, and taking the mark
// away steps back to choosing. The comparison with the candidate's envoy keeps UpdateControls,
// which rebuilds the list, from running on every pass.
void CCmdEnvoyDlg::Update() {
    if (view_.step == nullptr || lead_ == nullptr || !open_) return;
    const int s = *view_.step;
    const int marked = MarkedOfficer();
    if (s >= traits.firstPanelStep && s < traits.lastStep && marked >= 0) {
        lead_->envoyId = marked;
        *view_.step = traits.lastStep;
        UpdateControls();
    } else if (s == traits.lastStep) {
        if (marked >= 0 && marked != lead_->envoyId) {
            lead_->envoyId = marked;
            UpdateControls();
        } else if (marked < 0 && IsEnvoyDlgOfficer(lead_->envoyId) && listSet_) {
            // Reached only when a list was set up: without one, no mark is the normal state and
            // must not clear the candidate's envoy.
            lead_->envoyId = -1;
            *view_.step = FirstEnvoyStep();
            UpdateControls();
        }
    }
    // Read again, because the branches above may have moved the step.
    const int now = *view_.step;
    if (PanelsShown(now)) {
        // The previews follow the pointer; they are rebuilt only when what they show changed.
        if (traits.favours) {
            const int hovered = favour.GetHoveredValue();
            if (hovered != shownFavours_) ShowOngiPanel(true, hovered);
        }
        const int hoveredEnvoy = HoveredListOfficer();
        if (hoveredEnvoy != shownEnvoy_) ShowEnvoyPanel(true, hoveredEnvoy);
    }
    CCmdDlgBase::Update();
}

// Only asks for the way back; carrying it out is RunLoop's part, since it opens the map.
void CCmdEnvoyDlg::Input() {
    RequestBackOnRightClick(kEnvoyDlgBackKind);
}

// The city section is tested first, as the request has favours too and would otherwise get two
// separators in place of three.
void CCmdEnvoyDlg::Draw() {
    if (!IsVisible()) return;
    if (traits.citySection) DrawBack({95.0f, 181.0f, 267.0f});
    else if (traits.favours) DrawBack({137.0f, 267.0f});
    else DrawBack({static_cast<float>(traits.separatorY)});
    if (traits.citySection) {
        cityLabel.Draw();
        for (auto& r : cityRows) r.Draw();
    }
    for (auto& l : labels) l.Draw();
    for (auto& m : relationMarkers) m.Draw();
    for (auto& v : relationValues) v.Draw();
    for (auto& r : targetRows) r.Draw();
    if (traits.favours)
        for (auto& r : favourRows) r.Draw();
    DrawOfficerRows();
    for (auto& m : skillMarkers) m.Draw();
}

// Passing the present step tells ChooseTarget that the player changes the target from within the
// dialog, not on the way back.
void CCmdEnvoyDlg::OnTargetButton() {
    if (view_.step != nullptr) ChooseTarget(*view_.step);
}

// The index of the button is itself the number of favours. An index out of range leaves the
// candidate as it was.
void CCmdEnvoyDlg::OnOngiChosen() {
    if (view_.step == nullptr || favours_ == nullptr) return;
    const int index = favour.SelectedIndex();
    if (index < 0 || index >= kFavourButtons) return;
    *favours_ = static_cast<std::uint32_t>(index);
    if (*view_.step < traits.firstPanelStep) *view_.step = traits.favourStep;
    days_cache_.clear();
    UpdateControls();
}

// previousStep is the step the dialog stood at before the choice. It equals the candidate's step
// when the button was pressed, and differs when RunLoop has already put the step to 0 to go back.
// In that second case picking the same target restores the step, and refusing leaves 0 behind,
// which RunLoop takes for leaving.
void CCmdEnvoyDlg::ChooseTarget(int previousStep) {
    if (view_.step == nullptr || lead_ == nullptr) return;
    if (demand_ != nullptr) {
        ChooseDemand(previousStep);
        return;
    }
    if (request_ != nullptr) {
        // The request's ally: a city of his on the map; the city to attack or defend stays.
        const int initial = previousStep != 0 ? GetForceCapitalIdById(lead_->targetForceId) : -1;
        std::vector<CCity*> allies;
        for (CCity* c : request_->forceCityList)
            if (c != nullptr) allies.push_back(c);
        // Works on a copy, so the map gets the cities by id while the candidate's own list keeps
        // its order.
        std::stable_sort(allies.begin(), allies.end(), [](const CCity* a, const CCity* b) { return a->id < b->id; });
        ShowCaption(traits.targetCaption);
        const int picked = RunOrderCityChoice(allies, initial, traits.selectKind, 14, traits.targetCaption);
        if (picked >= 0 && picked < CCity::kCount) {
            // Coming back and picking the same ally keeps everything chosen so far; from the
            // button, or with another ally, the target is set again.
            if (previousStep == *view_.step || picked != initial) {
                if (*view_.step == 0) *view_.step = 1;
                request_->SetTargetForce(GetCityForceIdById(picked));
                days_cache_.clear();
                request_->Refresh();
            } else {
                *view_.step = previousStep;
            }
        } else if (previousStep < 2) {
            // A refusal before step 2 withdraws the ally with his ruler and the favours, and
            // ChooseOnMap then reports failure. From step 2 on the earlier choice stands.
            request_->targetForceId = -1;
            request_->ongiUsed = 0;
            request_->targetRulerId = -1;
        }
        UpdateControls();
        return;
    }
    // At step 0 no city is marked on the map; later it opens with the target force's capital.
    const int current = previousStep != 0 ? GetForceCapitalIdById(lead_->targetForceId) : -1;
    std::vector<CCity*> cities;
    for (CCity* c : (*view_.cityList))
        if (c != nullptr) cities.push_back(c);
    std::stable_sort(cities.begin(), cities.end(), [](const CCity* a, const CCity* b) { return a->id < b->id; });
    ShowCaption(traits.targetCaption);
    const int picked = RunOrderCityChoice(cities, current, traits.selectKind, 14, traits.targetCaption);
    if (picked >= 0 && picked < CCity::kCount) {
        if (*view_.step != previousStep && picked == current) {
            *view_.step = previousStep;
        } else {
            if (*view_.step == 0) *view_.step = FirstEnvoyStep();
            // Another target takes back the envoy chosen for the last one.
            if (picked != current && current >= 0 && *view_.listsGiven == 0 && *view_.envoyFixed == 0) {
                // A given or fixed envoy is spared this, as he does not depend on the player's
                // choice.
                lead_->envoyId = -1;
                if (listSet_) officerList.ClearSelection();
            }
            // The order counts: the target is set, the days reckoned for the old one are dropped,
            // the candidate refreshes, and only then OnTargetChosen runs, which for the advice
            // reads the refreshed envoys.
            if (setTarget_) setTarget_(GetCityForceIdById(picked));
            days_cache_.clear();
            if (refresh_) refresh_();
            OnTargetChosen();
        }
    }
    // Reached after a refusal as well, since the map choice has replaced the caption.
    UpdateControls();
}

// The request's second choice, among cities to attack and to defend. previousStep has the same
// meaning as in ChooseTarget, with 1 as the step at which no city is marked beforehand.
void CCmdEnvoyDlg::ChooseCity(int previousStep) {
    if (request_ == nullptr || view_.step == nullptr) return;
    const int initial = previousStep == 1 ? -1 : request_->targetCityId;
    std::vector<CCity*> attack;
    std::vector<CCity*> defend;
    for (CCity* c : request_->attackCityList)
        if (c != nullptr) attack.push_back(c);
    for (CCity* c : request_->defendCityList)
        if (c != nullptr) defend.push_back(c);
    ShowCaption(traits.cityCaption);
    const int picked = RunYouseiCityChoice(attack, defend, initial);
    if (picked >= 0 && picked < CCity::kCount) {
        if (previousStep == *view_.step || picked != initial) SelectTargetCity(picked);
        else *view_.step = previousStep;
    } else {
        // A refusal before step 2 takes the city back. At step 1 the ally goes too and the step
        // returns to 0, so that ChooseOnMap begins again with the ally.
        if (previousStep < 2) request_->SetTargetCity(-1);
        if (previousStep == 1) {
            request_->targetForceId = -1;
            request_->ongiUsed = 0;
            request_->targetRulerId = -1;
            *view_.step = 0;
        }
    }
    UpdateControls();
}

// One map choice yields both the force and the kind of demand. Refusing it leaves the loop with
// the candidate's demand untouched.
void CCmdEnvoyDlg::ChooseDemand(int previousStep) {
    if (demand_ == nullptr || view_.step == nullptr) return;
    for (;;) {
        const int current = previousStep != 0 ? GetForceCapitalIdById(lead_->targetForceId) : -1;
        // The index of a list is the kind of demand, and it comes back as pick.kind.
        std::array<std::vector<CCity*>, CCmdYoukyuuParam::kKinds> lists;
        for (std::size_t k = 0; k < lists.size(); ++k) {
            for (CCity* c : demand_->cityLists[k])
                if (c != nullptr) lists[k].push_back(c);
            std::stable_sort(lists[k].begin(), lists[k].end(), [](const CCity* a, const CCity* b) { return a->id < b->id; });
        }
        ShowCaption(traits.targetCaption);
        const SDemandPick pick = RunYoukyuuCityChoice(lists, current);
        if (pick.city < 0 || pick.city >= CCity::kCount) break;
        // The demand is still set below, unlike in ChooseTarget, because the same city can be
        // picked for another kind or another officer.
        if (*view_.step != previousStep && pick.city == current) *view_.step = previousStep;
        const int force = GetCityForceIdById(pick.city);
        int value = -1;
        if (pick.kind == 0 || pick.kind == 1) {
            // Kinds 0 and 1 do not ask for an amount: the first value listed for this one force is
            // taken, or 0 when there is none.
            std::vector<int> amounts;
            std::vector<CForce*> one;
            if (CForce* f = IsEnvoyDlgForce(force) ? FindForce(force) : nullptr) one.push_back(f);
            const int actor = IsEnvoyDlgOfficer(lead_->actorId) ? lead_->actorId : lead_->envoyId;
            ListYoukyuuValues(amounts, one, actor, pick.kind);
            value = amounts.empty() ? 0 : amounts.front();
        } else {
            // An officer demand needs the officer; without one the map is asked again.
            value = ChooseDemandedOfficer(force);
            if (!IsEnvoyDlgOfficer(value)) continue;
        }
        SetDemand(pick.city, pick.kind, value);
        break;
    }
    UpdateControls();
}

// A first demand moves the step from 0 to 2; one changed later keeps its step. Refresh comes last
// so that it sees force, kind and value together.
void CCmdEnvoyDlg::SetDemand(int city, int kind, int value) {
    if (demand_ == nullptr) return;
    if (*view_.step == 0) *view_.step = 2;
    demand_->SetTargetForce(GetCityForceIdById(city));
    demand_->demandKind = kind;
    demand_->demandValue = value;
    days_cache_.clear();
    demand_->Refresh();
}

// Returns -1 when the force has no officer to ask for, and takes a single one without a question.
// Only from two on is the player asked, or the installed double in his place.
int CCmdEnvoyDlg::ChooseDemandedOfficer(int force) {
    std::vector<CBushou*> held;
    (void)ListGundanBushou(&held, force, ActorForce());
    if (held.empty()) return -1;
    if (held.size() == 1) return ReadBushouId(held.front()->id);
    ShowCaption(kEnvoyDlgDemandOfficerCaption);
    if (EnvoyDlgOfficerDouble()) return EnvoyDlgOfficerDouble()(held);
    return RunBushouListChoice({.officers = held, .firstTab = kEnvoyDlgDemandListTab, .cellText = &GetTopDlgParamText});
}

// The step goes to 3 only from 0 or 1; a city changed later leaves the player where he was. An
// index out of range changes nothing.
void CCmdEnvoyDlg::SelectTargetCity(int city) {
    if (request_ == nullptr || city < 0 || city >= CCity::kCount) return;
    if (*view_.step <= 1) *view_.step = 3;
    request_->SetTargetCity(city);
    days_cache_.clear();
    request_->Refresh();
}

void CCmdEnvoyDlg::OnCityButton() {
    if (view_.step != nullptr) ChooseCity(*view_.step);
}

// Fills the city's button, its kind and its owner. Without a known city all three are blank, and
// the button can be pressed only if there is more than one city.
void CCmdEnvoyDlg::ShowCityPanel(bool show) {
    cityLabel.SetVisible(show);
    targetCityButton.SetVisible(show);
    for (auto& r : cityRows) r.SetVisible(show);
    for (auto& t : cityTexts_) t[0] = '\0';
    const CCity* city = request_ != nullptr ? FindCity(request_->targetCityId) : nullptr;
    targetCityButton.SetEnabled(request_ != nullptr && request_->cityCount > 1);
    if (city == nullptr) {
        targetCityButton.SetText("");
    } else {
        targetCityButton.SetText(city->GetName());
        const int owner = GetCityForceIdById(request_->targetCityId);
        (void)FormatDataText(cityTexts_[0].data(), cityTexts_[0].size(), "%s",
                             {GetSystemText(request_->cityIsForeign != 0 ? 991 : 992)});
        const CForce* f = IsEnvoyDlgForce(owner) ? FindForce(owner) : nullptr;
        (void)FormatDataText(cityTexts_[1].data(), cityTexts_[1].size(), "%s",
                             {f != nullptr ? GetForceColumnValue(8, f, nullptr, -1) : ""});
    }
    for (std::size_t i = 0; i < cityRows.size(); ++i) cityRows[i].SetItemText(1, cityTexts_[i].data());
}

// The request's choices on the map until both the ally and the city are known, or one of them
// is refused; true when both are known.
bool CCmdEnvoyDlg::ChooseOnMap() {
    // The ally comes before the city. Refusing him ends the loop with false. Refusing the city
    // ends it only when there is no other force; otherwise ChooseCity at step 1 has withdrawn the
    // ally, and the next pass asks for him again.
    for (;;) {
        if (!IsEnvoyDlgForce(lead_->targetForceId)) ChooseTarget(*view_.step);
        if (!IsEnvoyDlgForce(lead_->targetForceId)) return false;
        if (request_->targetCityId < 0 || request_->targetCityId >= CCity::kCount) {
            ChooseCity(*view_.step);
            if ((request_->targetCityId < 0 || request_->targetCityId >= CCity::kCount) && *view_.forceCount <= 1)
                return false;
        }
        if (IsEnvoyDlgForce(lead_->targetForceId) && request_->targetCityId >= 0 &&
            request_->targetCityId < CCity::kCount)
            return true;
    }
}

// Offers the envoys in a list window. Nothing is written to the candidate here; Update takes the
// choice over from the mark in the officer list.
void CCmdEnvoyDlg::ChooseEnvoy() {
    if (view_.step == nullptr || (*view_.envoyList).empty()) return;
    CRecordList<CBushou, CBushou::kCount> eligible;
    for (CBushou* o : (*view_.envoyList))
        if (o != nullptr) (void)eligible.push_back(o);
    // The goodwill list reads its columns against the target's ruler.
    ChooseFromOfficerList(eligible, traits.tabSet,
                          traits.letterKind == kEnvoyDlgGoodwill.letterKind && lead_ != nullptr ? lead_->targetRulerId : -1);
}

// Answers for the days column alone and gives an empty text for the rest. The key receives the
// plain number, so the column sorts by value and not by digits. The text lies in a shared buffer
// and holds only until the next call.
const char* CCmdEnvoyDlg::GetParamText(int column, const CBushou* officer, int* key) {
    if (column != kEnvoyDlgDaysColumn || officer == nullptr) return GetEmptyText();
    const int days = Days(ReadBushouId(officer->id));
    if (key != nullptr) *key = days;
    (void)FormatDataText(paramText_.data(), paramText_.size(), "%d", {days});
    return paramText_.data();
}

// The counterpart of SetUpControls, under the same trait conditions. The favour buttons leave
// their control set before the control itself is removed.
void CCmdEnvoyDlg::DetachControls() {
    if (traits.favours) {
        favour.DetachControlSet();
        RemoveChild(&favour);
    }
    RemoveChild(&StepStrip());
    if (traits.citySection) RemoveChild(&targetCityButton);
    DetachOrderControls();
}

// Clearing open_ first makes a second call do nothing, so the destructor may follow an explicit
// Close.
void CCmdEnvoyDlg::Close() {
    if (!open_) return;
    open_ = false;
    DetachControls();
    listSet_ = false;
    CCmdDlgBase::Close();
}

// Settles the target on the map before the first frame and returns false at once if the player
// refuses. After that each pass reads the control decided on, deals with a back request and runs a
// frame. endResult_ is -1 while the dialog goes on, 1 for OK and 0 for leaving. The candidate is
// refreshed on each way out once one is bound.
bool CCmdEnvoyDlg::RunLoop() {
    if (view_.step == nullptr || lead_ == nullptr) return false;
    if (request_ != nullptr) {
        if (!ChooseOnMap()) {
            if (refresh_) refresh_();
            return false;
        }
    } else if (!IsEnvoyDlgForce(lead_->targetForceId)) {
        ChooseTarget(*view_.step);
    }
    if (!IsEnvoyDlgForce(lead_->targetForceId)) {
        if (refresh_) refresh_();
        return false;
    }
    endResult_ = -1;
    while (endResult_ < 0) {
        // Yields the id of the control decided on in this pass; an id that matches none of the
        // three below leaves the dialog running.
        const int decided = BeginLoopPass();
        ShowAcceptHint();
        if (decided == kEnvoyDlgListButtonId) ChooseEnvoy();
        else if (decided == kEnvoyDlgOkId) endResult_ = 1;
        else if (decided == kEnvoyDlgCancelId) endResult_ = 0;
        // A back request of the same pass wins over the OK: the player is taken back, not sent off.
        if (endResult_ == 1 && cancelRequested != 0) endResult_ = -1;
        if (endResult_ >= 0) break;
        if (cancelRequested != 0 && request_ != nullptr) {
            // Back to the city when there is a choice of cities, else to the ally.
            cancelRequested = 0;
            if (request_->cityCount > 1) {
                *view_.step = 1;
                ChooseCity(1);
                if (*view_.step == 0 && *view_.forceCount <= 1) {
                    endResult_ = 0;
                    break;
                }
            } else if (*view_.forceCount <= 1) {
                endResult_ = 0;
                break;
            } else {
                *view_.step = 0;
                ChooseTarget(0);
            }
            // Asks for whatever the step back has left open; false means that the player gave up
            // on the map.
            if (!ChooseOnMap()) {
                endResult_ = 0;
                break;
            }
        }
        if (cancelRequested != 0) {
            cancelRequested = 0;
            // With one force at most there is no target to go back to, so going back means
            // leaving.
            if (*view_.forceCount <= 1) {
                endResult_ = 0;
                break;
            }
            // Example: from step 2 the step becomes 0 and 2 is handed on. The same target brings 2
            // back, another one starts at the first envoy step, and a refusal leaves 0, which ends
            // the dialog.
            const int saved = *view_.step;
            *view_.step = 0;
            // The demand's dialog hides before the map is shown again.
            if (demand_ != nullptr) UpdateControls();
            ChooseTarget(saved);
            if (*view_.step == 0) {
                endResult_ = 0;
                break;
            }
        }
        // A frame that returns anything but 0 closes the dialog as if the player had cancelled.
        if (RunFrame() != 0) {
            endResult_ = 0;
            break;
        }
    }
    if (refresh_) refresh_();
    return endResult_ == 1;
}

CCmdDoumeiDlgBase::CCmdDoumeiDlgBase() : CCmdEnvoyDlg(32) {}

// Binds the candidate with the refresh and the days estimate of its own kind, which is all that
// sets these subclasses apart. The null test is needed because the address of a member is taken.
void CCmdDoumeiDlgBase::SetCandidate(CCmdGaikouParam* candidate) {
    Bind(candidate, candidate != nullptr ? &candidate->cityList : nullptr, &CCmdGaikouParam::RefreshDoumei,
         &CCmdGaikouParam::GetDoumeiDays);
}

CCmdShinzenDlgBase::CCmdShinzenDlgBase() : CCmdEnvoyDlg(30) {}

void CCmdShinzenDlgBase::SetCandidate(CCmdShinzenParam* candidate) {
    Bind(candidate, candidate != nullptr ? &candidate->cityList : nullptr, &CCmdShinzenParam::RefreshShinzen,
         &CCmdShinzenParam::GetShinzenDays);
}

CCmdTeisenDlgBase::CCmdTeisenDlgBase() : CCmdEnvoyDlg(34) {}

void CCmdTeisenDlgBase::SetCandidate(CCmdGaikouParam* candidate) {
    Bind(candidate, candidate != nullptr ? &candidate->cityList : nullptr, &CCmdGaikouParam::RefreshTeisen,
         &CCmdGaikouParam::GetTeisenDays);
}

// The call is recorded before the double is looked up, so the record is the same whether the
// double or the real dialog answers. The double gets the candidate's address and can fill it in as
// a player would.
bool RunTeisenDialog(CCmdGaikouParam& candidate) {
    RecordCall("Dialog CCmdTeisenDlgBase");
    if (EnvoyDlgDouble()) return EnvoyDlgDouble()("CCmdTeisenDlgBase", &candidate);
    return RunCandidateDialog<CCmdTeisenDlgBase>(candidate);
}

// Uses neither traits nor panels and sets its guide image itself. The filter window manager may be
// absent, in which case there is no caption to set.
CCmdHakiDlgBase::CCmdHakiDlgBase() {
    layer = kCmdDlgLayer;
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kEnvoyDlgHakiGuide;
        manager->Caption().SetVisible(true);
    }
}

CCmdHakiDlgBase::~CCmdHakiDlgBase() {
    if (open_) Close();
}

// Opened like the others but hidden straight away, since the whole choice takes place on the map.
void CCmdHakiDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, kForceOrderDlgHeight + 54);
    SetIdAndRect(kEnvoyDlgId, SViewRect{at.x, at.y, kForceOrderDlgWidth, kForceOrderDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    SetVisible(false);
}

void CCmdHakiDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    CCmdDlgBase::Close();
}

// No city is marked beforehand. A refusal leaves the candidate's target as it was, and RunLoop
// judges by that.
void CCmdHakiDlgBase::ChooseTarget() {
    std::vector<CCity*> cities;
    for (CCity* c : candidate_->cityList)
        if (c != nullptr) cities.push_back(c);
    std::stable_sort(cities.begin(), cities.end(), [](const CCity* a, const CCity* b) { return a->id < b->id; });
    // The guide names what the map asks for.
    const char* text = GetMessage(static_cast<std::uint32_t>(kEnvoyDlgHakiCaption));
    (void)CopyBig5Text(guide_, sizeof guide_, text != nullptr ? text : "", sizeof guide_ - 1);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
    RecordCall("CCmdHakiDlgBase caption " + std::to_string(kEnvoyDlgHakiCaption));
    const int picked = RunOrderCityChoice(cities, -1, kEnvoyDlgHakiSelectKind, 14, kEnvoyDlgHakiCaption);
    if (picked >= 0 && picked < CCity::kCount) {
        candidate_->targetForceId = GetCityForceIdById(picked);
        candidate_->Refresh();
    }
}

// Despite the name there is no loop: the map is asked once at most. A target already in the
// candidate is accepted without a question, and the refresh runs whatever the answer.
bool CCmdHakiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    if (!IsEnvoyDlgForce(candidate_->targetForceId)) ChooseTarget();
    const bool chosen = IsEnvoyDlgForce(candidate_->targetForceId);
    candidate_->Refresh();
    return chosen;
}

CCmdYouseiDlgBase::CCmdYouseiDlgBase() : CCmdEnvoyDlg(33) {}

// Setting request_ is what makes the shared dialog take its branches with a city, in ChooseTarget,
// RunLoop and the panels. The list bound here holds the allies' cities, not the cities to attack
// or defend.
void CCmdYouseiDlgBase::SetCandidate(CCmdYouseiParam* candidate) {
    request_ = candidate;
    Bind(candidate, candidate != nullptr ? &candidate->forceCityList : nullptr, &CCmdYouseiParam::Refresh,
         &CCmdYouseiParam::EstimateDays);
}

namespace {
YouseiCityChoice& EnvoyDlgYouseiCityDouble() {
    static YouseiCityChoice stand;
    return stand;
}
}  // namespace

// Returns the id of the picked city, or -1 when the window ends without one. The window opens on
// the cities to attack, or on those to defend when there are none, and gets both lists for
// switching modes.
int RunYouseiCityChoice(const std::vector<CCity*>& attack, const std::vector<CCity*>& defend, int current) {
    if (EnvoyDlgYouseiCityDouble()) return EnvoyDlgYouseiCityDouble()(attack, defend, current);
    CCmdSelectYouseiCityWin window;
    window.selectionKind = kEnvoyDlgRequestCityKind;
    window.Open();
    window.SetCandidates(attack.empty() ? defend : attack, 14, 1);
    window.SetModeCandidates(attack, defend);
    if (current >= 0) window.AddChosenCity(current);
    (void)window.Run();
    const int picked =
        window.result.empty() || window.result.front() == nullptr ? -1 : ReadCityId(window.result.front()->id);
    window.Close();
    return picked;
}

void InstallYouseiCityChoiceDouble(YouseiCityChoice stand) { EnvoyDlgYouseiCityDouble() = std::move(stand); }

bool RunYouseiDialog(CCmdYouseiParam& candidate) {
    RecordCall("Dialog CCmdYouseiDlgBase");
    if (EnvoyDlgDouble()) return EnvoyDlgDouble()("CCmdYouseiDlgBase", &candidate);
    return RunCandidateDialog<CCmdYouseiDlgBase>(candidate);
}

CCmdYoukyuuDlgBase::CCmdYoukyuuDlgBase() : CCmdEnvoyDlg(31) {}

// With demand_ set, choosing a target goes through ChooseDemand, and the panel shows the thing
// demanded.
void CCmdYoukyuuDlgBase::SetCandidate(CCmdYoukyuuParam* candidate) {
    demand_ = candidate;
    // The demand chooses among its kinds' cities itself.
    Bind(candidate, candidate != nullptr ? &candidate->cityLists[0] : nullptr, &CCmdYoukyuuParam::Refresh,
         &CCmdYoukyuuParam::GetYoukyuuDays);
}

// Returns the city with the mode the window ended in, which is the kind of demand because the
// lists are handed over in that order. The kind is filled in even when the city is -1, so callers
// have to look at the city first.
SDemandPick RunYoukyuuCityChoice(const std::array<std::vector<CCity*>, 3>& lists, int current) {
    if (EnvoyDlgDemandDouble()) return EnvoyDlgDemandDouble()(lists, current);
    CCmdSelectYoukyuuCityWin window;
    window.selectionKind = kEnvoyDlgDemandSelectKind;
    window.Open();
    const std::vector<CCity*>* first = &lists[2];
    // Starts on the first kind that has cities: with list 0 empty and list 1 not, the window opens
    // on list 1. If all are empty it opens on the last, empty one.
    for (const auto& l : lists) {
        if (!l.empty()) {
            first = &l;
            break;
        }
    }
    window.SetCandidates(*first, 14, 1);
    window.SetModeCandidates(lists[0], lists[1], lists[2]);
    if (current >= 0) window.AddChosenCity(current);
    (void)window.Run();
    SDemandPick pick;
    pick.kind = window.currentMode;
    pick.city = window.result.empty() || window.result.front() == nullptr ? -1 : ReadCityId(window.result.front()->id);
    window.Close();
    return pick;
}

void InstallYoukyuuCityChoiceDouble(YoukyuuCityChoice stand) { EnvoyDlgDemandDouble() = std::move(stand); }
void InstallDemandedOfficerChoiceDouble(DemandedOfficerChoice stand) { EnvoyDlgOfficerDouble() = std::move(stand); }

bool RunYoukyuuDialog(CCmdYoukyuuParam& candidate) {
    RecordCall("Dialog CCmdYoukyuuDlgBase");
    if (EnvoyDlgDouble()) return EnvoyDlgDouble()("CCmdYoukyuuDlgBase", &candidate);
    return RunCandidateDialog<CCmdYoukyuuDlgBase>(candidate);
}

bool RunHakiDialog(CCmdHakiParam& candidate) {
    RecordCall("Dialog CCmdHakiDlgBase");
    if (EnvoyDlgDouble()) return EnvoyDlgDouble()("CCmdHakiDlgBase", &candidate);
    return RunCandidateDialog<CCmdHakiDlgBase>(candidate);
}

bool RunDoumeiDialog(CCmdGaikouParam& candidate) {
    RecordCall("Dialog CCmdDoumeiDlgBase");
    if (EnvoyDlgDouble()) return EnvoyDlgDouble()("CCmdDoumeiDlgBase", &candidate);
    return RunCandidateDialog<CCmdDoumeiDlgBase>(candidate);
}

bool RunShinzenDialog(CCmdShinzenParam& candidate) {
    RecordCall("Dialog CCmdShinzenDlgBase");
    if (EnvoyDlgDouble()) return EnvoyDlgDouble()("CCmdShinzenDlgBase", &candidate);
    return RunCandidateDialog<CCmdShinzenDlgBase>(candidate);
}

void InstallEnvoyDialogDouble(EnvoyDialogDouble stand) { EnvoyDlgDouble() = std::move(stand); }
// Hands out a copy, so a caller can put the present double back after installing another.
EnvoyDialogDouble CurrentEnvoyDialogDouble() { return EnvoyDlgDouble(); }

CCmdKankokuDlgBase::CCmdKankokuDlgBase() : CCmdEnvoyDlg(35) {}

// Setting advice_ makes UpdateControls predict and sort the envoys by the adviser's forecast in
// place of the common order.
void CCmdKankokuDlgBase::SetCandidate(CCmdKankokuParam* candidate) {
    advice_ = candidate;
    Bind(candidate, candidate != nullptr ? &candidate->forceCityList : nullptr, &CCmdKankokuParam::Refresh,
         &CCmdKankokuParam::EstimateDays);
}

// The mark for the target's ruler wins over the adviser's: an officer with both shows 8, a merely
// likely one shows 1.
int CCmdKankokuDlgBase::EnvoyMark(int officer) const {
    const int grudge = CCmdEnvoyDlg::EnvoyMark(officer);
    if (grudge >= 0 || advice_ == nullptr) return grudge;
    for (const CBushou* o : advice_->likelyEnvoyList)
        if (o != nullptr && ReadBushouId(o->id) == officer) return 1;
    return -1;
}

// Looks among the likely envoys first and falls back to the full list when none of them suits; -1
// when neither list gives one.
int CCmdKankokuDlgBase::SuggestedEnvoy() const {
    if (advice_ == nullptr) return -1;
    const int advisor = advice_->advisorId;
    const int player = GetPlayerBushouId();
    const int likely = FindAdvisedEnvoy(advice_->likelyEnvoyList, advisor, player);
    return likely >= 0 ? likely : FindAdvisedEnvoy(advice_->envoyList, advisor, player);
}

// Called by ChooseTarget once the candidate is refreshed. It renews the forecast and lets the
// adviser comment on the force chosen: the voice on every choice, the words only when the force is
// another than last time. Without a valid adviser it stops after the forecast.
void CCmdKankokuDlgBase::OnTargetChosen() {
    CCmdKankokuParam* c = advice_;
    if (c == nullptr || !IsEnvoyDlgForce(c->targetForceId)) return;
    c->PredictEnvoys();
    const int advisor = c->advisorId;
    if (!IsEnvoyDlgOfficer(advisor)) return;
    adviserWords.Setup(-1, advisor, 2, 140, 414, 570, 100);
    adviserWords.parent = this;
    adviserWords.SetVisible(true);
    const int suggested = SuggestedEnvoy();
    const int superior = IsEnvoyDlgOfficer(c->superiorId) ? c->superiorId : -1;
    const int own = IsEnvoyDlgOfficer(c->actorId) ? GetBushouForceIdById(static_cast<std::uint32_t>(c->actorId)) : -1;
    // The check is made only for the reason it writes; whether the proposal is possible does not
    // matter here.
    int reason = 0;
    (void)CanProposeKankoku(&reason, own, c->targetForceId, -1, true);
    const bool bySuperior = advisor == c->superiorId;
    int voice = 123;
    int message = 11264;
    int number = static_cast<int>(c->envoyList.size());
    // Reasons 8 and 1 go before the forecast, even if likely envoys exist. An adviser who is
    // himself the superior has his own voice and words: reason 8 gives 11259 from him and 11260
    // from anyone else.
    if (reason == 8 || reason == 1) {
        voice = bySuperior ? 59 : 123;
        message = reason == 8 ? (bySuperior ? 11259 : 11260) : (bySuperior ? 11261 : 11262);
    } else if (!c->likelyEnvoyList.empty()) {
        voice = 122;
        message = 11258;
        number = static_cast<int>(c->likelyEnvoyList.size());
    }
    // He speaks each time a force is chosen, unless he is the one who would go.
    const int goer = IsEnvoyDlgOfficer(c->envoyId) ? c->envoyId : suggested;
    if (goer != advisor) (void)PlayOfficerVoice(voice, advisor, superior, nullptr);
    // His words are set once per force.
    if (c->targetForceId == spokenForce_) return;
    spokenForce_ = c->targetForceId;
    CMessageManager& args = GetMessageManager();
    // The arguments must stand before GetMessage is called below, and are cleared first so that
    // none are left from an earlier message.
    args.ClearArgs();
    // These two messages name the suggested envoy, the force and a number of envoys: the likely
    // ones for 11258, all of them for 11264. The others name the target's ruler and take no
    // number.
    const bool named = message == 11258 || message == 11264;
    args.SetBushouArgs(advisor, superior, named ? suggested : c->targetRulerId, -1, -1);
    if (named) {
        args.SetForceArgs(c->targetForceId, -1);
        args.SetNumberArgs(number, 0, 0, 0, 0);
    }
    adviserWords.SetText(GetMessage(static_cast<std::uint32_t>(message)));
    RecordCall("CCmdKankokuDlgBase advice " + std::to_string(message));
}

// The shared Update runs first, as it may change the envoy. SelectEnvoy is then called once per
// change and not on each pass; losing the envoy is only noted, so that choosing the same officer
// again counts as a change.
void CCmdKankokuDlgBase::Update() {
    CCmdEnvoyDlg::Update();
    if (advice_ == nullptr || advice_->envoyId == drawnEnvoy_) return;
    drawnEnvoy_ = advice_->envoyId;
    if (IsEnvoyDlgOfficer(drawnEnvoy_)) advice_->SelectEnvoy(drawnEnvoy_);
}

// The words go on top of the dialog, and only once an adviser has been set up for them.
void CCmdKankokuDlgBase::Draw() {
    CCmdEnvoyDlg::Draw();
    if (IsVisible() && adviserWords.IsVisible() && adviserWords.officerId >= 0) adviserWords.Draw();
}

// Adds the column that marks likely envoys and leaves the others to the shared dialog. The key is
// 1 or 0, which lets sorting bring the likely ones together; the others get an empty text.
const char* CCmdKankokuDlgBase::GetParamText(int column, const CBushou* officer, int* key) {
    constexpr int kLikelyColumn = 155;
    if (column != kLikelyColumn) return CCmdEnvoyDlg::GetParamText(column, officer, key);
    if (officer == nullptr || advice_ == nullptr) return GetEmptyText();
    bool likely = false;
    for (const CBushou* o : advice_->likelyEnvoyList) likely = likely || o == officer;
    if (key != nullptr) *key = likely ? 1 : 0;
    if (!likely) return GetEmptyText();
    (void)FormatDataText(likelyText_.data(), likelyText_.size(), "%s", {GetSystemText(996)});
    return likelyText_.data();
}

bool RunKankokuDialog(CCmdKankokuParam& candidate) {
    RecordCall("Dialog CCmdKankokuDlgBase");
    if (EnvoyDlgDouble()) return EnvoyDlgDouble()("CCmdKankokuDlgBase", &candidate);
    return RunCandidateDialog<CCmdKankokuDlgBase>(candidate);
}
