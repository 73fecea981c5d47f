// The vote and the decision of a council meeting: how much each member favours each proposal,
// the computer members' votes, the player's vote, a debate between the two leading proposals, the
// host's choice, the officer in charge, the closing words and the report to an absent player.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "command/command_frame.h"
#include "command/council_meeting.h"
#include "data/game.h"
#include "dialogs/council_names.h"
#include "dialogs/council_vote_dlg.h"
#include "events/match/match_entry.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kDebateMargin = 120;
constexpr int kCouncilDebateKind = 0;
constexpr int kCouncilDebateAdvantage = 5;
constexpr int kInCity = 1;
constexpr int kLastVoiceCue = 4014;
constexpr unsigned kBothVoiceChannels = 3;  // channels 0 and 1
constexpr int kVoiceFadeMs = 100;

int Closeness(const CBushou* voter, int proposer) {
    if (voter == nullptr || proposer < 0 || proposer >= 1000) return 0;
    return std::clamp(voter->GetIntimacy(proposer), -100, 100);
}

int VoteInclination(std::uint8_t v) { return v > 4 ? -1 : v; }

int BondGrade(int bond) {
    if (bond < 0 || bond >= 100) return -1;
    const int g = GetGameData().kizunas[static_cast<std::size_t>(bond)].bondGrade;
    return g > 4 ? -1 : g;
}

int Id(const CBushou* o) { return ReadOwnBushouId(o); }

void VoteVoice(int kind, int officer, int second) { PlayOfficerVoice(kind, officer, second, nullptr); }

void Slots(std::array<int, 5> officers, bool clear = true) {
    CMessageManager& args = GetMessageManager();
    if (clear) args.ClearArgs();
    for (int n = 0; n < 5; ++n) args.SetBushouArg(officers[static_cast<std::size_t>(n)], n);
}

// Officer slots 0-4 (-1 unset) and the message spoken by the speaker.
void Say(int speaker, std::array<int, 5> officers, int messageId, bool clear = true) {
    Slots(officers, clear);
    SayCommandMessage(speaker, messageId);
}

const char* Text(int messageId) { return GetMessage(static_cast<std::uint32_t>(messageId)); }

// A message without a speaker.
void Tell(std::array<int, 5> officers, int messageId, bool clear = true) {
    Slots(officers, clear);
    GetMessageWin().ShowMessage(Text(messageId));
}

bool Ask(std::array<int, 5> officers, int messageId) {
    Slots(officers);
    return RunYesNoBox(Text(messageId), true);
}

// A box the player only confirms.
void Confirm(std::array<int, 5> officers, int messageId) {
    Slots(officers);
    (void)RunYesNoBox(Text(messageId), true);
}

int LinkedForce(const CBushou* o) {
    const CBushou* l = o == nullptr ? nullptr : FindBushou(o->GetLinkedBushouId(4));
    const CForce* f = FindBushouForce(l);
    return f == nullptr ? -1 : f->id;
}

}  // namespace

int CHyoujouExec::GetVoteScore(const CBushou* voter, const CHyoujouMokuhyouParam& o, bool withBonus, int voters) const {
    if (voter == nullptr) return 0;
    const int r = SeededRandom(50, 1, setting.kind, placeId, o.proposer, voter->id, 0);
    const int a = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(voter->id), 2);
    const int fit = std::max(0, 200 - 30 * std::abs(o.difficulty - 2) * a / 100);
    int lean = 0;
    if (o.kind == hyoujou_kind::kGunji || o.kind == hyoujou_kind::kGunbi || o.kind == hyoujou_kind::kDatou) {
        lean = 15 * VoteInclination(voter->profileCodeG);
    } else if (o.kind == hyoujou_kind::kNaisei) {
        lean = 15 * VoteInclination(voter->profileCodeH);
    }
    const int c = Closeness(voter, o.proposer);
    const int bond = std::abs(c) > 50 ? c / 3 : 0;
    int rank = 0;
    int crowd = 0;
    if (withBonus) {
        const CBushou* p = FindBushou(o.proposer);
        rank = IsBushouRuler(p) ? 24 : 8 - 3 * GetBushouKaikyuu(p);
        crowd = o.votes * 400 / std::max(voters, 3);
    }
    return r + fit + lean + bond + rank + crowd;
}

