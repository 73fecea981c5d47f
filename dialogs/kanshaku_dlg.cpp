#include "dialogs/kanshaku_dlg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/rank.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/bushou_list.h"
#include "lists/rank_list.h"
#include "command/personnel_scenes.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/council_lists.h"
#include "rules/force_members.h"
#include "rules/kanshaku_auto.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kKanshakuWidth = 938;
constexpr int kKanshakuHeight = 530;
constexpr int kKanshakuAnchorHeight = 584;
constexpr int kKanshakuGuide = 25;
constexpr int kKanshakuOkKind = 15;
constexpr int kKanshakuBackKind = 17;
constexpr int kKanshakuGradeCap = 10;
constexpr int kKanshakuOfficerTab = 45;
constexpr float kKanshakuTextSize = 20.0f;

constexpr int kKanshakuCaptionSame = 11444;
constexpr int kKanshakuCaptionChanged = 11445;
constexpr int kKanshakuAskPromote = 11432;
constexpr int kKanshakuAskAuto = 11435;
constexpr int kKanshakuAskVacate = 11440;
constexpr int kKanshakuAskUndo = 11441;
constexpr int kKanshakuAskDiscard = 11443;

// The layers the rank-by-rank lists hold off, in the order they go off; they come on in reverse.
constexpr std::array<int, 8> kKanshakuByRankLayers = {1, 2, 3, 8, 7, 9, 13, 14};

void SwitchKanshakuByRankLayers(bool on) { SwitchDlgLayers(kKanshakuByRankLayers, on); }

constexpr int kKanshakuArrowUp = 702;
constexpr int kKanshakuArrowDown = 703;
constexpr int kKanshakuValueArrow = 704;
// The arrows stand in one 20-pixel text row, whatever the size of their pictures.
constexpr float kKanshakuArrowSize = 20.0f;

// The columns of a line: rank score, loyalty and the four abilities, now and after.
constexpr std::array<int, 6> kKanshakuValueColumns{146, 114, 30, 31, 32, 33};
constexpr std::array<int, 6> kKanshakuNowCells{3, 5, 8, 10, 12, 14};
constexpr std::array<int, 16> kKanshakuCellX{0, 90, 200, 290, 360, 420, 470, 420, 510, 560, 600, 650, 690, 740, 780, 830};
constexpr std::array<int, 16> kKanshakuCellWidth{80, 80, 80, 50, 50, 30, 30, 80, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr std::array<int, 6> kKanshakuArrowX{340, 450, 540, 630, 720, 810};

KanshakuDialogDouble& KanshakuDouble() {
    static KanshakuDialogDouble stand;
    return stand;
}
KanshakuRankChoiceDouble& KanshakuRankDouble() {
    static KanshakuRankChoiceDouble stand;
    return stand;
}

bool IsKanshakuOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsKanshakuRank(int id) { return id >= 0 && id < CCmdKanshakuParam::kRanks; }
std::size_t KanshakuAt(int id) { return static_cast<std::size_t>(id); }
int KanshakuGrade(int rank) { return std::min(CCmdKanshakuParam::Grade(rank), kKanshakuGradeCap); }

// The column's value of the record (a copy or the game's own) and its number.
int KanshakuColumn(const CBushou& officer, int column, char* text, std::size_t size) {
    int key = 0;
    const char* value = GetBushouColumnValue(column, &officer, &key, nullptr, CBushou::kCount);
    if (text != nullptr) std::snprintf(text, size, "%s", value != nullptr ? value : "");
    return key;
}

// The rank each captive of the actor's force holds by his own record.
std::vector<int> KanshakuCaptiveRanks(int actor) {
    std::vector<int> held;
    if (!IsKanshakuOfficer(actor)) return held;
    std::vector<CBushou*> force;
    (void)ListForceBushouById(GetBushouForceIdById(static_cast<std::uint32_t>(actor)), &force, false, false);
    for (const CBushou* o : force)
        if (o != nullptr && o->GetPost() == kPostCaptive && IsKanshakuRank(o->rankId)) held.push_back(o->rankId);
    return held;
}

// Pointers to the copies, sorted by the candidate's order (flag 0 or 2; none for -1) and then by
// the keys.
std::vector<CBushou*> SortKanshakuPreviews(std::vector<CBushou>& previews, int flag,
                                           std::initializer_list<SBushouColumnKey> keys) {
    CCmdKanshakuParam::BushouList list;
    for (CBushou& p : previews) (void)list.push_back(&p);
    if (flag >= 0) SortKanshakuBushouList(list, flag);
    SortBushouByColumns(list, keys);
    return list.ToVector();
}

}  // namespace

