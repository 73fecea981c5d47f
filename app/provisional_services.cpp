/*
 * Keeps one copy of the graphics services, with a null lock and a null texture function until
 * something is installed; an install replaces both members together, and the reference handed out
 * earlier shows the new values.
 */
#include "app/provisional_services.h"

namespace provisional {

// ---------------------------------------------------------------------------------------------
// The graphics-system object

namespace {

GraphicsServices g_graphics;

}  // namespace

const GraphicsServices& GetGraphicsServices() { return g_graphics; }
void InstallGraphicsServices(const GraphicsServices& services) { g_graphics = services; }
void ResetGraphicsServices() { g_graphics = GraphicsServices{}; }

}  // namespace provisional
