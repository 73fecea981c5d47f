/*
 * Runs the modal frame of the objective dialogs and the slider forms for domestic and armament
 * values. The caller sets a context, opens the dialog, calls RunLoop for a choice or RunDisplay
 * for a fixed objective, then closes it. In the step dialogs, Update turns the slider positions
 * into targets through Candidate, stores their grade in nanido and has Judge compare the result
 * with the council's proposals. Judge leaves its verdict in refusal_, which RunLoop, RaiseHelp and
 * the OK button follow.
 */
#include "dialogs/council_objective_dlg.h"

#include <algorithm>
#include <cstddef>

#include "app/run_frame.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "dialogs/council_names.h"
#include "ui/toolkit/button_sets.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kObjectiveOkImage = 21;
constexpr int kObjectiveCancelImage = 17;
constexpr int kObjectiveCloseImage = 22;
constexpr float kObjectiveTextSize = 20.0f;

void SetObjectiveLabelStyle(CTextLabel& label, int style) {
    label.glyphSize = kObjectiveTextSize;
    label.colourSlot = style;
}

// The goal each category of the two step dialogs counts.
EHyoujouGoal ObjectiveGoalOf(int kind, int category) {
    // Index i must mean the same value here, in the captions and in the step tables: for armament,
    // 3 is kMinshin, which GetHyoujouGunbiSteps gives the smaller support steps. A kind other than
    // kNaisei is read as armament.
    if (kind == hyoujou_kind::kNaisei) {
        constexpr EHyoujouGoal kGoals[3] = {EHyoujouGoal::kCommerce, EHyoujouGoal::kAgriculture,
                                            EHyoujouGoal::kCulture};
        return kGoals[std::clamp(category, 0, 2)];
    }
    constexpr EHyoujouGoal kGoals[4] = {EHyoujouGoal::kSpear, EHyoujouGoal::kCavalry, EHyoujouGoal::kBow,
                                        EHyoujouGoal::kMinshin};
    return kGoals[std::clamp(category, 0, 3)];
}

}  // namespace

// Refills the list for the scope. A force, corps or city that can't be found leaves it empty, and
// ids in a corps that match no city are skipped.
void ListHyoujouCouncilCities(const SHyoujouMokuhyouContext& context, std::vector<CCity*>& out) {
    out.clear();
    switch (context.scope) {
        case 0:
            if (const CForce* force = FindForce(context.forceId)) (void)ListForceCities(force, &out);
            break;
        case 1:
            if (const CGundan* corps = FindGundan(context.gundanId)) {
                for (const std::uint16_t id : corps->cityList)
                    if (CCity* city = FindCity(id)) out.push_back(city);
            }
            break;
        default:
            if (CCity* city = FindCity(context.cityId)) out.push_back(city);
            break;
    }
}

void DrawHyoujouDlgBack(SWinBack9* back, CPrimStretch3* rule, const CCmnView& dialog) {
    const SViewPoint at = GetAbsolutePosition(dialog);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(back, origin, {850.0f, 530.0f}, true);
    QueueControlPrims(back);
    // The rule starts 16 in and ends 16 short of the right edge: 16 + 818 + 16 = 850.
    SetPanelFrame(rule, {origin.x + 16.0f, origin.y + 89.0f}, 818.0f);
    QueueControlPrims(rule);
}

// ---------------------------------------------------------------------------------------------
// The shared frame

CHyoujouMokuhyouDlgBase::CHyoujouMokuhyouDlgBase(int kind, int controlId) : kind_(kind), controlId_(controlId) {
    layer = kCmdDlgLayer;
    hideMainLayers = 1;
}

CHyoujouMokuhyouDlgBase::~CHyoujouMokuhyouDlgBase() {
    if (open_) Close();
}

// Keeps the pointer, so the context must live as long as the dialog uses it, but lists the cities
// now: later changes of ownership show only after another SetContext. Call it before Open, which
// fills the header and categories from these values.
void CHyoujouMokuhyouDlgBase::SetContext(const SHyoujouMokuhyouContext* value) {
    context_ = value;
    header.forceId = value != nullptr ? value->forceId : -1;
    header.gundanId = value != nullptr ? value->gundanId : -1;
    header.cityId = value != nullptr ? value->cityId : -1;
    if (value != nullptr) ListHyoujouCouncilCities(*value, cities_);
    else cities_.clear();
}