CBushou KanshakuPreviewOf(const CCmdKanshakuParam& candidate, const CBushou& officer) {
    CBushou copy = officer;
    const int id = officer.id;
    if (!IsKanshakuOfficer(id)) return copy;
    const int rank = candidate.proposedRank[KanshakuAt(id)];
    copy.rankId = static_cast<std::uint8_t>(IsKanshakuRank(rank) ? rank : 255);
    copy.gauge = static_cast<std::uint8_t>(std::clamp(officer.gauge + candidate.loyaltyChange[KanshakuAt(id)], 0, 255));
    return copy;
}

std::vector<CBushou*> OrderKanshakuByProposal(const CCmdKanshakuParam& candidate, const std::vector<CBushou*>& officers) {
    std::vector<CBushou> copies;
    copies.reserve(officers.size());
    for (const CBushou* o : officers)
        if (o != nullptr) copies.push_back(KanshakuPreviewOf(candidate, *o));
    CCmdKanshakuParam::BushouList list;
    for (CBushou& c : copies) (void)list.push_back(&c);
    SortKanshakuBushouList(list, candidate.actorId == GetPlayerBushouId() ? 0 : 2);
    std::vector<CBushou*> out;
    for (const CBushou* c : list) out.push_back(FindBushou(c->id));
    return out;
}

bool KanshakuClassFits(const CBushou* officer, int grade) {
    if (officer == nullptr) return false;
    const int klass = GetBushouKaikyuu(officer);
    return klass >= 0 && klass <= 9 - grade;
}

// ---------------------------------------------------------------------------------------------
// A line

CKanshakuListLineString::CKanshakuListLineString() {
    for (CParamString& c : cells) {
        c.value.glyphSize = kKanshakuTextSize;
        c.value.colourSlot = 9;
    }
}

void CKanshakuListLineString::Setup(int px, int py) {
    SetId(-1);
    x = px;
    y = py;
    width = 860;
    height = 20;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].SetIdAndRect(-1, kKanshakuCellX[i], 0, kKanshakuCellWidth[i], 20);
        cells[i].parent = this;
        cells[i].value.anchor = i < 3 ? 0 : i == 7 ? 3 : 6;
    }
    cells[7].SetText("---");
}

void CKanshakuListLineString::UpdateValues() {
    const CBushou* o = param != nullptr && IsKanshakuOfficer(bushouId) ? FindBushou(bushouId) : nullptr;
    if (o == nullptr) return;
    const auto put = [this](int cell, const char* text) { cells[KanshakuAt(cell)].SetText(text); };
    char text[64];
    (void)KanshakuColumn(*o, 5, text, sizeof text);
    put(0, text);
    (void)KanshakuColumn(*o, 109, text, sizeof text);
    put(1, text);
    const CBushou after = KanshakuPreviewOf(*param, *o);
    (void)KanshakuColumn(after, 109, text, sizeof text);
    put(2, text);
    for (std::size_t i = 0; i < kKanshakuValueColumns.size(); ++i) {
        const int now = KanshakuColumn(*o, kKanshakuValueColumns[i], text, sizeof text);
        put(kKanshakuNowCells[i], text);
        const int then = KanshakuColumn(after, kKanshakuValueColumns[i], text, sizeof text);
        const int cell = kKanshakuNowCells[i] + 1;
        put(cell, text);
        cells[KanshakuAt(cell)].value.colourSlot = then > now ? 10 : then < now ? 11 : 9;
    }
    const bool rewardable = IsBushouRewardable(bushouId);
    cells[5].SetVisible(rewardable);
    cells[6].SetVisible(rewardable);
    cells[7].SetVisible(!rewardable);
    const int id = bushouId;
    const int gradeAfter = KanshakuGrade(param->proposedRank[KanshakuAt(id)]);
    const int gradeNow = KanshakuGrade(param->currentRank[KanshakuAt(id)]);
    rankDirection = gradeAfter > gradeNow ? 1 : gradeAfter < gradeNow ? -1 : 0;
}

