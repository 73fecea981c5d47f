/*
 * Works out a training order for one officer, city and troop kind, plays the scenes around it and
 * writes it into the actor's mission letter. Refresh settles the superior and the mode; for a
 * computer actor it also fixes the amount, while for the player's officer it prepares the officers
 * to choose from. Run plays the opening scene, opens the dialog in the modes that take an answer,
 * and hands over to Apply, which branches on mode and answer. The branches that go ahead end in
 * IssueLetter, where the gold is paid and the letter filled. Run, Announce and Apply read mode as
 * it stands, so it has to be current before Run.
 */
#include "command/training_commands.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "command/command_frame.h"
#include "command/development_orders.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "dialogs/kunren_dlg.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/naisei_gain.h"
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

constexpr int kLetterKind = 11;
constexpr int kLock = command_lock::kTraining;
constexpr int kTrainingMax = 3000;
// One step of the target: targetIndex 0 aims at 20 points, targetIndex 4 at 100.
constexpr int kTargetStep = 20;
constexpr int kTrainingPost12 = 12;
constexpr int kOrderRefusalPause = 30;
// The largest unsigned 16-bit value; the letter's due day is clamped to it.
constexpr int kLastDay = 65535;
// The largest signed 16-bit value; numbers are cut to it before they go into the letter's words.
constexpr int kTrainingWordMax = 32767;
// The barracks work's plan and facility that a training order counts.
constexpr int kTrainingPlan = 19;
constexpr int kTrainingFacility = 22;
constexpr int kMsgNoCity = 10711;

bool IsTrainingOfficer(int id) { return FindBushou(id) != nullptr; }
int CurrentDay() { return GetGameData().state.dayCount; }
void TrainingVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }
void Acquaint(int a, int b) { MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)); }
bool IsKeyRetainer(int id) { return GetEnvoyVoiceKind(id) == command_voice::kRetainerEnvoy; }
// ShowMessage lets these ids through as arguments without asking for an officer record.
bool IsTrainingReservedSpeaker(int id) { return id >= 970 && id <= 972; }

// What the city can still gain for the troop kind: at 2950 the room is 50. An unknown city and a
// value above the limit both give 0, so the result is never negative.
int Room(int cityId, int troopKind) {
    if (FindCity(cityId) == nullptr) return 0;
    return std::max(0, kTrainingMax - GetCityJukurenById(cityId, troopKind));
}

}  // namespace

// Fills a request with the barracks work's plan and facility and takes that rule's gain, so both
// kinds of work share one formula. A known officer may still come out at 0, so callers test the
// result before they divide by it.
int GetKunrenUnitGain(int officerId, int troopKind, int cityId) {
    if (!IsTrainingOfficer(officerId)) return 1;
    SHeishaCandidate request;
    request.actor = officerId;
    request.troopKind = troopKind;
    request.plan = kTrainingPlan;
    request.planChosen = true;
    request.house = kTrainingFacility;
    request.city = cityId;
    request.capped = true;
    return ComputeHeishaGain(request);
}

// The dialog's answer is left as it was. That does no harm to Apply, which reads it just in the
// modes for which Run has set it from the dialog.
void CCmdKunrenParam::Reset() {
    step = 0;
    letter = actor = city = -1;
    cities.clear();
    // One past the kinds 0 to 2 that CanExecute tries, so a reset order names none of them.
    troopKind = 3;
    officer = superior = -1;
    eligible.clear();
    targetIndex = mode = -1;
    amount = 0;
    fixed = ownWork = 0;
}

// The list holds the chosen officer, or nothing while none is chosen. The mode therefore goes
// stale when the officer, the actor or the superior changes, and Refresh sets the superior before
// it calls this.
void CCmdKunrenParam::RefreshMode() {
    std::vector<CBushou*> list;
    if (CBushou* o = FindBushou(officer)) list.push_back(o);
    mode = GetCommandParamMode(actor, superior, GetPlayerBushouId(), list, IsBushouHeadPost(actor, false) != 1,
                               kLetterKind);
}

