#include "command/envoy_talk.h"

#include <algorithm>
#include <cstddef>

#include "command/command_frame.h"
#include "command/diplomacy_candidates.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/candidate_lists.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/diplomacy_records.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"

namespace {

constexpr int kTalkBushouLimit = 1300;
constexpr int kTalkForceLimit = 60;
constexpr int kDiplomacyFamily = 3;
constexpr int kMsgTalkPrivilege = 10650;
constexpr int kMsgDiplomacyWaits = 11263;
constexpr int kVoiceHeadAsksPlayer = 124;
constexpr int kRefusalPause = 90;
constexpr int kDeclinePause = 30;
constexpr int kDayMax = 65535;
constexpr int kTalkWordMax = 32767;
constexpr int kMessageOfficerSlots = 10;
// The advice's consultation of the player's officer as the head's key retainer.
constexpr int kMsgAdviceConsults = 11219;
constexpr int kMsgAdviceAgreed = 11232;
constexpr int kMsgAdviceAgreedAnswer = 11233;
constexpr int kMsgAdviceObjects = 11234;
constexpr int kMsgAdviceObjectionAnswer = 11235;

using Say = std::array<int, envoy_say::kCount>;

constexpr Say Run(int first) {
    Say out{};
    for (int i = 0; i < envoy_say::kCount; ++i) out[static_cast<std::size_t>(i)] = first + i;
    return out;
}

// The advice has one decision message fewer: its head who stays back says nothing.
constexpr Say AdviceSay() {
    Say out = Run(11237);
    out[envoy_say::kStaysAsHead] = -1;
    return out;
}

// Goodwill swaps the second and third message of the refusal when the player sends another.
constexpr Say GoodwillSay() {
    Say out = Run(11029);
    out[envoy_say::kHeadAnswersRefusal] = 11048;
    out[envoy_say::kEnvoyRefusesApart] = 11047;
    return out;
}

constexpr std::array<SEnvoyMember, 6> kMembers = {{
    {EEnvoyCommand::kGoodwill, 189, command_lock::kGoodwill, 11016, 11017, 2, 30, {11018, 11019, 11020, 11021},
     GoodwillSay(), "CCmdShinzenDlgBase"},
    {EEnvoyCommand::kDemand, 190, command_lock::kDemand, 11053, 11052, 3, 31, {11054, 11055, 11056, 11057},
     Run(11070), "CCmdYoukyuuDlgBase"},
    {EEnvoyCommand::kAlliance, 191, command_lock::kAlliance, 11093, 11094, 3, 32, {11095, 11096, 11097, 11098},
     Run(11107), "CCmdDoumeiDlgBase"},
    {EEnvoyCommand::kReinforcement, 193, command_lock::kReinforcement, 11142, 11143, 4, 33,
     {11144, 11145, 11146, 11147}, Run(11157), "CCmdYouseiDlgBase"},
    {EEnvoyCommand::kTruce, 194, command_lock::kTruce, 11180, 11181, 3, 34, {11182, 11183, 11184, 11185},
     Run(11194), "CCmdTeisenDlgBase"},
    {EEnvoyCommand::kAdvice, 195, command_lock::kAdviseSurrender, 11217, 11218, 2, 35,
     {11220, 11221, 11222, 11223}, AdviceSay(), "CCmdKankokuDlgBase"},
}};

bool IsTalkOfficer(int id) { return id >= 0 && id < kTalkBushouLimit; }
bool IsReservedSpeaker(int id) { return id >= 970 && id <= 972; }
int Today() { return GetGameData().state.dayCount; }
void Voice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }
// Two officers meet; the messengers are never marked.
void Acquaint(int a, int b) {
    if (IsReservedSpeaker(a) || IsReservedSpeaker(b)) return;
    MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
}
// Closer both ways, or cooler one way.
void Closer(int a, int b) {
    ChangeBushouIntimacy(FindBushou(a), FindBushou(b), kIntimacyRise1, true, true, 0, 0, false);
}
void Cooler(int a, int b) {
    ChangeBushouIntimacy(FindBushou(a), FindBushou(b), kIntimacyFall1, false, true, 0, 0, false);
}
bool IsKeyRetainer(int id) { return GetEnvoyVoiceKind(id) == command_voice::kRetainerEnvoy; }
// A go-between's voice: a key retainer's, 970's, or the messenger's.
int GoBetweenVoice(int id) {
    if (IsKeyRetainer(id)) return command_voice::kRetainerEnvoy;
    return id == kEnvoyOutOfRange ? command_voice::kEnvoy970 : command_voice::kEnvoy971;
}

}  // namespace

