/*
 * Empties a cache entry, setting each held pointer to null before its resource is released, and
 * accepts entries already empty.
 */
#include "ui/portrait_cache_entry.h"

#include "engine/system/resource.h"

namespace {

void Drop(vhgl::CResource*& reference) {
    if (reference == nullptr) return;
    vhgl::CResource* held = reference;
    reference = nullptr;
    (void)held->Release();
}

}  // namespace

void PortraitCacheEntry::Clear() {
    id = -1;
    Drop(fourth);
    for (vhgl::CResource*& reference : resources) Drop(reference);
}
