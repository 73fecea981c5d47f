#include "screens/mission_letter_bar.h"

#include <algorithm>
#include <cstddef>

#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "command/force_ai.h"
#include "command/ninmu_exec.h"
#include "data/bushou_kao.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_missions.h"
#include "rules/naisei_gain.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/town_meetings.h"
#include "screens/mission_detail_win.h"
#include "screens/plate_support.h"
#include "screens/commands/command_state.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kBarNoLetter = CNinmujou::kCount;
constexpr int kBarButtonWidth = 159;
constexpr int kBarButtonHeight = 32;
constexpr std::array<int, kNinmujouBarButtons> kBarButtonX = {0, 158, 316, 474, 632, 0, 158, 316, 474, 632};
constexpr std::array<int, kNinmujouBarButtons> kBarButtonY = {0, 0, 0, 0, 0, 32, 32, 32, 32, 32};
// Buttons 0-8: the issuer slot, which of the three key retainers (-1 the head's or none), icon
// (-1 the head's icon).
constexpr std::array<int, 9> kBarIssuerSlot = {0, 3, 5, 7, 2, 1, 4, 6, 8};
constexpr std::array<int, 9> kBarRetainer = {-1, 0, 1, 2, -1, -1, 0, 1, 2};
constexpr std::array<int, 9> kBarIcon = {-1, 2, 3, 4, 1, -1, 2, 3, 4};
constexpr int kBarTenthIcon = 9;
constexpr int kBarSlotTwo = 2;
constexpr int kBarStateExcluded = 5;
constexpr int kBarLocationTravel = 1;
constexpr int kBarFaceVariant = 1;
constexpr int kBarOneLetterClass = 1;
constexpr int kBarNoticeWidth = 192;
constexpr int kBarNoticeHeight = 58;

constexpr int kMsgOwnHeadSlot = 13341;
constexpr int kMsgHeadSlot = 13342;
constexpr int kMsgRetainerSlot = 13344;
constexpr int kMsgRetainerRequest = 13346;
constexpr int kMsgSlotTwoRequest = 13348;
constexpr int kMsgInProgress = 13350;
constexpr int kMsgHeadEvaluates = 13351;
constexpr int kMsgOwnAchieved = 13352;
constexpr int kMsgVacantSeat = 13355;
constexpr int kMsgPrivilege = 13357;
constexpr int kMsgHelpElsewhere = 12111;
constexpr int kMsgHelpBusy = 12112;
constexpr int kMsgHelpOffer = 12113;
constexpr int kTextVacantSeatFirst = 670;
constexpr int kTextAchieved = 1177;

int BarToday() { return GetGameData().state.dayCount; }

CNinmujou* BarLetter(int letterId) {
    if (letterId < 0 || letterId >= kBarNoLetter) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
}

// The assignee's current scheduled action; null when he has none.
const CBushouBehavior* BarAction(const CBushou* officer) {
    if (officer == nullptr) return nullptr;
    const int id = ReadRecordId(officer->behaviorId, CBushouBehavior::kCount);
    return id < 0 ? nullptr : &GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
}

// The action no longer carries the letter out: not on mission, no action, or led by another.
bool BarActionOver(int assignee) {
    const CBushou* officer = FindBushou(assignee);
    const CBushouBehavior* action = BarAction(officer);
    return !IsBushouOnMission(assignee) || action == nullptr || action->GetBushouId(0) != assignee;
}

int BarFace(int officer) { return GetBushouKaoId(FindBushou(officer), kBarFaceVariant); }

struct SBarOrganisation {
    int head = -1;
    std::array<int, 3> retainers{-1, -1, -1};
    int headIcon = 0;
    int levelCode = 0;
};

