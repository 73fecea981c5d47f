// A whole corps going over to another force, as a story event has it: the corps names the new
// force, and with it its cities and the officers who serve in them change force; the two forces'
// corps lists are rebuilt. Posts, letters and armies are left as they stand.
#pragma once

// The first and last arguments are not read. Nothing for a corps that is not in use, a force id
// outside 0-59, or the force the corps already belongs to.
void JoinGundanToForce(int unused, int corps, int force, int unused2);
