// The month drivers: the steps of an ordinary month, and of the months that also close a quarter
// (April, July, October) or the year (January). Each runs its steps in a fixed order; a step
// sees what every step before it in the same driver did.
#pragma once

void ProcessJanuary();
void ProcessApril();
void ProcessJuly();
void ProcessOctober();
void ProcessOrdinaryMonth();