SBarOrganisation ReadOrganisation(const CBushou* player) {
    SBarOrganisation org;
    switch (GetBushouCommandLevel(ReadOwnBushouId(player))) {
        case kCommandLevelForce:
            if (const CForce* force = FindBushouForce(player)) {
                org.head = ReadBushouId(force->rulerId);
                for (std::size_t i = 0; i < 3; ++i) org.retainers[i] = ReadBushouId(force->juushinId[i]);
            }
            org.headIcon = 7;
            org.levelCode = 2;
            break;
        case kCommandLevelGundan:
            if (const CGundan* corps = FindBushouGundan(player)) {
                org.head = ReadBushouId(corps->leaderId);
                for (std::size_t i = 0; i < 3; ++i) org.retainers[i] = ReadBushouId(corps->juushinId[i]);
            }
            org.headIcon = 8;
            org.levelCode = 1;
            break;
        case kCommandLevelCity:
            if (const CCity* city = FindBushouHomeCity(player)) {
                org.head = ReadBushouId(city->taishuId);
                for (std::size_t i = 0; i < 3; ++i) org.retainers[i] = ReadBushouId(city->juushinId[i]);
            }
            break;
        default:
            break;
    }
    return org;
}

// The duration and elapsed days of an action; duration 0 when there is none.
struct SBarActionTime {
    float duration = 0.0f;
    float elapsed = 0.0f;
};
SBarActionTime ReadActionTime(const CBushouBehavior* action) {
    if (action == nullptr) return {};
    return {static_cast<float>(static_cast<int>(action->dueDay) - static_cast<int>(action->startDay)),
            static_cast<float>(BarToday() - static_cast<int>(action->startDay))};
}

// The share of the goal reached; 0 for a goal of 0 or less.
float GoalShare(const CBushou* assignee, int goal) {
    if (goal <= 0 || assignee == nullptr) return 0.0f;
    return static_cast<float>(std::max(assignee->GetMissionValue(1), 0)) / static_cast<float>(goal);
}

// The expected gain spread over the action, as a share of the goal; 0 without duration or goal.
float ExpectedShare(float gain, const SBarActionTime& time, int goal) {
    if (time.duration <= 0.0f || goal <= 0) return 0.0f;
    return gain / time.duration * time.elapsed / static_cast<float>(goal);
}

int CityWorkGain(const CNinmujou& letter, int assignee, const CBushouBehavior& action) {
    int helper = -1;
    for (int s = 1; s < CNinmujou::kSlotCount; ++s) {
        const int id = letter.GetBushouId(s);
        const CBushou* officer = FindBushou(id);
        if (officer != nullptr && officer->ninmujouId != static_cast<std::int16_t>(letter.id)) helper = id;
    }
    const int kind = letter.letterKind;
    const int city = letter.GetTargetWord(1);
    const int plan = action.paramByte[0] < 50 ? action.paramByte[0] : -1;
    if (kind <= 2) {
        CWorkEvalArgs args;
        args.actor = assignee;
        args.assistant = helper;
        args.workKind = kind;
        args.ability = 3;
        args.plan = plan;
        args.city = city;
        args.capped = true;
        args.house = -1;
        return ComputeNaiseiCandidateGain(args);
    }
    if (kind == 11) {
        CHeishaEvalArgs args;
        args.actor = assignee;
        args.troopKind = letter.GetTargetWord(1);
        args.planChosen = false;
        args.city = letter.GetTargetWord(0);
        return ComputeHeishaGain(args);
    }
    return ComputeJunsatsuGain(assignee, action.paramByte[0], helper, city, -1, false);
}

}  // namespace

int GetNinmujouGaugeCategory(const CNinmujou* letter) {
    if (letter == nullptr) return -1;
    switch (letter->letterKind) {
        case 0: case 1: case 2: case 11: case 12: return 0;
        case 20: case 22: case 23: case 24: case 30: return 1;
        case 21: {
            const CBushou* assignee = FindBushou(letter->GetBushouId(0));
            return assignee != nullptr && assignee->missionValue[7] >= 1 ? 6 : 1;
        }
        case 25: return 4;
        case 31: case 32: case 33: case 34: return 5;
        case 35: case 40: case 41: case 42:
        case 50: case 51: case 52: case 53: case 54: case 55: case 56: return 2;
        default: return -1;
    }
}

