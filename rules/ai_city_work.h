// City-work assignment for computer forces: which official of a city orders a work (searched
// among the city's, the corps' and the force's post-holders in a fixed order, the specialised
// key retainers first and only by their ten-day chance) and which officer of the city does it
// (the largest gain; on equal gains the weaker all-rounder, so that strong officers stay free).
#pragma once

#include <vector>

class CBushou;

// True when a worker was found: the list then holds him alone and gain is his gain.
bool PickBestCityWorker(int* gain, std::vector<CBushou*>& worker, int actorId, int cityId, int workKind, int task,
                        int family);
// The official who orders the work, -1 when none; the list and gain as the successful pick left
// them (emptied and 0 when none).
int PlanCityWorkAssignment(std::vector<CBushou*>& worker, int* gain, int cityId, int workKind, int task);
