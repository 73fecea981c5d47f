// The month drivers: the steps of an ordinary month, and of the months that also close a quarter
// (April, July, October) or the year (January).
#pragma once

void ProcessJanuary();
void ProcessApril();
void ProcessJuly();
void ProcessOctober();
void ProcessOrdinaryMonth();
