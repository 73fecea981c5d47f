/*
 * Shows the player officer's name, post, money, tasks and rank in a strip, with buttons that open
 * the details. Open places the window and registers the face button, the clock and the image
 * buttons; Close takes them out again. Update decides which buttons can be pressed, asks for a
 * tooltip and moves shownMerit towards targetMerit. Draw then lays out the prims from the game
 * data and shownMerit and queues them as one block. The officer is looked up afresh in each step,
 * and may be null.
 */
#include "screens/header_info_win.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/game.h"
#include "data/kaikyuu.h"
#include "data/ninmujou.h"
#include "data/player.h"
#include "dialogs/council_names.h"
#include "lists/info_bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/council_policy.h"
#include "rules/force_names.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/record_ids.h"
#include "screens/clock_codes.h"
#include "screens/mission_detail_win.h"
#include "screens/quest_confirm_win.h"
#include "screens/strategy_screen.h"
#include "text/big5_text.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/map_painters.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/window_layers.h"

static_assert(kClockCodeFirst == kTimeSpeedIdFirst && kClockCodeHold == kTimeButtonId,
              "the clock's codes are its buttons' ids");

namespace {

// One image button: its position inside the window, its picture and the member function that Open
// binds to its click.
struct SHeaderButtonRow {
    int id;
    int x;
    int y;
    int imageKind;
    void (CHeaderInfoWinBase::*handler)();
};

// Rows must stay in id order without gaps: Open fills the buttons by row number, while Button
// finds them by id minus kHeaderButtonFirst.
constexpr SHeaderButtonRow kHeaderButtonRows[kHeaderButtonCount] = {
    {261, 253, 22, 7, &CHeaderInfoWinBase::OnBushouInfo},
    {262, 285, 22, 137, &CHeaderInfoWinBase::OnFollowPlayer},
    {263, 254, 49, 152, &CHeaderInfoWinBase::OnMokuhyou},
    {264, 391, 49, 151, &CHeaderInfoWinBase::OnNinmujou},
    {265, 528, 49, 150, &CHeaderInfoWinBase::OnQuest},
};

constexpr int kHeaderFaceX = 83;
constexpr int kHeaderFaceSize = 72;
constexpr int kHeaderClockX = 0;
constexpr int kHeaderClockY = 7;
constexpr int kHeaderClockWidth = 80;
constexpr int kHeaderClockHeight = 103;
constexpr int kHeaderFaceVariant = 1;
constexpr int kHeaderOfficerLimit = 1300;
constexpr int kHeaderLetterKinds = 60;
constexpr int kHeaderQuestLimit = 100;
constexpr int kHeaderQuestStateClosed = 3;
constexpr int kHeaderLocationStreet = 1;
constexpr int kHeaderLocationMap = 2;
constexpr int kHeaderStateServing = 3;
constexpr int kHeaderRankHiddenRuler = 0;
constexpr int kHeaderRankHiddenPost = 14;
constexpr int kHeaderRankClasses = 9;
constexpr int kHeaderObjectiveTypes = 5;
// The tooltips of the first two buttons.
constexpr int kHeaderInfoTip = 28;
constexpr int kHeaderFollowTip = 20;
constexpr std::uint32_t kHeaderFollowRefusedTip = 13628;
constexpr int kHeaderTopClassText = 648;
// Text layout: glyph size and colour slots.
constexpr float kHeaderGlyph = 20.0f;
constexpr int kHeaderTextColour = 7;
constexpr int kHeaderEdgeColour = 18;
constexpr RSC_SPRITE_ID kHeaderMoneySprite = 253;
constexpr RSC_SPRITE_ID kHeaderRankSprite = 257;
constexpr RSC_SPRITE_ID kHeaderRankStepSprite = 1592;

[[nodiscard]] SPrimPoint HeaderPoint(const SViewPoint& origin, int dx, int dy) {
    return {static_cast<float>(origin.x + dx), static_cast<float>(origin.y + dy)};
}

// The letter the officer holds when it is in use (kind 0-59); null otherwise.
[[nodiscard]] const CNinmujou* HeaderLetterOf(const CBushou* officer) {
    if (officer == nullptr || officer->ninmujouId < 0 || officer->ninmujouId >= CNinmujou::kCount) return nullptr;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(officer->ninmujouId)];
    return letter.letterKind < kHeaderLetterKinds ? &letter : nullptr;
}

