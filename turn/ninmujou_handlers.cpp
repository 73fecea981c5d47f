#include "turn/ninmujou_handlers.h"

namespace {

std::vector<int> g_ran;

}  // namespace

void RunNinmujouHandler(int letterId) { g_ran.push_back(letterId); }

std::vector<int>& RanNinmujouHandlers() { return g_ran; }