void CKanshakuListLineString::Update() {
    if (IsVisible()) UpdateValues();
}

void CKanshakuListLineString::Draw() {
    if (!IsVisible() || param == nullptr || !IsKanshakuOfficer(bushouId)) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    if (g_RscStationTable != nullptr) {
        if (rankDirection != 0) {
            SetPrimSpriteRect(g_RscStationTable, &rankArrow, rankDirection > 0 ? kKanshakuArrowUp : kKanshakuArrowDown,
                              {static_cast<float>(at.x + 180), static_cast<float>(at.y)}, {kKanshakuArrowSize, kKanshakuArrowSize});
            QueueControlPrims(&rankArrow);
        }
        for (std::size_t i = 0; i < valueArrows.size(); ++i) {
            if (i == 1 && cells[7].IsVisible()) continue;
            SetPrimSpriteRect(g_RscStationTable, &valueArrows[i], kKanshakuValueArrow,
                              {static_cast<float>(at.x + kKanshakuArrowX[i]), static_cast<float>(at.y + 2)},
                              {kKanshakuArrowSize - 4, kKanshakuArrowSize - 4});
            QueueControlPrims(&valueArrows[i]);
        }
    }
    for (CParamString& c : cells)
        if (c.IsVisible()) c.Draw();
}

// ---------------------------------------------------------------------------------------------
// The dialog

CCmdKanshakuDlgBase::CCmdKanshakuDlgBase() {
    hideMainLayers = 1;
    SetPersonnelGuide(kKanshakuGuide);
}

CCmdKanshakuDlgBase::~CCmdKanshakuDlgBase() {
    if (open_) Close();
}

void CCmdKanshakuDlgBase::Open() {
    OpenPersonnelDialog(*this, kKanshakuDlgId, kKanshakuWidth, kKanshakuHeight, kKanshakuAnchorHeight);
    open_ = true;
    SetupControls();
    SetupPersonnelKeyGuide(keyGuide, this, 31);
    RefreshView();
}

void CCmdKanshakuDlgBase::SetupControls() {
    constexpr std::array<int, 6> kTexts{1102, 1103, 1104, 675, 1105, 784};
    constexpr std::array<int, 6> kIds{kKanshakuPromoteId, kKanshakuAutoId, kKanshakuByRankId,
                                      kKanshakuTakeId,    kKanshakuVacateId, kKanshakuUndoId};
    using Handler = void (CCmdKanshakuDlgBase::*)();
    constexpr std::array<Handler, 6> kHandlers{&CCmdKanshakuDlgBase::OnPromote,   &CCmdKanshakuDlgBase::OnAutoAssign,
                                               &CCmdKanshakuDlgBase::OnAssignByRank, &CCmdKanshakuDlgBase::OnTakeRanks,
                                               &CCmdKanshakuDlgBase::OnVacateAll, &CCmdKanshakuDlgBase::OnUndoAll};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        CStringButton& b = commands[i];
        b.SetId(kIds[i]);
        b.x = 20 + 120 * static_cast<int>(i);
        b.y = 16;
        b.width = 110;
        b.height = 28;
        b.label.glyphSize = kKanshakuTextSize;
        b.label.anchor = 3;
        b.SetText(GetSystemText(kTexts[i]));
        b.SetClickHandler(this, kHandlers[i]);
        AddChild(&b, layer);
    }
    constexpr std::array<int, 2> kCountTexts{1100, 1101};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i].SetIdAndRect(-1, 30 + 110 * static_cast<int>(i), 50, 90, 20);
        counts[i].parent = this;
        counts[i].caption.glyphSize = kKanshakuTextSize;
        counts[i].value.glyphSize = kKanshakuTextSize;
        counts[i].SetItemText(0, GetSystemText(kCountTexts[i]));
    }
    constexpr std::array<int, 9> kHeaderX{23, 113, 203, 313, 443, 533, 623, 713, 803};
    constexpr std::array<int, 9> kHeaderWidth{88, 88, 108, 128, 88, 88, 88, 88, 88};
    constexpr std::array<int, 9> kHeaderTexts{783, 1189, 1190, 915, 522, 551, 552, 537, 553};
    for (std::size_t i = 0; i < headers.size(); ++i) {
        headers[i].SetIdAndRect(-1, kHeaderX[i], 76, kHeaderWidth[i], 28);
        headers[i].parent = this;
        headers[i].label.glyphSize = kKanshakuTextSize;
        headers[i].SetText(GetSystemText(kHeaderTexts[i]));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].Setup(27, 122 + 50 * static_cast<int>(i));
        lines[i].parent = this;
        lines[i].param = param;
        lines[i].SetVisible(false);
    }
    scrollBar.Setup(kKanshakuScrollId, this, 899, 108, 16, 394, 0, kKanshakuLines, 0);
    scrollBar.layer = layer;
    scrollBar.parent = this;
    scrollBar.AddToFrame();

    SetupPersonnelButtonSet(buttonSet, this, kKanshakuButtonSetId, kKanshakuOkKind, kKanshakuBackKind, 333, 532);
}