// A missing officer counts as merit 0, so the shown and target merit have a value within the
// limits even then.
[[nodiscard]] int HeaderMeritOf(const CBushou* officer) {
    return officer == nullptr ? 0 : std::clamp<int>(officer->merit, 0, kHeaderMeritLimit);
}

// A class outside 0-8 gives 0, which keeps a bad class number from reading past the table.
[[nodiscard]] int HeaderThreshold(int rankClass) {
    if (rankClass < 0 || rankClass >= kHeaderRankClasses) return 0;
    return std::clamp<int>(GetGameData().kaikyuus[static_cast<std::size_t>(rankClass)].meritThreshold, 0,
                           kHeaderMeritLimit);
}

// A text laid out at the point into the box; hidden without a layout or a text.
void HeaderLayOut(CPrimFont* prim, const char* text, const SPrimPoint& at, float box, int anchor) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr || text[0] == '\0') {
        // The prims keep their state between frames and are queued as a block, so an empty text
        // has to hide its prim or the old text would stay on the screen.
        prim->SetHidden(true);
        return;
    }
    layout->Init(at.x, at.y, kHeaderGlyph, kHeaderGlyph, kHeaderTextColour, kHeaderEdgeColour);
    layout->anchor = anchor;
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, box);
}

void HeaderSprite(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& at) {
    if (g_RscStationTable == nullptr) {
        prim->SetHidden(true);
        return;
    }
    SetPrimSprite(g_RscStationTable, prim, id, at);
    prim->SetHidden(false);
}

}  // namespace

// Splits a merit into its class, the merit still missing and the filled part of the gauge. A lower
// class number is a higher rank, so the next threshold is that of rankClass - 1. With thresholds
// of 1000 for class 3 and 1500 for class 2, a merit of 1200 in class 3 gives 200 / 500 = 0.4.
SHeaderRank GetHeaderRank(int merit) {
    SHeaderRank rank;
    rank.rankClass = GetKaikyuuByKouseki(merit);
    rank.remaining = GetMeritToNextKaikyuu(merit);
    const int reached = HeaderThreshold(rank.rankClass);
    // Class 0 has no class above it. Its next threshold of 0 makes the difference below zero or
    // less, so the division is skipped and fraction keeps its initial value.
    const int next = rank.rankClass >= 1 && rank.rankClass < kHeaderRankClasses ? HeaderThreshold(rank.rankClass - 1) : 0;
    if (next - reached > 0) rank.fraction = static_cast<float>(merit - reached) / static_cast<float>(next - reached);
    return rank;
}

CHeaderInfoWinBase::CHeaderInfoWinBase() {
    layer = kHeaderWinLayer;
    visible = 0;
}

// Null outside the row range. Update uses the result for 261-265 unchecked, so those ids must stay
// in the table.
CImageButton* CHeaderInfoWinBase::Button(int id) {
    const int index = id - kHeaderButtonFirst;
    if (index < 0 || index >= kHeaderButtonCount) return nullptr;
    return &buttons[static_cast<std::size_t>(index)];
}

void CHeaderInfoWinBase::Relayout() {
    const SAnchor anchor = GetHeaderWinAnchor();
    // Moving the window is enough: the buttons and the clock hold positions relative to it as
    // their parent.
    x = anchor.x;
    y = anchor.y;
    width = kHeaderWinWidth;
    height = kHeaderWinHeight;
}

