/*
 * Carries a council order from the check whether an officer may give it to the mission letter held
 * by the head and his members. Run branches on the mode: the player's own order passes through the
 * dialog and an announcement, a summons of the player through a question he may refuse, and other
 * modes go straight to IssueLetter. These steps share the parameter record behind Base(), so
 * changes to the participants must come before the letter is written. The derived classes supply
 * the places, the letter value and the Init that prepares the record.
 */
#include "command/council_order_commands.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/field_operate.h"
#include "command/command_frame.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "dialogs/council_order_dlg.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/council_lists.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/map_result.h"
#include "rules/ninmujou_rules.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "screens/clock_codes.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kOrderInCity = 1;
constexpr int kLastHour = 23;
constexpr int kDayMax = 65535;
constexpr int kWordMax = 32767;
// Added to the position index before it is multiplied by 9, so having the venue as home city is
// worth 180 points of GetBushouKaikyuu.
constexpr int kHomeBonus = 20;
constexpr int kVoiceNobodySummoned = 71;
constexpr int kVoiceSummons = 124;
constexpr int kMsgNoLetter = 10529;

// Ids 970 to 972 pass without an officer record, so a messenger with such an id keeps his name
// slot in SetSlots.
bool IsSpeaker(int id) { return FindBushou(id) != nullptr || (id >= 970 && id <= 972); }

void OrderVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }

void Acquaint(int a, int b) { MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)); }

// Entry n of both arrays goes to slot n, and an id that cannot be resolved becomes -1. The
// arguments are cleared first, so SummonPlayer sets its string argument after this call.
void SetSlots(std::array<int, 5> officers, std::array<int, 5> cities) {
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    for (int n = 0; n < 5; ++n) {
        const int officer = officers[static_cast<std::size_t>(n)];
        const int city = cities[static_cast<std::size_t>(n)];
        args.SetBushouArg(IsSpeaker(officer) ? officer : -1, n);
        args.SetCityArg(FindCity(city) != nullptr ? city : -1, n);
    }
}

int PresentCity(const CBushou* o) { return o == nullptr ? -1 : o->GetPresentCityId(); }

// Gives -1 both for a null officer and for one whose letter id is out of range, so the range tests
// in CanExecute simply fail for him.
int LetterKindOf(const CBushou* o) {
    const int letter = o == nullptr ? -1 : ReadRecordId(o->ninmujouId, CNinmujou::kCount);
    return letter < 0 ? -1 : GetGameData().ninmujous[static_cast<std::size_t>(letter)].letterKind;
}

bool HasPlayer(const std::vector<CBushou*>& officers) {
    return std::any_of(officers.begin(), officers.end(), [](const CBushou* m) { return IsPlayerBushouRecord(m); });
}

int HomeCity(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o == nullptr ? -1 : o->GetCityId();
}

}  // namespace

// The tests form one chain, and the first that fails decides the text: rank, a letter to write on,
// present duty, then whether a council is due. An officer who is not found is refused with an
// empty reason.
bool CCmdHyoujouExecBase::CanExecute(EHyoujouOrder order, int officerId, char* reason) {
    const SHyoujouOrder& o = kHyoujouOrders[static_cast<std::size_t>(order)];
    if (reason != nullptr) reason[0] = '\0';
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return false;
    if (!CheckCommandFrame(reason, o.lock, officerId, kTestNone)) return false;
    int refusal = -1;
    // A corps leader counts as head for the city council alone; the force and corps councils need
    // the ruler.
    const bool head = IsBushouRuler(officer) || (order == EHyoujouOrder::kCity && IsBushouGundanLeader(officer));
    const int kind = LetterKindOf(officer);
    if (!head) {
        refusal = o.notHead;
    } else if (FindBushouNinmujou(officerId) < 0) {
        refusal = kMsgNoLetter;
    } else if (kind >= 40 && kind <= 42) {
        // 40 to 42 are the letter kinds of the three orders in kHyoujouOrders, so a head still
        // holding a council letter cannot order another.
        refusal = o.atCouncil;
    } else if (kind >= 50 && kind <= 59) {
        refusal = o.onMission;
    } else if (order == EHyoujouOrder::kForce) {
        const CForce* force = FindBushouForce(officer);
        // A policy due today already allows a council. With a due day of 400 the order is refused
        // on day 399 and possible on day 400.
        if (force == nullptr || force->policyDueDay > GetGameData().GetDayCount()) refusal = o.nothingToOrder;
    } else if (order == EHyoujouOrder::kCorps) {
        std::vector<CGundan*> all;
        std::vector<CGundan*> due;
        ListForceGundans(all, officerId, true);
        FilterGundansForHyoujou(due, all);
        // One corps left by the filter is enough; the city branch below works the same way.
        if (due.empty()) refusal = o.nothingToOrder;
    } else {
        std::vector<CCity*> all;
        std::vector<CCity*> due;
        ListGundanCitiesOfBushou(all, officerId);
        FilterCitiesForHyoujou(due, all);
        if (due.empty()) refusal = o.nothingToOrder;
    }
    if (refusal < 0) return true;
    SetCommandReason(reason, refusal);
    return false;
}