void CCmdKanshakuDlgBase::DetachControls() {
    if (!open_) return;
    scrollBar.RemoveFromFrame();
    UnregisterDialogButtons(buttonSet);
    for (CStringButton& b : commands) RemoveChild(&b);
}

void CCmdKanshakuDlgBase::Close() {
    if (!open_) return;
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
}

void CCmdKanshakuDlgBase::SetCaption() {
    caption_ = param != nullptr && param->changed == 1 ? kKanshakuCaptionChanged : kKanshakuCaptionSame;
    SetPersonnelCaption(caption_);
}

bool CCmdKanshakuDlgBase::PromotionWouldMove() {
    return param != nullptr && WalkPromotion(param->grantableRankList.ToVector(), false);
}

bool CCmdKanshakuDlgBase::WalkPromotion(const std::vector<CRank*>& ranks, bool place) {
    const std::vector<CBushou*> order = OrderKanshakuByProposal(*param, param->holderList.ToVector());
    std::size_t start = 0;
    bool moved = false;
    for (const CBushou* x : order) {
        const int v = param->proposedRank[KanshakuAt(x->id)];
        if (!IsKanshakuRank(v)) continue;
        const int kind = GetGameData().ranks[KanshakuAt(v)].rankKind;
        for (std::size_t n = start; n < ranks.size(); ++n) {
            const int f = ranks[n]->id;
            if (f >= v) break;
            if (param->proposedHolder[KanshakuAt(f)] >= 0 || GetGameData().ranks[KanshakuAt(f)].rankKind != kind ||
                !KanshakuClassFits(x, KanshakuGrade(f)))
                continue;
            if (!place) return true;
            Place(x->id, f);
            param->Refresh();
            moved = true;
            break;
        }
        // The next officer never climbs above this one's rank.
        const int now = param->proposedRank[KanshakuAt(x->id)];
        const auto at = std::find_if(ranks.begin(), ranks.end(), [now](const CRank* r) { return r->id == now; });
        if (at != ranks.end()) start = static_cast<std::size_t>(at - ranks.begin());
    }
    return moved;
}

void CCmdKanshakuDlgBase::RefreshView() {
    if (param == nullptr) return;
    SetCaption();
    promotions_ = demotions_ = 0;
    for (const CBushou* x : param->changedList) {
        const int after = KanshakuGrade(param->proposedRank[KanshakuAt(x->id)]);
        const int now = KanshakuGrade(param->currentRank[KanshakuAt(x->id)]);
        promotions_ += after > now ? 1 : 0;
        demotions_ += after < now ? 1 : 0;
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        std::snprintf(countTexts_[i].data(), countTexts_[i].size(), "%d", i == 0 ? promotions_ : demotions_);
        counts[i].SetItemText(1, countTexts_[i].data());
    }
    scrollBar.SetRange(static_cast<std::uint32_t>(param->changedList.size()), kKanshakuLines, 0);
    FillLines();
    const bool freeRanks = !param->freeRankList.empty();
    const bool unranked = std::any_of(param->candidateList.begin(), param->candidateList.end(), [this](const CBushou* o) {
        return !IsKanshakuRank(param->proposedRank[KanshakuAt(o->id)]);
    });
    commands[0].SetEnabled(freeRanks && PromotionWouldMove());
    commands[1].SetEnabled(freeRanks && !param->candidateList.empty() && unranked);
    commands[2].SetEnabled(!param->grantableRankList.empty());
    commands[3].SetEnabled(!param->holderList.empty());
    commands[4].SetEnabled(!param->holderList.empty());
    commands[5].SetEnabled(true);
    buttonSet.buttons[0].SetEnabled(param->changed == 1);
}

