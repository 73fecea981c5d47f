// The windows of the map screen's heads-up display that the screen holds by value: the system
// buttons, the main command bar, the mission-letter window, the
// minimap, the event log, the key guide, the cursor guide, the guidance window and the target
// windows of a muster and a sortie order.
//
// Each is the least window its later screens build on: it opens, closes, shows and hides like any
// window and keeps the few fields the map screen and its callers read. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "screens/commands/main_command_bar.h"
#include "screens/header_info_win.h"
#include "screens/mapinfo/jishou_log.h"
#include "screens/mapinfo/main_line_navi.h"
#include "screens/mapinfo/target_markers.h"
#include "screens/minimap_win.h"
#include "screens/mission_letter_bar.h"
#include "screens/system_button_win.h"
#include "ui/toolkit/window.h"


// The key guide: opened and closed with the screen; it shows no text.
class CKeyGuideWinBase : public CCmnWindow {};