void CHeaderInfoWinBase::Open() {
    const SAnchor anchor = GetHeaderWinAnchor();
    SetIdAndRect(kHeaderWinId, SViewRect{anchor.x, anchor.y, kHeaderWinWidth, kHeaderWinHeight});
    CCmnWindow::Open();
    SetActive(false);
    CWindowLayerSet& layers = GetWindowLayers();
    // The buttons are registered with the layer set directly, so parent and layer are set by hand;
    // the layer is passed on when it is a real layer index.
    const bool ownLayer = layer >= 0 && layer < kWindowLayerCount;

    faceButton.SetId(kHeaderFaceButtonId);
    faceButton.x = kHeaderFaceX;
    faceButton.y = 0;
    faceButton.width = kHeaderFaceSize;
    faceButton.height = kHeaderFaceSize;
    faceButton.faceId = -1;
    faceButton.parent = this;
    if (ownLayer) faceButton.layer = layer;
    layers.AddView(&faceButton);
    faceButton.SetClickHandler(this, &CHeaderInfoWinBase::OnBushouInfo);

    // Taken out before it is added, so that opening twice does not leave the clock in the frame
    // twice.
    timeControl.RemoveFromFrame();
    timeControl.SetId(kHeaderClockId);
    timeControl.x = kHeaderClockX;
    timeControl.y = kHeaderClockY;
    timeControl.width = kHeaderClockWidth;
    timeControl.height = kHeaderClockHeight;
    timeControl.parent = this;
    timeControl.AddToFrame();

    for (int i = 0; i < kHeaderButtonCount; ++i) {
        const SHeaderButtonRow& row = kHeaderButtonRows[i];
        CImageButton& button = buttons[static_cast<std::size_t>(i)];
        button.Setup(row.id, row.imageKind, row.x, row.y, 1.0f);
        button.SetEnabled(true);
        button.parent = this;
        if (ownLayer) button.layer = layer;
        button.SetClickHandler(this, row.handler);
        layers.AddView(&button);
    }

    const CBushou* player = GetPlayerBushou();
    // Both start at the present merit, so the gauge does not climb from zero when the window
    // opens; later gains are what it animates.
    targetMerit = shownMerit = HeaderMeritOf(player);
    faceButton.faceId = player == nullptr ? -1 : GetBushouKaoId(player, kHeaderFaceVariant);
}

void CHeaderInfoWinBase::Close() {
    RemoveChild(&faceButton);
    timeControl.RemoveFromFrame();
    CWindowLayerSet& layers = GetWindowLayers();
    for (CImageButton& button : buttons) {
        layers.RemoveView(&button);
        // Open set the parent by hand, so it is cleared by hand along with the layer entry.
        button.parent = nullptr;
    }
    CCmnWindow::Close();
}

void CHeaderInfoWinBase::Update() {
    const CBushou* player = GetPlayerBushou();
    faceButton.faceId = player == nullptr ? -1 : GetBushouKaoId(player, kHeaderFaceVariant);
    // A hidden or disabled window leaves its buttons as they were; the face and the target merit
    // are still kept up to date.
    if (IsVisible() && IsEnabled()) {
        const int playerId = GetPlayerBushouId();
        const bool hasOfficer = playerId >= 0 && playerId < kHeaderOfficerLimit;
        Button(261)->SetEnabled(hasOfficer);
        faceButton.SetEnabled(hasOfficer);
        const CouncilPolicy policy = GetBushouPolicy(player);
        // Needs a policy kind other than 0 and, when there is an officer, his state 3.
        Button(263)->SetEnabled(policy.kind != 0 && (player == nullptr || player->state == kHeaderStateServing));
        Button(264)->SetEnabled(HeaderLetterOf(player) != nullptr);
        const int quest = GetPlayerQuestId();
        // The quest can be opened when its id is 0-99, its state is not 3 and the officer is not
        // at location kind 2.
        Button(265)->SetEnabled(player != nullptr && player->locationKind != kHeaderLocationMap && quest >= 0 &&
                                quest < kHeaderQuestLimit && GetPlayerQuestState() != kHeaderQuestStateClosed);
        // Location kinds 1 and 2 refuse following. The flag has to be set before the tooltip is
        // chosen, since the tip for 262 depends on it.
        Button(262)->SetEnabled(player == nullptr || (player->locationKind != kHeaderLocationStreet &&
                                                      player->locationKind != kHeaderLocationMap));
    }
    const int hovered = GetWindowLayers().GetHoveredControlId();
    const char* tip = nullptr;
    if (hovered == 261) {
        tip = GetSystemText(kHeaderInfoTip);
    } else if (hovered == 262) {
        if (Button(262)->IsEnabled()) {
            tip = GetSystemText(kHeaderFollowTip);
        } else {
            // Messages are built into a shared buffer: the box keeps its own copy for the frame.
            (void)CopyBig5Text(tipText.data(), tipText.size(), GetMessage(kHeaderFollowRefusedTip), tipText.size());
            tip = tipText.data();
        }
    }
    // Asked again on each update while the pointer rests on the button; with no tip nothing is
    // asked for.
    if (tip != nullptr) {
        CFrame& frame = GetActiveFrame();
        frame.narration.Ask(tip);
    }
    targetMerit = HeaderMeritOf(player);
    // A gain is shown in steps of at most kHeaderMeritStep, and a loss at once: when the target
    // falls from 500 to 300, the minimum is 300 straight away. While the window is hidden the
    // shown value stands still.
    if (IsVisible()) shownMerit = std::min(shownMerit + kHeaderMeritStep, targetMerit);
}

void CHeaderInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const CBushou* player = GetPlayerBushou();
    const int playerId = GetPlayerBushouId();
    // The fixed offsets below count from the window's absolute corner, so the whole strip follows
    // the window.
    const SViewPoint o = GetAbsolutePosition(*this);
    char buffer[kHeaderTextBytes];

    DrawHeaderInfoBack(&prims.mainPlate, HeaderPoint(o, 70, 22), static_cast<float>(kHeaderWinWidth));
    SetHeaderInfoPlate(&prims.subPlate, HeaderPoint(o, 161, 46), 552.0f);

    char forceName[4] = {};
    GetForceNameById(forceName, sizeof forceName, GetBushouForceId(player));
    DrawForceFlag(&prims.flag, HeaderPoint(o, 328, 22), GetBushouForceColorById(static_cast<std::uint32_t>(playerId)),
                  forceName, 255);

    (void)FormatDataText(buffer, sizeof buffer, "%s", {player == nullptr ? "" : GetBushouName(playerId)});
    // The text is laid out into the prim here, which lets buffer be reused for the post's name
    // right after.
    HeaderLayOut(&prims.name, buffer, HeaderPoint(o, 162, 24), 80.0f, 0);
    (void)FormatDataText(buffer, sizeof buffer, "%s", {GetMibunName(GetBushouPositionIndex(player))});
    HeaderLayOut(&prims.position, buffer, HeaderPoint(o, 349, 24), 120.0f, 0);

    HeaderSprite(&prims.moneyIcon, kHeaderMoneySprite, HeaderPoint(o, 161, 49));
    const CPlayer& record = GetGameData().player;
    // An officer id of 1300 or more shows 0. The clamp affects just the displayed number; the
    // player's record is not changed.
    shown.money = record.bushouId < kHeaderOfficerLimit ? std::clamp<int>(record.money, 0, kHeaderMoneyLimit) : 0;
    (void)FormatDataText(shown.moneyText.data(), shown.moneyText.size(), "%d", {shown.money});
    // Anchored at the top right, so x 242 is where the number ends and longer sums grow to the
    // left.
    HeaderLayOut(&prims.money, shown.moneyText.data(), HeaderPoint(o, 242, 49), 60.0f, kAnchorTopRight);

    const int objective = GetBushouPolicy(player).kind;
    // A kind outside 0-4 becomes an empty text, which HeaderLayOut turns into a hidden prim.
    HeaderLayOut(&prims.objective,
                 objective >= 0 && objective < kHeaderObjectiveTypes ? GetHyoujouMokuhyouKindName(objective) : "",
                 HeaderPoint(o, 299, 49), 80.0f, 0);

    // Null when the officer holds no letter in use; the mission text is then empty and its prim
    // hidden.
    const CNinmujou* letter = HeaderLetterOf(player);
    (void)CopyBig5Text(shown.missionKindText.data(), shown.missionKindText.size(),
                       letter == nullptr ? "" : GetNinmuName(letter->letterKind), shown.missionKindText.size());
    HeaderLayOut(&prims.missionKind, shown.missionKindText.data(), HeaderPoint(o, 436, 49), 80.0f, 0);
    (void)CopyBig5Text(shown.questText.data(), shown.questText.size(), GetPlayerQuestGoalText(), shown.questText.size());
    HeaderLayOut(&prims.questObjective, shown.questText.data(), HeaderPoint(o, 573, 49), 140.0f, 0);

    const int post = GetBushouPositionIndex(player);
    // Posts 0 and 14 show no rank, gauge or missing merit.
    shown.rankPart = post != kHeaderRankHiddenRuler && post != kHeaderRankHiddenPost;
    if (shown.rankPart) {
        // Uses the climbing shownMerit, not the officer's real merit, so the class name, the gauge
        // and the missing merit change in step with one another.
        const SHeaderRank rank = GetHeaderRank(shownMerit);
        shown.rankClass = rank.rankClass;
        shown.remaining = rank.remaining;
        shown.fraction = rank.fraction;
        HeaderSprite(&prims.rankIcon, kHeaderRankSprite, HeaderPoint(o, 485, 24));
        HeaderLayOut(&prims.rankName, GetKaikyuuName(rank.rankClass), HeaderPoint(o, 506, 24), 60.0f, 0);
        DrawGaugeBar(&prims.rankGauge, HeaderPoint(o, 570, 32), 80.0f, rank.fraction);
        HeaderSprite(&prims.rankStepIcon, kHeaderRankStepSprite, HeaderPoint(o, 653, 24));
        // A remaining merit of -1 is a marker, not an amount, so a fixed text takes the number's
        // place.
        if (rank.remaining == -1) {
            (void)FormatDataText(shown.remainingText.data(), shown.remainingText.size(), "%s",
                                 {GetSystemText(kHeaderTopClassText)});
        } else {
            (void)FormatDataText(shown.remainingText.data(), shown.remainingText.size(), "%d", {rank.remaining});
        }
        HeaderLayOut(&prims.remainingMerit, shown.remainingText.data(), HeaderPoint(o, 673, 24), 40.0f, 0);
    } else {
        // These prims still hold what an earlier frame drew and are queued with the rest, so they
        // must be hidden one by one when the post has no rank part.
        HidePrims(&prims.rankIcon, &prims.rankName, &prims.rankGauge.back, &prims.rankGauge.mask,
                  &prims.rankGauge.fill, &prims.rankStepIcon, &prims.remainingMerit);
        shown.remainingText[0] = '\0';
    }
    // Queues the whole struct as one run of prims starting at mainPlate.mask. That prim has to
    // stay first in prims, and the struct may hold nothing but prims.
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prims.mainPlate.mask, sizeof prims, kDrawKeyDefault);
}

