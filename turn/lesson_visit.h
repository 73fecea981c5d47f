// A lesson under another officer (scheduled action kind 21): the learner (slot 0) studies the
// ability the record names under the teacher (slot 1). On the due day he gains experience and may
// pick up one of the teacher's skills or his tactic, put to a duel or a debate when the player's
// officer takes part. The lesson ends early when either partner is gone.
#pragma once

struct SBushouBehaviorContext;

void CheckLessonPartners(SBushouBehaviorContext& context);
void FinishLesson(SBushouBehaviorContext& context);
// Subject: a skill id below 30, else the teacher's tactic. True when the learner won.
[[nodiscard]] bool RunLessonDuelTest(SBushouBehaviorContext& context, int subject);
[[nodiscard]] bool RunLessonDebateTest(SBushouBehaviorContext& context, int subject);
