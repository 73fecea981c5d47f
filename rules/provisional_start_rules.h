// Provisional: the road-graph and town rules that the start of a game calls before their own
// files exist. Each does the least its callers rely on and goes when the rules that own it land.
#pragma once

// Drops every path the node path finder keeps. The path finder keeps none yet (no path is ever
// found), so there is nothing to drop.
void ResetNodePathFinder();

// The influence of the forces in every town at the start of a game: the shares (each at most 100)
// that the scenario gives the town's four linked cities are summed by the force that holds each
// city, into at most four (force, share) slots in order of first appearance; a fifth force's share
// is dropped. The slots' forces go into the town's four sharing slots (0xFF empty), their sums,
// at most 100, into its four share bytes.
void RebuildTownForceInfluence();
