#include "battle/battle_result.h"

#include <algorithm>
#include <cstddef>

#include "app/field_operate.h"
#include "app/run_frame.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_records.h"
#include "battle/battle_rewards.h"
#include "battle/screen/result_message_win.h"
#include "battle/screen/result_ranking_win.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/kizuna.h"
#include "lists/bushou_list.h"
#include "lists/list_window.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "march/target_func.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "sound/jingle.h"
#include "sound/situation_music.h"
#include "sound/sound_entry.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kResultFade = 60;
constexpr int kResultPauseEnd = 180;
constexpr int kResultPauseClick = 30;
constexpr int kNoResultPlace = 2500;
constexpr int kResultJingle = 148;
constexpr int kResultCaptionFrames = 20;
// The still background behind the ranking, and the music situation of the result.
constexpr int kResultBackground = 20;
constexpr int kResultMusicSituation = 30;
constexpr float kResultMusicVolume = 0.5f;
constexpr int kResultMusicStopMs = 1000;
constexpr int kResultGuide = 100;
constexpr int kTopRankedUnlock = 24;

[[nodiscard]] bool ResultIsOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
[[nodiscard]] bool ResultIsButai(int id) { return id >= 0 && id < CButai::kCount; }

[[nodiscard]] CBushou* ResultOfficer(int id) {
    return ResultIsOfficer(id) ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

// The battle unit record (0-19) of the unit, null without one.
[[nodiscard]] const CBattleButai* ResultRecordOf(int butaiId) {
    for (int i = 0; i < kWarUnitCount; ++i) {
        const CBattleButai* r = GetBattleButaiRecord(i);
        if (r != nullptr && battle_butai_field::GetButaiId(*r) == butaiId) return r;
    }
    return nullptr;
}

[[nodiscard]] int ResultDuelWins(int butaiId, unsigned officerSlot) {
    const CBattleButai* r = ResultRecordOf(butaiId);
    return r != nullptr ? battle_butai_field::GetDuelWins(*r, officerSlot) : 0;
}

bool gResultInProgress = false;
// A result message is being read: the frames it runs find the sequence busy.
bool gResultMessageRunning = false;

}  // namespace

void InitBattleResult(CWarMode& mode) { mode.endSequence.Init(); }
void DestroyBattleResult(CWarMode& mode) { mode.endSequence.Destroy(); }
void ArmBattleResult(CWarMode& mode) {
    mode.endSequence.Arm();
    gResultInProgress = true;
}
void StartBattleResult(CWarMode& mode) { mode.endSequence.Start(); }
void StepBattleResult(CWarMode& mode) {
    // What the player did in the ranking window this frame.
    SResultInput input;
    const CBattleResultSenkouRankingWin& ranking = GetBattleResultRankingWin();
    input.button = ranking.closeRequested != 0 ? kResultCloseButton : (ranking.listRequested != 0 ? kResultListButton : 0);
    // A headless player closes the ranking once its buttons show (only then is a button read).
    if (input.button == 0 && IsBattleRankingClosedAtOnce()) input.button = kResultCloseButton;
    if (const CMouseState* mouse = FindMouseState()) {
        input.click = mouse->IsClick(1);
        input.rightClick = mouse->IsClick(2);
    }
    input.confirm = IsPadKeyPressed(44);
    input.cancel = IsPadKeyPressed(kKeyUsageEscape);
    mode.endSequence.Step(input);
}
void CloseBattleResult(CWarMode& mode) {
    mode.endSequence.Close();
    gResultInProgress = false;
}
bool IsBattleResultInProgress() { return gResultInProgress; }

void RecordBeatenOfficer(const SBeatenOfficerFate& fate) {
    CWarMode* mode = GetWarMode();
    if (mode == nullptr || fate.officer < 0 || fate.fate == kBeatenOfficerEscaped) return;
    mode->endSequence.beatenOfficers.push_back(fate);
}

