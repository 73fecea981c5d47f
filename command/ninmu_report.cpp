// The report of a finished mission: told by the player's officer to himself, in person between
// him and his superior or his officer, or by the messenger; and the history entry it leaves.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "command/command_frame.h"
#include "command/ninmu_exec.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"

namespace {

constexpr int kMsgLateSelf = 11569;
constexpr int kMsgLateInPerson = 11623;
// Place ids run through the 60 cities first and the towns after them, so town 5 is place 65.
constexpr int kCities = 60;

// The id is not range-checked. A letter must have been evaluated first, since the default of -1
// would turn into a huge index.
const CNinmujou& LetterOf(int id) { return GetGameData().ninmujous[static_cast<std::size_t>(id)]; }
bool IsReportOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

// Officer slots 0-4 from the list (the rest none).
void SetOfficers(std::initializer_list<int> ids) {
    // All five slots are rewritten, so this has to come before SetReportArgs or any other call
    // that puts a target officer in slot 2.
    CMessageManager& m = GetMessageManager();
    int slot = 0;
    for (const int id : ids) m.SetBushouArg(IsReportOfficer(id) ? id : -1, slot++);
    for (; slot < 5; ++slot) m.SetBushouArg(-1, slot);
}

void Say(int speaker, int messageId) {
    SayCommandMessage(speaker, messageId);
    CloseCommandMessages();
}

// The report's id by kind and result; the in-person table where it differs. -1 for none.
int ReportMessage(int kind, int result, int outcome, bool inPerson) {
    // In-person texts mostly sit 54 ids after the self-report ones: kind 20 with outcome 0 is
    // 11601 alone and 11655 in person.
    const int base = inPerson ? 54 : 0;
    switch (kind) {
        case 0: case 1: case 2: case 11: case 12: {
            // Each kind has a row of three ids, one per result, with kinds 11 and 12 moved up to
            // rows 3 and 4. Kind 11 with result 2 gives 11570 + 9 + 2 = 11581, or 11635 in person.
            // The clamp keeps an odd result from running into the next row.
            const int row = kind == 11 ? 3 : kind == 12 ? 4 : kind;
            return 11570 + base + row * 3 + std::clamp(result, 0, 2);
        }
        case 20:
            // The outcome tells how the mission ended and the result how it was judged; any result
            // but 1 takes the higher id of the pair. Outcome 2 with result 1 in person is 11605 +
            // 54 = 11659.
            if (outcome == 0) return 11601 + base;
            if (outcome == 1) return (result == 1 ? 11603 : 11607) + base;
            if (outcome == 2) return (result == 1 ? 11605 : 11609) + base;
            if (outcome == 3) return (result == 1 ? 11604 : 11608) + base;
            return -1;
        case 21: case 22: case 23: case 25: {
            const int first = kind == 21 ? 11610 : kind == 22 ? 11612 : kind == 23 ? 11614 : 11616;
            // An exception to the offset: a successful kind 23 uses the self-report id in person
            // too, where the sum would give 11669.
            if (inPerson && kind == 23 && result != 0) return 11615;
            return first + (result == 0 ? 0 : 1) + base;
        }
        default:
            if (kind < 30 || kind > 35) return -1;
            if (inPerson) {
                // Kinds 30 and 31 share one pair of ids in person, and each later kind has its
                // own. Kind 33 with result 1 is 11646 + 2 + 1 = 11649, while the self report gives
                // 11588 + 6 + 1 = 11595. A result of 2 takes the same id as 0 in both tables.
                const int first = kind <= 31 ? 11644 : 11646 + (kind - 32) * 2;
                return first + (result == 1 ? 1 : 0);
            }
            return 11588 + (kind - 30) * 2 + (result == 1 ? 1 : 0);
    }
}

}  // namespace

// Tells nothing unless the player's officer received or issued the letter. ChooseExtraRewards
// comes first because the reports name the rewards, and a false from it drops the whole scene.
void CCmdNinmuExec::ShowEvaluation() {
    const int player = GetPlayerBushouId();
    if (player < 0 || (assignee != player && superior != player)) return;
    if (!ChooseExtraRewards()) return;
    if (assignee == player && superior == player) ShowSelfReport();
    else if (!AreBushouApart(assignee, superior)) ShowReportInPerson();
    else ShowReportByMessenger();
}