void CHyoujouExec::CastVote(const CBushou* voter, bool decide) {
    if (voter == nullptr) return;
    if (!decide) {
        if (IsPlayerBushouRecord(voter)) return;
        for (const CHyoujouMokuhyouParam& p : proposals) {
            if (p.proposer == voter->id) return;
        }
    }
    const int linkGrade = voter->profileCodeE;
    const int linkedForce = LinkedForce(voter);
    std::size_t best = proposals.size();
    long long bestKey = LLONG_MIN;
    for (std::size_t i = 0; i < proposals.size(); ++i) {
        const CHyoujouMokuhyouParam& p = proposals[i];
        const long long f = GetVoteScore(voter, p, false, 1);
        const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(voter->id), static_cast<std::uint32_t>(p.proposer));
        long long g = decide ? 0 : (bond >= 0 && bond < 100 ? 1 + BondGrade(bond) : 0);
        if (p.kind == hyoujou_kind::kDatou && linkedForce >= 0 && p.targets[0] == linkedForce &&
            (linkGrade == 2 || linkGrade == 3)) {
            g = 2 * g + 1;
        }
        const int position = GetBushouPositionIndex(FindBushou(p.proposer));
        const long long key = ((g * 10000 + f) * 9 + (9 - position)) * 200 + (Closeness(voter, p.proposer) + 100);
        if (best == proposals.size() || key > bestKey) {
            best = i;
            bestKey = key;
        }
    }
    if (decide) {
        if (best < proposals.size()) {
            adopted = proposals[best];
        } else {
            adopted.Reset();
            adopted.proposer = setting.host;
            adopted.orientation = 0;
            adopted.kind = hyoujou_kind::kNone;
            adopted.difficulty = 2;
            adopted.duration = kHyoujouDuration;
        }
        return;
    }
    if (best == proposals.size()) return;
    CHyoujouMokuhyouParam& chosen = proposals[best];
    ++chosen.votes;
    chosen.supporters.push_back(const_cast<CBushou*>(voter));
    if (PlayerAttends()) {
        VoteVoice(command_voice::kInPerson, voter->id, setting.host);
        GetMessageManager().ClearArgs();
        GetMessageManager().SetKizunaArg(
            GetBushouKizunaIdById(static_cast<std::uint32_t>(voter->id), static_cast<std::uint32_t>(chosen.proposer)), 0);
        Say(voter->id, {voter->id, setting.host, chosen.proposer, -1, -1}, 10245, false);
    }
}

