// The system windows of play on the strategic map (provisional; see play_windows.h).
#include "ui/play_windows.h"

namespace {

constexpr int kNarratorOfficer = 635;
constexpr int kOfficerCount = 1300;

CBushouCutInBanner g_banner;

}  // namespace

void CBushouCutInBanner::Prepare(int id) {
    officer = id >= 0 && id < kOfficerCount ? id : kNarratorOfficer;
    portrait = officer;
    ticks = 0;
    active = true;
}

void CBushouCutInBanner::Reset() {
    active = false;
    officer = -1;
    portrait = -1;
}

CBushouCutInBanner& GetCutInBanner() { return g_banner; }

void ResetPlayWindows() { g_banner = CBushouCutInBanner{}; }
