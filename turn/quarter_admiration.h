// The quarter step of the officers who look up to the player's officer: those whom his influence
// or his renown clearly outshines may begin to admire him, and admirers he has fallen behind stop.
#pragma once

void ProcessQuarterAdmiration();