const SEnvoyMember& GetEnvoyMember(EEnvoyCommand command) {
    return kMembers[static_cast<std::size_t>(command)];
}

void ListEnvoyCandidates(std::vector<CBushou*>& envoys, int officerId) {
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, officerId, kDiplomacyFamily, true);
    ListEligibleBushouInCities(officerId, envoys, cities, kDiplomacyFamily, true);
}

void ListCitiesOfTargetForces(std::vector<CCity*>& cities, const std::vector<CForce*>& forces) {
    std::vector<int> ids;
    for (const CForce* f : forces) ids.push_back(ReadForceId(f->id));
    ListCitiesOfForces(cities, ids);
}

bool CanExecuteEnvoyCommand(const SEnvoyMember& member, int officerId, char* reason,
                            const std::function<bool(int)>& hasTarget) {
    if (!CheckCommandFrame(reason, member.lock, officerId, kTestHasLetter)) return false;
    if (!hasTarget(officerId)) {
        const int force = IsTalkOfficer(officerId) ? GetBushouForceIdById(static_cast<std::uint32_t>(officerId)) : -1;
        const CForce* f = force >= 0 && force < kTalkForceLimit ? FindForce(force) : nullptr;
        const int wait = f == nullptr ? -1 : GetNextGaikouDay(*f);
        if (wait >= Today()) {
            GetMessageManager().SetNumberArg(wait - Today() + 1, 0);
            SetCommandReason(reason, kMsgDiplomacyWaits);
        } else {
            SetCommandReason(reason, member.msgNoTarget);
        }
        return false;
    }
    std::vector<CBushou*> envoys;
    ListEnvoyCandidates(envoys, officerId);
    if (!envoys.empty()) return true;
    SetCommandReason(reason, member.msgNoEnvoy);
    return false;
}

int GetEnvoyActingForce(const SDiplomacyLead& lead) {
    const int o = IsTalkOfficer(lead.actorId) ? lead.actorId : lead.envoyId;
    return IsTalkOfficer(o) ? GetBushouForceIdById(static_cast<std::uint32_t>(o)) : -1;
}

bool CEnvoyTalk::Run() {
    const int k = mode_;
    const bool advice = member_.command == EEnvoyCommand::kAdvice;
    const bool dialog = k != 2 && k != 5 && (advice || k != 0);
    CCommandRun run;
    bool answer = true;
    if (dialog) {
        run.HideLayers();
        PrepareTalk();
    }
    if (advice && refreshBeforeDialog) refreshBeforeDialog();
    if (dialog) {
        answer = runDialog && runDialog();
        result_ = answer ? 1 : 0;
    }
    Apply();
    run.Finish();
    return answer;
}

void CEnvoyTalk::Show(std::initializer_list<int> officers, int messageId, int value) {
    ShowEnvoyMessage(officers.begin(), static_cast<int>(officers.size()), messageId, value);
}

void CEnvoyTalk::ShowEnvoyMessage(const int* officers, int count, int messageId, int value) {
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    count = std::clamp(count, 0, kMessageOfficerSlots);
    for (int n = 0; n < count; ++n) args.SetBushouArg(IsTalkOfficer(officers[n]) ? officers[n] : -1, n);
    const int target = lead_.targetForceId >= 0 && lead_.targetForceId < kTalkForceLimit ? lead_.targetForceId : -1;
    args.SetForceArgs(target, -1);
    if (const CForce* t = target < 0 ? nullptr : FindForce(target)) {
        const int acting = GetEnvoyActingForce(lead_);
        const int alliance = acting >= 0 && acting < kTalkForceLimit ? t->GetDiploValue1(static_cast<unsigned>(acting)) : 0;
        args.SetNumberArgs(alliance, 0, 0, 0, 0);
    }
    args.SetNumberArg(value, 1);
    if (fillSlots) fillSlots(args, value, count, messageId);
    SayCommandMessage(count > 0 ? officers[0] : -1, messageId);
    CloseCommandMessages();
}

