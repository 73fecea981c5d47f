// Word of the player's officer reaching the officers who saw him win: until the rules of how
// officers come to take notice of him are built, the call is only noted in the call log
// ("SpreadPlayerFame <winner> <level> <renown index> <witnesses>").
#pragma once

#include <span>

void SpreadPlayerFame(int winner, std::span<const int> witnesses, int level, int renownIndex);