void CHyoujouExec::RunVote() {
    if (Stopped()) return;
    const int members = static_cast<int>(setting.members.size());
    const int count = static_cast<int>(proposals.size());
    if (count <= 1 || count >= members) return;
    const int host = setting.host;
    const int player = GetPlayerBushouId();
    const bool attends = PlayerAttends();
    const bool playerHost = IsCommandPlayer(host);
    int voters = 0;
    if (attends) {
        const auto byOthers = std::count_if(proposals.begin(), proposals.end(),
                                            [host](const CHyoujouMokuhyouParam& p) { return p.proposer != host; });
        if (byOthers < members - 1) Say(host, {host, moderator, -1, -1, -1}, 10243);
        const bool proposed = std::any_of(proposals.begin(), proposals.end(),
                                          [player](const CHyoujouMokuhyouParam& p) { return p.proposer == player; });
        if (proposed || playerHost) {
            CloseCommandMessages();
        } else {
            Say(player, {player, -1, -1, -1, -1}, 10244);
            SHyoujouDialogSetting vote = DialogSetting(1);
            vote.proposals = &proposals;
            RunHyoujouHyouketsuDialog(vote);
            if (vote.chosen >= 0 && vote.chosen < count) {
                CHyoujouMokuhyouParam& p = proposals[static_cast<std::size_t>(vote.chosen)];
                VoteVoice(97, player, -1);
                GetMessageManager().ClearArgs();
                GetMessageManager().SetKizunaArg(
                    GetBushouKizunaIdById(static_cast<std::uint32_t>(player), static_cast<std::uint32_t>(p.proposer)), 0);
                Say(player, {player, host, p.proposer, -1, -1}, 10245, false);
                VoteVoice(90, p.proposer, -1);
                Say(p.proposer, {p.proposer, player, -1, -1, -1}, 10246);
                const CBushou* proposer = FindBushou(p.proposer);
                if (Closeness(proposer, player) < GetRelationFactor(proposer, FindBushou(player))) {
                    Tell({p.proposer, player, -1, -1, -1}, 10247);
                }
                ++p.votes;
                p.supporters.push_back(FindBushou(player));
            }
            CloseCommandMessages();
            voters = 1;
        }
    }
    for (const CBushou* m : setting.members) {
        if (m->id == host) continue;
        CastVote(m, false);
        ++voters;
    }
    if (playerHost) return;
    if (attends) {
        SHyoujouDialogSetting shown = DialogSetting(2);
        shown.proposals = &proposals;
        RunHyoujouHyouketsuDialog(shown);
    }
    const CBushou* h = FindBushou(host);
    int best = -1, second = -1, bestScore = 0, secondScore = 0;
    for (int i = 0; i < count; ++i) {
        const int s = GetVoteScore(h, proposals[static_cast<std::size_t>(i)], true, voters);
        if (best < 0 || s > bestScore) {
            second = best;
            secondScore = bestScore;
            best = i;
            bestScore = s;
        } else if (second < 0 || s > secondScore) {
            second = i;
            secondScore = s;
        }
    }
    if (!attends || second < 0 || bestScore - secondScore > kDebateMargin) return;
    const int b = proposals[static_cast<std::size_t>(best)].proposer;
    const int s = proposals[static_cast<std::size_t>(second)].proposer;
    if (b == host || s == host) return;
    if (s == player) {
        Say(s, {s, -1, -1, -1, -1}, 10282);
        if (!Ask({b, -1, -1, -1, -1}, 10283)) return;
    }
    Say(host, {host, s, b, -1, -1}, 10284);
    VoteVoice(55, s, host);
    Say(s, {s, host, b, -1, -1}, 10285);
    VoteVoice(29, b, s);
    Say(b, {b, s, -1, -1, -1}, 10286);
    CloseCommandMessages();
    bool watched = true;
    if (b != player && s != player) {
        watched = Ask({b, s, -1, -1, -1}, 10287);
    }
    int outcome = 2;
    // A council's debate: kind 0, the best proposal's proposer advantaged by 5, the first side's
    // commands chosen by the debate when he is not the player's officer.
    DebateRequest request;
    if (b == player) {
        request.Init(b, s, 0, kCouncilDebateKind, 0);
        request.advantage = kCouncilDebateAdvantage;
        request.advantaged = b;
        const int r = request.StartDebate()->result;  // 1: S wins, 0: B wins
        outcome = r == 0 ? 1 : r == 1 ? 0 : 2;
    } else {
        request.Init(s, b, s != player ? 1 : 0, kCouncilDebateKind, 0);
        request.advantage = kCouncilDebateAdvantage;
        request.advantaged = b;
        const int r = (watched ? request.StartDebate() : request.RunAutomaticDebate())->result;  // 1: B wins, 0: S wins
        outcome = r == 1 || r == 0 ? r : 2;
    }
    if (outcome == 1) {
        debateWinner = b;
        if (!watched) Confirm({b, -1, -1, -1, -1}, 10288);
        VoteVoice(90, b, s);
        Say(b, {b, s, -1, -1, -1}, 10290);
        VoteVoice(93, s, b);
        Say(s, {s, b, -1, -1, -1}, 10291);
    } else if (outcome == 0) {
        debateWinner = s;
        if (!watched) Confirm({s, -1, -1, -1, -1}, 10288);
        VoteVoice(97, host, s);
        Say(host, {host, s, b, -1, -1}, 10292);
        VoteVoice(119, s, host);
        Say(s, {s, host, -1, -1, -1}, 10293);
    } else {
        if (!watched) Confirm({-1, -1, -1, -1, -1}, 10289);
        Say(host, {host, s, b, -1, -1}, 10294);
    }
    CloseCommandMessages();
}

