/*
 * Carries a development order from its inputs to a written mission letter. Refresh derives the
 * gain, amount, steps, cost, duration and eligible officers from the actor, the city and the
 * chosen officers, so it has to run again after any of these change. Run then asks the player
 * where he has a part, plays the proposal to the head or the head's order to the worker, and
 * writes the letter only if nobody declined. The fields are shared between the two halves: the
 * dialog and the conversations read the same object that IssueLetter finally turns into payment
 * and letter.
 */
#include "command/development_commands.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "command/command_frame.h"
#include "command/development_gains.h"
#include "dialogs/dev_order_dlg.h"
#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/naisei_mokuhyou.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "screens/mission_letter_bar.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/columns/bushou_list_sort.h"

namespace {

// One past the last letter index, so a usable letter id satisfies 0 <= id < kNoLetter.
constexpr int kNoLetter = CNinmujou::kCount;
// Amount per level for commerce, farming and culture. Levels count from 0, so level 0 asks for 40
// and level 2 for 120; popular support uses the smaller step below.
constexpr int kLevelAmount = 40;
constexpr int kMinshinLevelAmount = 10;
constexpr int kPost12 = 12;
constexpr int kOrderRefusalPause = 30;
constexpr int kInService = 3;
// The officer-list columns the eligible list is sorted by.
constexpr int kColumnReading = 6;
constexpr int kColumnTotalGain = 154;
constexpr int kColumnCost = 152;

int Today() { return GetGameData().state.dayCount; }

CMessageManager& Args() { return GetMessageManager(); }

// Officer slots 0.. and city slot 0 (the others keep what they held), then the words of the speaker.
class CSayer {
public:
    explicit CSayer(int city) : city_(city) {}
    // An officer's position in the list is his argument slot, so the order of the ids must fit the
    // message being spoken. Number arguments are not touched here and have to be set before the
    // call.
    void operator()(int speaker, int message, std::initializer_list<int> officers) const {
        int slot = 0;
        for (const int officer : officers) Args().SetBushouArg(officer, slot++);
        Args().SetCityArg(city_, 0);
        SayCommandMessage(speaker, message);
    }

private:
    int city_;
};

void DevelopmentVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }

// The envoy of a proposal or answer that cannot be given in person, with his voice when he has one.
int EnvoyFor(int head, int actor, int worker) { return ChooseCommandEnvoy(head, actor, worker); }
void EnvoyVoice(int envoy, int second) {
    const int kind = GetEnvoyVoiceKind(envoy);
    // The in-person kind doubles as the sign that the envoy has no voice of his own, in which case
    // nothing is played.
    if (kind != command_voice::kInPerson) DevelopmentVoice(kind, envoy, second);
}

bool InService(int id) {
    const CBushou* officer = FindBushou(id);
    return officer != nullptr && officer->state == kInService;
}

}  // namespace

CCmdDevelopmentParam::CCmdDevelopmentParam(EDevelopmentOrder order) : order_(order) { Reset(); }

// Leaves order_ alone, so a reset object still belongs to the same kind of order. A new field
// needs a line both here and in CopyFrom.
void CCmdDevelopmentParam::Reset() {
    letterId = actor = city = workCode = carried = -1;
    chosen.clear();
    eligible.clear();
    cities.clear();
    level = -1;
    amount = steps = room = dialogStep = 0;
    fixed = 0;
    cityCount = 0;
    superior = -1;
    totalGain = zero = duration = cost = 0;
    postKind = 2;
    affordableSteps = 0;
    ownPlainOfficer = 0;
}

void CCmdDevelopmentParam::SetChosenOfficer(int officerId) {
    chosen.clear();
    if (CBushou* officer = FindBushou(officerId)) chosen.push_back(officer);
}

void CCmdDevelopmentParam::SortCandidates() {
    // The keys are applied from least to most important: the last sort decides, and the earlier
    // ones survive only as tie-breaks. Changing the order of these calls changes the priority.
    SortBushouListByColumn(eligible, kColumnReading, true);
    SortBushouListByColumn(eligible, kColumnTotalGain, false);
    SortBushouListByColumn(eligible, kColumnCost, true);
}