void ForgetBeatenOfficers() {
    if (CWarMode* mode = GetWarMode()) mode->endSequence.beatenOfficers.clear();
}

std::vector<int> CBattleResult::ListBeatenOfficers(int fate) const {
    std::vector<int> officers;
    for (const SBeatenOfficerFate& f : beatenOfficers)
        if (f.fate == fate) officers.push_back(f.officer);
    return officers;
}

void CBattleResult::Init() {
    *this = CBattleResult{};
}

void CBattleResult::Destroy() {
    rankingList.clear();
    winnerUnitList.clear();
    forceOfficerList.clear();
    endState = endNextState = kResultIdle;
}

void CBattleResult::Arm() {
    inProgress = true;
    baseSettled = false;
    endState = kResultIdle;
    endNextState = kResultArmed;
    const int p = GetPlayerBushouId();
    playerOfficer = ResultIsOfficer(p) ? p : -1;
    addressFlag = (battle_field::GetFlags(GetBattleRecord()) & 1) != 0;
    jinglePlaying = false;
    jingleHandle = 0;
}

bool CBattleResult::PlayerUnitOnPlayerSide() const {
    const CWarUnit* unit = FindPlayerWarUnit();
    if (unit == nullptr || (unit->side != 0 && unit->side != 1)) return false;
    // The player's side is the side of the battle base that lists his unit.
    const CBattleBase* base = GetCurrentBattleBase();
    const CButai* butai = unit->GetButai();
    if (base == nullptr || butai == nullptr) return false;
    return base->FindButaiSide(GetButaiRecordId(butai)) == unit->side;
}

bool CBattleResult::PlayerUnitWon() const {
    // Only a player whose side won sees the ranking: a beaten side would hear the victory jingle
    // over an empty ranking of the winners' officers of his force.
    const CWarUnit* unit = FindPlayerWarUnit();
    return PlayerUnitOnPlayerSide() && unit->side == GetWinningSide();
}

void FinishBattleBase() {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return;
    // The side the battle's end named pays its victory to every unit of its roster; a battle
    // without a recorded winner is settled by its camps and rosters.
    const int winner = battle_field::GetWinnerSide(GetBattleRecord());
    if (winner != 0 && winner != 1) {
        RewardBattleWinners(base);
        return;
    }
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n)
        if (ResultIsButai(base->GetSideButaiId(winner, n))) RewardBattleVictory(base, winner, static_cast<int>(n));
}

namespace {

// While the result's own fades, jingle and messages run frames, those frames find it busy.
class SResultBusy {
public:
    SResultBusy() : was_(gResultMessageRunning) { gResultMessageRunning = true; }
    ~SResultBusy() { gResultMessageRunning = was_; }
    SResultBusy(const SResultBusy&) = delete;
    SResultBusy& operator=(const SResultBusy&) = delete;

private:
    bool was_;
};

}  // namespace

void CBattleResult::Start() {
    if (endState != kResultArmed || gResultMessageRunning) return;
    // The battle base is settled once, before anything is ranked, also when the player sees no
    // ranking (the battle input asks every frame until the sequence has moved on).
    if (!baseSettled) FinishBattleBase();
    baseSettled = true;
    if (PlayerUnitWon()) {
        // The result's screen: faded to the still background, the result music, the dimming
        // filter with its guide and both caption parts sliding in.
        {
            const SResultBusy busy;
            FadeOutScreenAndWait(kResultFade);
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) {
                (void)stills->PushBackground(kResultBackground, 0);
                backgroundShown = true;
            }
            PlayBgm(GetSituationTrack(kResultMusicSituation), kResultMusicVolume);
            FadeInScreenAndWait(kResultFade);
        }
        // The caption bar slides in with the result's guide; the dimming filter stays off.
        if (CFilterWinMgr* filter = GetFilterWinMgr()) {
            filter->SetCaptionText("");
            SlideFilterCaption(filter, kResultGuide, true);
            filter->SetFilterOn(false);
            captionShown = true;
        }
        for (int k = 0; k < 2; ++k) captionFramesLeft[k] = captionAnimates[k] ? kResultCaptionFrames : 0;
        endNextState = kResultStart;
    } else {
        // No ranking: the strategy loop takes its paused pass and the screen goes dark for it to
        // fade the map in.
        endNextState = kResultDone;
        StrategyLoopMode = kLoopPaused;
        const SResultBusy busy;
        FadeOutScreenAndWait(kResultFade);
    }
}

