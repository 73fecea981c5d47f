// Event-history entries of the month steps, dated today. The chronicle keeps 62 bytes of text, so
// a longer message is cut at a character boundary first instead of being dropped.
#pragma once

// In the colour of the officer's force, titled with its name, at his city's map position.
int AddBushouMonthEntry(int officerId, const char* text);
// In the colour of the force, titled with its name, at the given map position.
int AddForceMonthEntry(int forceId, const char* text, int x, int z);
// The text as the chronicle keeps it: at most 62 bytes, whole characters only.
void CutHistoryText(char* dst, unsigned dstSize, const char* text);