void CEnvoyTalk::PrepareTalk() {
    const int a = lead_.actorId;
    const int h = superior_;
    const int p = GetPlayerBushouId();
    switch (mode_) {
    case 0:
        // The head talks it over with his key retainer at home.
        if (member_.command == EEnvoyCommand::kAdvice && !AreBushouApart(a, p)) {
            Voice(command_voice::kInPerson, a, p);
            Show({a, p}, kMsgAdviceConsults);
            Acquaint(a, p);
        }
        break;
    case 1:
        if (!AreBushouApart(a, h)) {
            Voice(command_voice::kInPerson, a, h);
            Show({a, h}, member_.talk[0]);
            Acquaint(a, h);
        } else {
            const int e = ChooseCommandEnvoy(h, a, lead_.envoyId);
            Voice(GoBetweenVoice(e), e, h);
            Show({e, a, h}, member_.talk[1]);
            if (IsKeyRetainer(e)) Acquaint(e, h);
        }
        break;
    case 4:
        if (!AreBushouApart(h, lead_.envoyId)) {
            Voice(kVoiceHeadAsksPlayer, h, p);
            Show({h, p}, member_.talk[2]);
            Acquaint(h, p);
        } else {
            Voice(command_voice::kOrderBrought, kMessengerBushou, p);
            Show({kMessengerBushou, p, h}, member_.talk[3]);
        }
        CloseCommandMessages();
        break;
    default:
        break;
    }
}

void CEnvoyTalk::Apply() {
    switch (mode_) {
    case 0:
        if (member_.command == EEnvoyCommand::kAdvice) ApplyConsulted();
        return;
    case 1: ApplyHeadDecides(); return;
    case 2:
    case 5: IssueLetter(); return;
    case 3: ApplyPlayerProposes(); return;
    case 4: ApplyPlayerAsked(); return;
    case 6: ApplyPlayerOrders(); return;
    case 7: ApplyPlayerTakesPart(); return;
    default: return;
    }
}

void CEnvoyTalk::ApplyHeadDecides() {
    using namespace envoy_say;
    const auto& m = member_.say;
    const int a = lead_.actorId;
    const int h = superior_;
    const bool apart = AreBushouApart(a, h);
    if (result_ != 0) {
        Voice(command_voice::kApproves, h, apart ? kMessengerBushou : a);
        if (apart) Show({h, kMessengerBushou, a}, m[kHeadAgreesApart]);
        else Show({h, a}, m[kHeadAgrees]);
        Closer(a, h);
        IssueLetter();
        return;
    }
    Voice(command_voice::kRefuses, h, apart ? kMessengerBushou : a);
    if (apart) Show({h, kMessengerBushou, a}, m[kHeadRefusesApart]);
    else Show({h, a}, m[kHeadRefuses]);
    // Further proposals from the first key retainer's seat wait.
    const int post = ReadBushouPost(FindBushou(a));
    const bool firstSeat = post == 1 || post == 5 || post == 9;
    const int day = Today() + kRefusalPause;
    if ((firstSeat || member_.command == EEnvoyCommand::kAdvice) && day <= kDayMax) SetPlayerNextLetterDay(0, day);
}

void CEnvoyTalk::ApplyPlayerProposes() {
    using namespace envoy_say;
    if (result_ == 0) return;
    const auto& m = member_.say;
    const int a = lead_.actorId;
    const int h = superior_;
    const bool apart = AreBushouApart(a, h);
    const bool privilege = privilege_ != 0;
    if (!apart) {
        if (privilege) Show({a, h}, kMsgTalkPrivilege);
        Voice(command_voice::kInPerson, a, h);
        Show({a, h}, m[kPlayerProposes]);
    }
    const bool waitAhead = GetPlayerNextMissionDay() > Today();
    const bool approved =
        privilege || (IsTalkOfficer(a) && (!IsCommandPlayer(a) || IsPlayerProposalApprovalOn() || !waitAhead));
    const int e = apart ? ChooseCommandEnvoy(h, a, lead_.envoyId) : -1;
    PlayCommandSe(approved ? kSeApproval : kSeRefusal);
    const int value = approved ? (privilege ? 1 : 0) : (waitAhead ? 1 : -1);
    if (!apart) {
        Voice(approved ? command_voice::kApproves : command_voice::kRefuses, h, a);
        Show({h, a}, m[approved ? kApproved : kDenied], value);
        Acquaint(h, a);
    } else {
        Show({e, a, h}, m[approved ? kApprovedApart : kDeniedApart], value);
        Acquaint(e, a);
    }
    if (approved) {
        Closer(a, h);
        IssueLetter();
    } else {
        Cooler(a, h);
    }
}