// The first chosen officer stands for the whole group as the one who is spoken to and who answers;
// -1 when there is none.
int CCmdDevelopmentParam::Worker() const {
    const CBushou* worker = chosen.front();
    return worker == nullptr ? -1 : ReadBushouId(worker->id);
}

int CCmdDevelopmentParam::GroupGain() const {
    const std::vector<CBushou*> list = chosen.ToVector();
    switch (order_) {
    case EDevelopmentOrder::kCommerce: return GetShougyouGroupGain(list, city);
    case EDevelopmentOrder::kFarming: return ComputeBushouListNougyouGain(list, city);
    case EDevelopmentOrder::kCulture: return GetBunkaGroupGain(list, city);
    // Popular support counts only the first officer, while the other three orders take the gain of
    // the whole list.
    case EDevelopmentOrder::kPopularSupport: return GetMinshinOfficerGain(Worker(), city);
    }
    return 0;
}

// The flag matters for culture alone: the room is measured from the city's stored value, the
// amount from GetCityBunka. An unknown city counts as 0.
int CCmdDevelopmentParam::CurrentValue(bool forRoom) const {
    const CCity* c = FindCity(city);
    if (c == nullptr) return 0;
    switch (order_) {
    case EDevelopmentOrder::kCommerce:
        return std::clamp(c->shougyou + GetCityTownShougyouBonus(c), 0, CCity::kDevelopMax);
    case EDevelopmentOrder::kFarming:
        return std::clamp(c->nougyou + GetCityTownNougyouBonus(c), 0, CCity::kDevelopMax);
    case EDevelopmentOrder::kCulture:
        return forRoom ? std::clamp<int>(c->bunka, 0, CCity::kDevelopMax) : GetCityBunka(c);
    case EDevelopmentOrder::kPopularSupport: return GetCityMinshinById(city);
    }
    return 0;
}

int CCmdDevelopmentParam::Ceiling() const {
    switch (order_) {
    case EDevelopmentOrder::kCommerce: return GetCityShougyouLimitById(city);
    case EDevelopmentOrder::kFarming: return GetCityNougyouLimitById(city);
    case EDevelopmentOrder::kCulture: return std::clamp(GetCityNaiseiLimitById(city, 2, false), 0, CCity::kDevelopMax);
    case EDevelopmentOrder::kPopularSupport: return GetCityMinshinLimitById(city);
    }
    return 0;
}

// Has two sources. With a valid letter id, commerce and farming read everything back from that
// letter; otherwise the caller's actor, city and chosen officers are kept and only the derived
// values are rebuilt.
void CCmdDevelopmentParam::Refresh() {
    const bool hasLetterField = order_ == EDevelopmentOrder::kCommerce || order_ == EDevelopmentOrder::kFarming;
    int gain = 0;
    if (hasLetterField && letterId >= 0 && letterId < kNoLetter) {
        const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
        actor = ReadRecordId(letter.letterWordB, CBushou::kCount);
        city = std::clamp(letter.GetTargetWord(1), -1, 32767);
        workCode = std::clamp(letter.GetTargetWord(0), -1, 32767);
        chosen.clear();
        eligible.clear();
        for (int slot = 0; slot < CNinmujou::kSlotCount; ++slot) {
            CBushou* officer = FindBushou(letter.GetBushouId(slot));
            // The letter's officers are read up to the first slot without a record; later slots
            // are ignored.
            if (officer == nullptr) break;
            chosen.push_back(officer);
            eligible.push_back(officer);
        }
        superior = GetBushouSuperiorId(actor, false);
        amount = std::clamp<int>(letter.goalWord[0], -1, 32767);
        gain = GroupGain();
        // With -1 neither post test in Run matches, so a candidate built from a letter skips the
        // proposal and reaches the follow-up only when the player is the worker but not the actor.
        postKind = -1;
        dialogStep = 3;
        fixed = 1;
    } else {
        // Without an acting officer nothing can be derived, so the whole candidate is emptied
        // instead of keeping stale values.
        if (FindBushou(actor) == nullptr) {
            Reset();
            return;
        }
        superior = GetBushouSuperiorId(actor, false);
        gain = GroupGain();
        postKind = IsBushouHeadPost(actor, false);
        std::vector<CCity*> one;
        // An unknown city leaves this list empty, so the search for eligible officers gets no city
        // at all.
        if (CCity* c = FindCity(city)) one.push_back(c);
        std::vector<CBushou*> list;
        const SDevelopmentOrder& o = GetDevelopmentOrder(order_);
        ListEligibleBushouInCities(actor, list, one, o.eligibleFamily, true);
        eligible.AssignFrom(list);
    }
    const bool validCity = FindCity(city) != nullptr;
    // A chosen level replaces the amount, cut to what the city can still take: level 1 asks for
    // 80, but with a current value of 450 and a ceiling of 500 it becomes 50. With level -1 the
    // amount stays as it was.
    if (level >= 0 && validCity) {
        const int perLevel = order_ == EDevelopmentOrder::kPopularSupport ? kMinshinLevelAmount : kLevelAmount;
        amount = std::min((level + 1) * perLevel, Ceiling() - CurrentValue(false));
    }
    // Rounds up to whole units: amount 50 at gain 12 gives (50 + 11) / 12 = 5 steps, and a total
    // gain of 60, above the amount. A gain of 0 still takes, and costs, one unit.
    steps = DevelopmentStepsFor(amount, gain);
    cityCount = 0;
    for (const CCity* c : cities) cityCount += c != nullptr ? 1 : 0;
    zero = 0;
    duration = steps * kDevelopmentUnitDays + kDevelopmentStartDays;
    totalGain = steps * gain;
    cost = steps * kDevelopmentUnitCost;
    if (order_ == EDevelopmentOrder::kPopularSupport) {
        const CCity* c = FindCity(city);
        // Whole units the city's gold can pay for. The other orders leave this field as it was.
        affordableSteps = c == nullptr ? 0 : std::clamp(c->kin, 0, CCity::kStockMax) / kDevelopmentUnitCost;
    }
    SortCandidates();
    const int player = GetPlayerBushouId();
    ownPlainOfficer = player >= 0 && player == actor && ReadBushouPost(FindBushou(player)) == kPost12 ? 1 : 0;
    room = validCity ? Ceiling() - CurrentValue(true) : 0;
}