int CHyoujouMokuhyouDlgBase::CapturedId() const {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

void CHyoujouMokuhyouDlgBase::Open() {
    // The anchor is asked for a height of 584 though the dialog is 530 high: the button row at y
    // 532 lies below the back, in the other 54.
    const SAnchor at = GetDialogAnchor(850, 584);
    SetIdAndRect(controlId_, SViewRect{at.x, at.y, 850, 530});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    header.parent = this;
    header.Setup(24, 20, 808, 64, nullptr);
    title.SetIdAndRect(-1, 24, 98, 112, 28);
    title.parent = this;
    title.SetText(GetSystemText(973));
    nanido.SetId(-1);
    nanido.x = 146;
    nanido.y = 100;
    nanido.width = 198;
    nanido.height = 24;
    nanido.parent = this;
    nanido.SetNanido(0);
    lines[0].SetIdAndRect(-1, 365, 102, 120, 20);
    (void)FormatDataText(periodText_, sizeof periodText_, "%d%s", {kHyoujouObjectiveDays, GetSystemText(502)});
    lines[0].SetItemTexts(GetSystemText(501), periodText_);
    lines[1].SetIdAndRect(-1, 505, 102, 70, 20);
    for (CKoumokuParamString& line : lines) {
        line.parent = this;
        SetObjectiveLabelStyle(line.caption, 6);
        SetObjectiveLabelStyle(line.value, 7);
    }
    buttonSet.Setup(kHyoujouObjectiveOkId - 1, kObjectiveOkImage, kObjectiveCancelImage, 289, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);
    // These resets must precede OpenOwn: in the step dialogs it ends in Update, which grades and
    // judges only while viewMode_ is false. A dialog reopened after RunDisplay would otherwise
    // keep difficulty 0 and go unjudged.
    refusal_ = EHyoujouRefusal::kNone;
    duplicateProposer_ = -1;
    viewMode_ = false;
    OpenOwn();
}

void CHyoujouMokuhyouDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    CloseOwn();
    UnregisterDialogButtons(buttonSet);
    CCmdDlgBase::Close();
}

CHyoujouMokuhyouParam CHyoujouMokuhyouDlgBase::Candidate() const {
    CHyoujouMokuhyouParam p;
    p.proposer = GetPlayerBushouId();
    p.orientation = GetHyoujouOrientation(kind_);
    p.kind = kind_;
    // FillTargets writes just the entries its form has, so the rest must start at -1: the domestic
    // form fills 0 to 2 and leaves 3 and 4 at -1.
    p.targets = {-1, -1, -1, -1, -1};
    FillTargets(p.targets);
    p.difficulty = nanido.GetNanido();
    p.duration = kHyoujouObjectiveDays;
    return p;
}

// Decides whether OK can be pressed. A missing target is tested first and hides a duplicate; among
// equal proposals the first in the list names the proposer. Without a context or a proposal list,
// nothing counts as a duplicate.
void CHyoujouMokuhyouDlgBase::Judge(bool needsTarget, bool hasTarget) {
    refusal_ = EHyoujouRefusal::kNone;
    duplicateProposer_ = -1;
    if (needsTarget && !hasTarget) {
        refusal_ = EHyoujouRefusal::kNoTarget;
    } else if (context_ != nullptr && context_->proposals != nullptr) {
        const CHyoujouMokuhyouParam candidate = Candidate();
        for (const CHyoujouMokuhyouParam& p : *context_->proposals) {
            if (!IsSameHyoujouMokuhyou(candidate, p)) continue;
            refusal_ = EHyoujouRefusal::kDuplicate;
            duplicateProposer_ = p.proposer;
            break;
        }
    }
    buttonSet.buttons[0].SetEnabled(refusal_ == EHyoujouRefusal::kNone);
}

void CHyoujouMokuhyouDlgBase::RaiseHelp() {
    if (refusal_ == EHyoujouRefusal::kNone || viewMode_) return;
    if (GetWindowLayers().GetHoveredControlId() != kHyoujouObjectiveOkId) return;
    if (refusal_ == EHyoujouRefusal::kNoTarget) {
        SetFrameHintText(GetMessage(10315));
        return;
    }
    GetMessageManager().SetBushouArgs(duplicateProposer_, -1, -1, -1, -1);
    SetFrameHintText(GetMessage(10314));
}

