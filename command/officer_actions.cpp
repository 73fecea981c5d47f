/*
 * Carries an officer's mission order from the opening words to the mission letter. A driver's Run
 * hands its candidate's fields by reference to one COfficerActionRun, which speaks the
 * announcement, refreshes the candidate, shows the dialog where the mode has one, then speaks and
 * applies the outcome. The approved paths end in IssueLetter, which reads actor, envoy, target,
 * draw and route from those shared fields. The mode number steers each stage and may change once
 * the dialog closes. CanExecuteOfficerAction is the separate availability test, and the two
 * approach functions choose which group of recruiting messages is spoken.
 */
#include "command/officer_actions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "command/command_frame.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "dialogs/chousa_dlg.h"
#include "dialogs/stratagem_officer_dlg.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/recruit_targets.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "screens/mapinfo/main_line_navi.h"
#include "screens/mission_letter_bar.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kFamily = 2;
constexpr int kScoutingFacility = 2;
constexpr int kEnvoySkill = 8;
constexpr int kKnownOfficers = 1000;
constexpr int kDayMax = 65535;
constexpr int kActionWordMax = 32767;
constexpr int kConsultationPause = 90;
constexpr int kOrderRefusalPause = 30;
constexpr int kAnnounceVoice = 124;
constexpr int kMaxSlots = 10;
// Far below any value passed on purpose: Propose hands -1 to Say as a real number, so -1 could not
// stand for "no value".
constexpr int kNoValue = -9999;
// Differs from -1, which Mark returns and Say passes to the message window; -2 makes Say skip that
// call.
constexpr int kNoMark = -2;

bool Valid(int id) { return FindBushou(id) != nullptr; }
bool InRange(int id) { return id >= 0 && id < CBushou::kCount; }
// Held to 0-65535, the same ceiling IssueLetter puts on the due day.
int Today() { return std::clamp(static_cast<int>(GetGameData().state.dayCount), 0, kDayMax); }
void ActionVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }
void Acquaint(int a, int b) { MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)); }
// These three ids can bring the head's answer in Propose without being marked acquainted with the
// officer they speak to.
bool IsActionReservedSpeaker(int id) { return id >= 970 && id <= 972; }
bool IsKeyRetainer(int id) { return GetEnvoyVoiceKind(id) == command_voice::kRetainerEnvoy; }
void Raise(int a, int b, bool both) {
    ChangeBushouIntimacy(FindBushou(a), FindBushou(b), kIntimacyRise1, both, true, 0, 0, false);
}
void Lower(int a, int b) { ChangeBushouIntimacy(FindBushou(a), FindBushou(b), kIntimacyFall1, false, true, 0, 0, false); }

// The recruiting message of an apply step: + 0 .. + 8 as the others, then its own ids, the
// approach groups in the order 3, 1, 2, 0.
int TouyouApplyId(int n, int approach) {
    // Turns approach 3, 1, 2, 0 into offset 0, 1, 2, 3: step 9 with approach 2 gives 10852, with
    // approach 0 it gives 10853.
    const int group = approach == 3 ? 0 : approach == 1 ? 1 : approach == 2 ? 2 : 3;
    switch (n) {
    case 9: return 10850 + group;
    case 10: return 10855 + group;
    case 11: return 10860;
    case 12: return 10861;
    case 13: return 10862;
    case 14: return 10863;
    case 15: return 10864;
    case 16: return 10865;
    case 17: return 10866;
    case 18: return 10867;
    case 19: return 10868 + group;
    case 20: return 10873 + group;
    case 21: return 10878;
    // Steps 0 to 8 land here, as in the other commands: step 4 gives 10845.
    default: return 10841 + n;
    }
}

// One Run of a driver over its candidate's fields.
class COfficerActionRun {
public:
    // References into the candidate, so what the refresh callbacks and the dialog change there is
    // seen here at once, and what is written here stays in the candidate after the run.
    struct SFields {
        int& actor;
        int& head;
        int& envoy;
        int& target;  // the target officer, or the investigation's city
        int& mode;
        int& draw;
        int& route;
        std::uint8_t& answer;
    };