// Run keeps the step set here because fixed is 1; otherwise it would choose the step itself from
// the city count.
void CCmdDevelopmentParam::Init() {
    if (!IsCommandPlayer(actor)) {
        dialogStep = 3;
        fixed = 1;
    }
}

void CCmdDevelopmentParam::CopyFrom(const CCmdDevelopmentParam& other) {
    order_ = other.order_;
    letterId = other.letterId;
    actor = other.actor;
    city = other.city;
    workCode = other.workCode;
    carried = other.carried;
    chosen.CopyFrom(other.chosen);
    eligible.CopyFrom(other.eligible);
    cities.CopyFrom(other.cities);
    level = other.level;
    amount = other.amount;
    steps = other.steps;
    room = other.room;
    dialogStep = other.dialogStep;
    fixed = other.fixed;
    cityCount = other.cityCount;
    superior = other.superior;
    totalGain = other.totalGain;
    zero = other.zero;
    duration = other.duration;
    cost = other.cost;
    postKind = other.postKind;
    affordableSteps = other.affordableSteps;
    ownPlainOfficer = other.ownPlainOfficer;
}

// Each stage runs only if the one before it succeeded, and a refusal anywhere ends the order
// before any gold is paid or letter written. Finish is reached on both outcomes.
bool CCmdDevelopmentParam::Run() {
    const int w = Worker();
    const bool pa = IsCommandPlayer(actor);
    const bool ph = IsCommandPlayer(superior);
    const bool pw = IsCommandPlayer(w);
    CCommandRun run;
    if (pa || ph || pw) run.HideLayers();
    if (fixed == 0) dialogStep = cityCount == 1 ? 1 : 0;
    bool ok = !pa || RunDevelopmentOrderDialog(*this);
    // Post kind 0 needs the head's consent, but the scene is played only when the player is the
    // proposer or the head; between two other officers the order goes straight on.
    if (ok && postKind == 0 && (pa || ph)) ok = Apply(run);
    // Runs when the player gives the order with post kind 1, or when someone else's order falls on
    // the player as worker.
    if (ok && ((pa && postKind == 1) || (!pa && pw))) ok = ApplyFollowUp(run);
    if (ok) IssueLetter();
    run.Finish();
    return ok;
}

