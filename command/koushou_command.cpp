/*
 * Brings an envoy's diplomacy letter before the ruler of the target force and settles the
 * proposal. Run fills one STable step by step: the contacts, the proposal text, the
 * representative, then the participants, and later steps read what earlier ones stored. The table
 * then goes to HoldNegotiationEvent when the player's officer is the ruler, the envoy or the
 * representative, and to SettleByScore otherwise. The table lives for one call of Run, while the
 * settings stay in one static object between calls.
 */
#include "command/koushou_command.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "command/command_frame.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/debate/mission_outcome.h"
#include "events/match/match_entry.h"
#include "march/battlefield.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_missions.h"
#include "rules/onmap_player_commands.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/koushou_request.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "turn/ninmujou_handlers.h"
#include "ui/system/message_win.h"

namespace {

// A lock number is the byte times 8 plus the bit, so these two are 46 and 48. Either one alone
// makes CanExecute refuse.
constexpr int kLockA = 5 * 8 + 6;  // lock byte 5, bit 0x40
constexpr int kLockB = 6 * 8 + 0;  // lock byte 6, bit 0x01
constexpr int kMsgKoushouLocked = 12528;
constexpr int kMsgKoushouRulerAway = 12357;
constexpr int kMsgRepresentativeAnswer = 12379;
constexpr int kMsgReceiverGreets = 12383;
constexpr int kMsgRulerReceives = 12384;
constexpr int kWithArmy = 4;
constexpr int kOfficial = 970;
constexpr int kVoiceMessenger = 113;
constexpr int kVoiceAnswer = 128;
constexpr int kVoiceEnvoyArrives = 43;
constexpr int kVoiceReceiver = 98;
constexpr int kSeVisitor = 6;
constexpr int kEventFrames = 12;
constexpr std::size_t kProposalBytes = 64;
// SeatParticipants fills the table up to this number but does not shorten a longer list of
// companions, so HoldNegotiationEvent limits the count again.
constexpr std::size_t kMaxParticipants = 6;
constexpr int kRelationWorth = 1500;
constexpr int kMaxRelation = 10;
constexpr int kVoiceFadeMs = 100;

SKoushouSettings& Settings() {
    static SKoushouSettings settings;
    return settings;
}

bool IsDiplomacyKind(int kind) { return kind >= 30 && kind <= 35; }
int Id(const CBushou& o) { return static_cast<int>(o.id); }
int Ability2(const CBushou& o) { return std::clamp(o.GetAbility(2), 1, 100); }
bool IsFirstRetainer(const CBushou& o, const CForce* force) {
    // The kNoId16 test keeps an empty first slot from counting as a retainer.
    return force != nullptr && force->juushinId[0] != kNoId16 && force->juushinId[0] == o.id;
}

const CNinmujou* LetterOf(const CBushou* o) { return o != nullptr ? bushou_action::LetterOf(*o) : nullptr; }

bool Contains(const std::vector<const CBushou*>& list, const CBushou* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

std::vector<int> Ids(const std::vector<const CBushou*>& list) {
    std::vector<int> ids;
    ids.reserve(list.size());
    for (const CBushou* o : list) ids.push_back(Id(*o));
    return ids;
}

int WorthOf(const std::vector<const CBushou*>& list) {
    int sum = 0;
    for (const CBushou* o : list) sum += GetBushouWorthScore(Id(*o));
    return sum;
}

// Who sits at the table on the target side and what is proposed.
struct STable {
    // Envoy, letter and target force are set first, which is all MeetsInPlayersBattle needs; the
    // later helpers also count on a ruler that is not null. The representative may stay null and
    // is tested before use.
    const CBushou* envoy = nullptr;
    const CBushou* ruler = nullptr;
    const CNinmujou* letter = nullptr;
    int letterId = -1;
    int ownForce = -1;
    int targetForce = -1;
    std::vector<const CBushou*> contacts;
    const CBushou* representative = nullptr;
    // The contacts at the ruler's side, without the player's officer. The participants are these
    // plus other officers of the force, both lists in falling order of worth score.
    std::vector<const CBushou*> companions;
    std::vector<const CBushou*> participants;
    std::array<char, kProposalBytes> proposal{};

    // Needs a ruler. When he is with an army, being in the same place is not enough: the officer
    // must belong to that same army. Otherwise the present cities are compared.
    [[nodiscard]] bool WithRuler(const CBushou& o) const {
        if (ruler->GetLocationKind() == kWithArmy)
            return o.GetLocationKind() == kWithArmy && GetBushouGunzeiId(&o) == GetBushouGunzeiId(ruler);
        return o.GetPresentCityId() == ruler->GetPresentCityId();
    }
    [[nodiscard]] bool ServesTarget(const CBushou& o) const { return GetBushouForceId(&o) == targetForce; }
};

void GatherContacts(STable& t) {
    for (int s = 0; s < kSupporterSlots; ++s) {
        const int id = GetBushouSupporterId(*t.envoy, s);
        // The first negative supporter id ends the search, so supporters must fill the slots from
        // the front. Supporters serving another force are passed over without ending it.
        if (id < 0) break;
        const CBushou* o = FindBushou(id);
        if (o != nullptr && t.ServesTarget(*o)) t.contacts.push_back(o);
    }
}

void WriteProposal(STable& t) {
    const CNinmujou& l = *t.letter;
    const int player = GetPlayerForceId();
    // Names the other side as the player sees it: if force 3 is the player's and force 5 sends the
    // envoy to it, the text names 5; in all other cases it names the target.
    const int f = t.targetForce == player ? t.ownForce : t.targetForce;
    const int first = l.GetTargetWord(2);
    const int second = l.GetTargetWord(3);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int id = -1;
    switch (l.letterKind) {
    case 30: m.SetForceArg(f, 0), id = 12358; break;
    case 31:
        // Word 2 picks the wording and word 3 holds the amount in hundreds, so 25 is shown as
        // 2500. With word 2 at 2, word 3 is an officer id instead.
        if (first == 0 || first == 1) {
            m.SetNumberArg(second * 100, 0);
            id = first == 0 ? 12359 : 12360;
        } else if (first == 2) {
            m.SetBushouArg(second, 0);
            id = 12361;
        }
        break;
    case 32: m.SetForceArg(f, 0), id = 12362; break;
    case 33:
        // A valid city in word 2 takes precedence; word 3 is looked at only when word 2 names no
        // city.
        if (first >= 0 && first < CCity::kCount) {
            m.SetCityArg(first, 0);
            id = 12363;
        } else if (second >= 0 && second < CCity::kCount) {
            m.SetCityArg(second, 0);
            id = 12364;
        }
        break;
    case 34: m.SetForceArg(f, 0), id = 12365; break;
    case 35: m.SetForceArg(t.ownForce, 0), id = 12366; break;
    default: break;
    }
    // Cleared first, so a letter that matches no wording leaves an empty proposal.
    t.proposal.fill('\0');
    if (id >= 0) (void)CopyBig5Text(t.proposal.data(), t.proposal.size(), GetMessage(static_cast<std::uint32_t>(id)), kProposalBytes - 1);
}

// Every active officer of the target force at the ruler's side, in list order, but the ruler, the
// contacts and those named.
std::vector<const CBushou*> OthersAtTable(const STable& t, const CBushou* excluded) {
    std::vector<const CBushou*> out;
    const CGame& game = GetGameData();
    for (const std::uint16_t id : game.officerList) {
        // Entries of the officer list outside the officer range are skipped before they are used
        // as an index.
        if (id >= CBushou::kCount) continue;
        const CBushou& o = game.bushous[id];
        if (&o == t.ruler || &o == excluded || !t.ServesTarget(o) || Contains(t.contacts, &o) || !t.WithRuler(o))
            continue;
        out.push_back(&o);
    }
    return out;
}

// Contacts are not candidates, since OthersAtTable leaves them out. An officer is barred only if
// all the conditions hold together: not first retainer, holding a post, rank class 2 or more, and
// ability 2 below the limit. The player's officer can be chosen, and Run then has the envoy
// announced to him.
void ChooseRepresentative(STable& t) {
    const CForce* force = FindForce(t.targetForce);
    const int limit = Settings().representativeAbilityLimit;
    std::vector<const CBushou*> v;
    for (const CBushou* o : OthersAtTable(t, nullptr)) {
        const bool barred = !IsFirstRetainer(*o, force) && GetBushouForceId(o) >= 0 && o->GetPost() != 0 &&
                            GetBushouKaikyuu(o) >= 2 && Ability2(*o) < limit;
        if (!barred) v.push_back(o);
    }
    std::stable_sort(v.begin(), v.end(), CompareKoushouRepresentative);
    t.representative = v.empty() ? nullptr : v.front();
}

// Must run after ChooseRepresentative, because the representative is kept out of the other
// officers here.
void SeatParticipants(STable& t) {
    const int player = GetPlayerBushouId();
    for (const CBushou* o : t.contacts)
        if (t.WithRuler(*o) && Id(*o) != player) t.companions.push_back(o);
    std::stable_sort(t.companions.begin(), t.companions.end(), CompareBushouWorthScore);
    std::vector<const CBushou*> others;
    if (t.companions.size() < kMaxParticipants) {
        const std::size_t room = kMaxParticipants - t.companions.size();
        for (const CBushou* o : OthersAtTable(t, t.representative)) {
            // The free seats go to the first officers in list order, not to those of highest
            // worth; sorting comes afterwards. With 2 companions, the first 4 others found are
            // seated.
            if (others.size() == room) break;
            others.push_back(o);
        }
    }
    std::stable_sort(others.begin(), others.end(), CompareBushouWorthScore);
    t.participants.resize(t.companions.size() + others.size());
    // The merge relies on both lists being sorted by this same comparison already. At equal worth
    // a companion comes before another officer.
    std::merge(t.companions.begin(), t.companions.end(), others.begin(), others.end(), t.participants.begin(),
               CompareBushouWorthScore);
}

void StopChannel(int channel) {
    // The mask has one bit per channel, so channel 1 gives 2. Other values, such as the -1 used
    // when no voice was started, are ignored.
    if (channel == 0 || channel == 1) StopVoice(1u << static_cast<unsigned>(channel), kVoiceFadeMs);
}

void CloseAndStop(int channel) {
    // The message is closed before the voice is stopped, so the voice is not cut off while the
    // text is still open.
    GetMessageWin().CloseMessage(true);
    StopChannel(channel);
}

// The messenger announces the envoy to the representative, who answers.
void AnnounceToRepresentative(const STable& t) {
    // Indexed by letter kind minus 30, so kind 33 takes 12370. Callers must have checked that the
    // kind is 30-35 and that there is a representative.
    static constexpr std::array<int, 6> kAnnouncement = {12367, 12368, 12369, 12370, 12371, 12372};
    const int kind = t.letter->letterKind;
    const int p = Id(*t.representative);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(kMessengerBushou, p, Id(*t.ruler), -1, -1);
    m.SetForceArg(t.ownForce, 0);
    // Only these two kinds have a proposal whose wording depends on words 2 and 3 of the letter,
    // so only they pass the finished text on.
    if (kind == 31 || kind == 33) m.SetStringArg(t.proposal.data(), 0);
    const int channel = PlayOfficerVoiceOver(kVoiceMessenger, kMessengerBushou, p, nullptr);
    GetMessageWin().ShowSpeakerMessage(kMessengerBushou, GetMessage(static_cast<std::uint32_t>(kAnnouncement[static_cast<std::size_t>(kind - 30)])));
    CloseAndStop(channel);
    m.ClearArgs();
    const int answer = PlayOfficerVoiceOver(kVoiceAnswer, p, kMessengerBushou, nullptr);
    m.SetBushouArgs(p, kMessengerBushou, -1, -1, -1);
    GetMessageWin().ShowSpeakerMessage(p, GetMessage(kMsgRepresentativeAnswer));
    CloseAndStop(answer);
}

// Plays the opening lines that fit the player's role, then hands the table to the debate. A player
// who is the representative gets no opening here, as AnnounceToRepresentative has already run; the
// channel is then still -1 and only the message window is closed.
void HoldNegotiationEvent(const STable& t) {
    CMessageManager& m = GetMessageManager();
    const int envoy = Id(*t.envoy);
    const int ruler = Id(*t.ruler);
    const int player = GetPlayerBushouId();
    int channel = -1;
    if (envoy == player) {
        int messageId = kNoVoiceMessage;
        const int cue = GetOfficerVoiceCue(kVoiceEnvoyArrives, t.envoy, nullptr, &messageId);
        // No voice is started once quitting has been requested, but the text below does not depend
        // on the voice.
        if (cue >= 0 && !frame_services::IsQuitRequested()) channel = PlayVoice(cue);
        if (messageId >= 0 && messageId != kNoVoiceMessage) {
            m.ClearArgs();
            m.SetBushouArg(envoy, 0);
            GetMessageWin().ShowSpeakerMessage(envoy, GetMessage(static_cast<std::uint32_t>(messageId)));
        }
    } else if (ruler == player) {
        // The receiver is the representative if there is one, else the officer GetEnvoyBushou
        // gives for the ruler's city, else the messenger when the ruler is in no valid city.
        int receiver = t.representative != nullptr ? Id(*t.representative) : -1;
        if (receiver < 0) {
            const int city = t.ruler->GetPresentCityId();
            receiver = city < 0 || city >= CCity::kCount ? kMessengerBushou : GetEnvoyBushou(t.ruler, city, -1, -1);
        }
        // The official and the messenger greet with a spoken line; another officer is introduced
        // by a sound effect, which leaves no voice to stop afterwards.
        const bool messenger = receiver == kOfficial || receiver == kMessengerBushou;
        int greeting = -1;
        if (messenger) greeting = PlayOfficerVoiceOver(kVoiceReceiver, receiver, ruler, nullptr);
        else (void)PlaySe(kSeVisitor);
        m.ClearArgs();
        m.SetBushouArgs(receiver, ruler, -1, -1, -1);
        m.SetForceArg(t.ownForce, 0);
        GetMessageWin().ShowSpeakerMessage(receiver, GetMessage(kMsgReceiverGreets));
        GetMessageWin().CloseMessage(true);
        if (messenger) StopChannel(greeting);
        channel = PlayOfficerVoiceOver(kVoiceAnswer, ruler, receiver, nullptr);
        m.ClearArgs();
        m.SetBushouArgs(ruler, receiver, -1, -1, -1);
        m.SetForceArg(t.ownForce, 0);
        GetMessageWin().ShowSpeakerMessage(ruler, GetMessage(kMsgRulerReceives));
    }
    CloseAndStop(channel);

    std::array<int, kMaxParticipants> ids{-1, -1, -1, -1, -1, -1};
    // The list is in falling order of worth, so if it is longer than six, those of lowest worth
    // are dropped. Unused places stay -1.
    const std::size_t count = std::min(t.participants.size(), kMaxParticipants);
    for (std::size_t i = 0; i < count; ++i) ids[i] = Id(*t.participants[i]);
    for (int f = 0; f < kEventFrames; ++f) (void)RunFrame();
    const CForce* own = FindForce(t.ownForce);
    SKoushouRequest request;
    SetupKoushouRequest(&request, ruler, t.representative != nullptr ? Id(*t.representative) : -1, envoy, ids.data(),
                        static_cast<int>(count), player, own != nullptr ? own->GetRulerId() : -1, t.letterId,
                        t.proposal.data(), t.ruler->GetLocationKind() == kWithArmy ? 2 : 0, Ids(t.contacts),
                        Ids(t.companions));
    DebateRequest debate;
    debate.InitMission(request);
    (void)debate.StartDebate();
}

void SettleByScore(const STable& t) {
    const CNinmujou& l = *t.letter;
    const int kind = l.letterKind;
    // A negative stage marks the first meeting, and the two cases are scored differently: at first
    // the computed terms plus a bonus for relations, later the amount already gathered plus the
    // worth of the contacts.
    const bool firstMeeting = GetBushouMissionStage(*t.envoy) < 0;
    const int rulerForce = GetBushouForceId(t.ruler);
    int relation = 0;
    const CForce* own = FindForce(t.ownForce);
    // The relation is capped by word 1 of the letter. With a stored value of 7 and a word of 4 it
    // is 4, worth 6000 points; a negative word is raised to 0 when the score is built.
    if (own != nullptr && rulerForce >= 0 && rulerForce < CForce::kCount)
        relation = std::min(l.GetTargetWord(1), std::clamp(own->GetDiploValue3(static_cast<unsigned>(rulerForce)), 0, kMaxRelation));
    int base = 0;
    if (firstMeeting) {
        int reason = -1;
        base = static_cast<int>(ComputeGaikouTerms(&reason, kind, t.ownForce, t.targetForce, 0, Id(*t.envoy),
                                                   l.GetTargetWord(2), l.GetTargetWord(3)));
    } else {
        base = GetBushouMissionGathered(*t.envoy);
    }
    // Contacts add nothing at the first meeting, and the outcome is then told a worth of 0 as
    // well.
    const int worth = firstMeeting ? 0 : WorthOf(t.contacts);
    int score = firstMeeting ? base + std::max(relation, 0) * kRelationWorth : base + worth;
    const int goal = GetMissionAmount(kind);
    if (IsMissionValueNearAmount(score, &l)) {
        const int threshold = GetMissionThreshold(kind);
        // The abler of the two debates for the target side, and at equal ability 2 the
        // representative does.
        const CBushou* debater =
            t.representative != nullptr && Ability2(*t.representative) >= Ability2(*t.ruler) ? t.representative : t.ruler;
        DebateRequest request;
        // The envoy is computer-run here: his is-player flag is 0.
        request.Init(Id(*debater), Id(*t.envoy), 0, -1, 0);
        request.missionValues[0] = threshold;
        // Scales the score between threshold and goal to -10 up to 0. With a goal of 1000 and a
        // threshold of 800, a score of 900 gives 100 * 10 / 200 - 10 = -5, and the advantage goes
        // to the target's debater. Goal and threshold must differ.
        request.advantage = (score - threshold) * 10 / (goal - threshold) - 10;
        request.advantaged = request.advantage > 0 ? Id(*t.envoy) : Id(*debater);
        const MatchResult& result = *request.RunAutomaticDebate();
        // Result 0 lifts the score to the goal. Result 1 takes off 30 per cent of the goal, not
        // below 0: 900 against a goal of 1000 becomes 600. Another result leaves the score as it
        // was.
        if (result.result == 0) {
            score = goal;
        } else if (result.result == 1) {
            const int cut = goal * 30 / 100;
            score = score > cut ? score - cut : 0;
        }
    }
    int outcome = kMissionRefused;
    if (score >= goal) {
        outcome = kMissionAgreed;
    } else if (kind != 30 && kind != 35) {
        outcome = score > goal * Settings().partialRate / 100 ? kMissionOpen : kMissionRefused;
    }
    const CNinmujou* letter = t.letterId >= 0 && t.letterId < CNinmujou::kCount
                                  ? &GetGameData().ninmujous[static_cast<std::size_t>(t.letterId)]
                                  : nullptr;
    // Base is the value before the bonus, the contacts and the debate, while score includes them.
    // The participants are passed in full, without the limit of six that the scene has.
    ApplyMissionOutcome(Ids(t.participants), outcome, base, score, worth, Id(*t.envoy), Id(*t.ruler),
                        t.representative != nullptr ? Id(*t.representative) : -1,
                        letter != nullptr && letter->IsValid() ? letter : nullptr);
}

// The player's army and the army of the envoy's meeting place fight in one battlefield.
bool MeetsInPlayersBattle(const STable& t) {
    if (t.targetForce != GetPlayerForceId()) return false;
    int city = -1;
    int army = -1;
    GetGaikouMissionTargetCity(&city, &army, Id(*t.envoy), t.letter->letterKind, t.targetForce);
    const int own = FindPlayerGunzeiId();
    // A meeting place that is no army, or a player without an army, cannot share a battlefield.
    if (army < 0 || own < 0) return false;
    const CBattlefieldManager& fields = GetBattlefieldManager();
    const CBattlefield* a = fields.FindBattlefieldOfArmyIndex(army);
    // The null test is needed because two armies that are both outside a battlefield would
    // otherwise compare as equal.
    return a != nullptr && a == fields.FindBattlefieldOfArmyIndex(own);
}

}  // namespace

const SKoushouSettings& GetKoushouSettings() { return Settings(); }
void SetKoushouSettings(const SKoushouSettings& settings) { Settings() = settings; }

// Each officer is tested against the first retainer of his own force. Abilities are compared after
// clamping, so values above 100 tie and the rank class decides; the final id test leaves no two
// officers equal.
bool CompareKoushouRepresentative(const CBushou* p, const CBushou* q) {
    const CForce* force = FindForce(GetBushouForceId(p));
    const bool pf = IsFirstRetainer(*p, force);
    const bool qf = IsFirstRetainer(*q, FindForce(GetBushouForceId(q)));
    if (pf != qf) return pf;
    if (Ability2(*p) != Ability2(*q)) return Ability2(*p) > Ability2(*q);
    const int pk = GetBushouKaikyuu(p);
    const int qk = GetBushouKaikyuu(q);
    if (pk != qk) return pk < qk;
    return p->id < q->id;
}

bool CompareBushouWorthScore(const CBushou* p, const CBushou* q) {
    // Equal scores give false both ways, so the stable sorts keep such officers in their earlier
    // order.
    return GetBushouWorthScore(Id(*p)) > GetBushouWorthScore(Id(*q));
}

// A missing letter or ruler refuses silently; only a command lock or a ruler with an army writes a
// reason.
bool CCmdKoushouExec::CanExecute(char* reason) {
    if (IsCommandLockSet(kLockA) || IsCommandLockSet(kLockB)) {
        SetCommandReason(reason, kMsgKoushouLocked);
        return false;
    }
    const CBushou* player = GetPlayerBushou();
    const CNinmujou* letter = LetterOf(player);
    if (letter == nullptr) return false;
    const int target = letter->GetTargetWord(0);
    const CForce* force = target >= 0 && target < CForce::kCount ? FindForce(target) : nullptr;
    const CBushou* ruler = force != nullptr ? FindBushou(force->GetRulerId()) : nullptr;
    if (ruler == nullptr) return false;
    // This bar applies to the player's command only. Run does not repeat it, and its helpers
    // handle a ruler who is with an army.
    if (ruler->GetLocationKind() == kWithArmy) {
        SetCommandReason(reason, kMsgKoushouRulerAway);
        return false;
    }
    return true;
}

bool CCmdKoushouExec::Run() {
    if (envoy < 0 || envoy >= CBushou::kCount) return false;
    STable t;
    t.envoy = FindBushou(envoy);
    if (t.envoy == nullptr) return true;
    t.letter = LetterOf(t.envoy);
    if (t.letter == nullptr) return true;
    t.ownForce = GetBushouForceId(t.envoy);
    t.targetForce = std::clamp(t.letter->GetTargetWord(0), -1, 32767);
    // Stands before the letter's handler, so that when both armies are in one battle the visit
    // ends with the handler not run.
    if (IsWarRunning() && MeetsInPlayersBattle(t)) return true;
    if (IsDiplomacyKind(t.letter->letterKind)) {
        RunBushouNinmujouHandler(envoy);
        // The handler can leave the envoy without a letter, so the pointer taken before the call
        // is not reused.
        t.letter = LetterOf(t.envoy);
        if (t.letter == nullptr) return true;
    }
    // The letter's handler may have changed what the letter names.
    t.letterId = t.envoy->ninmujouId;
    t.targetForce = std::clamp(t.letter->GetTargetWord(0), -1, 32767);
    const CForce* target = FindForce(t.targetForce);
    t.ruler = target != nullptr ? FindBushou(target->GetRulerId()) : nullptr;
    // The kind is checked again on the letter as it now stands, because AnnounceToRepresentative
    // uses it as an index.
    if (t.ruler == nullptr || !IsDiplomacyKind(t.letter->letterKind)) return true;
    GatherContacts(t);
    WriteProposal(t);
    ChooseRepresentative(t);
    const int player = GetPlayerBushouId();
    if (t.representative != nullptr && Id(*t.representative) == player) AnnounceToRepresentative(t);
    SeatParticipants(t);
    // Without a player's officer, every negotiation is settled by score.
    const bool playerAtTable = HasPlayerBushou() && (Id(*t.ruler) == player || envoy == player ||
                                                    (t.representative != nullptr && Id(*t.representative) == player));
    if (playerAtTable)
        HoldNegotiationEvent(t);
    else
        SettleByScore(t);
    return true;
}

void VisitGunzeiOnTravel(int officerId) {
    CCmdKoushouExec negotiation;
    negotiation.envoy = officerId;
    (void)negotiation.Run();
}