    COfficerActionRun(EOfficerAction action, SFields fields, void* candidate, std::function<void()> refresh,
                      std::function<void()> refreshMode, std::function<int(int)> drawOf)
        : action_(action), member_(GetOfficerActionMember(action)), f_(fields), candidate_(candidate),
          refresh_(std::move(refresh)), refreshMode_(std::move(refreshMode)), drawOf_(std::move(drawOf)) {}

    bool Run() {
        // Kept from before the dialog, because refreshMode_ may rewrite f_.mode; the announcement
        // goes by this copy and Apply by the field.
        const int k = f_.mode;
        // Modes 2 and 5 issue the letter straight away, without announcement or question.
        const bool dialog = k != 2 && k != 5;
        CCommandRun run;
        if (dialog) run.HideLayers();
        Announce(k);
        refresh_();
        if (dialog) {
            const bool ok = member_.runDialog(candidate_);
            f_.answer = ok ? 1 : 0;
            // As the dialog leaves it: the mode for the envoy chosen, and after OK his draw and
            // the road of the chosen pair, which the letter's days count.
            refreshMode_();
            // After a cancel the draw and route stay as they were, since no letter is issued from
            // them.
            if (f_.answer != 0) {
                f_.draw = drawOf_(f_.envoy);
                f_.route = Chousa() ? GetChousaRouteLength(f_.target, f_.envoy)
                                    : GetStratagemRouteLength(f_.target, f_.envoy);
            }
        }
        Apply();
        run.Finish();
        // Reports the dialog's OK, not the final ruling: in mode 3 the head may still refuse in
        // Propose and the result is true.
        return dialog ? f_.answer != 0 : true;
    }

private:
    bool Is(EOfficerAction a) const { return action_ == a; }
    bool Chousa() const { return Is(EOfficerAction::kChousa); }
    // For an investigation the shared target field holds a city id, so it must not be used as an
    // officer id.
    int Target() const { return Chousa() ? -1 : f_.target; }

    // The officers in the slots (T last for the three officer commands unless the list is given
    // whole), the city or the value, the approach marks (cleared, then the approach's when one is
    // given: the messages of the approach groups), the speaker's face, then the text.
    void Say(std::initializer_list<int> officers, int messageId, int value = kNoValue, int approach = kNoMark,
             bool whole = false) {
        // Cleared first, because a short list fills few slots and the others would still hold the
        // previous message's arguments.
        CMessageManager& args = GetMessageManager();
        args.ClearArgs();
        std::vector<int> list(officers);
        // The message texts read officers by slot number, so order matters: a recruiting call with
        // {h, p} fills slot 0 with the head, 1 with the player and 2 with the target.
        if (!Chousa() && !whole) list.push_back(f_.target);
        int slot = 0;
        for (const int id : list) {
            if (slot == kMaxSlots) break;
            args.SetBushouArg(InRange(id) ? id : -1, slot++);
        }
        if (Chousa()) args.SetCityArg(FindCity(f_.target) != nullptr ? f_.target : -1, 0);
        // Scouting messages get the number 0 when the caller gives none; the other commands leave
        // the number slot cleared.
        if (value != kNoValue) args.SetNumberArg(value, 0);
        else if (Is(EOfficerAction::kSakuteki)) args.SetNumberArg(0, 0);
        if (Is(EOfficerAction::kTouyou) && approach != kNoMark) GetMessageWin().SetApproachMark(approach);
        // The first officer listed is the speaker as well as slot 0; an id out of range speaks as
        // -1.
        const int speaker = !list.empty() && InRange(list.front()) ? list.front() : -1;
        SayCommandMessage(speaker, messageId);
        CloseCommandMessages();
    }
    // Turns a step number into a message id. Recruiting uses its own table, and scouting moves two
    // steps to the end of its block: step 19 in mode 7 gives 10903 + 24 = 10927, and step 21 gives
    // 10928.
    int ApplyId(int n, int approach = 3) const {
        if (Is(EOfficerAction::kTouyou)) return TouyouApplyId(n, approach);
        if (Is(EOfficerAction::kSakuteki) && n == 19 && f_.mode == 7) return member_.applyBase + 24;
        if (Is(EOfficerAction::kSakuteki) && n == 21) return member_.applyBase + 25;
        return member_.applyBase + n;
    }
    // A recruiting message in person carries its approach's mark (approaches 0-2).
    int Mark(int approach, bool together) const { return together && approach != 3 ? approach : -1; }
    // A cancelled dialog is answered in words if an envoy was picked; an investigation is answered
    // either way. The other effects of a refusal do not depend on this.
    bool ShowsNo() const { return Chousa() || Valid(f_.envoy); }

