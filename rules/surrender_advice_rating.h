// The rating that a surrender advice carried between two computer forces gets from the side it is
// addressed to: how likely the advice is argued through, which a computer envoy's mission
// measures against the letter's acceptance bar (at or below it: refused).
#pragma once

class CNinmujou;

// The chance (0-100) of the envoy's force's advice against the host's force, argued by the envoy
// force's ruler; 0 when either side has no force. The addressed officer is left as he is. -1 for
// a null letter or a null addressed officer.
[[nodiscard]] int RateKind35Letter(const CNinmujou* letter, int* addressed, int host, int envoyForce);
