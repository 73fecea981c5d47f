// Whether a face chosen in the officer editor may be used: below 1400, and for the faces below
// 1300 only when the face may be shown; the additional-content faces 1300-1399 always.
#pragma once

[[nodiscard]] bool IsEditorFaceUsable(int faceId);
