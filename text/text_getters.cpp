// Until the registered officers' text records and the content-pack tables are read here, every
// officer name comes from the game text table.
#include "text/text_getters.h"

#include <cstdio>

#include "text/text_tables.h"

namespace {

constexpr int kOfficerCount = 1300;

const char* OfficerText(int base, int id) {
    if (id < 0 || id >= kOfficerCount) return EmptyText();
    return GetGameText(base + id);
}

// Formats into the next of five 32-byte buffers; names longer than 31 bytes are cut.
struct NameRing {
    char buffer[5][32] = {};
    int index = 0;
    const char* Put(const char* a, const char* b) {
        index = (index + 1) % 5;
        std::snprintf(buffer[index], sizeof buffer[index], "%s%s", a, b);
        return buffer[index];
    }
};

NameRing& NameRingOf(int which) {
    static NameRing rings[2];
    return rings[which];
}

}  // namespace

const char* GetBushouFamilyName(int id) { return OfficerText(6535, id); }
const char* GetBushouGivenName(int id) { return OfficerText(7835, id); }
const char* GetBushouNameText2(int id) { return OfficerText(9135, id); }
const char* GetBushouNameReading(int id) { return OfficerText(10435, id); }
const char* GetBushouNameText3(int id) { return OfficerText(13035, id); }
const char* GetBushouText4(int id) { return OfficerText(14335, id); }

const char* GetBushouName(int id) { return NameRingOf(0).Put(GetBushouFamilyName(id), GetBushouGivenName(id)); }

const char* GetBushouFullReading(int id) {
    return NameRingOf(1).Put(GetBushouNameReading(id), OfficerText(11735, id));
}

const char* MakeForceTitleName(const char* name, bool highlight) {
    static char buffer[32];
    if (name == nullptr) name = "";
    if (highlight) {
        std::snprintf(buffer, sizeof buffer, "\033CJ\033EK%s\033R%s", name, GetSystemText(587));
    } else {
        std::snprintf(buffer, sizeof buffer, "%s%s", name, GetSystemText(587));
    }
    return buffer;
}

const char* MakeGundanName(const char* name) {
    static char buffer[32];
    if (name == nullptr) return EmptyText();
    std::snprintf(buffer, sizeof buffer, "%s%s", name, GetSystemText(588));
    return buffer;
}

const char* MakeGundanNameById(int id) {
    if (id < 0 || id >= kOfficerCount) return EmptyText();
    return MakeGundanName(GetBushouName(id));
}