void CCmdKanshakuDlgBase::FillLines() {
    if (param == nullptr) return;
    scrollTop = static_cast<std::int32_t>(scrollBar.position);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t row = static_cast<std::size_t>(scrollTop) + i;
        CKanshakuListLineString& line = lines[i];
        line.param = param;
        if (row < param->changedList.size()) {
            line.bushouId = param->changedList[row]->id;
            line.SetVisible(true);
            line.UpdateValues();
        } else {
            line.bushouId = -1;
            line.SetVisible(false);
        }
    }
}

void CCmdKanshakuDlgBase::UpdateGuide() {
    if (param == nullptr) return;
    const int hovered = GetWindowLayers().GetHoveredControlId();
    const bool freeRanks = !param->freeRankList.empty();
    int message = -1;
    const auto disabled = [this](int id) {
        for (const CStringButton& b : commands)
            if (b.GetId() == id) return !b.IsEnabled();
        return id == kKanshakuOkId && !buttonSet.buttons[0].IsEnabled();
    };
    if (!disabled(hovered)) return;
    switch (hovered) {
        case kKanshakuPromoteId: message = freeRanks ? 11431 : 11430; break;
        case kKanshakuAutoId: message = !freeRanks ? 11430 : !param->candidateList.empty() ? 11434 : 11433; break;
        case kKanshakuByRankId: message = 11428; break;
        case kKanshakuTakeId: message = 11437; break;
        case kKanshakuVacateId: message = 11439; break;
        case kKanshakuOkId: message = 11442; break;
        default: break;
    }
    if (message >= 0) SetFrameHintText(GetMessage(static_cast<std::uint32_t>(message)));
}

bool CCmdKanshakuDlgBase::AskWhenChanged(int message) const {
    if (param == nullptr || param->changed != 1) return true;
    return RunYesNoBox(GetMessage(static_cast<std::uint32_t>(message)), true);
}

void CCmdKanshakuDlgBase::Place(int officer, int rank) {
    if (param == nullptr || !IsKanshakuRank(rank)) return;
    if (IsKanshakuOfficer(officer))
        std::replace(param->proposedHolder.begin(), param->proposedHolder.end(), static_cast<std::int32_t>(officer), -1);
    param->proposedHolder[KanshakuAt(rank)] = IsKanshakuOfficer(officer) ? officer : -1;
}

void CCmdKanshakuDlgBase::Vacate(int rank) {
    if (param != nullptr && IsKanshakuRank(rank)) param->proposedHolder[KanshakuAt(rank)] = -1;
}

std::vector<CRank*> CCmdKanshakuDlgBase::RanksLessCaptives() const {
    std::vector<CRank*> ranks = param->grantableRankList.ToVector();
    for (const int held : KanshakuCaptiveRanks(param->actorId)) {
        const auto at = std::find_if(ranks.begin(), ranks.end(), [held](const CRank* r) { return r->id == held; });
        if (at != ranks.end()) ranks.erase(at);
    }
    return ranks;
}

void CCmdKanshakuDlgBase::EndCommand() {
    param->Refresh();
    param->changed = param->changedList.empty() ? 0 : 1;
    RefreshView();
}

void CCmdKanshakuDlgBase::OnPromote() {
    if (param == nullptr || !AskWhenChanged(kKanshakuAskPromote)) return;
    (void)WalkPromotion(RanksLessCaptives(), true);
    EndCommand();
}

