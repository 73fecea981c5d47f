/*
 * Changes reference counts, picking the plain or the locked path by asking the object itself.
 * AddRef and Release are not virtual, so the base versions test IsThreadSafe; a call through a
 * CResource reference thus still takes the global lock for a thread-safe object.
 */
#include "engine/system/resource.h"

#include "engine/system/system.h"

namespace vhgl {

CResource::~CResource() = default;

bool CResource::IsThreadSafe() const { return false; }

std::int32_t CResource::AddRef() {
    if (IsThreadSafe()) return CSafeResource::LockedAddRef(*this);
    return ++refCount_;
}

std::int32_t CResource::Release() {
    if (IsThreadSafe()) return CSafeResource::LockedRelease(*this);
    const std::int32_t count = --refCount_;
    if (count == 0) OnLastRelease();
    return count;
}

CSafeResource::~CSafeResource() = default;

bool CSafeResource::IsThreadSafe() const { return true; }

std::int32_t CSafeResource::AddRef() { return LockedAddRef(*this); }

std::int32_t CSafeResource::Release() { return LockedRelease(*this); }

std::int32_t CSafeResource::LockedAddRef(CResource& resource) {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    return ++resource.refCount_;
}

std::int32_t CSafeResource::LockedRelease(CResource& resource) {
    std::int32_t count;
    {
        // The lock object is chosen once: the system's own release may end the system.
        platform::CriticalSectionGuard guard(GetGlobalResourceLock());
        count = --resource.refCount_;
    }
    // Tests the local copy: once the lock is left, another thread's release may already have
    // destroyed the object.
    if (count == 0) resource.OnLastRelease();
    return count;
}

}  // namespace vhgl