// The messages are numbered from the order's first one: m and m + 1 open the proposal, m + 2 to m
// + 4 approve, m + 5 to m + 7 refuse. Within each group the choice depends on whether the two are
// apart and which of them is the player.
bool CCmdDevelopmentParam::Apply(CCommandRun& run) {
    const SDevelopmentOrder& o = GetDevelopmentOrder(order_);
    const int m = o.firstApplyMessage;
    const int a = actor;
    const int h = superior;
    const int w = Worker();
    const bool pa = IsCommandPlayer(a);
    const bool ph = IsCommandPlayer(h);
    const bool apart = AreBushouApart(a, h);
    CMessageManager& args = Args();
    const CSayer Say(city);
    if (!apart && (pa || ph)) {
        DevelopmentVoice(command_voice::kInPerson, a, h);
        Say(a, m, {a, h});
        CloseCommandMessages();
        MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(h));
    } else if (apart && ph) {
        const int e = EnvoyFor(h, a, w);
        EnvoyVoice(e, h);
        Say(e, m + 1, {e, h, a});
        CloseCommandMessages();
        if (InService(e)) MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(h));
    }

    bool approved = false;
    int reason = 0;
    // When the player proposes, the answer is computed; when he is the head, the dialog asks him.
    // The reason is a number handed to the refusal text: -1 without an actor record, 2 when the
    // policy check fails, 1 when the waiting time is not over.
    if (pa) {
        reason = -1;
        if (FindBushou(a) == nullptr) {
            // This setting comes before the policy and waiting checks, so neither can refuse the
            // proposal while it is on.
            approved = false;
        } else if (IsPlayerProposalApprovalOn()) {
            approved = true;
        } else if (!CanDoNaiseiUnderMokuhyou(&reason, a, o.letterKind, -1)) {
            // Overwrites whatever the check stored through the pointer, so the text gets 2 for
            // every failure of this kind.
            reason = 2;
        } else if (Today() < GetPlayerNextMissionDay()) {
            reason = 1;
        } else {
            approved = true;
        }
    } else if (ph) {
        dialogStep = 3;
        approved = RunDevelopmentOrderDialog(*this);
    }

    if (approved) {
        PlayCommandSe(kSeApproval);
        if (!apart) {
            DevelopmentVoice(command_voice::kApproves, h, a);
            Say(h, m + 2, {h, a});
        } else if (ph) {
            DevelopmentVoice(command_voice::kApproves, h, kMessengerBushou);
            Say(h, m + 3, {h, kMessengerBushou, a});
        } else {
            const int e = EnvoyFor(h, a, w);
            Say(e, m + 4, {e, a, h});
            if (e != kMessengerBushou) MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(e));
        }
        CloseCommandMessages();
        ChangeBushouIntimacy(FindBushou(a), FindBushou(h), kIntimacyRise1, true, true, 0, 0, false);
        return true;
    }

    PlayCommandSe(kSeRefusal);
    if (!apart) {
        DevelopmentVoice(command_voice::kRefuses, h, a);
        // Has to be set before Say, which fills only the officer and city arguments and then
        // speaks.
        args.SetNumberArg(reason, 0);
        Say(h, m + 5, {h, a, GetPlayerBushouId()});
    } else if (ph) {
        DevelopmentVoice(command_voice::kRefuses, h, kMessengerBushou);
        Say(h, m + 6, {h, kMessengerBushou, a});
    } else {
        const int e = EnvoyFor(h, a, w);
        args.SetNumberArg(reason, 0);
        Say(e, m + 7, {e, a, h});
        if (e != kMessengerBushou) MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(e));
    }
    CloseCommandMessages();
    // Only a player who refuses as head triggers this pause for the proposing officer.
    if (ph) PausePlayerProposalsFrom(a);
    return false;
}