void CBattleResult::StopJingle() {
    // The jingle ends and the music it interrupted comes back.
    if (jinglePlaying) EndJingle(false, true);
    jinglePlaying = false;
    jingleHandle = 0;
}

void CBattleResult::Step(const SResultInput& input) {
    if (gResultMessageRunning) return;
    if (endState != endNextState) endState = endNextState;
    if (jinglePlaying && !IsJingleSounding()) StopJingle();
    switch (endState) {
    case kResultStart:
        if (PlayerUnitWon()) {
            BuildMeritRanking();
            FindLeadingOfficer();
            rankingOpen = true;
            rankingButtonsEnabled = false;
            {
                CBattleResultSenkouRankingWin& window = GetBattleResultRankingWin();
                const CBattlefield* field = GetBattlefieldManager().GetWarBattlefield();
                const CPlaceFunc* place = field != nullptr ? field->GetPlace() : nullptr;
                window.Fill(rankingList, place != nullptr ? place->GetIndex() : kNoResultPlace, playerOfficer);
                window.Open();
            }
            endNextState = kResultMessages;
            resultStep = 0;
            waitCounter = 0;
            {
                // The jingle fades the music out first, over frames of its own.
                const SResultBusy busy;
                PlayJingle(kResultJingle);
            }
            jinglePlaying = true;
            jingleHandle = kResultJingle;
        } else {
            endNextState = kResultDone;
        }
        break;
    case kResultMessages:
        if (StepResultMessages(input)) endNextState = kResultDone;
        break;
    default:
        break;
    }
}

void CBattleResult::Close(int maxFrames) {
    endState = endNextState = kResultIdle;
    if (PlayerUnitWon()) {
        if (jinglePlaying) StopJingle();
        // The caption parts slide out; frames are pumped until both have finished, a part that
        // does not animate counting as finished, and never longer than maxFrames.
        int left[2];
        for (int k = 0; k < 2; ++k) left[k] = captionAnimates[k] ? kResultCaptionFrames : 0;
        closeFrames = 0;
        while ((left[0] > 0 || left[1] > 0) && closeFrames < maxFrames) {
            for (int& l : left)
                if (l > 0) --l;
            ++closeFrames;
        }
        captionFramesLeft[0] = captionFramesLeft[1] = 0;
        StopBgm(kResultMusicStopMs);
    }
    // The caption bar slides out, frames pumped until it has (at most maxFrames), and the filter
    // manager is left as the result found it: hidden, its filter on, no guide.
    if (captionShown) {
        if (CFilterWinMgr* filter = GetFilterWinMgr()) {
            const SResultBusy busy;
            SlideFilterCaption(filter, -1, false);
            for (int frame = 0; frame < maxFrames && IsFilterCaptionSliding(filter); ++frame)
                if (RunFrame() != 0) break;
            HideFilterCaption(filter);
            filter->SetFilterOn(true);
        }
        captionShown = false;
    }
    if (rankingOpen) GetBattleResultRankingWin().Close();
    // Back from the still background, through black, to the map the strategy loop fades in.
    if (backgroundShown) {
        const SResultBusy busy;
        FadeOutScreenAndWait(kResultFade);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        backgroundShown = false;
    }
    rankingOpen = false;
    messageOpen = false;
    inProgress = false;
}

