#include "command/envoy_commands.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "dialogs/envoy_dlg.h"
#include "rules/diplomacy_demand_values.h"
#include "rules/diplomacy_targets.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"

namespace {

constexpr int kEnvoyForceLimit = 60;

using ListTargets = void (*)(std::vector<CForce*>&, int);

bool HasTarget(ListTargets list, int officerId) {
    std::vector<CForce*> targets;
    list(targets, officerId);
    return !targets.empty();
}

// Init of the candidates that offer one target list.
template <class Candidate, class Param>
void InitEnvoyCandidate(Candidate& c, const SEnvoyMember& member, ListTargets list, void (Param::*refresh)()) {
    if (c.actorId >= 0 && c.actorId == GetPlayerBushouId()) {
        std::vector<CForce*> targets;
        list(targets, c.actorId);
        c.forceList.AssignFrom(targets);
        std::vector<CCity*> cities;
        ListCitiesOfTargetForces(cities, targets);
        c.cityList.AssignFrom(cities);
        std::vector<CBushou*> envoys;
        ListEnvoyCandidates(envoys, c.actorId);
        c.envoyList.AssignFrom(envoys);
        (c.*refresh)();
    } else {
        // Another's proposal: the dialog offers no choice of envoy or target.
        c.listsGiven = 1;
        c.computerActor = 1;
        c.step = member.computerStep;
    }
    c.dialogResult = 0;
}

// The member's letter with its leading words (the others left alone), its days and draw.
SEnvoyLetter EnvoyLetter(const SEnvoyMember& member, std::initializer_list<int> words, int days, int draw = -2) {
    SEnvoyLetter l;
    l.kind = member.letterKind;
    std::size_t i = 0;
    for (const int w : words) l.words[i++] = w;
    l.days = days;
    l.letterByte = draw;
    return l;
}

// A computer actor's lists are the proposal he was given; his dialog, should it run, starts late.
template <class Candidate>
void GiveComputerLists(Candidate& c, EEnvoyCommand command) {
    c.listsGiven = 1;
    c.computerActor = 1;
    c.step = GetEnvoyMember(command).computerStep;
}

// Integer slot 0 of the truce's messages: how long the target's truce with the acting force runs.
void TruceSlots(const SDiplomacyLead& lead, CMessageManager& args) {
    const int target = lead.targetForceId;
    const CForce* t = target >= 0 && target < kEnvoyForceLimit ? FindForce(target) : nullptr;
    const int acting = GetEnvoyActingForce(lead);
    if (t == nullptr) return;
    args.SetNumberArg(acting >= 0 && acting < kEnvoyForceLimit ? t->GetDiploValue2(static_cast<unsigned>(acting)) : 0, 0);
}

}  // namespace

bool CCmdShinzenExec::CanExecute(int officerId, char* reason) {
    return CanExecuteEnvoyCommand(GetEnvoyMember(EEnvoyCommand::kGoodwill), officerId, reason,
                                  [](int o) { return HasTarget(ListShinzenTargetsOfBushou, o); });
}

void CCmdShinzenExec::Init() {
    InitEnvoyCandidate(*this, GetEnvoyMember(EEnvoyCommand::kGoodwill), ListShinzenTargetsOfBushou,
                       &CCmdShinzenParam::RefreshShinzen);
}

CEnvoyTalk CCmdShinzenExec::MakeTalk() {
    const SEnvoyMember& member = GetEnvoyMember(EEnvoyCommand::kGoodwill);
    CEnvoyTalk talk(member, *this);
    talk.fillSlots = [](CMessageManager& args, int value, int, int) { args.SetNumberArg(value, 0); };
    talk.letter = [this, &member] { return EnvoyLetter(member, {targetForceId}, GetShinzenDays(-1)); };
    talk.runDialog = [this] { return RunShinzenDialog(*this); };
    return talk;
}

bool CCmdDoumeiExec::CanExecute(int officerId, char* reason) {
    return CanExecuteEnvoyCommand(GetEnvoyMember(EEnvoyCommand::kAlliance), officerId, reason,
                                  [](int o) { return HasTarget(ListDoumeiTargetsOfBushou, o); });
}

