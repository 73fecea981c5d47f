/*
 * Sets the caption's guide image and shows or hides the filter's system buttons to match, doing
 * nothing when there is no filter manager.
 */
#include "editor/edit_anime_win.h"

#include "ui/system/filter_win_mgr.h"

namespace {

constexpr int kEditorGuideLimit = 139;

}  // namespace

void SetEditorGuide(int guide) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    manager->Caption().captionImage = guide;
    manager->SystemButtons().ShowButtons(guide >= 0 && guide < kEditorGuideLimit);
}