    // Speaks the words that lead into the dialog. Modes 0, 1 and 4 have some; the others pass
    // through silently. It runs before the dialog, so the envoy field is the one the candidate
    // came in with.
    void Announce(int k) {
        const int a = f_.actor;
        const int h = f_.head;
        const int w = f_.envoy;
        const int p = GetPlayerBushouId();
        const int base = member_.announceBase;
        if (k == 0) {
            ActionVoice(command_voice::kInPerson, h, p);
            Say({h, p}, base + 0);
            Acquaint(h, p);
        } else if (k == 1) {
            // Officers who are together speak face to face and become acquainted; otherwise
            // someone carries the words and takes the speaker's slot.
            if (!AreBushouApart(a, h)) {
                ActionVoice(command_voice::kInPerson, a, h);
                Say({a, h}, base + 1);
                Acquaint(a, h);
            } else {
                const int e = ChooseCommandEnvoy(h, a, w);
                const int kind = GetEnvoyVoiceKind(e);
                // The in-person voice belongs to two officers who meet, so a carrier of that kind
                // speaks without a voice.
                if (kind != command_voice::kInPerson) ActionVoice(kind, e, h);
                Say({e, h, a}, base + 2);
                if (IsKeyRetainer(e)) Acquaint(e, h);
            }
        } else if (k == 4) {
            if (!AreBushouApart(h, w)) {
                if (!Chousa()) ActionVoice(kAnnounceVoice, h, p);
                Say({h, p}, base + 3);
                Acquaint(h, p);
            } else {
                // The messenger speaks to the player, and the head moves to the third slot as the
                // one he speaks for.
                ActionVoice(command_voice::kOrderBrought, kMessengerBushou, p);
                Say({kMessengerBushou, p, h}, base + 4);
            }
        }
        CloseCommandMessages();
    }