// Serves both the face and button 261. Open popups are closed before the list takes over the
// screen.
void CHeaderInfoWinBase::OnBushouInfo() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.ClosePopupAndInfo();
    // The officer information list of the player's officer alone, his row ticked, on its first
    // detail page, with its select guide.
    const std::vector<CBushou*> own{FindBushou(GetPlayerBushouId())};
    RunInfoIchiranBushouView(own, own, 0, true);
    // Cleared after the list has returned, so a flag set while it was open does not remain.
    screen.m_InfoPending = false;
}

void CHeaderInfoWinBase::OnFollowPlayer() {
    if (GetPlayerBushou() == nullptr) return;
    GetStrategyWinMgr().StartFollowPlayer();
}

void CHeaderInfoWinBase::OnMokuhyou() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    const CouncilPolicy policy = GetBushouPolicy(player);
    // The dialog is opened for the owner named by the policy, which need not be the officer
    // himself.
    ShowPolicyDialog(policy.ownerKind, policy.ownerId);
    GetStrategyWinMgr().m_InfoPending = false;
}

// The middle of the button's lower edge on the screen, where popups are attached: a button at
// (400, 60) sized 30 by 20 gives (415, 80). An unknown id gives a default point.
SViewPoint CHeaderInfoWinBase::ButtonFoot(int id) {
    const CImageButton* button = Button(id);
    if (button == nullptr) return {};
    const SViewRect r = button->GetAbsoluteRect();
    return {r.x + r.width / 2, r.y + r.height};
}

void CHeaderInfoWinBase::OnNinmujou() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    // The id is tested again because it indexes the letter table. Without a valid letter no popup
    // opens, but the pending flag is still cleared.
    if (player->ninmujouId >= 0 && player->ninmujouId < CNinmujou::kCount) {
        ++letterDetailRuns;
        lastPopupPoint = ButtonFoot(264);
        (void)RunNinmujouDetail(player->ninmujouId, true, false, lastPopupPoint.x, lastPopupPoint.y);
    }
    GetStrategyWinMgr().m_InfoPending = false;
}

void CHeaderInfoWinBase::OnQuest() {
    if (GetPlayerBushou() == nullptr) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Other popups go first, so the quest window does not open on top of them.
    screen.ClosePopupAndInfo();
    ++questWindowRuns;
    lastPopupPoint = ButtonFoot(265);
    (void)RunIraiKakuninWin(lastPopupPoint.x, lastPopupPoint.y);
    screen.m_InfoPending = false;
}
