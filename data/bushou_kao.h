// An officer's portrait. It sits with the officer record because the record itself asks for it
// when a registered officer is written to a save; the lists and the rules read it as well.
#pragma once

class CBushou;

// The portrait id, -1 for none. Officers 994 and 995 show the faces of officers 432 and 374.
// An officer below 1000 shows the face chosen in the officer editor when there is one; else his
// face set's portrait of variant 0 or 1, any other variant choosing by place (0 while he is in
// a unit, else 1).
[[nodiscard]] int GetBushouKaoId(const CBushou* officer, int variant);