    // Speaks the outcome and makes its changes, by the mode as it stands after the dialog. A mode
    // not listed changes nothing.
    void Apply() {
        const int a = f_.actor;
        const int h = f_.head;
        const int w = f_.envoy;
        const int p = GetPlayerBushouId();
        const int t = Target();
        const int m = kMessengerBushou;
        const bool yes = f_.answer != 0;
        switch (f_.mode) {
        case 0:
            if (yes) {
                Say({p, h}, ApplyId(0));
                Say({h, p}, ApplyId(1));
                // Goodwill rises on approval before the letter is written; a refusal in this mode
                // costs no goodwill but holds back the next consultation.
                Raise(h, p, true);
                IssueLetter();
            } else {
                if (ShowsNo()) {
                    Say({p, h}, ApplyId(2));
                    Say({h, p}, ApplyId(3));
                }
                // Counted from today: a refusal on day 100 sets day 190, whether or not any words
                // were spoken.
                SetPlayerConsultationWaitDay(Today() + kConsultationPause);
            }
            return;
        case 1: {
            const bool together = !AreBushouApart(a, h);
            // Skipped for a cancel without an envoy, which still pauses the officer's proposals
            // below.
            if (yes || ShowsNo()) {
                ActionVoice(yes ? command_voice::kApproves : command_voice::kRefuses, h, together ? a : m);
                if (together) Say({h, a}, ApplyId(yes ? 4 : 6));
                else Say({h, m, a}, ApplyId(yes ? 5 : 7));
            }
            // A meeting over an investigation counts as an acquaintance even when the proposal is
            // refused.
            if (together && Chousa()) Acquaint(h, a);
            if (yes) {
                Raise(a, h, true);
                IssueLetter();
            } else {
                PausePlayerProposalsFrom(a);
            }
            return;
        }
        case 2:
        case 5:
            IssueLetter();
            return;
        case 3:
            // The dialog's OK here just puts the proposal forward; Propose decides whether a
            // letter follows.
            if (yes) Propose(a, h, w, t);
            return;
        case 4: {
            const bool together = !AreBushouApart(h, w);
            if (yes) {
                ActionVoice(command_voice::kAccepts, p, together ? h : m);
                // With the messenger between them, the officer commands need the target ahead of
                // the head, so the list is given whole instead of letting Say add the target last.
                if (together) Say({p, h}, ApplyId(13));
                else if (Chousa()) Say({p, m, h}, ApplyId(14));
                else Say({p, m, t, h}, ApplyId(14), kNoValue, kNoMark, true);
                if (together && Chousa()) Acquaint(p, h);
                IssueLetter();
            } else {
                if (ShowsNo()) {
                    ActionVoice(command_voice::kRefuses, p, together ? h : m);
                    if (together) {
                        Say({p, h}, ApplyId(15));
                        Say({h, p}, ApplyId(16));
                    } else if (Chousa()) {
                        Say({p, m, h}, ApplyId(17));
                    } else if (Is(EOfficerAction::kSakuteki)) {
                        // Scouting's refusal reads the target in slot 2 and the head in slot 3;
                        // the recruiting and rumour texts below read them the other way round.
                        Say({p, m, t, h}, ApplyId(17), kNoValue, kNoMark, true);
                    } else {
                        Say({p, m, h, t}, ApplyId(17), kNoValue, kNoMark, true);
                    }
                }
                if (together && Chousa()) Acquaint(p, h);
                Lower(h, p);
                // Propose compares today with this day: after a refusal on day 200, a player's
                // proposal on day 229 can be turned down for it and one on day 230 is not.
                SetPlayerNextMissionDay(Today() + kOrderRefusalPause);
            }
            return;
        }
        case 6: {
            if (!yes) return;
            // A head who goes himself takes approach 3, the plain wording; otherwise the approach
            // is the envoy's choice.
            const int approach = Is(EOfficerAction::kTouyou) ? (w == h ? 3 : ChooseTouyouApproach(t, h, w)) : 3;
            // The order is spoken only between two different officers who are together; a head who
            // is his own envoy goes straight to the acceptance.
            if (!AreBushouApart(h, w) && h != w) {
                ActionVoice(command_voice::kInPerson, h, w);
                Say({h, w}, ApplyId(18));
                Acquaint(h, w);
            }
            if (!AreBushouApart(h, w)) {
                ActionVoice(command_voice::kAccepts, w, h);
                Say({w, h}, ApplyId(19, approach), kNoValue, Mark(approach, true));
            } else {
                // Reported by the messenger, so Mark yields -1 whatever the approach; the approach
                // still selects the message group.
                Say({m, h, w}, ApplyId(20, approach), kNoValue, Mark(approach, false));
            }
            IssueLetter();
            return;
        }
        case 7:
            if (yes) {
                ActionVoice(command_voice::kAccepts, w, h);
                Say({w, h}, ApplyId(19));
                IssueLetter();
            } else if (ShowsNo()) {
                Say({w, h}, ApplyId(21));
            }
            return;
        default:
            return;
        }
    }

