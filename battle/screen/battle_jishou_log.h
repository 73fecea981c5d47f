// The event log over the battle: the map's log of the newest entries, placed by the minimap at
// the lower right with its history button beside it, and shown whatever the camera's zoom.
#pragma once

#include "screens/mapinfo/jishou_log.h"

class CBattleJishouLogWinBase : public CMainJishouLogWinBase {
public:
    CBattleJishouLogWinBase() { battle = true; }
};
