/*
 * Keeps one shared panel record and counts its updates, active ones separately.
 */
#include "screens/provisional_main_line_navi.h"

CMainLineNavi& GetMainLineNavi() {
    static CMainLineNavi navi;
    return navi;
}

void UpdateMainLineNavi() {
    CMainLineNavi& navi = GetMainLineNavi();
    ++navi.calls;
    if (navi.active) ++navi.refreshes;
}
