// The end of a force: its fall (when it loses its last city or its last serving officer) and its
// submission to another force, which takes its people, treasury and cities.
#pragma once

class CForce;

// The force perishes: the news (unless quiet), the coalition it led or was aimed at, the letters
// against it, every relation and council order toward it, its treasury (to the conqueror's
// force when the conquering corps is valid, else to the market), its officers (released; its
// captives stay captive outside every corps), its gates and cities, its corps and its own
// record. When one force is then left holding every city the game ends. Nothing for null.
void DestroyForce(CForce* force, int conqueringCorpsId, bool quiet);
// The loud form by id; nothing for a force id of 60 or more.
void DestroyForceById(int forceId, int conqueringCorpsId);

// Force a submits to force b: a's treasury and the captives each holds of the other pass over,
// a's officers held elsewhere stay captive under b's ruler's corps, a's corps merge into b's
// ruler's corps (which ends a) and a's former ruler keeps the merit of the rank class his
// service earned. With message the player's officer of a is told. Nothing for a bad or equal id.
void AbsorbForce(int forceA, int forceB, bool merge, bool message);