void CHyoujouMokuhyouDlgBase::Update() { header.Update(); }

// Goes through the city records rather than cities_, so it follows the city data as it stands now.
// A city with 120000 soldiers adds 100000, and one with a negative count adds 0.
int CHyoujouMokuhyouDlgBase::CouncilSoldiers() const {
    if (context_ == nullptr) return 0;
    long long sum = 0;
    for (const CCity& city : GetGameData().cities) {
        const int corps = ReadRecordId(city.gundanId, 120);
        bool counts = false;
        if (context_->scope == 2) {
            counts = city.id == context_->cityId;
        } else if (context_->scope == 1) {
            // Without the corps >= 0 test, a city whose corps reads as -1 would match a context
            // whose gundanId is -1.
            counts = corps >= 0 && corps == context_->gundanId;
        } else if (const CGundan* g = FindGundan(corps)) {
            counts = g->forceId == context_->forceId;
        }
        if (counts) sum += std::clamp(city.heiJinkou, 0, 100000);
    }
    return static_cast<int>(sum);
}

void CHyoujouMokuhyouDlgBase::Draw() {
    if (!IsVisible()) return;
    DrawHyoujouDlgBack(&back, &rule, *this);
    for (CKoumokuParamString& line : lines) line.Draw();
    title.Draw();
    nanido.Draw();
    DrawOwn();
    header.Draw();
}

void CHyoujouMokuhyouDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
        PlaySystemSe2();
        // Only noted here: the running loop reads the flag after the button decision, so in
        // RunLoop an accepted OK seen in the same turn wins.
        endRequested_ = true;
    }
}

// Each turn updates the mouse, raises help, reads the activated control and only then runs a
// frame. OK pressed while refused doesn't end the loop but goes to HandleClick. A right click or a
// non-zero RunFrame counts as cancel, and the output then has had its Reset but receives no
// candidate.
bool CHyoujouMokuhyouDlgBase::RunLoop() {
    if (output_ != nullptr) output_->Reset();
    CWindowLayerSet& layers = GetWindowLayers();
    endRequested_ = false;
    int result = -1;
    while (result < 0) {
        layers.UpdateMouse();
        RaiseHelp();
        RaiseOwnHelp();
        const int decided = CapturedId();
        if (decided == kHyoujouObjectiveOkId && refusal_ == EHyoujouRefusal::kNone) result = 1;
        else if (decided == kHyoujouObjectiveCancelId) result = 0;
        else if (decided >= 0) HandleClick(decided);
        if (result >= 0) break;
        if (endRequested_) result = 0;
        else if (RunFrame() != 0) result = 0;
    }
    endRequested_ = false;
    if (result == 1 && output_ != nullptr) *output_ = Candidate();
    return result == 1;
}

// Call it after Open, which clears viewMode_. The flag must be set before a frame runs: it stops
// the step dialogs' Update from replacing the shown difficulty with a computed one and from
// calling Judge.
void CHyoujouMokuhyouDlgBase::RunDisplay(const CHyoujouMokuhyouParam& objective, int days) {
    viewMode_ = true;
    ShowTargets(objective);
    nanido.SetNanido(objective.difficulty);
    (void)FormatDataText(periodText_, sizeof periodText_, "%d%s", {days, GetSystemText(502)});
    lines[0].SetItemText(1, periodText_);
    title.SetText(GetHyoujouMokuhyouKindName(kind_));
    buttonSet.buttons[0].SetVisible(false);
    buttonSet.buttons[1].imageKind = kObjectiveCloseImage;
    // With OK hidden, the set moves left by a quarter of its width. The shift adds up, so another
    // RunDisplay needs a new Open, whose Setup places the set again.
    buttonSet.x -= buttonSet.width / 4;
    CWindowLayerSet& layers = GetWindowLayers();
    endRequested_ = false;
    for (;;) {
        layers.UpdateMouse();
        if (CapturedId() == kHyoujouObjectiveCancelId || endRequested_) break;
        if (RunFrame() != 0) break;
    }
    endRequested_ = false;
}

// ---------------------------------------------------------------------------------------------
// The step categories

const CHyoujouMokuhyouCategory::Steps& GetHyoujouNaiseiSteps() {
    static const CHyoujouMokuhyouCategory::Steps steps{50, 250, 500, 750, 1000};
    return steps;
}