int CHyoujouExec::ChooseInCharge() const {
    int best = -1;
    long long bestKey = LLONG_MIN;
    for (const CBushou* s : adopted.supporters) {
        const int id = Id(s);
        if (id < 0) continue;
        const int post = GetBushouPositionIndex(s) >= 20 ? -1 : GetBushouPositionIndex(s);
        const long long key = ((20LL - post) * 10 + GetBushouKaikyuu(s)) * 1301 - id + 1299;
        if (best < 0 || key > bestKey) {
            best = id;
            bestKey = key;
        }
    }
    return best < 0 ? setting.host : best;
}

void CHyoujouExec::RunDecision() {
    if (Stopped()) return;
    mostVotes = true;
    const int host = setting.host;
    const int player = GetPlayerBushouId();
    hostFollowedVote = false;
    inCharge = host;
    if (proposals.size() > 1) {
        if (IsCommandPlayer(host)) {
            Say(player, {player, -1, -1, -1, -1}, 10248);
            SHyoujouDialogSetting vote = DialogSetting(0);
            vote.proposals = &proposals;
            RunHyoujouHyouketsuDialog(vote);
            const std::size_t chosen =
                vote.chosen >= 0 && static_cast<std::size_t>(vote.chosen) < proposals.size() ? static_cast<std::size_t>(vote.chosen) : 0;
            adopted = proposals[chosen];
            hostFollowedVote = true;
            for (std::size_t i = 0; i < proposals.size(); ++i) {
                if (i != chosen && proposals[i].votes >= adopted.votes) hostFollowedVote = false;
            }
        } else {
            const auto won = std::find_if(proposals.begin(), proposals.end(),
                                          [this](const CHyoujouMokuhyouParam& p) { return debateWinner >= 0 && p.proposer == debateWinner; });
            if (won != proposals.end()) adopted = *won;
            else CastVote(FindBushou(host), true);
        }
        for (const CHyoujouMokuhyouParam& p : proposals) {
            if (p.proposer != adopted.proposer && p.supporters.size() > adopted.supporters.size()) mostVotes = false;
        }
        inCharge = ChooseInCharge();
    } else if (proposals.size() == 1) {
        adopted = proposals.front();
    } else {
        CastVote(FindBushou(host), true);
    }
    setting.adoptedKind = adopted.kind;
    if (PlayerAttends()) CloseCouncil();
    if (ShouldReportHyoujou()) ReportHyoujou();
}

