// The month step of the city technologies: a city whose culture reached the step of its next
// technology gains one, chosen by the player when his post and the technology option make him
// the one who decides, else automatically.
#pragma once

void ProgressCityTech();
