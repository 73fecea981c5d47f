/*
 * Keeps the edited face and bytes of one officer and hands the face out only once
 * IsEditorFaceUsable accepts it.
 */
#include "data/bushou_custom.h"

#include "app/archive.h"
#include "data/face_usable.h"

RecordKind CBushouCustom::GetKind() const { return RecordKind::BushouCustom; }

// The cast turns a negative id into 32768 or more, so -1 fails the same test as 1300.
bool CBushouCustom::IsValid() const { return static_cast<std::uint16_t>(id) < kIdLimit; }

void CBushouCustom::Clear() {
    if (static_cast<std::uint16_t>(id) >= kIdLimit) id = -1;
    faceId = -1;
    customByte.fill(0);
}

bool CBushouCustom::Serialize(CArchive& archive) {
    archive.Transfer16(faceId);
    TransferRun(archive, customByte);
    return SerializeExtra(archive);
}

int CBushouCustom::GetFaceId() const { return IsEditorFaceUsable(faceId) ? faceId : -1; }
