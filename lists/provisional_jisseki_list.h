// Stand-in until the list views are built.
// The achievements list of the system menu. Until the list views are built it
// returns at once (the call is noted in the call log as "AchievementList").
#pragma once

void RunIchiranJissekiList();
