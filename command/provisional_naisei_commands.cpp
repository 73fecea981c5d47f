/*
 * Holds one flag for the whole program, false until the setter raises it.
 */
#include "command/provisional_naisei_commands.h"

namespace {

bool g_exchangePending = false;

}  // namespace

bool IsVisitExchangePending() { return g_exchangePending; }
void SetVisitExchangePending(bool pending) { g_exchangePending = pending; }