namespace {

// The report's arguments of the kind, after the officers.
void SetReportArgs(const CNinmujou& n, int assignee) {
    CMessageManager& m = GetMessageManager();
    const CBushou* a = FindBushou(assignee);
    // The meaning of this value depends on the kind: for most it is the amount reached, shown
    // beside the goal.
    const int progress = a != nullptr ? a->GetMissionValue(1) : 0;
    const int kind = n.letterKind;
    switch (kind) {
        case 0: case 1: case 2: case 12:
            // The city is in target word 1 for these kinds but in word 0 for kind 11, whose word 1
            // holds the troop class.
            m.SetCityArg(n.GetTargetWord(1), 0);
            m.SetNumberArgs(n.goalWord[0], progress, 0, 0, 0);
            break;
        case 11:
            m.SetCityArg(n.GetTargetWord(0), 0);
            m.SetStringArg(GetHeikaClassName(n.GetTargetWord(1)), 0);
            m.SetNumberArgs(n.goalWord[0], progress, 0, 0, 0);
            break;
        case 20: {
            m.SetCityArg(n.GetTargetWord(0), 0);
            m.SetStringArg(GetNinmuName(20), 0);
            // For kind 20 the outcome decides how the second mission value is read: a number for
            // 1, an officer id for 2 and a town for 3. Reading it before the outcome is known
            // would name the wrong thing.
            const int outcome = a != nullptr ? a->GetMissionValue(0) : -1;
            if (outcome == 1) m.SetNumberArg(progress, 0);
            if (outcome == 2) m.SetBushouArg(IsReportOfficer(progress) ? progress : -1, 2);
            if (outcome == 3) m.SetStringArg(GetTownName(progress), 1);
            break;
        }
        case 21: case 22: case 23:
            // The narrowing makes a stored 0xFFFF reach ReadBushouId as -1 instead of 65535.
            m.SetBushouArg(ReadBushouId(static_cast<std::int16_t>(n.GetTargetWord(0))), 2);
            break;
        case 25: m.SetStringArg(GetTownName(n.GetTargetWord(0)), 0); break;
        default:
            if (kind >= 30 && kind <= 35) m.SetForceArg(n.GetTargetWord(0), 0);
            break;
    }
}

}  // namespace

// The player's officer is both sides here, so he speaks the lines on lateness and on the result
// himself, in that order, and the gift follows from another speaker.
void CCmdNinmuExec::ShowSelfReport() {
    const CNinmujou& n = LetterOf(letter);
    CMessageManager& m = GetMessageManager();
    const CBushou* a = FindBushou(assignee);
    const int outcome = a != nullptr ? a->GetMissionValue(0) : -1;
    if (!onTime) {
        m.ClearArgs();
        SetOfficers({assignee, superior});
        Say(assignee, kMsgLateSelf);
    }
    if (const int id = ReportMessage(n.letterKind, result, outcome, false); id >= 0) {
        m.ClearArgs();
        SetOfficers({assignee, superior});
        const int kind = n.letterKind;
        // The self report names the force only for the kinds whose texts speak of it.
        if (!(kind == 31 || kind == 35)) SetReportArgs(n, assignee);
        Say(assignee, id);
    }
    // Item 0 is a real item; -1 stands for no gift. Kinds 0 and 1 have a speaker and text of their
    // own, and the rest share 983 and 11620.
    if (giftItem >= 0) {
        PlayCommandSe(kSeApproval);
        const int kind = n.letterKind;
        const int speaker = kind == 1 ? 981 : kind == 0 ? 986 : 983;
        const int id = kind == 1 ? 11618 : kind == 0 ? 11619 : 11620;
        m.ClearArgs();
        SetOfficers({speaker, superior});
        m.SetItemArg(giftItem, 0);
        m.SetCityArg(n.GetTargetWord(1), 0);
        Say(speaker, id);
    }
}