int CBattleResult::GetWinningSide() {
    // The battle's end wrote its winner: a side whose units were all beaten still lists them in
    // the battle base, so the camps and the lists alone would give the beaten side the ranking.
    const int recorded = battle_field::GetWinnerSide(GetBattleRecord());
    if (recorded == 0 || recorded == 1) return recorded;
    const CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return 0;
    if (base->GetTaikyuu(0) == 0) return 1;
    if (base->GetTaikyuu(1) != 0) {
        bool side0HasUnit = false;
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n)
            if (ResultIsButai(base->GetSideButaiId(0, n))) side0HasUnit = true;
        if (!side0HasUnit) return 1;
    }
    return 0;
}

bool CBattleResult::IsOfPlayerForce(int officer) const {
    if (!ResultIsOfficer(officer)) return false;
    const CBushou* p = ResultOfficer(playerOfficer);
    const int pf = p != nullptr ? GetBushouForceId(p) : -1;
    if (pf < 0) return officer == playerOfficer;
    return GetBushouForceId(ResultOfficer(officer)) == pf;
}

void CBattleResult::BuildMeritRanking() {
    rankingList.clear();
    winnerUnitList.clear();
    const CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return;
    const int w = GetWinningSide();
    const int p = playerOfficer;
    CGame& game = GetGameData();

    // The player's own entry first.
    for (unsigned i = 0; i < CBattleBase::kUnitSlots && ResultIsOfficer(p); ++i) {
        const int id = base->GetSideButaiId(w, i);
        if (!ResultIsButai(id)) continue;
        const CButai& unit = game.butais[static_cast<std::size_t>(id)];
        const int merit = battle_base_field::GetMerit(*base, w, i);
        int slot = -1;
        for (unsigned k = 0; k < 3; ++k)
            if (unit.GetBushouId(k) == p) {
                slot = static_cast<int>(k);
                break;
            }
        if (slot < 0) continue;
        const int wins = ResultDuelWins(id, static_cast<unsigned>(slot));
        SMeritEntry e;
        e.officer = p;
        e.merit = static_cast<std::uint32_t>(slot == 0 ? merit + 100 * wins : 100 * wins + merit * 50 / 100);
        e.unitFlag = static_cast<std::uint8_t>(battle_base_field::GetRewardMark(*base, w, i));
        e.oneOnOneFlag = wins != 0 ? 1 : 0;
        rankingList.push_back(e);
        break;
    }

    for (unsigned i = 0; i < CBattleBase::kUnitSlots; ++i) {
        const int id = base->GetSideButaiId(w, i);
        if (!ResultIsButai(id)) continue;
        CButai& unit = game.butais[static_cast<std::size_t>(id)];
        winnerUnitList.push_back(&unit);
        const int merit = battle_base_field::GetMerit(*base, w, i);
        for (unsigned k = 0; k < 3; ++k) {
            const int o = unit.GetBushouId(k);
            if (!ResultIsOfficer(o) || o == p || !IsOfPlayerForce(o)) continue;
            const int wins = ResultDuelWins(id, k);
            SMeritEntry e;
            e.officer = o;
            e.merit = static_cast<std::uint32_t>(k == 0 ? merit + 100 * wins : 100 * wins + merit * 50 / 100);
            e.unitFlag = static_cast<std::uint8_t>(battle_base_field::GetRewardMark(*base, w, i));
            e.oneOnOneFlag = wins != 0 ? 1 : 0;
            const auto at = std::find_if(rankingList.begin(), rankingList.end(),
                                         [&e](const SMeritEntry& x) { return x.merit < e.merit; });
            rankingList.insert(at, e);
        }
    }

    int sum = 0;
    for (unsigned i = 0; i < CBattleBase::kUnitSlots; ++i) sum += std::max(0, battle_base_field::GetMerit(*base, w, i));
    const int b = std::clamp(sum / 15, 100, 1000);
    constexpr int kShares[3] = {100, 50, 30};
    for (std::size_t n = 0; n < rankingList.size() && n < 3; ++n) {
        SMeritEntry& e = rankingList[n];
        e.reward = b * kShares[n] / 100;
        if (e.officer == p && e.reward != 0) ChangePlayerKin(e.reward, false);
    }
}