bool CCmdHyoujouExecBase::Run() {
    CCmdHyoujouParamBase& p = Base();
    CCommandRun run;
    if (p.mode == hyoujou_mode::kPlayerOrders) {
        run.HideLayers();
        if (!RunHyoujouOrderDialog(order_, p)) {
            run.Finish();
            return false;
        }
        AnnounceOrder();
    } else if (p.mode == hyoujou_mode::kPlayerSummoned) {
        SummonPlayer();
    }
    // Must follow SummonPlayer, which takes a player who refuses off the participants.
    const bool issued = IssueLetter();
    run.Finish();
    return issued;
}

void CCmdHyoujouExecBase::Say(int speaker, std::array<int, 5> officers, std::array<int, 5> cities, int messageId) {
    SetSlots(officers, cities);
    SayCommandMessage(speaker, messageId);
}

void CCmdHyoujouExecBase::AnnounceOrder() {
    const CCmdHyoujouParamBase& p = Base();
    const SHyoujouOrder& o = Order();
    const int h = p.actorId;
    const int l = CorpsLeader();
    const int v = Venue();
    const int own = CouncilCity();
    const bool city = own >= 0;
    // An empty list ends the announcement, not the order: Run still issues the letter, held by the
    // head alone.
    if (p.participants.empty()) {
        PlayOfficerVoiceKind(kVoiceNobodySummoned, h, -1, nullptr);
        Say(h, {h, l, -1, -1, -1}, {city ? v : -1, own, -1, -1, -1}, o.nobodySummoned);
        CloseCommandMessages();
        return;
    }
    // The member who answers; compared unsigned, so a ruler away from home (score below 0) wins.
    const CBushou* m = nullptr;
    std::uint32_t best = 0;
    for (const CBushou* member : p.participants) {
        const int id = ReadOwnBushouId(member);
        if (id < 0) continue;
        const int t = GetBushouPositionIndex(member) + (member->GetCityId() == v ? kHomeBonus : 0);
        // Multiplying by CBushou::kCount leaves room for the id, so on equal rank and post the
        // lower id wins. With a GetBushouKaikyuu of 4 and a position index of 2 the sum is 4 + 18
        // + 1 = 23; with the home bonus it is 4 + 198 + 1 = 203.
        const long long score = (static_cast<long long>(GetBushouKaikyuu(member)) + 9LL * t + 1) * CBushou::kCount - id;
        const auto key = static_cast<std::uint32_t>(score);
        if (m == nullptr || key > best) {
            m = member;
            best = key;
        }
    }
    const int mid = ReadOwnBushouId(m);
    // Face to face the chosen member answers and the two become acquainted. When they are apart,
    // the head's words name the messenger and there is no reply.
    if (!AreBushouApart(h, mid)) {
        Say(h, {h, mid, l, -1, -1}, {city ? own : -1, city ? v : -1, -1, -1, -1}, o.answerInPerson);
        Acquaint(mid, h);
        OrderVoice(command_voice::kApproves, mid, h);
        Say(mid, {mid, h, l, -1, -1}, {city ? own : -1, -1, -1, -1, -1}, o.answerReply);
    } else {
        Say(h, {h, kMessengerBushou, mid, -1, -1}, {city ? own : v, -1, -1, -1, -1}, o.answerApart);
    }
    CloseCommandMessages();
}