void CalcNinmujouGauge(SNinmujouSlotInfo* record, bool achieved, const CNinmujou* letter) {
    if (record == nullptr) return;
    record->gaugeShown = 1;
    record->gaugeValue = 0.0f;
    record->gaugeAddition = 0.0f;
    const int category = GetNinmujouGaugeCategory(letter);
    if (achieved || category == 3) {
        record->gaugeValue = 1.0f;
        return;
    }
    if (letter == nullptr) return;
    const int today = BarToday();
    const int deadline = std::clamp(letter->letterValue, -1, 65535);
    if (deadline < today) return;
    const int assigneeId = letter->GetBushouId(0);
    const CBushou* assignee = FindBushou(assigneeId);
    const CBushouBehavior* action = BarAction(assignee);
    const SBarActionTime time = ReadActionTime(action);
    const int goal = letter->goalWord[0];
    const int kind = letter->letterKind;
    float& v = record->gaugeValue;
    float& d = record->gaugeAddition;
    switch (category) {
        case 0:
            v = GoalShare(assignee, goal);
            if (action != nullptr && IsBushouOnMission(assigneeId) && action->GetBushouId(0) == assigneeId)
                d = ExpectedShare(static_cast<float>(CityWorkGain(*letter, assigneeId, *action)), time, goal);
            break;
        case 1:
            if (IsBushouOnMission(assigneeId) && action != nullptr && time.duration > 0.0f) d = time.elapsed / time.duration;
            break;
        case 2: {
            const int period = letter->letterWordA;
            const int start = deadline - period;
            if (period > 0)
                d = record->achieved != 0 ? 1.0f
                                          : static_cast<float>(std::max(today - start, 0)) / static_cast<float>(period);
            break;
        }
        case 4: {
            v = GoalShare(assignee, goal);
            if (action == nullptr) break;
            int gain = 0;
            if (action->kind == 40) gain = GetKaijuuGain(assigneeId, letter->GetTargetWord(0));
            if (action->kind == 41 && assignee != nullptr) gain = goal - assignee->GetMissionValue(1);
            d = ExpectedShare(static_cast<float>(gain), time, goal);
            break;
        }
        case 5: {
            const int progress = GetBushouGaikouMissionValue(assigneeId);
            v = progress == -1 ? 1.0f : static_cast<float>(progress) / 100.0f;
            if (action == nullptr) break;
            float t = 0.0f;
            if (action->kind == 33) t = static_cast<float>(GetBushouWorthScore(assigneeId));
            if (action->kind == 32)
                t = static_cast<float>(GetGaikouLobbyGain(assigneeId, letter->GetTargetWord(0), kGaikouCourtBushou, 3));
            const unsigned target = GetGaikouTargetPoints(kind - 30);
            if (target != 0) t = t * 100.0f / static_cast<float>(target);
            if (time.duration > 0.0f) d = t / time.duration * time.elapsed / 100.0f;
            break;
        }
        case 6: {
            const int missionDay = assignee != nullptr ? GetBushouVisitWaitDay(*assignee) : 0;
            const int p = std::min(100, (today - missionDay + 30) * 100 / 30);
            if (p < 100) {
                d = static_cast<float>(p) * 50.0f / 100.0f / 100.0f;
            } else {
                v = 0.5f;
                if (action != nullptr && time.duration > 0.0f) d = time.elapsed / time.duration * 0.5f;
            }
            break;
        }
        default:
            break;
    }
}

CNinmujouWinBase::CNinmujouWinBase() {
    layer = kNinmujouBarLayer;
    for (SNinmujouSlotInfo& slot : slots) slot = SNinmujouSlotInfo{};
    for (int i = 0; i < kNinmujouBarButtons; ++i) PlaceButton(i);
}

void CNinmujouWinBase::PlaceButton(int i) {
    CNinmujouButton& button = buttons[static_cast<std::size_t>(i)];
    button.SetId(kNinmujouBarFirstId + i);
    button.x = kBarButtonX[static_cast<std::size_t>(i)];
    button.y = kBarButtonY[static_cast<std::size_t>(i)];
    button.width = kBarButtonWidth;
    button.height = kBarButtonHeight;
    button.slot = &slots[static_cast<std::size_t>(i)];
}

