#include "dialogs/council_select_win.h"

#include <utility>
#include <vector>

#include "app/call_log.h"
#include "screens/commands/select_info_win.h"
#include "stage/overlay/balloon_manager.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"

namespace {

std::function<void()>& HyoujouSelectDouble() {
    static std::function<void()> stand;
    return stand;
}

}  // namespace

void RunHyoujouSelectWindow() {
    RecordCall("Dialog CCmnSelectHyoujouWinBase");
    if (HyoujouSelectDouble()) return HyoujouSelectDouble()();
    CFilterWinMgr* manager = GetFilterWinMgr();
    {
        CCmnSelectHyoujouWin window;
        window.selectionKind = kHyoujouSelectKind;
        window.zoomLevel = kHyoujouSelectZoom;
        window.Open();
        window.SetCandidates(std::vector<CCity*>{}, 0);
        // Without a filter manager the window still runs, only with no caption or guide image.
        if (manager != nullptr) {
            const char* text = GetMessage(kHyoujouSelectCaption);
            (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "",
                               kFilterCaptionLength);
            manager->Caption().captionImage = kHyoujouSelectGuide;
        }
        (void)window.RunModal(true);
        if (manager != nullptr) manager->Caption().captionImage = -1;
        window.Close();
    }
    // The block above has ended, so the window is already destroyed when the balloons are closed.
    GetBalloonManager().CloseAll();
}

void InstallHyoujouSelectWindowDouble(std::function<void()> stand) { HyoujouSelectDouble() = std::move(stand); }
