/*
 * Cuts a message to the chronicle's length and enters it under the current day count, for an
 * officer at his city's position or for a force at a given one.
 */
#include "rules/month_history.h"

#include "data/game.h"
#include "rules/history.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"

namespace {

constexpr unsigned kHistoryTextBytes = 62;

}  // namespace

void CutHistoryText(char* dst, unsigned dstSize, const char* text) { CopyBig5Text(dst, dstSize, text, kHistoryTextBytes); }

int AddBushouMonthEntry(int officerId, const char* text) {
    // The extra byte leaves room for the terminating zero after 62 bytes of text.
    char cut[kHistoryTextBytes + 1];
    CutHistoryText(cut, sizeof cut, text);
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(FindBushou(officerId), &x, &z);
    return AddBushouJishouEntry(GetGameData().state.dayCount, officerId, cut, x, z);
}

int AddForceMonthEntry(int forceId, const char* text, int x, int z) {
    char cut[kHistoryTextBytes + 1];
    CutHistoryText(cut, sizeof cut, text);
    return AddForceJishouEntry(GetGameData().state.dayCount, forceId, cut, x, z);
}
