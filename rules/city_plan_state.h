// The state of a city's development plan and the byte beside it, as a story event sets them
// before it writes the plan's targets, turns and due day itself.
#pragma once

// Stores the state and the second byte (each as a byte); nothing for a city id outside 0-59.
void SetCityPlanState(int city, int state, int second);