void CCmdNinmuExec::ShowReportInPerson() {
    const CNinmujou& n = LetterOf(letter);
    CMessageManager& m = GetMessageManager();
    std::vector<CBushou*> pair;
    for (const int id : {superior, assignee})
        if (CBushou* o = FindBushou(id)) pair.push_back(o);
    MarkBushouListAcquainted(pair);
    // False means the player's officer is the superior. He then sees the gift handed over and
    // nothing else of the scene.
    const bool reporting = IsCommandPlayer(assignee);
    const CBushou* a = FindBushou(assignee);
    const int outcome = a != nullptr ? a->GetMissionValue(0) : -1;
    if (reporting) {
        if (!onTime) {
            m.ClearArgs();
            SetOfficers({assignee, superior});
            m.SetCityArg(n.GetTargetWord(1), 0);
            m.SetStringArg(GetNinmuName(n.letterKind), 0);
            Say(assignee, kMsgLateInPerson);
        }
        if (const int id = ReportMessage(n.letterKind, result, outcome, true); id >= 0) {
            m.ClearArgs();
            SetOfficers({assignee, superior});
            SetReportArgs(n, assignee);
            Say(assignee, id);
        }
    }
    if (giftItem >= 0) {
        PlayCommandSe(kSeApproval);
        m.ClearArgs();
        SetOfficers({assignee, superior});
        m.SetStringArg(GetNinmuName(n.letterKind), 0);
        m.SetCityArg(n.GetTargetWord(1), 0);
        m.SetItemArg(giftItem, 0);
        Say(assignee, 11672);
    }
    // What follows is the superior's verdict, told when the player's officer is the one being
    // judged.
    if (!reporting) return;
    m.ClearArgs();
    if (result == 2) PlayOfficerVoice(91, superior, -1, nullptr);
    SetOfficers({superior, assignee});
    Say(superior, result == 0 ? 11673 : result == 1 ? 11674 : 11675);
    if (result == 2) {
        // The item is tested first, so if both rewards are set the gold goes unmentioned. The
        // assignee's reply below comes after a great success even when there is no reward.
        if (rewardItem >= 0) {
            PlayCommandSe(kSeApproval);
            m.ClearArgs();
            SetOfficers({superior, assignee});
            m.SetItemArg(rewardItem, 0);
            Say(superior, 11677);
        } else if (rewardGold >= 0) {
            PlayCommandSe(kSeApproval);
            m.ClearArgs();
            SetOfficers({superior, assignee});
            m.SetNumberArg(rewardGold, 0);
            Say(superior, 11676);
        }
        PlayOfficerVoice(119, assignee, superior, nullptr);
        m.ClearArgs();
        SetOfficers({assignee, superior});
        Say(assignee, 11678);
    }
    // The remark on lateness closes the scene whatever the result, so a late great success hears
    // praise first and this last.
    if (!onTime) {
        m.ClearArgs();
        SetOfficers({superior, assignee});
        Say(superior, 11679);
    }
}

void CCmdNinmuExec::ShowReportByMessenger() {
    const CNinmujou& n = LetterOf(letter);
    CMessageManager& m = GetMessageManager();
    const char* kindName = GetNinmuName(n.letterKind);
    // As assignee the player hears of the arrival, of any lateness, of the verdict and of a
    // reward, in that order. As superior he hears from the messenger when a gift came with the
    // report, and otherwise nothing is shown.
    if (IsCommandPlayer(assignee)) {
        m.ClearArgs();
        SetOfficers({kMessengerBushou, assignee, superior});
        m.SetStringArg(kindName, 0);
        Say(kMessengerBushou, onTime ? 11680 : 11681);
        if (!onTime) {
            m.ClearArgs();
            SetOfficers({kMessengerBushou, assignee});
            Say(kMessengerBushou, 11682);
        }
        m.ClearArgs();
        SetOfficers({kMessengerBushou, assignee, superior});
        m.SetStringArg(kindName, 0);
        Say(kMessengerBushou, result == 0 ? 11684 : result == 1 ? 11685 : 11686);
        if (result == 2 && (rewardItem >= 0 || rewardGold >= 0)) {
            PlayCommandSe(kSeApproval);
            m.ClearArgs();
            SetOfficers({kMessengerBushou, assignee});
            // One message covers both rewards, and the item wins over the gold here and in the
            // choice of text.
            if (rewardItem >= 0) m.SetItemArg(rewardItem, 0);
            else m.SetNumberArg(rewardGold, 0);
            Say(kMessengerBushou, rewardItem >= 0 ? 11688 : 11687);
        }
    } else if (IsCommandPlayer(superior) && giftItem >= 0) {
        PlayCommandSe(kSeApproval);
        m.ClearArgs();
        SetOfficers({kMessengerBushou, superior});
        m.SetStringArg(kindName, 0);
        m.SetItemArg(giftItem, 0);
        m.SetCityArg(n.GetTargetWord(1), 0);
        Say(kMessengerBushou, 11689);
    }
}

