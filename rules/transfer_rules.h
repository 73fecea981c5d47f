// Moving officers between the cities of a force: whom a ruler or a corps leader may order moved
// and where to, whom and where an officer may propose to move, and the check whether one officer
// may go to one city, with its reason. None changes a record.
#pragma once

#include <vector>

class CBushou;
class CCity;

// Reasons of CheckBushouTransfer (-1: none).
inline constexpr int kTransferKeyRetainer = 1;
inline constexpr int kTransferBondLeftBehind = 2;
inline constexpr int kTransferGundanShares = 3;
inline constexpr int kTransferCityShares = 4;
inline constexpr int kTransferGundanStrength = 5;
inline constexpr int kTransferCityStrength = 6;
inline constexpr int kTransferBonded = 7;

void ListIdouCandidates(std::vector<CBushou*>& out, int orderer, const std::vector<CCity*>& cities);
void ListBushouCommandCities(std::vector<CCity*>& out, int officerId);
void ListIdouTeianCandidates(std::vector<CBushou*>& out, int officerId, const std::vector<CCity*>& cities);
void ListIdouTeianCities(std::vector<CCity*>& out, int officerId);
// Whether X, deciding, lets A's order send D to city B.
bool CheckBushouTransfer(int* reason, int decider, int orderer, int cityId, int moved);
