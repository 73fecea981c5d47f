// What the player's officer sees and says at a council he attends: the opening, the proposals
// presented one by one, and his own proposal.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "command/command_frame.h"
#include "command/council_meeting.h"
#include "data/game.h"
#include "dialogs/council_objective_show.h"
#include "dialogs/council_proposal_dlg.h"
#include "dialogs/council_select_win.h"
#include "rules/bushou_identity.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kVoiceOpening = 53;
constexpr int kVoiceHostPresents = 47;
constexpr int kVoiceLinkedForce = 95;

// Clears all message arguments first, so it must be called before any force, corps, city, number
// or text argument is set; a later call would wipe them.
void Slots(int a, int b, int c = -1) {
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    args.SetBushouArgs(a, b, c, -1, -1);
}

// Commerce, agriculture and culture (or the four armament goals): the category with the largest
// increase over the present totals, the first of equal ones.
std::size_t LargestIncrease(const CHyoujouMokuhyouParam& o, const std::vector<CCity*>& cities, const EHyoujouGoal* goals,
                            std::size_t count) {
    std::size_t best = 0;
    // Starting below zero lets the first category win even when nothing rises. With present totals
    // 400, 500, 300 and goals 450, 480, 390 the rises are 50, 0 and 90, so index 2 is returned; a
    // goal below the present total counts as 0.
    int bestRise = -1;
    for (std::size_t k = 0; k < count; ++k) {
        const int rise = std::max(0, o.targets[k] - SumHyoujouGoalValue(cities, goals[k]));
        if (rise > bestRise) {
            best = k;
            bestRise = rise;
        }
    }
    return best;
}

}  // namespace

// Fills in only the council's identity and the mode. The proposal list, the hostile neighbours and
// the offered kinds keep their empty defaults until the caller sets them.
SHyoujouDialogSetting CHyoujouExec::DialogSetting(int mode) const {
    SHyoujouDialogSetting d;
    d.councilKind = setting.kind;
    d.force = setting.force;
    d.corps = setting.corps;
    d.city = setting.city;
    d.mode = mode;
    return d;
}

void CHyoujouExec::ShowObjective(const CHyoujouMokuhyouParam& objective) const {
    CouncilObjectiveView view;
    view.kind = objective.kind;
    view.forceId = setting.force;
    // A city council passes its corps as well as its city, a corps council only the corps, and a
    // force council neither.
    if (setting.kind == hyoujou_council::kCorps || setting.kind == hyoujou_council::kCity) view.corpsId = setting.corps;
    if (setting.kind == hyoujou_council::kCity) view.cityId = setting.city;
    for (std::size_t i = 0; i < view.targets.size(); ++i) view.targets[i] = objective.targets[i];
    view.subKind = objective.difficulty;
    view.amount = kHyoujouDuration;
    ShowHyoujouMokuhyouDialog(view);
}

void CHyoujouExec::RunOpening() {
    if (setting.members.size() < 2) return;
    static constexpr int kFirst[] = {10227, 10225, 10223};
    static constexpr int kSecond[] = {10228, 10226, 10224};
    // The message tables have one entry each for force, corps and city, in that order; kNone (3)
    // would read past their end.
    if (setting.kind < 0 || setting.kind > 2) return;
    const int host = setting.host;
    // Slots comes first because it clears the arguments; the council's domain is then added in the
    // argument type that matches its kind.
    const auto place = [this]() {
        CMessageManager& args = GetMessageManager();
        Slots(setting.host, moderator);
        if (setting.kind == hyoujou_council::kForce) args.SetForceArg(setting.force, 0);
        if (setting.kind == hyoujou_council::kCorps) args.SetGundanArg(setting.corps, 0);
        if (setting.kind == hyoujou_council::kCity) args.SetCityArg(setting.city, 0);
    };
    const auto k = static_cast<std::size_t>(setting.kind);
    // A player who hosts only speaks the first line. One who attends as a member hears both lines,
    // sees the domain window and then a closing line. Without the player neither branch runs.
    if (IsCommandPlayer(host)) {
        PlayOfficerVoiceKind(kVoiceOpening, host, -1, nullptr);
        place();
        SayCommandMessage(host, kFirst[k]);
        CloseCommandMessages();
    } else if (PlayerAttends()) {
        PlayOfficerVoiceKind(kVoiceOpening, host, -1, nullptr);
        place();
        SayCommandMessage(host, kFirst[k]);
        SayCommandMessage(host, kSecond[k]);
        CloseCommandMessages();
        // The council's domain on the strategic map.
        RunHyoujouSelectWindow();
        // The arguments are set afresh for the line after the window, this time without the
        // domain.
        Slots(host, moderator);
        SayCommandMessage(host, 10230);
        CloseCommandMessages();
    }
}

