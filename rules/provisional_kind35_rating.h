// Stand-in until the diplomacy missions' own ratings are built.
// The rating a surrender advice gets from the side it is addressed to, which a computer envoy's
// mission measures against the letter's acceptance bar (at or below it: refused). For now the
// chance that the advice is argued through against the envoy's force; the addressed officer is
// left as he is.
#pragma once

class CNinmujou;

[[nodiscard]] int RateKind35Letter(const CNinmujou* letter, int* addressed, int host, int envoyForce);