void CCmdHyoujouExecBase::SummonPlayer() {
    CCmdHyoujouParamBase& p = Base();
    const SHyoujouOrder& o = Order();
    const int pl = GetPlayerBushouId();
    const CBushou* player = FindBushou(pl);
    if (player == nullptr) return;
    const int head = p.actorId;
    const int l = CorpsLeader();
    const int v = SummonCity();
    const int own = CouncilCity();
    const bool here = v >= 0 && PresentCity(player) == v && PresentCity(FindBushou(head)) == v;
    // With both in the venue, and either an in-city order or no map display, the player is told
    // but not asked. He stays a participant.
    if (here && (player->GetLocationKind() == kOrderInCity || !CanShowResultOnMap())) {
        Say(head, {head, pl, -1, -1, -1}, {v, own, -1, -1, -1}, o.summonHere);
        CloseCommandMessages();
        Acquaint(head, pl);
        return;
    }
    const bool inPerson = !AreBushouApart(head, pl);
    if (inPerson) {
        OrderVoice(kVoiceSummons, head, pl);
        Say(head, {head, pl, l, -1, -1}, {v, own, -1, -1, -1}, o.summonInPerson);
        CloseCommandMessages();
        Acquaint(head, pl);
    } else {
        OrderVoice(command_voice::kEnvoy971, kMessengerBushou, pl);
        Say(kMessengerBushou, {kMessengerBushou, pl, head, l, -1}, {v, own, -1, -1, -1}, o.summonApart1);
        Say(kMessengerBushou, {kMessengerBushou, pl, head, -1, -1}, {v, own, -1, -1, -1}, o.summonApart2);
        CloseCommandMessages();
    }
    // The longest route among the participants, the player included while he is listed, is shown
    // in the question. It does not set the due day, which comes from p.days.
    int longest = 0;
    for (const CBushou* member : p.participants) {
        const int id = ReadOwnBushouId(member);
        if (id >= 0) longest = std::max(longest, GetBushouRouteLengthToCity(id, v));
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", longest);
    SetSlots({l, -1, -1, -1, -1}, {v, own, -1, -1, -1});
    GetMessageManager().SetStringArg(number, 0);
    const bool yes = RunYesNoBox(GetMessage(static_cast<std::uint32_t>(o.question)), true);
    if (yes) {
        if (inPerson) {
            OrderVoice(command_voice::kApproves, pl, head);
            Say(head, {pl, head, l, -1, -1}, {v, own, -1, -1, -1}, o.yesInPerson);
        } else {
            OrderVoice(command_voice::kApproves, pl, kMessengerBushou);
            Say(pl, {pl, kMessengerBushou, head, l, -1}, {v, own, -1, -1, -1}, o.yesApart);
        }
        CloseCommandMessages();
        return;
    }
    if (inPerson) {
        OrderVoice(command_voice::kRefuses, pl, head);
        Say(pl, {pl, head, l, -1, -1}, {v, own, -1, -1, -1}, o.noInPerson);
        Say(head, {head, pl, l, -1, -1}, {v, own, -1, -1, -1}, o.noReply);
    } else {
        OrderVoice(command_voice::kRefuses, pl, kMessengerBushou);
        Say(pl, {pl, kMessengerBushou, head, l, -1}, {v, own, -1, -1, -1}, o.noApart);
    }
    CloseCommandMessages();
    // The end test is needed because erasing the end iterator is undefined. RefreshParam then runs
    // before IssueLetter reads the days and the participants.
    const auto it = std::find(p.participants.begin(), p.participants.end(), player);
    if (it != p.participants.end()) p.participants.erase(it);
    RefreshParam();
}

// Ties officer and letter in both directions: his ninmujouId names the letter and the letter's
// slot names him. The two must change together. A letter he already holds is given up first.
void CCmdHyoujouExecBase::HandLetter(int officerId, int letterId, int slot) {
    CBushou* o = FindBushou(officerId);
    if (o == nullptr) return;
    if (ReadRecordId(o->ninmujouId, CNinmujou::kCount) >= 0) {
        // Runs while the old letter is still attached, before the next line detaches it.
        if (IsBushouOnMission(officerId)) SyncBushouBehaviorMembers(o->behaviorId);
        SetBushouNinmujou(o, -1, true, true, false);
    }
    o->ninmujouId = static_cast<std::int16_t>(letterId);
    GetGameData().ninmujous[static_cast<std::size_t>(letterId)].bushouId[static_cast<std::size_t>(slot)] =
        static_cast<std::int16_t>(officerId);
    if (IsCommandPlayer(officerId)) UpdateMainLineNavi();
}

bool CCmdHyoujouExecBase::IssueLetter() {
    CCmdHyoujouParamBase& p = Base();
    const CBushou* head = FindBushou(p.actorId);
    const int l = head == nullptr ? -1 : FindBushouNinmujou(p.actorId);
    if (l < 0 || l >= CNinmujou::kCount) return false;
    CGame& game = GetGameData();
    int days = p.days;
    // An order at hour 23 with the player as head and outside the in-city location kind gets one
    // more day, so 5 becomes 6. The change is local; p.days keeps its value.
    if (IsCommandPlayer(p.actorId) && game.state.hour == kLastHour && head->GetLocationKind() != kOrderInCity) ++days;
    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(l)];
    letter.letterKind = static_cast<std::uint8_t>(Order().letterKind);
    letter.SetTargetWord(0, std::clamp(Venue(), -1, kWordMax));
    letter.SetTargetWord(1, LetterValue());
    letter.SetTargetWord(2, 0);
    letter.SetTargetWord(3, 0);
    // The due day is absolute and the next word holds the span. On day 100 with 6 days they are
    // 106 and 6.
    letter.SetLetterValue(std::clamp(game.GetDayCount() + days, 0, kDayMax));
    letter.SetLetterWordA(std::clamp(days, 0, kWordMax));
    letter.letterWordB = static_cast<std::int16_t>(p.actorId);
    // Empties the slots before HandLetter fills them, so no earlier holder stays listed.
    letter.bushouId.fill(-1);
    HandLetter(p.actorId, l, 0);
    int slot = 1;
    for (const CBushou* member : p.participants) {
        // Slot 0 is the head's, so at most kSlotCount - 1 members get the letter and later ones
        // are left out. The slot advances for valid ids alone, which leaves no gaps.
        if (slot >= CNinmujou::kSlotCount) break;
        const int id = ReadOwnBushouId(member);
        if (id < 0) continue;
        HandLetter(id, l, slot++);
    }
    // A council due the same day, with days at 0, leaves the clock as it is.
    if (p.mode == hyoujou_mode::kPlayerSummoned && days != 0) {
        StrategyLoopMode = kLoopPaused;
        GetStrategyWinMgr().SetClockSpeed(kClockCodeHold);
        GetStrategyWinMgr().ShowCityInfoWin(true);
    }
    return true;
}

