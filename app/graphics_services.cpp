/*
 * Holds one record of service pointers by value; installing replaces the whole record, so a field
 * the caller left unset goes back to null.
 */
#include "app/graphics_services.h"

namespace graphics_services {

// ---------------------------------------------------------------------------------------------
// The graphics-system object

namespace {

GraphicsServices g_graphics;

}  // namespace

const GraphicsServices& GetGraphicsServices() { return g_graphics; }
void InstallGraphicsServices(const GraphicsServices& services) { g_graphics = services; }
void ResetGraphicsServices() { g_graphics = GraphicsServices{}; }

}  // namespace graphics_services
