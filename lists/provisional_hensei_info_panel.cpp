// Stand-in until the list views are built: the composition panel counts its draws.
#include "lists/provisional_hensei_info_panel.h"

void DrawHenseiInfoPanel(SHenseiInfoPanel& panel) { ++panel.draws; }