void CCmdKanshakuDlgBase::OnAutoAssign() {
    if (param == nullptr || !AskWhenChanged(kKanshakuAskAuto)) return;
    KanshakuAssignment table{};
    std::copy(param->proposedHolder.begin(), param->proposedHolder.end(), table.begin());
    const std::vector<CBushou*> candidates = OrderKanshakuByProposal(*param, param->candidateList.ToVector());
    AssignKanshakuRanksAuto(table, param->actorId, RanksLessCaptives(), candidates, false);
    for (int r = 0; r < CCmdKanshakuParam::kRanks; ++r)
        if (table[KanshakuAt(r)] != param->proposedHolder[KanshakuAt(r)] && IsKanshakuOfficer(table[KanshakuAt(r)]))
            Place(table[KanshakuAt(r)], r);
    EndCommand();
}

void CCmdKanshakuDlgBase::OnAssignByRank() {
    if (param == nullptr) return;
    const std::array<std::int32_t, CCmdKanshakuParam::kRanks> kept = param->proposedHolder;
    SwitchKanshakuByRankLayers(false);
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const std::vector<int> captives = KanshakuCaptiveRanks(param->actorId);
    int shown = -1;
    bool cancelled = false;
    for (;;) {
        SKanshakuRankChoice request;
        request.ranks = param->grantableRankList.ToVector();
        for (CRank* r : request.ranks) {
            const bool anyone = std::any_of(param->candidateList.begin(), param->candidateList.end(),
                                            [r](const CBushou* o) { return KanshakuClassFits(o, KanshakuGrade(r->id)); });
            if (!anyone || std::find(captives.begin(), captives.end(), r->id) != captives.end()) request.locked.push_back(r);
        }
        request.shown = shown;
        request.confirmOpen = param->proposedHolder != kept;
        const int rank = RunKanshakuRankChoice(request);
        if (rank == -2) {
            cancelled = true;
            break;
        }
        if (!IsKanshakuRank(rank)) break;
        shown = rank;
        // The list shows each officer as the proposal leaves him, on copies.
        std::vector<CBushou> previews;
        for (const CBushou* o : param->candidateList)
            if (KanshakuClassFits(o, KanshakuGrade(rank))) previews.push_back(KanshakuPreviewOf(*param, *o));
        SBushouListRequest list{.firstTab = kKanshakuOfficerTab, .cellText = &GetTopDlgParamText};
        list.officers = SortKanshakuPreviews(previews, param->actorId == GetPlayerBushouId() ? 0 : 2,
                                             {{6, true}, {141, false}, {109, true}, {119, true}});
        const int holder = param->proposedHolder[KanshakuAt(rank)];
        for (CBushou& p : previews)
            if (p.id == holder) list.ticked.push_back(&p);
        std::vector<CBushou*> chosen;
        if (!RunBushouList(list, &chosen)) continue;
        const int d = !chosen.empty() && chosen.front() != nullptr ? chosen.front()->id : -1;
        Place(d, rank);
        param->Refresh();
    }
    if (cancelled) {
        param->proposedHolder = kept;
        param->Refresh();
    }
    SwitchKanshakuByRankLayers(true);
    if (manager != nullptr) {
        manager->SystemButtons().SetEnabled(true);
        manager->Caption().captionImage = kKanshakuGuide;
    }
    EndCommand();
}

void CCmdKanshakuDlgBase::OnTakeRanks() {
    if (param == nullptr || param->holderList.empty()) return;
    std::vector<CBushou> previews;
    for (const CBushou* o : param->holderList) previews.push_back(KanshakuPreviewOf(*param, *o));
    SBushouListRequest list{.mode = kIchiranModeCheck, .firstTab = kKanshakuOfficerTab, .cellText = &GetTopDlgParamText};
    list.officers = SortKanshakuPreviews(previews, -1, {{109, true}, {119, true}});
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    std::vector<CBushou*> ticked;
    const bool confirmed = RunBushouList(list, &ticked);
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    if (confirmed)
        for (const CBushou* t : ticked)
            if (t != nullptr && IsKanshakuOfficer(t->id)) Vacate(param->proposedRank[KanshakuAt(t->id)]);
    EndCommand();
}

void CCmdKanshakuDlgBase::OnVacateAll() {
    if (param == nullptr || !AskWhenChanged(kKanshakuAskVacate)) return;
    const std::vector<int> captives = KanshakuCaptiveRanks(param->actorId);
    for (const CRank* r : param->grantableRankList)
        if (std::find(captives.begin(), captives.end(), r->id) == captives.end()) Vacate(r->id);
    EndCommand();
}