    // The player's officer proposes the order to his computer head, who rules on it.
    void Propose(int a, int h, int w, int t) {
        // Decided once and used for both the proposal and the ruling. When the two are apart the
        // proposal itself is not spoken, and the ruling reaches the actor through an envoy.
        const bool together = !AreBushouApart(a, h);
        if (together) {
            ActionVoice(command_voice::kInPerson, a, h);
            Say({a, h}, ApplyId(8));
        }
        // Goes into the number slot of the refusal text: -1 when the actor does not exist, 1 when
        // the player is still inside his waiting time.
        int value = -1;
        bool approved = true;
        if (!Valid(a)) {
            approved = false;
        } else if (IsCommandPlayer(a) && !IsPlayerProposalApprovalOn() && Today() < GetPlayerNextMissionDay()) {
            value = 1;
            approved = false;
        }
        PlayCommandSe(approved ? kSeApproval : kSeRefusal);
        // The head is passed as the choosing officer too, so his own appraisals settle which
        // approach he speaks of.
        const int approach = Is(EOfficerAction::kTouyou) ? ChooseTouyouApproach(t, h, h) : 3;
        if (approved) {
            if (together) {
                ActionVoice(command_voice::kApproves, h, a);
                Say({h, a}, ApplyId(9, approach), kNoValue, Mark(approach, true));
                Acquaint(h, a);
            } else {
                const int e = ChooseCommandEnvoy(h, a, w);
                Say({e, a, h}, ApplyId(10, approach), kNoValue, Mark(approach, false));
                if (!IsActionReservedSpeaker(e)) Acquaint(e, a);
            }
            // An investigation raises intimacy with the both flag set, scouting and rumour without
            // it, and recruiting leaves it unchanged.
            if (Chousa()) Raise(a, h, true);
            else if (!Is(EOfficerAction::kTouyou)) Raise(a, h, false);
            IssueLetter();
            return;
        }
        if (together) {
            ActionVoice(command_voice::kRefuses, h, a);
            Say({h, a}, ApplyId(11), value);
            Acquaint(h, a);
        } else {
            const int e = ChooseCommandEnvoy(h, a, w);
            // Each command's refusal text expects its own slot order: scouting takes head then
            // target, recruiting and rumour target then head.
            if (Chousa()) Say({e, a, h}, ApplyId(12), value);
            else if (Is(EOfficerAction::kSakuteki)) Say({e, a, h, t}, ApplyId(12), value, kNoMark, true);
            else Say({e, a, t, h}, ApplyId(12), value, kNoMark, true);
            if (!IsActionReservedSpeaker(e)) Acquaint(e, a);
        }
        Lower(a, h);
    }

    // Tells whether the work takes 120 days instead of 150. The envoy's skill is enough by itself;
    // otherwise one side must know the other. An investigation has a fixed time and does not ask.
    bool Quick() const {
        const CBushou* w = FindBushou(f_.envoy);
        const CBushou* t = FindBushou(f_.target);
        if (w == nullptr) return false;
        if (GetBushouSkillValue(w, kEnvoySkill) != 0) return true;
        // Scouting asks whether the target knows the envoy, the other commands whether the envoy
        // knows the target. The id looked up must be below 1000 in both cases.
        if (Is(EOfficerAction::kSakuteki))
            return t != nullptr && f_.envoy < kKnownOfficers && t->KnowsBushou(f_.envoy);
        return t != nullptr && f_.target < kKnownOfficers && w->KnowsBushou(f_.target);
    }

    // Rewrites the actor's letter and assigns it to the envoy. The letter is filled in before the
    // navigation and the letter bar are refreshed.
    void IssueLetter() {
        // The letter is the actor's, not the envoy's. If he has none, no order is written and the
        // envoy's assignment is set to -1.
        const int l = FindBushouNinmujou(f_.actor);
        const bool hasLetter = l >= 0 && l < CNinmujou::kCount;
        if (hasLetter) {
            const int route = std::max(0, f_.route);
            // The route counts there and back. With route 5, an investigation is due in 50 days, a
            // quick envoy in 130 and any other in 160.
            const int d = 2 * route + (Chousa() ? 40 : Quick() ? 120 : 150);
            // Scouting's duration includes the journey; the others store just the work time, so
            // route 5 leaves recruiting at 120.
            const int duration = Chousa() ? 40 : Is(EOfficerAction::kSakuteki) ? d : 120;
            CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(l)];
            n.letterKind = static_cast<std::uint8_t>(member_.letterKind);
            n.SetTargetWord(0, std::clamp(f_.target, -1, kActionWordMax));
            // A due day or duration out of range is written at its limit, never left stale.
            n.SetLetterValue(std::clamp(Today() + d, -1, kDayMax));
            n.SetLetterWordA(std::clamp(duration, -1, kActionWordMax));
            n.SetLetterByte(f_.draw);
            n.letterWordB = static_cast<std::int16_t>(InRange(f_.actor) ? f_.actor : -1);
            n.bushouId[0] = static_cast<std::int16_t>(InRange(f_.envoy) ? f_.envoy : -1);
        }
        // The officer's own record must point back to the letter, as the letter's first officer
        // slot points to him.
        if (CBushou* agent = FindBushou(f_.envoy)) {
            agent->ninmujouId = static_cast<std::int16_t>(hasLetter ? l : -1);
            if (IsPlayerBushouRecord(agent)) UpdateMainLineNavi();
        }
        if (hasLetter) RefreshMissionLetterBar();
    }

    EOfficerAction action_;
    // Refers to a row of the constexpr member table, which outlives every run.
    const SOfficerActionMember& member_;
    SFields f_;
    // Untyped so that one class serves both candidate types; the table row of the action must hold
    // the dialog that casts it back to the right one.
    void* candidate_;
    std::function<void()> refresh_;
    std::function<void()> refreshMode_;
    std::function<int(int)> drawOf_;
};