void CHyoujouExec::CloseCouncil() {
    const int host = setting.host;
    const int j = adopted.proposer;
    const bool byHost = j == host;
    const bool playerHost = IsCommandPlayer(host);
    CMessageManager& args = GetMessageManager();
    if (proposals.size() > 1) {
        const int cue = GetOfficerVoiceCueById(command_voice::kRetainerEnvoy, host);
        if (cue >= 0 && cue <= kLastVoiceCue) {
            StopVoice(kBothVoiceChannels, kVoiceFadeMs);
            (void)RequestVoice(cue, 1.0F);
        }
        Say(host, {host, moderator, j, -1, -1}, 10250);
        const CBushou* linked = FindBushou(FindBushou(host) == nullptr ? -1 : FindBushou(host)->GetLinkedBushouId(4));
        const CForce* linkedForce = FindBushouForce(linked);
        int category = 0;
        Slots({host, moderator, j, -1, -1});
        int message = -1;
        if (adopted.kind == hyoujou_kind::kDatou && IsBushouRuler(linked) && linkedForce != nullptr &&
            linkedForce->id == adopted.targets[0]) {
            args.SetBushouArg(Id(linked), 2);
            message = 10295;
        } else if (debateWinner >= 0 && j == debateWinner) {
            message = 10296;
        } else if (playerHost && hostFollowedVote && byHost) {
            args.SetBushouArg(inCharge, 1);
            message = 10297;
        } else if (playerHost && hostFollowedVote) {
            message = 10298;
        } else if (adopted.kind == hyoujou_kind::kGunji) {
            for (int n = 0; n < 5; ++n) args.SetCityArg(adopted.targets[static_cast<std::size_t>(n)], n);
            message = byHost ? 10300 : 10299;
        } else if (IsLargestNaiseiGoal(&category)) {
            args.SetStringArg(GetSystemText(505 + category), 0);
            message = byHost ? 10302 : 10301;
        } else if (!IsOnlyGunbi() && IsEasiest()) {
            message = byHost ? 10306 : 10305;
        } else if (!IsOnlyGunbi() && IsHardest()) {
            message = byHost ? 10308 : 10307;
        } else if (!IsOnlyGunbi()) {
            int count = 0;
            if (playerHost) {
                const int player = GetPlayerBushouId();
                count = static_cast<int>(proposals.size());
                const bool made = std::any_of(proposals.begin(), proposals.end(),
                                              [player](const CHyoujouMokuhyouParam& p) { return p.proposer == player; });
                if (!made) --count;
            }
            args.SetNumberArg(count, 0);
            message = byHost ? 10309 : 10310;
        } else {
            message = byHost ? 10304 : 10303;
        }
        SayCommandMessage(host, message);
    }
    Slots({host, moderator, -1, -1, -1});
    args.SetStringArg(GetHyoujouMokuhyouKindName(adopted.kind), 0);
    if (setting.kind == hyoujou_council::kCorps) {
        args.SetGundanArg(setting.corps, 0);
        SayCommandMessage(host, 10252);
        const CGundan* corps = FindGundan(setting.corps);
        inCharge = corps == nullptr ? inCharge : corps->GetLeaderId();
    } else if (setting.kind == hyoujou_council::kCity) {
        args.SetCityArg(setting.city, 0);
        SayCommandMessage(host, 10251);
        const CCity* city = FindCity(setting.city);
        inCharge = city == nullptr ? inCharge : city->GetTaishuId();
    } else {
        args.SetForceArg(setting.force, 0);
        if (IsLeadersClash()) {
            SayCommandMessage(host, 10254);
        } else if (adopted.kind == hyoujou_kind::kDatou) {
            const CForce* target = FindForce(adopted.targets[0]);
            args.SetBushouArg(target == nullptr ? -1 : target->GetRulerId(), 2);
            SayCommandMessage(host, 10255);
        } else {
            SayCommandMessage(host, 10253);
        }
    }
    if (setting.kind != hyoujou_council::kForce && inCharge != host && !IsCommandPlayer(inCharge) &&
        std::any_of(setting.members.begin(), setting.members.end(), [this](const CBushou* m) { return m->id == inCharge; })) {
        PlayOfficerVoiceKind(command_voice::kAccepts, inCharge, -1, nullptr);
        Say(inCharge, {inCharge, host, -1, -1, -1}, 10256);
    }
    if (playerHost) Tell({host, -1, -1, -1, -1}, 10257);
    CloseCommandMessages();
}

bool CHyoujouExec::IsLargestNaiseiGoal(int* category) const {
    if (adopted.kind != hyoujou_kind::kNaisei) return false;
    const std::array<int, 3> goals{std::max(adopted.targets[0], 0), adopted.targets[1], adopted.targets[2]};
    const auto k = static_cast<std::size_t>(std::max_element(goals.begin(), goals.end()) - goals.begin());
    if (category != nullptr) *category = static_cast<int>(k);
    bool other = false;
    for (const CHyoujouMokuhyouParam& p : proposals) {
        if (p.proposer == adopted.proposer || p.kind != hyoujou_kind::kNaisei) continue;
        other = true;
        if (p.targets[k] >= goals[k]) return false;
    }
    return other;
}

bool CHyoujouExec::IsOnlyGunbi() const {
    if (adopted.kind != hyoujou_kind::kGunbi) return false;
    return std::count_if(proposals.begin(), proposals.end(),
                         [](const CHyoujouMokuhyouParam& p) { return p.kind == hyoujou_kind::kGunbi; }) <= 1;
}

bool CHyoujouExec::IsHardest() const {
    return std::all_of(proposals.begin(), proposals.end(), [this](const CHyoujouMokuhyouParam& p) {
        return p.proposer == adopted.proposer || p.difficulty < adopted.difficulty;
    });
}