void CCmdDoumeiExec::Init() {
    InitEnvoyCandidate(*this, GetEnvoyMember(EEnvoyCommand::kAlliance), ListDoumeiTargetsOfBushou,
                       &CCmdGaikouParam::RefreshDoumei);
}

CEnvoyTalk CCmdDoumeiExec::MakeTalk() {
    const SEnvoyMember& member = GetEnvoyMember(EEnvoyCommand::kAlliance);
    CEnvoyTalk talk(member, *this);
    talk.letter = [this, &member] {
        return EnvoyLetter(member, {targetForceId, static_cast<int>(ongiUsed)}, GetDoumeiDays(-1));
    };
    talk.runDialog = [this] { return RunDoumeiDialog(*this); };
    return talk;
}

bool CCmdTeisenExec::CanExecute(int officerId, char* reason) {
    return CanExecuteEnvoyCommand(GetEnvoyMember(EEnvoyCommand::kTruce), officerId, reason,
                                  [](int o) { return HasTarget(ListTeisenTargetsOfBushou, o); });
}

void CCmdTeisenExec::Init() {
    InitEnvoyCandidate(*this, GetEnvoyMember(EEnvoyCommand::kTruce), ListTeisenTargetsOfBushou,
                       &CCmdGaikouParam::RefreshTeisen);
}

CEnvoyTalk CCmdTeisenExec::MakeTalk() {
    const SEnvoyMember& member = GetEnvoyMember(EEnvoyCommand::kTruce);
    CEnvoyTalk talk(member, *this);
    talk.letter = [this, &member] {
        return EnvoyLetter(member, {targetForceId, static_cast<int>(ongiUsed)}, GetTeisenDays(-1));
    };
    talk.fillSlots = [this](CMessageManager& args, int, int, int) { TruceSlots(*this, args); };
    talk.runDialog = [this] { return RunTeisenDialog(*this); };
    return talk;
}

namespace {

constexpr int kDemandOfficer = 2;
constexpr int kMsgPrivilege = 10650;

bool HasDemandTarget(int officerId) {
    std::vector<CForce*> targets;
    for (int kind = 0; kind < CCmdYoukyuuParam::kKinds; ++kind) {
        ListYoukyuuTargetsOfBushou(targets, officerId, kind);
        if (!targets.empty()) return true;
    }
    return false;
}

}  // namespace

bool CCmdYoukyuuExec::CanExecute(int officerId, char* reason) {
    // The button offers what the dialog offers: a target of any kind.
    return CanExecuteEnvoyCommand(GetEnvoyMember(EEnvoyCommand::kDemand), officerId, reason, HasDemandTarget);
}

void CCmdYoukyuuExec::Init() {
    if (actorId >= 0 && actorId == GetPlayerBushouId()) {
        for (int kind = 0; kind < kKinds; ++kind) {
            const auto k = static_cast<std::size_t>(kind);
            std::vector<CForce*> targets;
            ListYoukyuuTargetsOfBushou(targets, actorId, kind);
            forceLists[k].AssignFrom(targets);
            ListYoukyuuValues(amountLists[k], targets, actorId, kind);
            std::vector<CCity*> cities;
            ListCitiesOfTargetForces(cities, targets);
            cityLists[k].AssignFrom(cities);
        }
        std::vector<CBushou*> envoys;
        ListEnvoyCandidates(envoys, actorId);
        envoyList.AssignFrom(envoys);
        Refresh();
    } else {
        GiveComputerLists(*this, EEnvoyCommand::kDemand);
    }
    dialogResult = 0;
}

CEnvoyTalk CCmdYoukyuuExec::MakeTalk() {
    const SEnvoyMember& member = GetEnvoyMember(EEnvoyCommand::kDemand);
    CEnvoyTalk talk(member, *this);
    talk.fillSlots = [this](CMessageManager& args, int value, int officers, int messageId) {
        args.SetNumberArgs(demandKind, demandValue, value, 0, 0);
        if (messageId != kMsgPrivilege) args.SetBushouArg(demandKind == kDemandOfficer ? demandValue : -1, officers);
    };
    talk.letter = [this, &member] {
        return EnvoyLetter(member, {targetForceId, static_cast<int>(ongiUsed), demandKind, GetDemandFigure()},
                           GetYoukyuuDays(-1));
    };
    talk.runDialog = [this] { return RunYoukyuuDialog(*this); };
    return talk;
}