// The entry belongs to the first officer on the letter, who need not be the assignee. It is
// written when the player's officer is the superior, the assignee or that first officer.
void CCmdNinmuExec::AddHistoryEntry() {
    const int first = officers[0];
    const CBushou* firstOfficer = FindBushou(first);
    if (firstOfficer == nullptr) return;
    if (!IsCommandPlayer(superior) && !IsCommandPlayer(assignee) && !IsCommandPlayer(first)) return;
    const CNinmujou& n = LetterOf(letter);
    const int kind = n.letterKind;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    SetOfficers({first});
    m.SetStringArg(GetNinmuName(kind), 0);
    // Both stay at -1 for a kind that no branch below handles, and the range test at the end then
    // drops the entry.
    int message = -1;
    int place = -1;
    const int target = n.GetTargetWord(0);
    if (kind == 0 || kind == 1 || kind == 2 || kind == 12) {
        message = result == 2 ? 11714 : result == 1 ? 11715 : 11716;
        place = n.GetTargetWord(1);
        m.SetCityArg(place, 0);
    } else if (kind == 11 || kind == 20) {
        // Kind 11 tells all three results apart, while kind 20 uses one text for both success and
        // great success.
        message = kind == 11 ? (result == 2 ? 11717 : result == 1 ? 11718 : 11719) : (result == 0 ? 11727 : 11726);
        place = target;
        m.SetCityArg(place, 0);
    } else if (kind == 21) {
        message = result == 0 ? 11729 : 11728;
        m.SetBushouArg(ReadBushouId(static_cast<std::int16_t>(target)), 2);
        // A kind 21 entry is placed at the first officer's home city; kinds 22 and 23 use the
        // target officer's, and if he is not found no entry is written.
        place = firstOfficer->GetCityId();
    } else if (kind == 22 || kind == 23) {
        // Only a result of 1 takes the first text; 0 and 2 share the second.
        message = result == 1 ? 11730 : 11731;
        m.SetBushouArg(ReadBushouId(static_cast<std::int16_t>(target)), 2);
        const CBushou* t = FindBushou(target);
        place = t != nullptr ? t->GetCityId() : -1;
    } else if (kind == 25) {
        message = result == 0 ? 11733 : 11732;
        // A town number out of range gives -1, which also ends without an entry.
        place = target >= 0 && target < CTown::kCount ? target + kCities : -1;
        m.SetPlaceArg(place);
    } else if (kind >= 30 && kind <= 35) {
        // Odd kinds use 11722 and 11723, even ones 11720 and 11721, with the lower id for a result
        // of 1. Kind 33 with result 1 is 11722.
        const bool odd = kind == 31 || kind == 33 || kind == 35;
        message = odd ? (result == 1 ? 11722 : 11723) : (result == 1 ? 11720 : 11721);
        place = firstOfficer->GetCityId();
    }
    // Checked before the map position is asked for, so no lookup is made with a missing place.
    if (message < 0 || place < 0 || place >= 2500) return;
    int x = 0;
    int z = 0;
    GetPlaceMapPosition(place, &x, &z);
    (void)AddBushouJishouEntry(GetGameData().state.dayCount, first, GetMessage(static_cast<std::uint32_t>(message)), x, z);
}
