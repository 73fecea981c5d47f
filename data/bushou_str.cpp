/*
 * Resets and transfers the texts of one officer text record. Each field is handled with its own
 * sizeof, so a changed array length carries through both Clear and Serialize.
 */
#include "data/bushou_str.h"

#include <cstring>

#include "app/archive.h"
#include "data/text_field.h"

RecordKind CBushouStr::GetKind() const { return RecordKind::BushouStr; }

bool CBushouStr::IsValid() const { return static_cast<std::uint16_t>(id) < kCount; }

void CBushouStr::Clear() {
    if (static_cast<std::uint16_t>(id) >= kCount) id = -1;
    // Whole fields are zeroed, not just their first byte, so no old characters stay behind the
    // terminator.
    std::memset(familyName, 0, sizeof familyName);
    std::memset(givenName, 0, sizeof givenName);
    std::memset(nameReading, 0, sizeof nameReading);
    std::memset(secondName, 0, sizeof secondName);
    std::memset(secondNameReading, 0, sizeof secondNameReading);
    std::memset(profileText, 0, sizeof profileText);
}

// The id is set before Clear because Clear tests it: 149 is kept, 150 ends up invalid.
void CBushouStr::ClearWithId(int newId) {
    id = static_cast<std::int16_t>(newId);
    Clear();
}

bool CBushouStr::Serialize(CArchive& archive) {
    // The order of these calls is the stream layout; swapping two would put stored texts into the
    // wrong fields.
    TransferTextField(archive, familyName, sizeof familyName);
    TransferTextField(archive, givenName, sizeof givenName);
    TransferTextField(archive, nameReading, sizeof nameReading);
    TransferTextField(archive, secondName, sizeof secondName);
    TransferTextField(archive, secondNameReading, sizeof secondNameReading);
    TransferTextField(archive, profileText, sizeof profileText);
    return SerializeExtra(archive);
}
