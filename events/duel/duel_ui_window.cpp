// The duel's windows (see duel_ui_window.h).
#include "events/duel/duel_ui_window.h"

#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "events/duel/duel_manager.h"
#include "events/match/match_entry.h"
#include "render/view_module.h"

namespace ikkiuchi::ui {

bool CHeaderBase::IsRoundHidden() const { return GetDuelManager().opening; }

int CHeaderBase::GetRound() const { return GetDuelManager().round; }

// A side other than 0 is read as the second officer, as Participant also does, so both always
// speak of the same side.
int CHeaderBase::GetOfficer(int side) const {
    return side == 0 ? g_CurrentDuelRequest.first : g_CurrentDuelRequest.second;
}

const event_match::CUnit& CHeaderBase::Participant(int side) const { return GetDuelManager().Side(side == 0 ? 0 : 1); }

}  // namespace ikkiuchi::ui

namespace ikkiuchi {

void CFieldOperateDB::Place() {
    x = 0;
    y = 0;
    width = GetScreenWidth();
    height = GetScreenHeight();
    layer = kDefaultViewLayer;
}

void CFieldOperateDB::Input() {
    // Without a current frame nothing counts as pressed and the input goes through. A press on
    // this control itself passes too, so a drag begun on the arena keeps reaching the camera
    // module.
    const CCmnControl* pressed = GetCurrentFrame() != nullptr ? GetCurrentFrame()->layers.pressed : nullptr;
    if (pressed != nullptr && pressed != this) return;
    HandleCurrentModuleInput();
}

}  // namespace ikkiuchi