void CHyoujouExec::PresentProposals() {
    if (!PlayerAttends() || setting.members.size() < 2) return;
    // Lets another member speak before the host. The stored list itself is reordered, so indices
    // into proposals taken later follow the new order. A lone proposal by the host stays where it
    // is.
    if (proposals.size() > 1 && proposals[0].proposer == setting.host) std::swap(proposals[0], proposals[1]);
    for (const CHyoujouMokuhyouParam& p : proposals) PresentProposal(p);
}

void CHyoujouExec::PresentProposal(const CHyoujouMokuhyouParam& o) {
    if (setting.members.size() < 2) return;
    static constexpr EHyoujouGoal kNaisei[] = {EHyoujouGoal::kCommerce, EHyoujouGoal::kAgriculture, EHyoujouGoal::kCulture};
    static constexpr EHyoujouGoal kGunbi[] = {EHyoujouGoal::kSpear, EHyoujouGoal::kCavalry, EHyoujouGoal::kBow,
                                              EHyoujouGoal::kMinshin};
    static constexpr int kGunbiNames[] = {963, 964, 965, 663};
    const int proposer = o.proposer;
    const int host = setting.host;
    const auto voice = [&]() {
        if (proposer == host) PlayOfficerVoiceKind(kVoiceHostPresents, proposer, -1, nullptr);
        else PlayOfficerVoice(command_voice::kInPerson, proposer, host, nullptr);
    };
    CMessageManager& args = GetMessageManager();
    Slots(proposer, host);
    // Runs opposite to the council kinds, to match the order of the message numbers: city 0, corps
    // 1, force 2. A domestic goal in a corps council thus uses 10233, an armament goal in a force
    // council 10237.
    const int byKind = setting.kind == hyoujou_council::kCity ? 0 : setting.kind == hyoujou_council::kCorps ? 1 : 2;
    const auto bodySlot = [&]() {
        if (byKind == 0) args.SetCityArg(setting.city, 0);
        else if (byKind == 1) args.SetGundanArg(setting.corps, 0);
        else args.SetForceArg(setting.force, 0);
    };
    // Stays -1 when the shared ending should say nothing, because the case has already spoken its
    // own line.
    int message = -1;
    switch (o.kind) {
    case hyoujou_kind::kNone:
        args.SetForceArg(setting.force, 0);
        message = 10240;
        break;
    case hyoujou_kind::kGunji: {
        args.SetForceArg(setting.force, 0);
        int count = 0;
        for (int id : o.targets) {
            // Targets are packed from the front, so the first invalid id ends the list. For 12, 5,
            // -1 the cities go into slots 0 and 1, and count ends as 2, the number given to the
            // message.
            if (id < 0 || id >= CCity::kCount) break;
            args.SetCityArg(id, count++);
        }
        args.SetNumberArgs(o.duration, count, 0, 0, 0);
        message = 10231;
        break;
    }
    case hyoujou_kind::kNaisei: {
        // The line has room for one category only, so the one that rises most over the council's
        // cities is named, along with its goal total.
        const std::size_t k = LargestIncrease(o, councilCities, kNaisei, 3);
        args.SetStringArg(GetSystemText(505 + static_cast<int>(k)), 0);
        args.SetNumberArgs(o.duration, o.targets[k], 0, 0, 0);
        bodySlot();
        message = 10232 + byKind;
        break;
    }
    case hyoujou_kind::kGunbi: {
        const std::size_t k = LargestIncrease(o, councilCities, kGunbi, 4);
        args.SetStringArg(GetSystemText(kGunbiNames[k]), 0);
        args.SetNumberArgs(o.duration, o.targets[k], 0, 0, 0);
        bodySlot();
        message = 10235 + byKind;
        break;
    }
    case hyoujou_kind::kDatou: {
        const CBushou* p = FindBushou(proposer);
        const CBushou* linked = p == nullptr ? nullptr : FindBushou(p->GetLinkedBushouId(4));
        const CForce* lf = FindBushouForce(linked);
        args.SetForceArg(setting.force, 0);
        // A proposer whose linked officer belongs to the target force gets a voice and line of his
        // own, naming that officer. In other cases the target force's ruler is named, or -1 when
        // the force can't be found.
        if (linked != nullptr && lf != nullptr && lf->id == o.targets[0]) {
            PlayOfficerVoiceKind(kVoiceLinkedForce, proposer, -1, nullptr);
            args.SetBushouArg(linked->id, 2);
            SayCommandMessage(proposer, 10238);
            CloseCommandMessages();
            // Already spoken and closed here, so the ending below must not speak again.
            message = -1;
        } else {
            const CForce* target = FindForce(o.targets[0]);
            args.SetBushouArg(target == nullptr ? -1 : target->GetRulerId(), 2);
            message = 10239;
        }
        break;
    }
    default: return;
    }
    if (message >= 0) {
        voice();
        SayCommandMessage(proposer, message);
        CloseCommandMessages();
    }
    // The player has just entered his own objective in the dialog, so the read-only view is shown
    // only for other proposers.
    if (!IsCommandPlayer(proposer)) {
        ShowObjective(o);
    }
}

