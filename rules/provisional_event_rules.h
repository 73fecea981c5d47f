// Stand-in until the officer rules below are built in full.
// The least of the officer rules that the story-event commands call: each does what the command
// needs of it and no more (no history entries, notices or follow-up steps).
#pragma once

class CBushou;

// Each of the two officers takes the other's place: the records trade every field but their
// own ids. Nothing unless both exist and differ.
void SwapBushouPair(int a, int b);
// Both exist, their sex bytes (0 or 1) differ, they do not carry the same family head, the one
// with sex byte 0 has a free spouse slot while the one with sex byte 1 has no spouse, and both
// are in state 2 or 3.
[[nodiscard]] bool CanBecomeSpouses(int b, int a);
// Takes the officer off post 1-11 when he holds it: he serves on without a post (12) in his
// home city. Nothing for another post or one he does not hold.
void DismissBushouPost(int officer, int post, int city, bool notice, int unused);
// Stores the gauge within 0..255.
void SetBushouGauge(CBushou* officer, int value);