void CEnvoyTalk::ApplyPlayerAsked() {
    using namespace envoy_say;
    const auto& m = member_.say;
    const int h = superior_;
    const int p = GetPlayerBushouId();
    const bool apart = AreBushouApart(h, p);
    if (result_ != 0) {
        Voice(command_voice::kAccepts, p, apart ? kMessengerBushou : h);
        if (apart) Show({p, kMessengerBushou, h}, m[kPlayerGoesApart]);
        else Show({p, h}, m[kPlayerGoes]);
        IssueLetter();
        return;
    }
    Voice(command_voice::kRefuses, p, apart ? kMessengerBushou : h);
    if (apart) {
        Show({p, kMessengerBushou, h}, m[kPlayerDeclinesApart]);
    } else {
        Show({p, h}, m[kPlayerDeclines]);
        Show({h, p}, m[kHeadAnswersDecline]);
    }
    Cooler(h, p);
    const int day = Today() + kDeclinePause;
    if (day <= kDayMax) SetPlayerNextMissionDay(day);
}

void CEnvoyTalk::ApplyPlayerOrders() {
    using namespace envoy_say;
    if (result_ == 0) return;
    const auto& m = member_.say;
    const int h = superior_;
    const int w = lead_.envoyId;
    const bool apart = AreBushouApart(h, w);
    if (!apart) {
        Voice(command_voice::kInPerson, h, w);
        Show({h, w}, m[kPlayerOrders]);
        Acquaint(h, w);
    }
    if (IsTalkOfficer(h) && IsTalkOfficer(w)) {
        if (!apart) {
            Voice(command_voice::kAccepts, w, h);
            Show({w, h}, m[kEnvoyAccepts]);
        } else {
            Show({kMessengerBushou, h, w}, m[kEnvoyAcceptsApart]);
        }
        IssueLetter();
        return;
    }
    if (!apart) {
        Voice(command_voice::kRefuses, w, h);
        Show({w, h}, m[kEnvoyRefuses]);
        Show({h, w}, m[kHeadAnswersRefusal]);
    } else {
        Show({kMessengerBushou, h, w}, m[kEnvoyRefusesApart]);
    }
    Cooler(h, w);
}

void CEnvoyTalk::ApplyPlayerTakesPart() {
    using namespace envoy_say;
    const auto& m = member_.say;
    const int h = superior_;
    const int w = lead_.envoyId;
    if (result_ != 0) {
        Voice(command_voice::kAccepts, w, h);
        Show({w, h}, m[kGoesAsHead]);
        IssueLetter();
    } else if (IsTalkOfficer(w) && m[kStaysAsHead] >= 0) {
        Show({w, h}, m[kStaysAsHead]);
    }
}

void CEnvoyTalk::ApplyConsulted() {
    const int h = superior_;
    const int p = GetPlayerBushouId();
    if (result_ != 0) {
        Show({p, h}, kMsgAdviceAgreed);
        Show({h, p}, kMsgAdviceAgreedAnswer);
        Closer(h, p);
        IssueLetter();
        return;
    }
    if (IsTalkOfficer(lead_.envoyId)) {
        Show({p, h}, kMsgAdviceObjects);
        Show({h, p}, kMsgAdviceObjectionAnswer);
    }
    Cooler(h, p);
    const int day = Today() + kRefusalPause;
    if (day <= kDayMax) SetPlayerConsultationWaitDay(day);
}

void CEnvoyTalk::IssueLetter() {
    const int l = FindBushouNinmujou(lead_.actorId);
    if (l < 0 || l >= CNinmujou::kCount || !letter) return;
    const SEnvoyLetter fields = letter();
    CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(l)];
    n.letterKind = static_cast<std::uint8_t>(fields.kind);
    for (std::size_t i = 0; i < fields.words.size(); ++i)
        if (fields.words[i] != -2) n.SetTargetWord(static_cast<int>(i), fields.words[i]);
    // A journey too long for the fields runs to their ends.
    n.SetLetterValue(std::clamp(Today() + fields.days, -1, kDayMax));
    n.SetLetterWordA(std::clamp(fields.days, -1, kTalkWordMax));
    if (fields.letterByte != -2) n.SetLetterByte(fields.letterByte);
    n.letterWordB = static_cast<std::int16_t>(IsTalkOfficer(lead_.actorId) ? lead_.actorId : -1);
    const int envoy = lead_.envoyId;
    n.bushouId[0] = static_cast<std::int16_t>(IsTalkOfficer(envoy) ? envoy : -1);
    if (CBushou* e = IsTalkOfficer(envoy) ? FindBushou(envoy) : nullptr) {
        e->ninmujouId = static_cast<std::int16_t>(l);
        if (IsPlayerBushouRecord(e)) UpdateMainLineNavi();
    }
    if (privilege_ != 0 && IsCommandPlayer(lead_.actorId)) ClearPlayerPrivilege();
    if (IsCommandPlayer(envoy)) ConfirmAndMoveBushou(lead_.targetForceId, envoy);
}