SViewPoint CNinmujouWinBase::ButtonPosition(int slot) const {
    SViewPoint at = GetAbsolutePosition(*this);
    if (slot < 0 || slot >= kNinmujouBarButtons) return at;
    at.x += kBarButtonX[static_cast<std::size_t>(slot)];
    at.y += kBarButtonY[static_cast<std::size_t>(slot)];
    return at;
}

void CNinmujouWinBase::Relayout() {
    const SAnchor anchor = GetBottomLeftWinAnchor(kNinmujouBarHeight);
    SetIdAndRect(GetId(), SViewRect{anchor.x, anchor.y, kNinmujouBarWidth, kNinmujouBarHeight});
}

void CNinmujouWinBase::Open() {
    Relayout();
    CCmnWindow::Open();
    SetActive(false);
    SetIgnoresMouse(true);
    const int childLayer = layer <= kWindowLayerCount - 1 ? layer : kNinmujouBarLayer;
    for (int i = 0; i < kNinmujouBarButtons; ++i) {
        CNinmujouButton& button = buttons[static_cast<std::size_t>(i)];
        PlaceButton(i);
        button.SetEnabled(false);
        button.SetIgnoresMouse(true);
        AddChild(&button, childLayer);
    }
    const int w = std::clamp(GetScreenWidth(), 1024, 1920);
    const int h = std::clamp(GetScreenHeight(), 720, 1200);
    m_Tanshuku.text.fill('\0');
    m_Tanshuku.SetIdAndRect(m_Tanshuku.GetId(), SViewRect{(w - kBarNoticeWidth) / 2, (h - kBarNoticeHeight) / 2,
                                                   kBarNoticeWidth, kBarNoticeHeight});
    AddChild(&m_Tanshuku, childLayer);
    RefreshSlots();
    opened = 1;
}

void CNinmujouWinBase::Close() {
    opened = 0;
    RemoveChild(&m_Tanshuku);
    CWindowLayerSet& layers = GetWindowLayers();
    for (CNinmujouButton& button : buttons) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    CCmnWindow::Close();
}

void CNinmujouWinBase::Update() {
    SetIgnoresMouse(true);
    RefreshSlots();
    if (tooltipPending != 0) {
        CFrame& frame = GetActiveFrame();
        frame.narration.Ask(tooltip.data());
    }
}

void CNinmujouWinBase::SetTooltip(int messageId, int officer) {
    CMessageManager& m = GetMessageManager();
    m.SetBushouArg(officer, 0);
    (void)FormatDataText(tooltip.data(), tooltip.size(), "%s", {GetMessage(static_cast<std::uint32_t>(messageId))});
    tooltipPending = 1;
}

