/*
 * Moves a list of references to or from an archive, leaving the form of each one to
 * STargetRef::Serialize, and takes equal entries off such a list.
 */
#include "march/target_ref_list.h"

#include <cstdint>

#include "app/archive.h"

namespace {
// A saved reference: the 32-bit kind and the 16-bit index.
constexpr std::uint32_t kSavedRefSize = 6;
}  // namespace

bool TransferTargetRefList(CArchive& archive, TargetRefList& list) {
    std::uint32_t count = static_cast<std::uint32_t>(list.size());
    archive.Transfer32(count);
    if (!archive.IsReading()) {
        for (STargetRef& ref : list) {
            if (!ref.Serialize(archive)) return false;
        }
        return !archive.Failed();
    }
    list.clear();
    if (archive.Failed()) return false;
    // Dividing the bytes left avoids the overflow of count * 6. With 20 bytes left, 3 references
    // pass and 4 fail before the list grows.
    if (count > archive.Remaining() / kSavedRefSize) {
        archive.Fail();
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        STargetRef ref;
        if (!ref.Serialize(archive)) {
            list.clear();
            return false;
        }
        // A reference that reads as none is kept, so the list is as long as the count.
        list.push_back(ref);
    }
    return true;
}

void RemoveTargetRefs(TargetRefList& list, STargetRef ref) {
    list.remove_if([&](const STargetRef& entry) { return entry.Kind() == ref.Kind() && entry.Equals(ref); });
}