// Loops until the player declines, makes a valid proposal or the game is being left. He can
// decline only when others have proposed; with an empty list he is told so and the dialog comes
// back until he chooses, so the council has something to vote on.
void CHyoujouExec::RunPlayerProposal() {
    if (!PlayerAttends()) return;
    const int player = GetPlayerBushouId();
    for (;;) {
        Slots(player, -1);
        if (!proposals.empty()) {
            if (!RunYesNoBox(GetMessage(10241), true)) {
                CloseCommandMessages();
                return;
            }
        } else {
            SayCommandMessage(player, 10242);
        }
        CloseCommandMessages();
        SHyoujouDialogSetting choice = DialogSetting(0);
        choice.hostileNeighbours = &setting.hostileNeighbours;
        choice.proposals = &proposals;
        choice.hasProposals = !proposals.empty();
        // Leaves kind at -1, so a dialog closed without a choice fails the range test below and
        // the loop asks again.
        choice.result.Reset();
        // A city council is not offered kind 4; the other councils list it first. Kind 0 comes
        // last in both.
        choice.kinds = setting.kind == hyoujou_council::kCity ? std::vector<int>{1, 2, 3, 0} : std::vector<int>{4, 1, 2, 3, 0};
        (void)RunHyoujouTeianDialog(choice);
        // Checked before the result is used, so that nothing is added to the list while leaving.
        if (Stopped()) return;
        if (choice.result.kind >= 0 && choice.result.kind < hyoujou_kind::kCount) {
            // Reset set the proposer to -1, and PresentProposal needs him to choose voice and
            // speaker, so he is filled in before the proposal is stored and presented.
            choice.result.proposer = player;
            proposals.push_back(choice.result);
            PresentProposal(proposals.back());
            return;
        }
    }
}
