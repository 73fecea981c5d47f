#include "ui/provisional_city_message.h"

#include <string>

#include "app/call_log.h"
#include "ui/message_win.h"

void ShowMessageAtCity(int cityId, const char* text, bool /*wait*/) {
    RecordCall("ShowMessageAtCity " + std::to_string(cityId));
    // The frame's message window always waits for the player.
    GetMessageWin().ShowMessage(text);
}