void CNinmujouWinBase::RefreshSlots() {
    for (int i = 0; i < kNinmujouBarButtons; ++i) {
        SNinmujouSlotInfo& r = slots[static_cast<std::size_t>(i)];
        r.letterId = -1;
        r.faceId = -1;
        r.issuerIcon = -1;
        r.frameKind = -1;
        r.text = "";
        r.ownTask = 0;
        r.achieved = 0;
        r.request = 0;
        r.mark = 0;
        r.gaugeShown = 0;
        r.gaugeValue = 0.0f;
        r.gaugeAddition = 0.0f;
        r.helpWanted = 0;
        CNinmujouButton& button = buttons[static_cast<std::size_t>(i)];
        button.SetEnabled(false);
        button.SetIgnoresMouse(true);
    }
    CBushou* player = GetPlayerBushou();
    const int hovered = GetWindowLayers().GetHoveredControlId();
    tooltipPending = 0;
    if (player == nullptr || FindBushouForce(player) == nullptr || player->GetState() == kBarStateExcluded) return;
    const int p = ReadOwnBushouId(player);
    const SBarOrganisation org = ReadOrganisation(player);
    for (int i = 0; i < 9; ++i) {
        const std::size_t b = static_cast<std::size_t>(i);
        const int k = kBarIssuerSlot[b];
        const int letterId = GetBushouNinmujouSlot(p, k);
        CNinmujouButton& button = buttons[b];
        button.SetVisible(true);
        if (k == kBarSlotTwo) {
            const CNinmujou* letter = BarLetter(letterId);
            const bool inUse = letter != nullptr && letter->letterKind < 60;
            if (!inUse && !IsPlayerNoticeFlagSet(kBarSlotTwo)) {
                button.SetVisible(false);
                continue;
            }
        }
        const int officer = kBarRetainer[b] < 0 ? -1 : org.retainers[static_cast<std::size_t>(kBarRetainer[b])];
        const int icon = kBarIcon[b] < 0 ? org.headIcon : kBarIcon[b];
        FillSlot(i, letterId, org.head, officer, k, hovered == kNinmujouBarFirstId + i, icon, org.levelCode);
    }
    CNinmujouButton& tenth = buttons[kNinmujouBarButtons - 1];
    if (GetPlayerPrivilege() == 0) {
        tenth.SetVisible(false);
        return;
    }
    if (hovered == kNinmujouBarLastId) SetTooltip(kMsgPrivilege, -1);
    SNinmujouSlotInfo& r = slots[kNinmujouBarButtons - 1];
    r.letterId = -1;
    r.issuerIcon = kBarTenthIcon;
    r.text = "";
    r.faceId = BarFace(p);
    r.mark = 2;
    r.frameKind = org.levelCode + 3;
    r.ownTask = 1;
    r.helpWanted = 0;
    tenth.SetEnabled(true);
    tenth.SetVisible(true);
    tenth.SetIgnoresMouse(false);
}

