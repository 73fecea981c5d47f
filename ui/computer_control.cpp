/*
 * Keeps one program-wide switch, off at start, for all callers.
 */
#include "ui/computer_control.h"

namespace {
bool g_computerControl = false;
}  // namespace

bool IsComputerControlOn() { return g_computerControl; }
void SetComputerControlOn(bool on) { g_computerControl = on; }
