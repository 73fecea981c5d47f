/*
 * Keeps one process-wide record of the application's inputs; the getter returns a reference to
 * that record, so a later set or reset shows through references already held.
 */
#include "app/graphics_system_services.h"

namespace provisional {

// ---------------------------------------------------------------------------------------------
// The application's inputs

namespace {

GraphicsApplicationInputs g_applicationInputs;

}  // namespace

const GraphicsApplicationInputs& GetGraphicsApplicationInputs() { return g_applicationInputs; }
void SetGraphicsApplicationInputs(const GraphicsApplicationInputs& inputs) { g_applicationInputs = inputs; }
void ResetGraphicsApplicationInputs() { g_applicationInputs = GraphicsApplicationInputs{}; }

}  // namespace provisional