void CCmdHyoujouSeiryokuExec::Init() {
    if (IsCommandPlayer(param.actorId)) {
        ListSeiryokuHyoujouMembers(param.eligible, param.actorId);
        param.Refresh();
        return;
    }
    // Reads the participants, so they must be filled before Init; an empty list gives false.
    param.playerJoins = HasPlayer(param.participants);
    param.dialogStep = 0;
}

int CCmdHyoujouSeiryokuExec::LetterValue() const {
    const CForce* force = FindBushouForce(FindBushou(param.actorId));
    return force == nullptr ? -1 : force->id;
}

// The summons comes from the head's home city, which can differ from the venue in param.cityId.
int CCmdHyoujouSeiryokuExec::SummonCity() const { return HomeCity(param.actorId); }

void CCmdHyoujouGundanExec::Init() {
    // With the player as head nothing is prepared here.
    if (IsCommandPlayer(param.actorId)) return;
    param.playerJoins = HasPlayer(param.participants);
}

int CCmdHyoujouGundanExec::Venue() const { return HomeCity(param.actorId); }

int CCmdHyoujouGundanExec::CorpsLeader() const {
    const CGundan* corps = FindGundan(param.gundanId);
    // Without a corps the leader is -1, which SetSlots passes on as an empty name.
    return corps == nullptr ? -1 : corps->GetLeaderId();
}

void CCmdHyoujouToshiExec::Init() {
    if (IsCommandPlayer(param.actorId)) {
        // The step is 0 for a player as head and 1 otherwise, unlike the force council, which sets
        // 0 for a head who is not the player.
        param.dialogStep = 0;
        return;
    }
    param.playerJoins = HasPlayer(param.participants);
    param.dialogStep = 1;
}

// The members meet in the head's home city, while the letter's value stays param.cityId, the city
// the council is about.
int CCmdHyoujouToshiExec::Venue() const { return HomeCity(param.actorId); }
