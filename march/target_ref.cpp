// Target references: the least the game needs until the march logic lands.
#include "march/target_ref.h"

#include "app/archive.h"
#include "march/target_func.h"

STargetRef STargetRef::Officer(std::uint16_t officerId) {
    STargetRef ref;
    if (officerId == kNoIndex) return ref;
    ref.kind_ = TargetKind::Officer;
    ref.recordId_ = officerId;
    return ref;
}

STargetRef STargetRef::Force(std::uint16_t forceId) {
    STargetRef ref = Officer(forceId);
    if (!ref.IsNone()) ref.kind_ = TargetKind::Force;
    return ref;
}

STargetRef STargetRef::Place(CPlaceFunc* place) {
    STargetRef ref;
    if (place == nullptr) return ref;
    ref.kind_ = TargetKind::Place;
    ref.object_ = place;
    return ref;
}

STargetRef STargetRef::Army(CGunzeiFunc* army) {
    STargetRef ref;
    if (army == nullptr) return ref;
    ref.kind_ = TargetKind::Army;
    ref.object_ = army;
    return ref;
}

std::uint16_t STargetRef::Index() const {
    switch (kind_) {
        case TargetKind::Officer:
        case TargetKind::Force:
            return recordId_;
        case TargetKind::Place:
        case TargetKind::Army:
            return object_->GetIndex();
        default:
            return kNoIndex;
    }
}

bool STargetRef::Serialize(CArchive& archive) {
    std::uint32_t kind = static_cast<std::uint32_t>(kind_);
    std::uint16_t index = Index();
    archive.Transfer32(kind);
    archive.Transfer16(index);
    if (!archive.IsReading() || archive.Failed()) return !archive.Failed();
    return Resolve(archive, kind, index);
}

bool STargetRef::SerializeWithKindByte(CArchive& archive) {
    std::uint8_t kind = static_cast<std::uint8_t>(kind_);
    std::uint16_t index = Index();
    archive.Transfer8(kind);
    archive.Transfer16(index);
    if (!archive.IsReading() || archive.Failed()) return !archive.Failed();
    return Resolve(archive, kind, index);
}

bool STargetRef::Resolve(CArchive& archive, std::uint32_t kind, std::uint16_t index) {
    Clear();
    if (kind >= kKindCount) {
        archive.Fail();
        return false;
    }
    if (index == kNoIndex) return true;
    switch (static_cast<TargetKind>(kind)) {
        case TargetKind::Officer:
            *this = Officer(index);
            break;
        case TargetKind::Force:
            *this = Force(index);
            break;
        case TargetKind::Place:
            *this = Place(GetPlaceFunc(index));
            break;
        case TargetKind::Army:
            *this = Army(GetGunzeiFunc(index));
            break;
        default:
            // None, and the graph elements that do not exist yet.
            return true;
    }
    if (IsNone()) archive.Fail();
    return !archive.Failed();
}