bool CHyoujouExec::IsEasiest() const {
    return std::all_of(proposals.begin(), proposals.end(), [this](const CHyoujouMokuhyouParam& p) {
        return p.proposer == adopted.proposer || p.difficulty > adopted.difficulty;
    });
}

bool CHyoujouExec::IsLeadersClash() const {
    if (setting.kind != hyoujou_council::kForce || adopted.kind != hyoujou_kind::kDatou) return false;
    int first = -1;
    int second = -1;
    for (int f = 0; f < CForce::kCount; ++f) {
        const int t = troops[static_cast<std::size_t>(f)];
        if (first < 0 || t > troops[static_cast<std::size_t>(first)]) {
            second = first;
            first = f;
        } else if (second < 0 || t > troops[static_cast<std::size_t>(second)]) {
            second = f;
        }
    }
    const int target = adopted.targets[0];
    return (first == setting.force && second == target) || (first == target && second == setting.force);
}

bool CHyoujouExec::ShouldReportHyoujou() const {
    if (!setting.noPlayer) return false;
    const CBushou* player = FindBushou(GetPlayerBushouId());
    const CForce* force = FindBushouForce(player);
    if (player == nullptr || force == nullptr || force->id != setting.force) return false;
    if (setting.playerAbsent || setting.kind == hyoujou_council::kForce) return true;
    if (setting.kind == hyoujou_council::kCorps) return player->gundanId == setting.corps;
    return player->GetCityId() == setting.city;
}

void CHyoujouExec::ReportHyoujou() {
    const int player = GetPlayerBushouId();
    const CBushou* p = FindBushou(player);
    const int host = setting.host;
    const int here = p == nullptr ? -1 : p->GetPresentCityId();
    const CCity* hereCity = FindCity(here);
    const bool foreign = hereCity == nullptr || GetCityForceIdById(here) != setting.force;
    int messenger = kMessengerBushou;
    if (!foreign && !(p->GetLocationKind() != kInCity && AreBushouApart(host, player))) {
        messenger = GetEnvoyBushouById(static_cast<std::uint32_t>(host), here, -1, -1);
    }
    const bool reserved = messenger == 971 || messenger == 972;
    VoteVoice(reserved ? command_voice::kEnvoy971 : 125, messenger, player);
    CMessageManager& args = GetMessageManager();
    const CBushou* h = FindBushou(host);
    const int hostHome = h == nullptr ? -1 : h->GetCityId();
    if (setting.kind == hyoujou_council::kCity) {
        Slots({messenger, messenger, -1, -1, -1});
        args.SetCityArg(hostHome, 0);
        args.SetCityArg(setting.city, 1);
        SayCommandMessage(messenger, 10258);
    } else {
        Slots({messenger, player, host, -1, -1});
        args.SetCityArg(hostHome, 0);
        if (setting.kind == hyoujou_council::kCorps) args.SetGundanArg(setting.corps, 0);
        else args.SetForceArg(setting.force, 0);
        SayCommandMessage(messenger, setting.kind == hyoujou_council::kCorps ? 10259 : 10260);
    }
    if (setting.playerAbsent) Say(messenger, {messenger, player, host, -1, -1}, 10261);
    if (!reserved) VoteVoice(command_voice::kRetainerEnvoy, messenger, player);
    Slots({messenger, player, host, -1, -1});
    args.SetStringArg(GetHyoujouMokuhyouKindName(adopted.kind), 0);
    if (setting.kind == hyoujou_council::kForce) args.SetForceArg(setting.force, 0);
    if (setting.kind == hyoujou_council::kCorps) args.SetGundanArg(setting.corps, 0);
    if (setting.kind == hyoujou_council::kCity) args.SetCityArg(setting.city, 0);
    SayCommandMessage(messenger, setting.kind == hyoujou_council::kForce ? 10264 : setting.kind == hyoujou_council::kCorps ? 10263 : 10262);
    CloseCommandMessages();
    ShowObjective(adopted);
    if (setting.playerAbsent) {
        Tell({player, -1, -1, -1, -1}, 10265);
        CloseCommandMessages();
    }
}