void CNinmujouWinBase::FillSlot(int slot, int letterId, int head, int officer, int issuerSlot, bool hovered, int icon,
                                int levelCode) {
    if (slot < 0 || slot >= kNinmujouBarButtons) return;
    SNinmujouSlotInfo& r = slots[static_cast<std::size_t>(slot)];
    CNinmujouButton& button = buttons[static_cast<std::size_t>(slot)];
    r.letterId = letterId;
    const CNinmujou* letter = BarLetter(letterId);
    if (letter == nullptr) return;
    bool enabled = false;
    bool visible = true;
    bool gauge = false;
    bool achieved = false;
    bool fixedText = false;
    bool mark2 = false;
    bool help = false;
    int message = -1;
    int argOfficer = -1;
    const CBushou* playerRec = GetPlayerBushou();
    const int player = ReadOwnBushouId(playerRec);
    const int kind = letter->letterKind < 60 ? letter->letterKind : -1;
    const int assignee = letter->GetBushouId(0);
    if (assignee >= 0) r.faceId = BarFace(assignee);
    r.issuerIcon = icon;
    r.text = GetNinmuName(kind);
    CMessageManager& m = GetMessageManager();
    const int k = issuerSlot;
    if (kind < 0) {
        if (k == 0 || k == 1) {
            if (player >= 0 && player == head) {
                r.ownTask = 1;
                enabled = true;
                message = kMsgOwnHeadSlot;
            } else {
                message = kMsgHeadSlot;
            }
        } else if (k == kBarSlotTwo) {
            if (IsPlayerNoticeFlagSet(kBarSlotTwo)) {
                r.request = 1;
                enabled = true;
                message = kMsgSlotTwoRequest;
            }
        } else if (officer < 0) {
            if (k % 2 == 0) {
                visible = false;
            } else {
                m.SetStringArg(GetSystemText(kTextVacantSeatFirst + (k - 3) / 2), 0);
                message = kMsgVacantSeat;
            }
        } else {
            argOfficer = officer;
            if (k % 2 == 0 && GetBushouRoleClass(officer, -1) == kBarOneLetterClass) {
                visible = false;
            } else if (officer == player) {
                r.ownTask = 1;
                enabled = true;
            } else {
                r.faceId = BarFace(officer);
                if (player >= 0 && player == head && IsPlayerNoticeFlagSet(k)) {
                    r.request = 1;
                    enabled = true;
                    message = kMsgRetainerRequest;
                } else if (answeringRequest == 0) {
                    message = kMsgRetainerSlot;
                }
            }
        }
    } else {
        argOfficer = assignee;
        const bool among = IsPlayerInNinmujou(letter);
        if (IsNinmujouAchieved(letter) && BarActionOver(assignee)) {
            enabled = true;
            achieved = true;
            if (among) {
                r.achieved = 1;
                gauge = true;
                mark2 = true;
                message = kMsgOwnAchieved;
            } else if (player >= 0 && player == head) {
                r.achieved = 1;
                fixedText = true;
                message = kMsgHeadEvaluates;
            } else {
                gauge = true;
                message = kMsgInProgress;
            }
        } else {
            enabled = true;
            gauge = true;
            message = kMsgInProgress;
            if (among) {
                mark2 = true;
            } else if (letter->letterFlag != 0 && playerRec != nullptr) {
                help = true;
                const CBushou* holder = FindBushou(assignee);
                const int holderCity = holder != nullptr ? holder->GetPresentCityId() : -1;
                if (holderCity != playerRec->GetPresentCityId() || playerRec->GetLocationKind() == kBarLocationTravel) {
                    message = kMsgHelpElsewhere;
                    enabled = false;
                } else if (!IsBushouIdle(player)) {
                    message = kMsgHelpBusy;
                    enabled = false;
                } else {
                    m.SetStringArg(GetNinmuName(kind), 0);
                    message = kMsgHelpOffer;
                }
            }
        }
    }
    r.helpWanted = help ? 1 : 0;
    if (help) r.text = nullptr;
    if (fixedText) r.text = GetSystemText(kTextAchieved);
    if (mark2) r.mark = 2;
    if (hovered && message >= 0) SetTooltip(message, argOfficer);
    if (gauge) CalcNinmujouGauge(&r, achieved, letter);
    r.frameKind = levelCode;
    button.SetEnabled(enabled);
    button.SetVisible(visible);
    button.SetIgnoresMouse(false);
}

void CNinmujouWinBase::SelectSlot(int controlId) {
    if (controlId < kNinmujouBarFirstId || controlId > kNinmujouBarLastId) return;
    const int slot = controlId - kNinmujouBarFirstId;
    const SNinmujouSlotInfo& r = slots[static_cast<std::size_t>(slot)];
    const int letterId = r.letterId;
    const auto showDetails = [this, slot, letterId] {
        const SViewPoint at = ButtonPosition(slot);
        (void)RunNinmujouDetail(letterId, false, false, at.x, at.y);
    };
    if (r.ownTask != 0) {
        RunCommandWindow();
        return;
    }
    if (r.achieved != 0) {
        if (r.mark == 2) {
            showDetails();
            return;
        }
        const CBushou* player = GetPlayerBushou();
        const SBarOrganisation org = ReadOrganisation(player);
        if (player != nullptr && org.head == ReadOwnBushouId(player)) {
            CCmdNinmuParam param;
            param.Reset();
            param.letter = letterId;
            param.Refresh();
            CCmdNinmuExec exec(param);
            (void)exec.Run();
            g_CommandExecuted = 1;
            if (g_StrategyScreen != nullptr)
                g_StrategyScreen->m_MainCmdWin.Show(g_StrategyScreen->IsMainCmdWinShown());
            RequestOfficeShown(IsOfficeShownWanted());
        } else {
            showDetails();
        }
        return;
    }
    if (r.request != 0) {
        const int force = GetBushouForceId(GetPlayerBushou());
        answeringRequest = 1;
        (void)GetForceAi().RunForce(force, letterId);
        ClearPlayerOrderNotices();
        (void)GetForceAi().RunForce(force, -1);
        answeringRequest = 0;
        if (g_StrategyScreen != nullptr) g_StrategyScreen->ClosePopupAndInfo();
        return;
    }
    showDetails();
    (void)FocusSlot(-1);
}

