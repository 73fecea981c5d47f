// The month step of the captives: officers held in a city for more than 90 days may escape, the
// abler the likelier, and every captive of a city that no force holds goes free. The player hears
// of escapes from the places under him and of escapes of his own people.
#pragma once

void ProcessCaptiveEscapes();

// Days a captive is held before he may escape.
inline constexpr int kCaptiveEscapeDays = 90;