void CCmdKunrenParam::Refresh() {
    if (!IsTrainingOfficer(actor)) {
        Reset();
        return;
    }
    superior = GetBushouSuperiorId(actor, false);
    RefreshMode();
    if (IsCommandPlayer(actor)) {
        // A single city leaves nothing to choose: it is taken at once and the first step is
        // skipped. A later step is kept, so a second Refresh does not throw the player back.
        if (cities.size() == 1 && cities[0] != nullptr) {
            city = ReadCityId(cities[0]->id);
            if (step == 0) step = 1;
        }
        // With a city settled just its officers are offered; before that, those of the listed
        // cities together.
        std::vector<CCity*> over;
        if (CCity* c = FindCity(city)) {
            over.push_back(c);
        } else {
            over = cities.ToVector();
        }
        std::vector<CBushou*> list;
        ListEligibleBushouInCities(actor, list, over, 1, true);
        eligible.AssignFrom(list);
    } else {
        const int gain = GetKunrenUnitGain(officer, troopKind, city);
        // A gain of 0 cannot be divided by: the computer's order is dropped.
        if (FindCity(city) == nullptr || !IsTrainingOfficer(officer) || gain <= 0) {
            Reset();
            return;
        }
        // The amount is the least of the target, the room and what the gold buys. With a gain of
        // 30, targetIndex 4 and ample room, most is 100; gold for 2 units gives 60, gold for 10
        // gives 100. The bound most / gain + 1 (here 4 units, 120 points) always reaches past
        // most, so it never lowers the result and just keeps the product small when the city is
        // rich.
        const int target = kTargetStep * (targetIndex + 1);
        const int most = std::min(Room(city, troopKind), target);
        const int affordable = std::clamp(FindCity(city)->kin, 0, CCity::kStockMax) / kDevelopmentUnitCost;
        amount = std::min(most, gain * std::min(affordable, most / gain + 1));
        step = 4;
        fixed = 1;
    }
    const int player = GetPlayerBushouId();
    ownWork = player >= 0 && player == actor && ReadBushouPost(FindBushou(player)) == kTrainingPost12 ? 1 : 0;
}

// Sorted from the weakest key to the strongest: the last call decides, and ties keep the order of
// the calls before it. This rests on the sort being stable, so the calls cannot change places.
void CCmdKunrenParam::SortCandidates() {
    SortBushouListByColumn(eligible, 6, true);
    SortBushouListByColumn(eligible, 154, false);
    SortBushouListByColumn(eligible, 152, true);
}

// Rounds up, so a part of a unit is paid and waited for as a whole one: 100 points at a gain of 30
// are (100 + 29) / 30 = 4 units.
int CCmdKunrenParam::GetUnits() const {
    const int gain = IsTrainingOfficer(officer) ? GetKunrenUnitGain(officer, troopKind, city) : 1;
    if (gain <= 0) return 0;
    return (amount + gain - 1) / gain;
}
int CCmdKunrenParam::GetCost() const { return GetUnits() * kDevelopmentUnitCost; }
int CCmdKunrenParam::GetDays() const { return GetUnits() * kDevelopmentUnitDays + kDevelopmentStartDays; }

// Copies each field, the answer included; a field added to the class needs a line here too, or
// copies lose it.
void CCmdKunrenParam::CopyFrom(const CCmdKunrenParam& o) {
    step = o.step;
    letter = o.letter;
    actor = o.actor;
    city = o.city;
    cities.CopyFrom(o.cities);
    troopKind = o.troopKind;
    officer = o.officer;
    superior = o.superior;
    eligible.CopyFrom(o.eligible);
    targetIndex = o.targetIndex;
    mode = o.mode;
    amount = o.amount;
    fixed = o.fixed;
    ownWork = o.ownWork;
    answer = o.answer;
}

