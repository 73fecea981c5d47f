// Provisional: neither the officer records nor the edit data's registered officers carry their
// sex value yet; until they do, every officer reads as sex 0, as a cleared record holds it.
#include "data/content_tables.h"

int GetOfficerSexForFaces(int) { return 0; }