const CHyoujouMokuhyouCategory::Steps& GetHyoujouGunbiSteps(int category) {
    static const CHyoujouMokuhyouCategory::Steps trainings{50, 100, 200, 300, 400};
    static const CHyoujouMokuhyouCategory::Steps support{20, 50, 100, 150, 200};
    return category == 3 ? support : trainings;
}

void CHyoujouMokuhyouCategory::Setup(int px, int py, int w, int h, CCmnView* ownerView) {
    owner = ownerView;
    parent = ownerView;
    SetId(-1);
    x = px;
    y = py;
    width = w;
    height = h;
}

// Limits the step to the room below the ceiling: at 900 of 1000 with three cities and a step of
// 50, the step gives 150 but the room is 100, so 100 is added. The long long casts keep the int
// total from being compared as unsigned and the product from overflowing.
int CHyoujouMokuhyouCategory::GetIncrement() const {
    if (steps == nullptr) return 0;
    const long long room = current > static_cast<long long>(ceiling) ? 0 : static_cast<long long>(ceiling) - current;
    const long long step =
        static_cast<long long>((*steps)[static_cast<std::size_t>(std::clamp(slider.value, 0, 4))]) * cityCount;
    return static_cast<int>(std::min(room, step));
}

int CHyoujouMokuhyouCategory::GetTarget() const {
    return static_cast<int>(std::min<long long>(static_cast<long long>(current) + GetIncrement(), ceiling));
}

// Finds the lowest position whose step covers the difference, so current and cityCount must be set
// first. With two cities and the domestic steps, a difference of 600 exceeds position 1's 500 but
// not position 2's 1000, giving 2; exactly 500 gives 1. Anything beyond the top step stays at 4,
// and 0 or less at 0.
void CHyoujouMokuhyouCategory::SetTarget(int value) {
    fixedTarget = value;
    int position = 0;
    if (steps != nullptr) {
        for (int p = 4; p >= 1; --p) {
            if (value - current > (*steps)[static_cast<std::size_t>(p - 1)] * cityCount) {
                position = p;
                break;
            }
        }
    }
    slider.value = position;
}

void CHyoujouMokuhyouCategory::Draw() {
    if (!IsVisible()) return;
    const SViewPoint o = GetAbsolutePosition(*this);
    SetPlateSprite(&plate, {static_cast<float>(o.x), static_cast<float>(o.y)},
                   {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&plate);
    labels[0].SetText(captionText >= 0 ? GetSystemText(captionText) : nullptr);
    char value[24];
    char increment[24];
    int shown = 0;
    int added = 0;
    // A fixed target, 0 included, replaces what the slider says; a negative one means none is set.
    if (fixedTarget >= 0) {
        shown = fixedTarget;
        added = std::max(0, fixedTarget - current);
    } else if (showsTarget) {
        shown = GetTarget();
        added = shown - current;
    } else {
        added = GetIncrement();
        shown = current + added;
    }
    (void)FormatDataText(value, sizeof value, "%d", {shown});
    // A fallen ceiling leaves the target below the total: the difference keeps its own sign.
    (void)FormatDataText(increment, sizeof increment, added < 0 ? "(%d)" : "(+%d)", {added});
    labels[1].SetText(value);
    labels[2].SetText(increment);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].glyphSize = kObjectiveTextSize;
        labels[i].Draw(0, kDrawKeyDefault, o.x + boxes[i].x, o.y + boxes[i].y, boxes[i].width, boxes[i].height);
    }
}

// ---------------------------------------------------------------------------------------------
// The two step dialogs

template <class Category, int N>
void THyoujouStepMokuhyouDlg<Category, N>::FillTargets(std::array<int, 5>& targets) const {
    for (int i = 0; i < N; ++i) {
        const Category& c = categories[static_cast<std::size_t>(i)];
        targets[static_cast<std::size_t>(i)] = c.fixedTarget >= 0 ? c.fixedTarget : c.GetTarget();
    }
}

