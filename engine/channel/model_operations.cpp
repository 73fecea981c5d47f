/*
 * Keeps one running count per model operation and passes each call to an optional observer, on the
 * thread that runs the operation.
 */
#include "engine/channel/model_operations.h"

#include <array>
#include <atomic>

namespace vhgl {

namespace {

std::array<std::atomic<std::uint64_t>, kModelOperationCount> g_operationCounts{};
std::atomic<ModelOperationObserver> g_observer{nullptr};

}  // namespace

void SetModelOperationObserver(ModelOperationObserver observer) { g_observer.store(observer); }

std::uint64_t GetModelOperationCount(EModelOperation operation) {
    return g_operationCounts[static_cast<std::size_t>(operation)].load();
}

void ResetModelOperationCounts() {
    for (auto& count : g_operationCounts) count.store(0);
}

void RunModelOperation(EModelOperation operation, CModelObject& model, std::uint64_t first) {
    g_operationCounts[static_cast<std::size_t>(operation)].fetch_add(1, std::memory_order_relaxed);
    // The pointer is loaded once, so clearing the observer from another thread cannot null it
    // between the test and the call.
    if (ModelOperationObserver observer = g_observer.load(); observer != nullptr) observer(operation, model, first);
}

}  // namespace vhgl