bool CCmdDevelopmentParam::ApplyFollowUp(CCommandRun& run) {
    const int m = GetDevelopmentOrder(order_).firstFollowUpMessage;
    const int h = superior;
    const int w = Worker();
    const bool pa = IsCommandPlayer(actor);
    const bool pw = IsCommandPlayer(w);
    const bool playerHead = IsCommandPlayer(h);
    // The three flags are exclusive: x is the player as worker only, y as head only, z as both at
    // once. They pick the speaker and the text in the branches below.
    const bool x = pw && !playerHead;
    const bool y = playerHead && !pw;
    const bool z = pw && playerHead;
    const bool apart = AreBushouApart(h, w);
    CMessageManager& args = Args();
    const CSayer Say(city);
    if (!apart && (x || y)) {
        DevelopmentVoice(command_voice::kInPerson, h, w);
        Say(h, m, {h, w});
        CloseCommandMessages();
        MarkBushouPairAcquainted(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    } else if (apart && x) {
        DevelopmentVoice(command_voice::kOrderBrought, kMessengerBushou, w);
        Say(kMessengerBushou, m + 1, {kMessengerBushou, w, h});
        CloseCommandMessages();
    }

    bool accepted = true;
    // Only a player who is the worker under someone else's order is asked. When the player gives
    // the order, the worker agrees as long as both records exist.
    if (!pa && pw) {
        dialogStep = 3;
        accepted = RunDevelopmentOrderDialog(*this);
    } else if (pa) {
        accepted = FindBushou(h) != nullptr && FindBushou(w) != nullptr;
    }

    if (accepted) {
        if (z || (!apart && (x || y))) {
            DevelopmentVoice(command_voice::kAccepts, w, h);
            Say(w, m + 2, {w, h});
        } else if (apart && y) {
            // Fills slots 0 and 2 directly because Say numbers its officers without gaps; slot 1
            // keeps its earlier value.
            args.SetBushouArg(h, 0);
            args.SetBushouArg(w, 2);
            args.SetCityArg(city, 0);
            SayCommandMessage(kMessengerBushou, m + 3);
        } else if (apart && x) {
            DevelopmentVoice(command_voice::kAccepts, w, kMessengerBushou);
            Say(w, m + 4, {w, kMessengerBushou, h});
        }
        CloseCommandMessages();
        return true;
    }

    if (!apart && (x || y)) {
        DevelopmentVoice(command_voice::kRefuses, w, h);
        Say(w, m + 5, {w, h});
    } else if (apart && y) {
        Say(kMessengerBushou, m + 6, {kMessengerBushou, h, w});
    } else if (apart && x) {
        DevelopmentVoice(command_voice::kRefuses, w, kMessengerBushou);
        Say(w, m + 7, {w, kMessengerBushou, h});
    }
    if (!apart && (x || y)) {
        // The head's reply to the refusal, spoken only when both are in the same place.
        Say(h, m + 8, {h, w});
    }
    CloseCommandMessages();
    ChangeBushouIntimacy(FindBushou(h), FindBushou(w), kIntimacyFall1, false, true, 0, 0, false);
    // Refusing also holds back the player's own proposals: after a refusal on day 100 the next
    // mission day is 130, and Apply answers proposals on days 100 to 129 with reason 1 unless
    // approval is switched on or the policy check fails first.
    if (pw) SetPlayerNextMissionDay(Today() + kOrderRefusalPause);
    return false;
}

void CCmdDevelopmentParam::IssueLetter() {
    const int letter = FindBushouNinmujou(actor);
    bool playerWorks = false;
    for (const CBushou* officer : chosen) playerWorks = playerWorks || IsPlayerBushouRecord(officer);
    // Paid before the letter is filled in, because the letter records the sum this call returns,
    // not the planned cost.
    const int paid = PayDevelopmentCost(city, cost, playerWorks);
    const int w = Worker();
    if (letter >= 0 && letter < kNoLetter) {
        SDevelopmentLetter fields;
        fields.city = city;
        fields.cost = paid;
        fields.units = steps;
        fields.duration = duration;
        fields.goal = amount;
        fields.level = level;
        fields.actor = actor;
        fields.worker = w;
        WriteDevelopmentLetter(GetGameData().ninmujous[static_cast<std::size_t>(letter)], order_, fields);
    }
    if (CBushou* worker = FindBushou(w)) {
        // Links the first chosen officer to the actor's letter, or clears his link with -1 when
        // the actor has none. The navigation is updated after this, and only if he is the player's
        // officer.
        worker->ninmujouId = static_cast<std::int16_t>(letter >= 0 && letter < kNoLetter ? letter : -1);
        if (IsPlayerBushouRecord(worker)) UpdateMainLineNavi();
    }
    if (letter >= 0 && letter < kNoLetter) RefreshMissionLetterBar();
}
