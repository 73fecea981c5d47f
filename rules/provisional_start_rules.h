// Provisional: the road-graph rule that the start of a game calls before its own file exists.
// It does the least its callers rely on and goes when the rule that owns it lands.
#pragma once

// Drops every path the node path finder keeps. The path finder keeps none yet (no path is ever
// found), so there is nothing to drop.
void ResetNodePathFinder();
