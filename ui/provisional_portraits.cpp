#include "ui/provisional_portraits.h"

bool DrawBushouFace(CPrimSprt* /*prim*/, int /*faceId*/, const SPrimPoint& /*position*/, const SPrimPoint& /*size*/) {
    return false;
}

bool DrawBushouFaceSmall(CPrimSprt* /*prim*/, int /*faceId*/, const SPrimPoint& /*position*/,
                         const SPrimPoint& /*size*/, int /*slot*/, bool /*mirrored*/) {
    return false;
}
