/*
 * Each run leaves one fixed entry and opens no window.
 */
#include "lists/provisional_jisseki_list.h"

#include "app/call_log.h"

void RunIchiranJissekiList() { RecordCall("AchievementList"); }