void CCmdKanshakuDlgBase::OnUndoAll() {
    if (param == nullptr || param->changedList.empty()) return;
    if (!RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kKanshakuAskUndo)), true)) return;
    param->proposedHolder = param->currentHolder;
    param->Refresh();
    param->changed = 0;
    RefreshView();
}

void CCmdKanshakuDlgBase::Input() {
    if (TakePersonnelRightClick()) cancelRequested = 1;
}

void CCmdKanshakuDlgBase::Update() {
    if (param != nullptr && static_cast<std::int32_t>(scrollBar.position) != scrollTop) FillLines();
    for (CKanshakuListLineString& line : lines) line.Update();
    CCmdDlgBase::Update();
}

void CCmdKanshakuDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto fx = [&at](int x) { return static_cast<float>(at.x + x); };
    const auto fy = [&at](int y) { return static_cast<float>(at.y + y); };
    SetDlgWinBack(&back, {fx(0), fy(0)}, {static_cast<float>(kKanshakuWidth), static_cast<float>(kKanshakuHeight)}, true);
    QueueControlPrims(&back);
    constexpr std::array<std::array<int, 2>, 5> kBands{{{23, 88}, {203, 108}, {443, 88}, {623, 88}, {803, 88}}};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SetPlateSprite(&bands[i], {fx(kBands[i][0]), fy(108)}, {static_cast<float>(kBands[i][1]), 398.0f});
        QueueControlPrims(&bands[i]);
    }
    for (CKoumokuString& h : headers) h.Draw();
    for (CKoumokuParamString& c : counts) c.Draw();
    for (CKanshakuListLineString& line : lines) line.Draw();
}

bool CCmdKanshakuDlgBase::RunLoop() {
    if (param == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    bool result = false;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        UpdateGuide();
        if (decided == kKanshakuOkId && param->changed == 1) {
            result = true;
            break;
        }
        if (decided == kKanshakuBackId) cancelRequested = 1;
        if (cancelRequested != 0) {
            cancelRequested = 0;
            if (param->changed == 0) break;
            if (RunFrame() != 0) break;
            if (RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kKanshakuAskDiscard)), true)) break;
        }
        if (RunFrame() != 0) break;
    }
    param->Refresh();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Runs

void SetupKanshakuRankList(CIchiranRankList& list, const SKanshakuRankChoice& request) {
    list.SetRows(request.ranks);
    list.SetMode(kIchiranModeSingleOk);
    list.SetTabs(kKanshakuRankTabs, true);
    for (auto& row : list.rows)
        if (std::find(request.locked.begin(), request.locked.end(), row.record) != request.locked.end()) {
            row.locked = 1;
            row.enabled = 0;
        }
    if (IsKanshakuRank(request.shown)) list.ScrollToRecord(&GetGameData().ranks[KanshakuAt(request.shown)]);
    list.okButtons.buttons[0].SetEnabled(request.confirmOpen);
    list.keyGuide.SetText(GetMapScreenText(request.confirmOpen ? kKanshakuRankGuideChanged : kKanshakuRankGuideSame));
    list.FillLines(list.topRow);
    list.RefreshLines();
}

int RunKanshakuRankChoice(const SKanshakuRankChoice& request) {
    if (KanshakuRankDouble()) return KanshakuRankDouble()(request);
    CIchiranRankList list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.Open();
    SetupKanshakuRankList(list, request);
    const bool confirmed = list.RunModal(true, true);
    list.Close();
    if (!confirmed) return -2;
    const CRank* chosen = list.checkedRecords.empty() ? nullptr : list.checkedRecords.front();
    return chosen != nullptr ? SRankListTraits::RecordId(chosen) : -1;
}

void InstallKanshakuRankChoiceDouble(KanshakuRankChoiceDouble stand) { KanshakuRankDouble() = std::move(stand); }

bool RunKanshakuDialog(CCmdKanshakuParam& candidate) {
    RecordCall("Dialog CCmdKanshakuDlgBase");
    if (KanshakuDouble()) return KanshakuDouble()(candidate);
    return RunCandidateDialog<CCmdKanshakuDlgBase>(candidate);
}

void InstallKanshakuDialogDouble(KanshakuDialogDouble stand) { KanshakuDouble() = std::move(stand); }
