// What play on the strategic map opens and closes around itself (the screen fade is
// ui/system/fade_filter.h's, the report window ui/system/one_report_win.h's, the officer banner
// ui/system/cut_in_banner.h's).
#pragma once

// For tests: the banner reset.
void ResetPlayWindows();
