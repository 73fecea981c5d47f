#include "battle/figures/figure_model.h"

void CUnitMdModelBase::Reset() {
    parent = nullptr;
    parentNode = -1;
    inScene = 0;
    nodesReady = false;
    textureRefresh = false;
}

bool CUnitMdModelBase::GetNodeMatrix(int node, vhgl::S_MATRIX* out) const {
    if (!nodesReady || nodeMatrices == nullptr || node < 0 || node >= nodeCount || out == nullptr) return false;
    *out = nodeMatrices[node];
    return true;
}