// The frame check comes first and gives its own reason. Of the refusals after it the earliest
// wins: an officer who cannot take orders hears that even when he also has no letter, and the lack
// of a city is named last.
bool CCmdKunrenParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, kLock, officerId, kTestNone)) return false;
    const int letterId = FindBushouNinmujou(officerId);
    std::vector<CCity*> list;
    ListBushouScopeCities(list, officerId, 1, false);
    bool found = false;
    std::vector<CBushou*> trainers;
    // A city counts when it has the gold for one unit, at least one of the three troop kinds below
    // the limit, and an eligible trainer. The first such city ends the search.
    for (const CCity* c : list) {
        if (c == nullptr || std::clamp(c->kin, 0, CCity::kStockMax) < kDevelopmentUnitCost) continue;
        const int id = ReadCityId(c->id);
        bool room = false;
        for (int k = 0; k < 3; ++k) room = room || GetCityJukurenById(id, k) < kTrainingMax;
        if (!room) continue;
        ListEligibleBushouInCity(officerId, trainers, id, 1, true);
        if (!trainers.empty()) {
            found = true;
            break;
        }
    }
    int refusal = -1;
    if (!IsBushouAvailableForOrders(officerId)) {
        GetMessageManager().ClearArgs();
        refusal = 10530;
    } else if (letterId < 0) {
        refusal = 10529;
    } else if (!found) {
        refusal = kMsgNoCity;
    }
    if (refusal < 0) return true;
    SetCommandReason(reason, refusal);
    return false;
}

// The first id is the speaker and also fills slot 0; the others follow in order, so the list has
// to match the slots the message text uses. An id with neither a record nor a reserved number
// becomes -1 but keeps its slot, so those after it do not shift.
void CCmdKunrenParam::ShowMessage(std::initializer_list<int> officers, int messageId, int value) {
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    args.SetStringArg("", 0);  // the troop kind's name, once the troop texts are loaded
    int slot = 0;
    for (const int id : officers) args.SetBushouArg(IsTrainingOfficer(id) || IsTrainingReservedSpeaker(id) ? id : -1, slot++);
    args.SetCityArg(city, 0);
    for (int n = 1; n < 5; ++n) args.SetCityArg(-1, n);
    args.SetNumberArg(value, 0);
    const int speaker = officers.size() > 0 ? *officers.begin() : -1;
    SayCommandMessage(speaker, messageId);
    CloseCommandMessages();
}

// Modes 0, 2 and 5 run without the dialog and Apply does not read the answer in them. In the other
// modes Apply runs after a cancel too, because the refusal scenes are played there. The result is
// not proof of a letter: in mode 3 the superior may still turn down what the dialog confirmed, and
// Run returns true.
bool CCmdKunrenParam::Run() {
    const int k = mode;
    const bool withPlayer = k != 0 && k != 2 && k != 5;
    CCommandRun run;
    if (withPlayer) run.HideLayers();
    Announce();
    bool result = true;
    if (withPlayer) {
        result = RunTrainingDialog(*this);
        answer = result ? 1 : 0;
    }
    Apply();
    run.Finish();
    return result;
}

// Modes 1 and 4 have an opening scene: the actor's proposal reaching his superior, and the
// superior's order reaching the player. When the two are apart an envoy or the messenger speaks
// first, and the absent party moves to the last argument.
void CCmdKunrenParam::Announce() {
    const int a = actor;
    const int h = superior;
    const int w = officer;
    const int p = GetPlayerBushouId();
    if (mode == 1) {
        if (AreBushouApart(a, h)) {
            const int e = ChooseCommandEnvoy(h, a, w);
            const int kind = GetEnvoyVoiceKind(e);
            // An envoy whose kind comes back as kInPerson has no envoy's voice, so the message
            // appears without one.
            if (kind != command_voice::kInPerson) TrainingVoice(kind, e, h);
            ShowMessage({e, h, a}, 10724, 0);
            if (IsKeyRetainer(e)) Acquaint(h, e);
        } else {
            TrainingVoice(command_voice::kInPerson, a, h);
            ShowMessage({a, h}, 10723, 0);
            Acquaint(a, h);
        }
    } else if (mode == 4) {
        if (AreBushouApart(p, h)) {
            TrainingVoice(command_voice::kOrderBrought, kMessengerBushou, p);
            ShowMessage({kMessengerBushou, p, h}, 10726, 0);
        } else {
            TrainingVoice(command_voice::kInPerson, h, p);
            ShowMessage({h, p}, 10725, 0);
            Acquaint(p, h);
        }
    }
    CloseCommandMessages();
}