void CNinmujouWinBase::RunCommandWindow() {
    int slot = GetWindowLayers().GetActivatedControlId() - kNinmujouBarFirstId;
    if (slot < 0) slot = 0;
    const SAnchor base = GetBottomLeftWinAnchor(kNinmujouBarHeight);
    int column = slot;
    if (slot == 4 || slot == 9) column = 4;
    if (slot >= 5 && slot <= 8) column = slot - 5;
    CStrategyWinMgr* screen = g_StrategyScreen;
    bool mainShown = false;
    bool listHandled = false;
    bool listShown = false;
    if (screen != nullptr) {
        mainShown = screen->IsMainCmdWinShown();
        screen->m_MainCmdWin.Show(false);
        screen->m_JishouLogWin.SetVisible(false);
        screen->m_LineNaviWin.SetVisible(false);
        if (!screen->m_CityFocusOn) {
            listHandled = true;
            listShown = screen->m_GunzeiListWin.IsVisible();
            if (screen->m_GunzeiListFlags[0] == 0) screen->m_GunzeiListWin.SetVisible(false);
            screen->m_GunzeiListFlags[0] = 1;
        }
    }
    // The government office, when it runs, hides itself while the command window stands there.
    const bool officeShown = IsOfficeShownWanted();
    RequestOfficeShown(false);
    commandWindowRunning = 1;
    if (slot == 9 && screen != nullptr) screen->m_SubCmdMenuFlags[0] = 1;

    commandWin.anchorX = static_cast<float>(base.x + kBarButtonWidth * column);
    commandWin.anchorY = static_cast<float>(base.y);
    commandWin.stop = 0;
    commandWin.tenthSlot = slot == 9 ? 1 : 0;
    commandWin.Open();
    if (screen != nullptr) screen->ClosePopupAndInfo();
    (void)commandWin.RunModal(true);
    commandWin.Close();

    if (screen != nullptr) screen->m_SubCmdMenuFlags[0] = 0;
    commandWindowRunning = 0;
    RequestOfficeShown(officeShown);
    if (screen != nullptr) {
        screen->m_MainCmdWin.Show(mainShown);
        screen->m_JishouLogWin.SetVisible(true);
        screen->m_LineNaviWin.SetVisible(true);
        if (listHandled) {
            screen->m_GunzeiListFlags[0] = 0;
            screen->m_GunzeiListWin.SetVisible(listShown);
        }
    }
}

bool CNinmujouWinBase::FocusSlot(int row) {
    bool anyMouse = false;
    for (const CNinmujouButton& button : buttons)
        if (!button.IgnoresMouse()) anyMouse = true;
    if (!anyMouse) return false;
    if (row != -1) focus = focus % 5 + row * 5;
    const int start = std::clamp(focus, 0, kNinmujouBarButtons - 1);
    int at = start;
    do {
        const CNinmujouButton& button = buttons[static_cast<std::size_t>(at)];
        const int id = slots[static_cast<std::size_t>(at)].letterId;
        if (button.IsVisible() && id >= 0 && id < kBarNoLetter) {
            focus = at;
            break;
        }
        at = at == 0 ? kNinmujouBarButtons - 1 : at - 1;
    } while (at != start);
    if (g_StrategyScreen != nullptr)
        g_StrategyScreen->m_CursorGuide.SetTargets(GetWindowLayers().hovered, &buttons[static_cast<std::size_t>(focus)]);
    return true;
}

void RefreshMissionLetterBar() {
    if (g_StrategyScreen == nullptr) return;
    CNinmujouWinBase& bar = g_StrategyScreen->m_NinmujouWin;
    if (bar.opened != 0) bar.RefreshSlots();
}

void OpenMissionLetterBar() {
    if (g_StrategyScreen == nullptr) return;
    CNinmujouWinBase& bar = g_StrategyScreen->m_NinmujouWin;
    if (bar.opened == 0) bar.Open();
}