// Gives 0 to 4, or -1 for a missing officer or a code outside that range, so callers can compare
// without a null check.
int Appraisal(const CBushou* o, int i) {
    const int v = o != nullptr ? o->reputeCode[static_cast<std::size_t>(i)] : -1;
    return v >= 0 && v <= 4 ? v : -1;
}
bool Keen(const CBushou* o, int i) { return Appraisal(o, i) >= 3; }
int Ability(const CBushou* o, int k) { return GetBushouEffectiveAbility(o, k, true); }

}  // namespace

// The four wrappers share one signature for the member table. The cast is unchecked, so the
// candidate must be of the type named here.
bool RunOfficerActionChousaDialog(void* candidate) {
    return RunChousaDialog(*static_cast<CCmdForceChousaParam*>(candidate));
}
bool RunOfficerActionTouyouDialog(void* candidate) {
    return RunStratagemOfficerDialog(EStratagemDlgKind::kTouyou, *static_cast<CCmdForceOfficerParam*>(candidate));
}
bool RunOfficerActionSakutekiDialog(void* candidate) {
    return RunStratagemOfficerDialog(EStratagemDlgKind::kSakuteki, *static_cast<CCmdForceOfficerParam*>(candidate));
}
bool RunOfficerActionRyuugenDialog(void* candidate) {
    return RunStratagemOfficerDialog(EStratagemDlgKind::kRyuugen, *static_cast<CCmdForceOfficerParam*>(candidate));
}

// Runs from the general conditions to the command's own and reports the first that fails. The
// frame check and an empty city list return false before a refusal text is chosen here.
bool CanExecuteOfficerAction(EOfficerAction action, int officerId, char* reason) {
    const SOfficerActionMember& member = GetOfficerActionMember(action);
    if (!CheckCommandFrame(reason, member.lock, officerId, kTestNone)) return false;
    const int letter = FindBushouNinmujou(officerId);
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, officerId, kFamily, false);
    if (cities.empty()) return false;
    int refusal = -1;
    std::vector<CBushou*> agents;
    if (!IsBushouAvailableForOrders(officerId)) {
        refusal = 10530;
    } else if (letter < 0) {
        refusal = 10529;
    } else if (action == EOfficerAction::kChousa) {
        ListEligibleBushouInCities(officerId, agents, cities, kFamily, true);
        std::vector<CBushou*> targets;
        // The forecast needs the envoys, so they are listed first; of the scope cities just the
        // first is passed.
        ForecastChousa(officerId, cities.front() != nullptr ? ReadCityId(cities.front()->id) : -1, agents, targets);
        if (targets.empty()) refusal = member.noTarget;
    } else if (action == EOfficerAction::kSakuteki) {
        // Filtered before the envoys are listed, so an envoy must come from a city with the
        // scouting facility, not from any city in scope.
        std::erase_if(cities, [](const CCity* c) { return !HasCityFacilityKind(c, kScoutingFacility); });
        std::vector<CBushou*> targets;
        ListSakutekiTargets(targets, officerId, false);
        ListEligibleBushouInCities(officerId, agents, cities, kFamily, true);
        if (cities.empty()) refusal = member.noCity;
        else if (targets.empty()) refusal = member.noTarget;
        else if (agents.empty()) refusal = member.noEnvoy;
    } else {
        // Recruiting measures reach for the whole force, rumour for the officer. Lack of a
        // reachable city is reported ahead of lack of an envoy.
        std::vector<CCity*> reach;
        if (action == EOfficerAction::kTouyou) ListCitiesInReachOfForce(reach, officerId);
        else ListBushouReachableCities(reach, officerId);
        ListEligibleBushouInCities(officerId, agents, cities, kFamily, true);
        if (reach.empty()) refusal = member.noCity;
        else if (agents.empty()) refusal = member.noEnvoy;
    }
    // A negative refusal means the command is allowed, so a branch must not assign a table entry
    // that holds -1.
    if (refusal < 0) return true;
    SetCommandReason(reason, refusal);
    return false;
}

