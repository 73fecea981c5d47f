#include "turn/lesson_visit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "command/command_trace.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "events/match/match_entry.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_learning.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_arrival.h"
#include "rules/city_economy.h"
#include "rules/city_work_services.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "turn/bushou_behavior.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kSkillLimit = 30;
constexpr int kLevelledSkills = 20;
constexpr int kTacticCount = 300;
constexpr int kVisitingKind = 2;
constexpr int kGap = 15;

bool IsPlayer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }
bool IsLeavingLesson() { return frame_services::IsQuitRequested() || StrategyLoopMode >= 3; }
int Tactic(const CBushou& o) { return o.auxId >= 0 && o.auxId < kTacticCount ? o.auxId : -1; }
const char* TacticName(const CBushou& o) { return Tactic(o) >= 0 ? GetTacticsName(Tactic(o)) : ""; }
const char* SubjectName(const CBushou& teacher, int subject) {
    return subject >= 0 && subject < kSkillLimit ? GetSkillName(subject) : TacticName(teacher);
}

void Args(int a, int b) { GetMessageManager().SetBushouArgs(a, b, -1, -1, -1); }
void Speak(int speaker, int messageId) {
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)), 0);
}
void Close() { GetMessageWin().CloseMessage(true); }

struct SPair {
    CBushou* learner = nullptr;
    CBushou* teacher = nullptr;
};
SPair PairOf(const SBushouBehaviorContext& context) {
    const CBushouBehavior* r = context.record;
    if (r == nullptr) return {};
    return {FindBushou(r->GetBushouId(0)), FindBushou(r->GetBushouId(1))};
}

void History(const CBushou& learner, int messageId) {
    int x = 0;
    int z = 0;
    const int city = learner.GetPresentCityId();
    if (city >= 0 && city < 60) GetCityPositionById(city, &x, &z);
    TraceMessageSlots(messageId);
    const std::string text = GetMessage(static_cast<std::uint32_t>(messageId));
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), learner.id, text.c_str(), x, z);
}

}  // namespace

void CheckLessonPartners(SBushouBehaviorContext& context) {
    const SPair p = PairOf(context);
    if (p.learner != nullptr && p.teacher != nullptr) return;
    EndCurrentBushouBehavior(context);
    for (CBushou* o : {p.learner, p.teacher})
        if (o != nullptr && o->GetLocationKind() == kVisitingKind) o->SetLocationKind(0);
}

bool RunLessonDuelTest(SBushouBehaviorContext& context, int subject) {
    const SPair p = PairOf(context);
    if (p.learner == nullptr || p.teacher == nullptr) return false;
    const int l = p.learner->id;
    const int t = p.teacher->id;
    const bool skill = subject >= 0 && subject < kSkillLimit;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    Args(l, t);
    Speak(l, 12248);
    Close();
    DuelRequest request;
    request.Init(l, t, 0, 0, 0, 0, -1, nullptr);
    const MatchResult& r = *request.StartDuel();
    if (!r.valid) return false;
    m.SetStringArg(SubjectName(*p.teacher, subject), 0);
    const bool won = r.result == 0;
    (void)PlaySe(won ? 8 : 10, 1.0f);
    Speak(l, won ? (skill ? 12250 : 12249) : (skill ? 12252 : 12251));
    return won;
}

bool RunLessonDebateTest(SBushouBehaviorContext& context, int subject) {
    const SPair p = PairOf(context);
    if (p.learner == nullptr || p.teacher == nullptr) return false;
    const int l = p.learner->id;
    const int t = p.teacher->id;
    const bool skill = subject >= 0 && subject < kSkillLimit;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    Args(l, t);
    Speak(l, 12253);
    Close();
    const int la = GetBushouEffectiveAbility(p.learner, 2, true);
    const int ta = GetBushouEffectiveAbility(p.teacher, 2, true);
    DebateRequest request;
    request.Init(l, t, 0, 1, 0);
    request.advantage = std::min(std::abs(la - ta) / 10, 10);
    if (request.advantage > 0) request.advantaged = la < ta ? l : t;
    const MatchResult& r = *request.StartDebate();
    if (!r.valid) return false;
    m.SetStringArg(SubjectName(*p.teacher, subject), 0);
    const bool won = r.result == 0;
    (void)PlaySe(won ? 8 : 10, 1.0f);
    Speak(l, won ? (skill ? 12255 : 12254) : (skill ? 12257 : 12256));
    return won;
}