bool CCmdYouseiExec::CanExecute(int officerId, char* reason) {
    return CanExecuteEnvoyCommand(GetEnvoyMember(EEnvoyCommand::kReinforcement), officerId, reason,
                                  [](int o) { return HasTarget(ListYouseiTargetsOfBushou, o); });
}

void CCmdYouseiExec::Init() {
    if (actorId >= 0 && actorId == GetPlayerBushouId()) {
        std::vector<CForce*> allies;
        ListYouseiTargetsOfBushou(allies, actorId);
        forceList.AssignFrom(allies);
        std::vector<CCity*> cities;
        ListCitiesOfTargetForces(cities, allies);
        forceCityList.AssignFrom(cities);
        if (allies.size() == 1) {
            SetTargetForce(ReadForceId(allies.front()->id));
            step = 1;
        }
        std::vector<CBushou*> envoys;
        ListEnvoyCandidates(envoys, actorId);
        envoyList.AssignFrom(envoys);
        Refresh();
    } else {
        GiveComputerLists(*this, EEnvoyCommand::kReinforcement);
    }
    dialogResult = 0;
}

CEnvoyTalk CCmdYouseiExec::MakeTalk() {
    const SEnvoyMember& member = GetEnvoyMember(EEnvoyCommand::kReinforcement);
    CEnvoyTalk talk(member, *this);
    talk.fillSlots = [this](CMessageManager& args, int value, int, int) {
        args.SetNumberArgs(cityIsForeign == 0 ? 1 : 0, value, 0, 0, 0);
        args.SetCityArg(targetCityId >= 0 && targetCityId < CCity::kCount ? targetCityId : -1, 0);
    };
    talk.letter = [this, &member] {
        return EnvoyLetter(member, {targetForceId, static_cast<int>(ongiUsed), AttackCity(), DefenceCity()},
                           EstimateDays(-1));
    };
    talk.runDialog = [this] { return RunYouseiDialog(*this); };
    return talk;
}

bool CCmdKankokuExec::CanExecute(int officerId, char* reason) {
    const int officer = officerId >= 0 && officerId < CBushou::kCount ? officerId : GetPlayerBushouId();
    return CanExecuteEnvoyCommand(GetEnvoyMember(EEnvoyCommand::kAdvice), officer, reason,
                                  [](int o) { return HasTarget(ListKankokuTargetsOfBushou, o); });
}

void CCmdKankokuExec::Init() {
    if (actorId >= 0 && actorId == GetPlayerBushouId()) {
        std::vector<CForce*> targets;
        ListKankokuTargetsOfBushou(targets, actorId);
        forceList.AssignFrom(targets);
        std::vector<CCity*> cities;
        ListCitiesOfTargetForces(cities, targets);
        forceCityList.AssignFrom(cities);
        std::vector<CBushou*> envoys;
        ListEnvoyCandidates(envoys, actorId);
        envoyList.AssignFrom(envoys);
        Refresh();
    } else {
        GiveComputerLists(*this, EEnvoyCommand::kAdvice);
    }
    dialogResult = 0;
}

CEnvoyTalk CCmdKankokuExec::MakeTalk() {
    const SEnvoyMember& member = GetEnvoyMember(EEnvoyCommand::kAdvice);
    CEnvoyTalk talk(member, *this);
    talk.fillSlots = [](CMessageManager& args, int value, int, int) { args.SetNumberArg(value, 0); };
    talk.refreshBeforeDialog = [this] { Refresh(); };
    talk.runDialog = [this] { return RunKankokuDialog(*this); };
    talk.letter = [this, &member] { return EnvoyLetter(member, {targetForceId}, EstimateDays(-1), envoyDraw); };
    return talk;
}
