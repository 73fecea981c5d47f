/*
 * Wraps the history list and the message window for the monthly city steps. The texts are composed
 * from the message manager's current arguments, so a caller sets those first and then asks for the
 * entry or the message.
 */
#include "turn/city_notices.h"

#include <cstddef>

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/labels.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// A history entry keeps 62 bytes of text; a longer one is cut at a character boundary.
constexpr std::size_t kHistoryTextBytes = 62;
constexpr int kFieldBattle = 2;

}  // namespace

bool IsFieldBattleRunning() { return GetGameData().state.sceneMode == kFieldBattle; }

void AddCityHistoryEntry(int cityId, int messageId) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    // One byte more than the text limit, for the closing zero.
    char text[kHistoryTextBytes + 1];
    CopyBig5Text(text, sizeof text, GetMessage(static_cast<std::uint32_t>(messageId)), kHistoryTextBytes);
    char label[4];
    GetCityForceLabel(label, city);
    int x = 0;
    int z = 0;
    GetCityMapPosition(cityId, &x, &z);
    (void)AddJishouEntry(GetGameData().GetDayCount(), GetCityForceColor(city), label, text, x, z);
}

void ShowStepMessage(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

void ShowStepSpeakerMessage(int officerId, int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(officerId, GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

void SetCityMessageArgs(int cityId) {
    // Clearing comes first and drops whatever was set before, so a caller adds its own strings and
    // numbers after this call.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetPlaceArg(cityId);
}