void FinishLesson(SBushouBehaviorContext& context) {
    CBushouBehavior* record = context.record;
    const SPair p = PairOf(context);
    if (record == nullptr || p.learner == nullptr || p.teacher == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    CBushou& L = *p.learner;
    CBushou& T = *p.teacher;
    const int recordId = record->id;
    const int v = record->paramWord[0];
    // A variant outside the four abilities would read and write past them: the lesson ends
    // without effect.
    if (v < 0 || v > 3) {
        EndBushouBehavior(recordId);
        ReturnBushouToCity(L.id, T.id, true);
        return;
    }
    const bool P = IsPlayer(L.id) || IsPlayer(T.id);
    int points = 0;
    int skill = -1;
    int r = TryLearnFromBushou(&points, &skill, L.id, T.id, v);
    CMessageManager& m = GetMessageManager();
    if (P && (r == kLearnSkill || r == kLearnTactic)) {
        const int t1 = GetBushouEffectiveAbility(&T, 1, true);
        const int t2 = GetBushouEffectiveAbility(&T, 2, true);
        const bool lExempt = IsBushouDuelExempt(L.id);
        const bool tExempt = IsBushouDuelExempt(T.id);
        int test = 0;  // 1 duel, 2 debate, 0 none
        if (lExempt || tExempt || t2 - t1 >= kGap) {
            test = t1 - t2 >= kGap && !tExempt ? 0 : 2;
        } else if (t1 - t2 > kGap) {
            test = 1;
        } else {
            test = SeededRandom(100, 1, L.id, T.id, 3, 0, 0) >= 50 ? 2 : 1;
        }
        if (test == 0) {
            r = kLearnNothingMore;
        } else {
            const bool tactic = r == kLearnTactic;
            const int subject = tactic ? kSkillLimit : skill;
            m.ClearArgs();
            Args(T.id, L.id);
            m.SetStringArg(SubjectName(T, subject), 0);
            const int offer = test == 2 ? (tactic ? 12238 : 12242) : (tactic ? 12239 : 12241);
            Speak(T.id, offer);
            m.ClearArgs();
            if (tactic) m.SetStringArgs(TacticName(T), TacticName(L), "");
            else m.SetStringArg(SubjectName(T, subject), 0);
            TraceMessageSlots(tactic ? 12243 : 12244);
            const std::string question = GetMessage(tactic ? 12243 : 12244);
            const std::string first = GetMessage(test == 1 ? 12245 : 12246);
            const std::string second = GetMessage(12247);
            const char* answers[2] = {first.c_str(), second.c_str()};
            const int pick = RunChoiceBox(question.c_str(), 2, answers);
            if (IsLeavingLesson()) return;
            if (pick != 0) {
                (void)PlaySe(9, 1.0f);
                m.ClearArgs();
                Args(L.id, T.id);
                Speak(L.id, 12258);
                r = kLearnNothingMore;
            } else {
                const bool won = test == 1 ? RunLessonDuelTest(context, subject) : RunLessonDebateTest(context, subject);
                if (IsLeavingLesson()) return;
                if (!won) r = kLearnNothingMore;
            }
        }
    }
    if (P && r == kLearnSkill) {
        m.ClearArgs();
        Args(L.id, T.id);
        m.SetStringArg(SubjectName(T, skill), 0);
        Speak(L.id, 12263);
    } else if (P && r == kLearnTactic) {
        m.ClearArgs();
        Args(L.id, T.id);
        m.SetStringArgs(TacticName(T), TacticName(L), "");
        TraceMessageSlots(12259);
        if (GetMessageWin().AskYesNo(GetMessage(12259))) {
            m.SetStringArg(TacticName(T), 0);
            Speak(L.id, 12261);
        } else {
            Speak(L.id, 12260);
            r = kLearnNothingMore;
        }
    }
    static constexpr int kNothing[4] = {12265, 12264, 12266, 12267};
    static constexpr int kClosing[4] = {12269, 12268, 12270, 12271};
    if (P && r == kLearnNothingMore) {
        m.ClearArgs();
        Args(L.id, T.id);
        Speak(L.id, kNothing[v]);
    }
    ChangeBushouIntimacy(&L, &T, kIntimacyRise3, true, true, 0, 0, false);
    if (IsPlayer(T.id)) RunPlayerHelperFollowUp(false, T.id, L.id, false, 0);
    if (P) {
        m.ClearArgs();
        Args(T.id, L.id);
        Speak(T.id, kClosing[v]);
        Close();
    }
    if (r == kLearnTactic) {
        L.auxId = T.auxId;
        if (P) {
            m.ClearArgs();
            m.SetStringArg(TacticName(T), 0);
            History(L, 12262);
        }
    }
    if (skill >= 0 && skill < kSkillLimit && (skill >= kLevelledSkills || L.GetSkillLevel(skill) < 9)) {
        (void)L.AddSkillLevel(skill, 1);
        if (P) {
            m.ClearArgs();
            m.SetStringArg(GetSkillName(skill), 0);
            History(L, 12272);
        }
    }
    if (points > 0) ApplyAbilityExperienceById(v, static_cast<std::uint32_t>(L.id), points, P);
    if (IsPlayer(L.id) && T.id < 1000) {
        auto& marks = GetGameData().player.markedBushou;
        marks[static_cast<std::size_t>(T.id / 8)] = static_cast<std::uint8_t>(marks[static_cast<std::size_t>(T.id / 8)] & ~(1u << (T.id % 8)));
    }
    EndBushouBehavior(recordId);
    ReturnBushouToCity(L.id, T.id, true);
}
