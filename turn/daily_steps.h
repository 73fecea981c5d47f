// Three small steps of the day at hour 0: the player's officer may deepen a bond with a
// co-worker of his city work, and the letters whose work the player's officer may join carry a
// help-request mark (stale marks are cleared, one letter per city may be marked a day).
#pragma once

void RollPlayerCoworkerKizuna();
void ClearLetterHelpMarks();
// City 0-59.
void MarkCityLetterHelpRequest(int cityId);
