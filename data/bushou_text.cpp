// The texts of an officer: his name parts from the text getters, the composed names in their
// rings, and the highlighted forms in one shared buffer.
#include <cstdio>

#include "data/bushou.h"
#include "text/big5_text.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

// Officers 0-699 have a given-name reading, one text each from 11735 on: officer 699 has text
// 12434.
constexpr int kHistoricalCount = 700;
constexpr int kGivenNameReadingBase = 11735;
constexpr std::size_t kNameBufferSize = 32;

// Joins two texts into a buffer of 32 bytes, cut at a character boundary.
const char* JoinInto(char* buffer, const char* a, const char* b) {
    // Two texts of up to 256 bytes fit whole, so the cut is left to CopyBig5Text, which does not
    // split a two-byte character as snprintf could.
    char joined[2 * 256 + 1];
    std::snprintf(joined, sizeof joined, "%s%s", a, b);
    CopyBig5Text(buffer, kNameBufferSize, joined, kNameBufferSize - 1);
    return buffer;
}

// The highlight markup around a text, in the one shared buffer.
const char* Marked(const char* text) {
    // Each call overwrites the last result, so two marked names cannot be used in one expression;
    // copy the first before asking for the second.
    static char buffer[kNameBufferSize];
    char joined[256 + 16];
    // The markup takes 6 bytes before the text and 2 after. With 31 usable bytes in the buffer, a
    // text of up to 23 bytes keeps both ends.
    std::snprintf(joined, sizeof joined, "\033CJ\033EK%s\033R", text);
    CopyBig5Text(buffer, sizeof buffer, joined, sizeof buffer - 1);
    return buffer;
}

}  // namespace

const char* CBushou::GetFamilyName() const { return GetBushouFamilyName(TextId()); }
const char* CBushou::GetNameReading() const { return GetBushouNameReading(TextId()); }
const char* CBushou::GetGivenName() const { return GetBushouGivenName(TextId()); }

const char* CBushou::GetGivenNameReading() const {
    const int officer = TextId();
    // Without this test another officer would get an unrelated text from beyond the run of
    // readings.
    if (officer < 0 || officer >= kHistoricalCount) return EmptyText();
    return GetGameText(kGivenNameReadingBase + officer);
}

const char* CBushou::GetSecondName() const { return GetBushouNameText2(TextId()); }
const char* CBushou::GetSecondNameReading() const { return GetBushouNameText3(TextId()); }
const char* CBushou::GetFullName() const { return GetBushouName(TextId()); }
const char* CBushou::GetFullReading() const { return GetBushouFullReading(TextId()); }

const char* CBushou::GetFullSecondName() const {
    static char ring[5][kNameBufferSize];
    static int index = 0;
    // Five results stay valid at once; the sixth call reuses the slot of the first.
    index = (index + 1) % 5;
    return JoinInto(ring[index], GetFamilyName(), GetSecondName());
}

const char* CBushou::GetMarkedFamilyName() const { return Marked(GetFamilyName()); }
const char* CBushou::GetMarkedNameReading() const { return Marked(GetNameReading()); }
const char* CBushou::GetMarkedGivenName() const { return Marked(GetGivenName()); }
const char* CBushou::GetMarkedGivenNameReading() const { return Marked(GetGivenNameReading()); }
const char* CBushou::GetMarkedSecondName() const { return Marked(GetSecondName()); }
const char* CBushou::GetMarkedSecondNameReading() const { return Marked(GetSecondNameReading()); }
const char* CBushou::GetMarkedFullName() const { return Marked(GetFullName()); }
const char* CBushou::GetMarkedFullReading() const { return Marked(GetFullReading()); }
// This also uses up one slot of the ring in GetFullSecondName before the text is copied into the
// shared markup buffer.
const char* CBushou::GetMarkedFullSecondName() const { return Marked(GetFullSecondName()); }
