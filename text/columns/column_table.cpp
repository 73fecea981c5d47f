// The text order that every kind's comparator shares.
#include "text/columns/column_table.h"

#include <cstdio>
#include <cstring>

namespace columns {

bool TextBefore(const char* a, const char* b, bool ascending) {
    char first[128];
    std::snprintf(first, sizeof first, "%s", a);
    const int order = std::strcmp(first, b);
    return ascending ? order < 0 : order > 0;
}

}  // namespace columns