template <class Category, int N>
void THyoujouStepMokuhyouDlg<Category, N>::OpenOwn() {
    const bool domestic = Kind() == hyoujou_kind::kNaisei;
    constexpr int kDomesticCaptions[3] = {505, 506, 507};
    constexpr int kArmamentCaptions[4] = {711, 712, 713, 663};
    const std::vector<CCity*>& cities = Cities();
    for (int i = 0; i < N; ++i) {
        Category& c = categories[static_cast<std::size_t>(i)];
        const int py = domestic ? 193 + 100 * i : 163 + 80 * i;
        c.Setup(136, py, domestic ? 598 : 638, 38, this);
        // Must follow Setup, which sets the id to -1. A row and its slider share an id from 765 to
        // 768, below the dialog's own 769.
        c.SetId(765 + i);
        c.category = i;
        const EHyoujouGoal goal = ObjectiveGoalOf(Kind(), i);
        c.current = SumHyoujouGoalValue(cities, goal);
        // A negative sum is raised to 0 before the cast, which would turn it into a huge unsigned
        // ceiling.
        c.ceiling = static_cast<unsigned>(std::max(0, SumHyoujouGoalCeiling(cities, goal)));
        c.cityCount = static_cast<int>(cities.size());
        c.fixedTarget = -1;
        c.steps = domestic ? &GetHyoujouNaiseiSteps() : &GetHyoujouGunbiSteps(i);
        c.captionText = domestic ? kDomesticCaptions[i] : kArmamentCaptions[i];
        c.showsTarget = !domestic;
        c.boxes = domestic ? std::array<SViewRect, 3>{{{20, 9, 40, 20}, {408, 9, 60, 20}, {468, 9, 110, 20}}}
                           : std::array<SViewRect, 3>{{{10, 9, 80, 20}, {438, 9, 60, 20}, {498, 9, 110, 20}}};
        SetObjectiveLabelStyle(c.labels[0], 6);
        SetObjectiveLabelStyle(c.labels[1], 7);
        SetObjectiveLabelStyle(c.labels[2], 7);
        c.slider.SetId(765 + i);
        // The slider's parent is the dialog, not the category, so the row's position is added in:
        // the domestic sliders stand at x 136 + 75 = 211.
        c.slider.x = c.x + (domestic ? 75 : 105);
        c.slider.y = c.y + 3;
        c.slider.width = 320;
        c.slider.height = 32;
        c.slider.parent = this;
        c.slider.value = 0;
        c.slider.SetEnabled(true);
        AddChild(&c.slider, layer);
    }
    lines[1].SetItemText(0, GetSystemText(515));
    (void)FormatDataText(infoText_, sizeof infoText_, "%d", {static_cast<int>(cities.size())});
    lines[1].SetItemText(1, infoText_);
    // Comes last because it grades and judges the opening positions from the categories filled
    // above; refusal_ is thus settled before the first loop turn.
    Update();
}

template <class Category, int N>
void THyoujouStepMokuhyouDlg<Category, N>::CloseOwn() {
    for (Category& c : categories) RemoveChild(&c.slider);
}

template <class Category, int N>
void THyoujouStepMokuhyouDlg<Category, N>::ShowTargets(const CHyoujouMokuhyouParam& objective) {
    for (int i = 0; i < N; ++i) {
        Category& c = categories[static_cast<std::size_t>(i)];
        c.SetEnabled(false);
        c.slider.SetEnabled(false);
        c.SetTarget(objective.targets[static_cast<std::size_t>(i)]);
    }
}

template <class Category, int N>
int THyoujouStepMokuhyouDlg<Category, N>::ComputeNanido(const CHyoujouMokuhyouParam& candidate) const {
    return Kind() == hyoujou_kind::kNaisei ? GetNaiseiNanido(Cities(), candidate) : GetGunbiNanido(Cities(), candidate);
}

template <class Category, int N>
void THyoujouStepMokuhyouDlg<Category, N>::Update() {
    if (!ViewMode()) nanido.SetNanido(ComputeNanido(Candidate()));
    header.Update();
    // These forms have no target to pick, so a duplicate is the one refusal they can give. Judge
    // runs after SetNanido because its candidate reads the difficulty from nanido.
    if (!ViewMode()) Judge(false, true);
}

template <class Category, int N>
void THyoujouStepMokuhyouDlg<Category, N>::DrawOwn() {
    for (Category& c : categories) c.Draw();
}

// The member definitions live in this .cpp, so another pairing of category and count needs its own
// instantiation here, or linking fails.
template class THyoujouStepMokuhyouDlg<CHyoujouNaiseiMokuhyouCategory, 3>;
template class THyoujouStepMokuhyouDlg<CHyoujouGunbiMokuhyouCategory, 4>;
