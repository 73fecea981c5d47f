// Stand-in until the camera modules tell their piece view (see provisional_token_view.h).
#include "render/provisional_token_view.h"

namespace {

bool g_pieceViewShown = false;

}  // namespace

bool IsPieceView() { return g_pieceViewShown; }

void SetPieceViewForTest(bool shown) { g_pieceViewShown = shown; }
