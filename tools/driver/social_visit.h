// The driver's scripted visit of the relationship screen: the screen opened on the player's
// officer as the map's relationship button opens it, the context menu of a shown officer taken
// (a visit of the first officer, by id, the menu offers one; else the first it offers a
// recruiting of), and the screen left as that entry leaves it.
#pragma once

#include <string>

// Runs the visit; the line the driver prints is in report. False when no entry was taken.
bool RunScriptedSocialVisit(std::string* report);