void CCmdKunrenParam::Apply() {
    const int a = actor;
    const int h = superior;
    const int w = officer;
    const int p = GetPlayerBushouId();
    const bool ok = answer != 0;
    switch (mode) {
    case 0:
    case 2:
        IssueLetter();
        return;
    case 1: {
        const bool apart = AreBushouApart(a, h);
        if (ok) {
            TrainingVoice(command_voice::kApproves, h, apart ? kMessengerBushou : a);
            if (apart) ShowMessage({h, kMessengerBushou, a}, 10728, 0);
            else ShowMessage({h, a}, 10727, 0);
            ChangeBushouIntimacy(FindBushou(a), FindBushou(h), kIntimacyRise1, true, true, 0, 0, false);
            IssueLetter();
        } else {
            TrainingVoice(command_voice::kRefuses, h, apart ? kMessengerBushou : a);
            if (apart) ShowMessage({h, kMessengerBushou, a}, 10730, 0);
            else ShowMessage({h, a}, 10729, 0);
            PauseProposals();
        }
        return;
    }
    case 3: {
        // A cancel in the dialog ends the matter before the superior hears of it: no scene and no
        // change of intimacy.
        if (!ok) return;
        const bool apart = AreBushouApart(a, h);
        if (!apart) {
            TrainingVoice(command_voice::kInPerson, a, h);
            ShowMessage({a, h}, 10731, 0);
        }
        // The tests run in order and the first that applies decides. The approval setting skips
        // both the goal check and the waiting day. The reason goes to the message as a number: 2
        // when the goal check fails, whatever that check wrote, and 1 while the next mission day
        // is still ahead.
        int reason = -1;
        bool approved = false;
        if (!IsTrainingOfficer(a)) {
            approved = false;
        } else if (IsPlayerProposalApprovalOn()) {
            approved = true;
        } else if (!CanDoNaiseiUnderMokuhyou(&reason, a, kLetterKind, troopKind)) {
            reason = 2;
        } else if (CurrentDay() < GetPlayerNextMissionDay()) {
            reason = 1;
        } else {
            approved = true;
        }
        PlayCommandSe(approved ? kSeApproval : kSeRefusal);
        if (!apart) {
            TrainingVoice(approved ? command_voice::kApproves : command_voice::kRefuses, h, a);
            ShowMessage({h, a}, approved ? 10732 : 10734, approved ? 0 : reason);
            Acquaint(a, h);
        } else {
            const int e = ChooseCommandEnvoy(h, a, w);
            ShowMessage({e, a, h}, approved ? 10733 : 10735, approved ? 0 : reason);
            if (!IsTrainingReservedSpeaker(e)) Acquaint(e, a);
        }
        if (approved) {
            ChangeBushouIntimacy(FindBushou(a), FindBushou(h), kIntimacyRise1, true, true, 0, 0, false);
            IssueLetter();
        }
        return;
    }
    case 4: {
        const bool apart = AreBushouApart(h, p);
        if (ok) {
            TrainingVoice(command_voice::kAccepts, p, apart ? kMessengerBushou : h);
            if (apart) ShowMessage({p, kMessengerBushou, h}, 10737, 0);
            else ShowMessage({p, h}, 10736, 0);
            IssueLetter();
        } else {
            TrainingVoice(command_voice::kRefuses, p, apart ? kMessengerBushou : h);
            if (apart) {
                ShowMessage({p, kMessengerBushou, h}, 10739, 0);
            } else {
                ShowMessage({p, h}, 10738, 0);
                ShowMessage({h, p}, 10740, 0);
            }
            ChangeBushouIntimacy(FindBushou(h), FindBushou(p), kIntimacyFall1, false, true, 0, 0, false);
            // A refusal on day 400 sets day 430. Until then case 3 turns the player's own
            // proposals down with reason 1, unless the approval setting is on.
            SetPlayerNextMissionDay(CurrentDay() + kOrderRefusalPause);
        }
        return;
    }
    case 5: {
        // Settled: written as in kinds 0 and 2.
        IssueLetter();
        return;
    }
    case 6: {
        if (!ok) return;
        const bool apart = AreBushouApart(h, w);
        if (!apart) {
            TrainingVoice(command_voice::kInPerson, h, w);
            ShowMessage({h, w}, 10741, 0);
            Acquaint(h, w);
        }
        // The officer consents whenever he and the superior both have records; no other rule is
        // asked.
        if (IsTrainingOfficer(h) && IsTrainingOfficer(w)) {
            if (!apart) {
                TrainingVoice(command_voice::kAccepts, w, h);
                ShowMessage({w, h}, 10742, 0);
            } else {
                ShowMessage({kMessengerBushou, h, w}, 10743, 0);
            }
            IssueLetter();
        } else {
            if (!apart) {
                TrainingVoice(command_voice::kRefuses, w, h);
                ShowMessage({w, h}, 10744, 0);
                ShowMessage({h, w}, 10746, 0);
            } else {
                ShowMessage({kMessengerBushou, h, w}, 10745, 0);
            }
            ChangeBushouIntimacy(FindBushou(h), FindBushou(w), kIntimacyFall1, false, true, 0, 0, false);
        }
        return;
    }
    // The chosen officer answers the superior himself. Unlike case 4, a refusal here costs no
    // intimacy and sets no waiting day.
    case 7:
        if (ok) {
            TrainingVoice(command_voice::kAccepts, w, h);
            ShowMessage({w, h}, 10747, 0);
            IssueLetter();
        } else if (IsTrainingOfficer(w)) {
            ShowMessage({w, h}, 10748, 0);
        }
        return;
    default:
        return;
    }
}

