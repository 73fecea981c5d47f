// The succession of a force whose ruler has gone: the candidates in kinship order, the player's
// say when the choice falls on his officer, and the new ruler's seat.
#pragma once

#include <vector>

class CBushou;
class CForce;

// The serving officers of the force in kinship order toward its ruler, leaving out those of the
// list (null: none). Returns their number.
int ListSuccessionCandidates(const CForce* force, std::vector<CBushou*>* out, const std::vector<CBushou*>* leaveOut);

// Seats the successor (-1: the first candidate) of the former ruler; an excluded list that
// leaves nobody is ignored. Returns true when a successor was seated.
bool SucceedForceRuler(CForce* force, int formerRuler, int successor, const std::vector<CBushou*>* excluded,
                       bool announce);
bool SucceedForceRulerById(int forceId, int formerRuler, int successor, const std::vector<CBushou*>* excluded,
                           bool announce);
