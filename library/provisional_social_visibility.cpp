/*
 * Holds two independent flags, both starting off; setting one leaves the other alone.
 */
#include "library/provisional_social_visibility.h"

std::uint8_t g_PlayerSelectionOpen = 0;

namespace {
bool g_visible = false;
}  // namespace

bool IsSocialWndVisible() { return g_visible; }
void SetSocialWndVisible(bool on) { g_visible = on; }