void CCmdKunrenParam::PauseProposals() { PausePlayerProposalsFrom(actor); }

void CCmdKunrenParam::IssueLetter() {
    const int l = FindBushouNinmujou(actor);
    const bool hasLetter = l >= 0 && l < CNinmujou::kCount;
    const int units = GetUnits();
    // The letter keeps the sum this call reports as paid, which need not equal GetCost.
    const int paid = PayDevelopmentCost(city, GetCost(), IsCommandPlayer(officer));
    if (hasLetter) {
        CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(l)];
        n.letterKind = kLetterKind;
        n.SetTargetWord(0, std::clamp(city, -1, kTrainingWordMax));
        n.SetTargetWord(1, troopKind);
        n.SetTargetWord(2, std::min(paid, kTrainingWordMax));
        n.SetTargetWord(3, std::min(units, kTrainingWordMax));
        // An order of 30 days given on day 100 is due on day 130; the value holds the 130 and word
        // A the 30.
        n.SetLetterValue(std::clamp(CurrentDay() + GetDays(), -1, kLastDay));
        n.SetLetterWordA(std::clamp(GetDays(), -1, kTrainingWordMax));
        n.SetGoalWord(0, amount);
        n.SetGoalWord(1, targetIndex);
        n.SetLetterByte(kDevelopmentLetterByte);
        // The letter names two officers: the one who holds the order here, and the trainer in the
        // first officer slot below.
        n.letterWordB = static_cast<std::int16_t>(ReadRecordId(actor, CBushou::kCount));
        n.bushouId[0] = static_cast<std::int16_t>(ReadRecordId(officer, CBushou::kCount));
    }
    if (CBushou* trainer = FindBushou(officer)) {
        // The trainer points back at the letter that names him, so the two links have to change
        // together.
        trainer->ninmujouId = static_cast<std::int16_t>(hasLetter ? l : -1);
        if (IsPlayerBushouRecord(trainer)) UpdateMainLineNavi();
    }
    if (hasLetter) RefreshMissionLetterBar();
}