std::vector<int> ListTouyouApproaches(int targetId, int headId) {
    const CBushou* t = FindBushou(targetId);
    const CBushou* h = FindBushou(headId);
    std::vector<int> open;
    if (t != nullptr) {
        // The better of the target's abilities 0 and 1 must reach 70 and the head must rate
        // appraisal 1 at 3 or more: abilities 82 and 40 with a rating of 3 open this approach.
        if (std::max(Ability(t, 0), Ability(t, 1)) >= 70 && Keen(h, 1)) open.push_back(1);
        if (std::max(Ability(t, 2), Ability(t, 3)) >= 70 && Keen(h, 2)) open.push_back(2);
        // Needs the appraisal on both sides and no ability, unlike the two above.
        if (Keen(t, 0) && Keen(h, 0)) open.push_back(0);
    }
    if (open.empty()) open.push_back(3);
    return open;
}

// Picks the open approach the officer rates highest, then the one that suits the target best. The
// head decides what is open, the officer which of it is taken.
int ChooseTouyouApproach(int targetId, int headId, int officerId) {
    const std::vector<int> open = ListTouyouApproaches(targetId, headId);
    // A single approach is taken without asking the officer's appraisal. Past this line the target
    // exists, since a missing one leaves approach 3 alone in the list.
    if (open.size() == 1) return open.front();
    const CBushou* t = FindBushou(targetId);
    const CBushou* x = FindBushou(officerId);
    int best = 3;
    int bestFirst = 0;
    int bestSecond = 0;
    // The order of the list (1, 2, 0) settles what both scores leave tied.
    for (const int i : open) {
        const int first = Appraisal(x, i);
        // Brings the target's appraisal onto the scale of abilities: 3 becomes 80 and 4 becomes
        // 100. If the officer rates approaches 1 and 0 equally, an ability of 85 beats an 80 and
        // approach 1 is taken.
        const int second = i == 0   ? Appraisal(t, 0) * 20 + 20
                           : i == 1 ? std::max(Ability(t, 0), Ability(t, 1))
                                    : std::max(Ability(t, 2), Ability(t, 3));
        // An approach the officer has no valid appraisal for is passed over; if that happens to
        // all of them, 3 is returned.
        if (first < 0) continue;
        if (best == 3 || first > bestFirst || (first == bestFirst && second > bestSecond)) {
            best = i;
            bestFirst = first;
            bestSecond = second;
        }
    }
    return best;
}

bool CCmdForceChousaExec::Run() {
    COfficerActionRun run(
        EOfficerAction::kChousa,
        {actorId, superiorId, envoyId, targetCityId, mode, envoyDraw, routeLength, dialogResult}, this,
        [this] { Refresh(); }, [this] { RefreshMode(); }, [this](int e) { return DrawOf(e); });
    return run.Run();
}

template <EOfficerAction Action>
bool CCmdForceOfficerExec<Action>::Run() {
    // The action is fixed at compile time, so each driver contains just its own refresh calls.
    const auto refresh = [this] {
        if constexpr (Action == EOfficerAction::kTouyou) RefreshTouyou();
        else if constexpr (Action == EOfficerAction::kSakuteki) RefreshSakuteki();
        else RefreshRyuugen();
    };
    const auto refreshMode = [this] {
        if constexpr (Action == EOfficerAction::kTouyou) RefreshTouyouMode();
        else if constexpr (Action == EOfficerAction::kSakuteki) RefreshSakutekiMode();
        else RefreshRyuugenMode();
    };
    COfficerActionRun run(Action,
                          {actorId, superiorId, envoyId, targetBushouId, mode, envoyDraw, routeLength, dialogResult},
                          this, refresh, refreshMode, [this](int e) { return DrawOf(e); });
    return run.Run();
}

// Run is defined in this source and the header declares these three extern, so callers link to the
// instances made here; a further action needs its own line in both places.
template class CCmdForceOfficerExec<EOfficerAction::kTouyou>;
template class CCmdForceOfficerExec<EOfficerAction::kSakuteki>;
template class CCmdForceOfficerExec<EOfficerAction::kRyuugen>;