void CBattleResult::FindLeadingOfficer() {
    forceOfficerList.clear();
    for (const SMeritEntry& e : rankingList)
        if (IsOfPlayerForce(e.officer)) forceOfficerList.push_back(e.officer);
    const CBushou* p = ResultOfficer(playerOfficer);
    if (p == nullptr || GetBushouForceId(p) < 0) {
        leadingOfficer = playerOfficer;
        return;
    }
    std::vector<CBushou*> candidates;
    for (int o : forceOfficerList) candidates.push_back(ResultOfficer(o));
    const int top = SelectTopBushou(candidates);
    leadingOfficer = ResultIsOfficer(top) ? top : playerOfficer;
}

int CBattleResult::GetTopRankedOfficer() const { return rankingList.empty() ? -1 : rankingList.front().officer; }

int CBattleResult::FindPraisingOfficer() const {
    const CBushou* top = ResultOfficer(GetTopRankedOfficer());
    if (top == nullptr) return -1;
    const CGame& game = GetGameData();
    int choice = -1;
    int choiceLevel = -1;
    int choiceYear = 0;
    for (std::size_t n = 0; n < top->kizunaId.size(); ++n) {
        const int bond = top->kizunaId[n];
        if (bond >= CKizuna::kCount) continue;
        const int o = top->kizunaPartnerId[n];
        const int level = game.kizunas[static_cast<std::size_t>(bond)].bondGrade;
        if (!ResultIsOfficer(o) || level > 4 || o == leadingOfficer) continue;
        if (std::find(forceOfficerList.begin(), forceOfficerList.end(), o) == forceOfficerList.end()) continue;
        const int year = std::min<int>(game.bushous[static_cast<std::size_t>(o)].birthYear, 350);
        if (choice >= 0 && choiceLevel >= level && choiceYear <= year && o != playerOfficer && o >= choice) continue;
        choice = o;
        choiceLevel = level;
        choiceYear = year;
    }
    return choice;
}

int CBattleResult::GetPlayerRank() const {
    for (std::size_t n = 0; n < rankingList.size(); ++n)
        if (rankingList[n].officer == playerOfficer) return static_cast<int>(n) + 1;
    return 0;
}
int CBattleResult::GetPlayerReward() const {
    const int rank = GetPlayerRank();
    return rank > 0 ? rankingList[static_cast<std::size_t>(rank - 1)].reward : 0;
}
bool CBattleResult::IsPlayerSecondOrThird() const {
    const int r = GetPlayerRank();
    return r == 2 || r == 3;
}
bool CBattleResult::IsPlayerOutsideTopThree() const { return GetPlayerRank() == 0 || GetPlayerRank() > 3; }
bool CBattleResult::IsPlayerInTopThree() const {
    const int r = GetPlayerRank();
    return r >= 1 && r <= 3;
}

bool CBattleResult::WaitResultPause(const SResultInput& input) {
    waitCounter += 2;
    if (waitCounter >= kResultPauseClick && (input.click || input.confirm)) waitCounter = kResultPauseEnd;
    return waitCounter >= kResultPauseEnd;
}

void CBattleResult::ShowMessage(int kind, int a, int b, int value) {
    messageOpen = true;
    messageDone = false;
    messageKind = kind;
    messageOfficerA = a;
    messageOfficerB = b;
    messageValue = value;
    shownKinds.push_back(kind);
    // The officers speak in the frame's message window; the mode's steps wait for the player.
    CBattleResultMessageWin& window = GetBattleResultMessageWin();
    gResultMessageRunning = true;
    window.OpenMode(kind, a, b, value);
    window.ShowMessage();
    window.Close();
    gResultMessageRunning = false;
    messageDone = true;
}

