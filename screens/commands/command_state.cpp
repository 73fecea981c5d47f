/*
 * Defines the shared flag's single storage, zero at program start.
 */
#include "screens/commands/command_state.h"

std::uint8_t g_CommandExecuted = 0;
