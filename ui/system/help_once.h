// The one-time help: game code calls ShowHelpOnce with a topic where the player first meets a
// situation that has one; the topic's help dialog shows unless the player has seen it.
#pragma once

// Shows the topic (0-54) unless it has been seen; the caption's guide and system buttons are as
// they were afterwards.
void ShowHelpOnce(int topic);

// For tests and the headless driver: a stand-in called in place of ShowHelpOnce's whole work
// (none: the dialog).
using HelpOnceDouble = void (*)(int topic);
void InstallHelpOnceDouble(HelpOnceDouble stand);
[[nodiscard]] HelpOnceDouble GetHelpOnceDouble();