std::vector<CBushou*> CBattleResult::ListResultOfficers() const {
    std::vector<CBushou*> officers;
    auto add = [&officers](int id) {
        CBushou* officer = ResultOfficer(id);
        if (officer != nullptr && std::find(officers.begin(), officers.end(), officer) == officers.end()) officers.push_back(officer);
    };
    // The winning units' member slots (the captives they took among them), then the ranked.
    for (const CButai* unit : winnerUnitList)
        if (unit != nullptr)
            for (const std::int16_t id : unit->memberId) add(id);
    for (const SMeritEntry& e : rankingList) add(e.officer);
    return officers;
}

void CBattleResult::ShowResultOfficerList() {
    SBushouListRequest request;
    request.officers = ListResultOfficers();
    request.mode = kIchiranModeView;
    CFilterWinMgr* filter = GetFilterWinMgr();
    if (filter != nullptr) filter->SystemButtons().ShowButtons(false);
    {
        const SResultBusy busy;
        (void)RunBushouList(request, nullptr);
    }
    if (filter != nullptr) filter->SystemButtons().ShowButtons(true);
}

void CBattleResult::EnableRankingButtons() {
    rankingButtonsEnabled = true;
    if (rankingOpen) GetBattleResultRankingWin().ShowButtons();
}

bool CBattleResult::StepResultMessages(const SResultInput& input) {
    const int p = playerOfficer;
    const int top = GetTopRankedOfficer();
    switch (resultStep) {
    case 0:
        if (WaitResultPause(input)) {
            waitCounter = 0;
            resultStep = 1;
        }
        return false;
    case 1:
        if (rankingList.size() < 2) {
            EnableRankingButtons();
            resultStep = 9;
        } else if (addressFlag && leadingOfficer != p) {
            ShowMessage(0, leadingOfficer, p);
            resultStep = 2;
        } else {
            ShowMessage(1, leadingOfficer, top);
            resultStep = 3;
        }
        return false;
    default:
        break;
    }
    if (resultStep >= 2 && resultStep <= 8 && !messageDone) return false;
    switch (resultStep) {
    case 2:
        ShowMessage(1, leadingOfficer, top);
        resultStep = 3;
        return false;
    case 3: {
        // The player's officer at the top of a ranking is a record of his own.
        if (top >= 0 && top == p) (void)SetPlayRecordUnlock(kTopRankedUnlock);
        const int praising = FindPraisingOfficer();
        if (praising >= 0) {
            ShowMessage(2, praising, top);
            resultStep = 4;
            return false;
        }
        [[fallthrough]];
    }
    case 4: {
        const int praising = FindPraisingOfficer();
        if (IsPlayerSecondOrThird()) {
            ShowMessage(3, leadingOfficer, p, GetPlayerRank());
            resultStep = 5;
        } else if (IsPlayerOutsideTopThree() && p != praising) {
            ShowMessage(4, p, top);
            resultStep = 6;
        } else if (IsPlayerInTopThree()) {
            ShowMessage(5, p, -1, GetPlayerReward());
            resultStep = 7;
        } else {
            ShowMessage(6, leadingOfficer, 975);
            resultStep = 8;
        }
        return false;
    }
    case 5:
        ShowMessage(5, p, -1, GetPlayerReward());
        resultStep = 7;
        return false;
    case 6:
    case 7:
        ShowMessage(6, leadingOfficer, 975);
        resultStep = 8;
        return false;
    case 8:
        messageOpen = false;
        EnableRankingButtons();
        resultStep = 9;
        return false;
    case 9:
        if (input.button == kResultCloseButton || input.rightClick || input.cancel) {
            rankingOpen = false;
            return true;
        }
        if (input.button == kResultListButton) {
            // The officer list runs as its own modal loop; the ranking stays open.
            endNextState = kResultOfficerList;
            ShowResultOfficerList();
            endNextState = kResultMessages;
        }
        return false;
    default:
        return false;
    }
}
