/*
 * Defines the version value that loads set and saves temporarily override.
 */
#include "data/save_version.h"

std::int32_t LoadedSaveVersion = kCurrentSaveVersion;
