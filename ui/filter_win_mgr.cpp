#include "ui/filter_win_mgr.h"

namespace {

CFilterWinMgr g_filterWinMgr;

}  // namespace

CFilterWinMgr* GetFilterWinMgr() { return &g_filterWinMgr; }
void ResetFilterWinMgr() { g_filterWinMgr = CFilterWinMgr{}; }
