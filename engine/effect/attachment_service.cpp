#include "engine/effect/attachment_service.h"

#include "engine/system/system.h"

namespace vhgl {

namespace {
IAttachmentService* g_attachmentService = nullptr;

// Swaps the pointer under the global resource lock; the old service is released outside it.
IAttachmentService* Exchange(IAttachmentService* service) {
    GetGlobalResourceLock().Enter();
    IAttachmentService* old = g_attachmentService;
    g_attachmentService = service;
    GetGlobalResourceLock().Leave();
    return old;
}
}  // namespace

IAttachmentService* AttachmentService() { return g_attachmentService; }

void InstallAttachmentService(IAttachmentService* service) {
    if (service != nullptr) (void)service->AddRef();
    if (IAttachmentService* old = Exchange(service)) (void)old->Release();
}

void ReleaseAttachmentService() {
    if (IAttachmentService* old = Exchange(nullptr)) (void)old->Release();
}

}  // namespace vhgl
