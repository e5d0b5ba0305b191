// The kit's one state, its result code and its reset.

#include "platform/graph/kit_state.h"

#include "platform/graph/detail.h"

namespace graph::detail {

LUMENTA_KIT_CONSTINIT Kit kitState;

void setResult(int code) { kit().result = code; }

}  // namespace graph::detail

namespace graph {

int graphResult() {
    auto& k = detail::kit();
    int r = k.result;
    k.result = grOk;
    return r;
}

void resetKit() {
    auto& k = detail::kit();
    if (k.open) platform::host().closeGraphics();
    k = detail::Kit{};
}

}  // namespace graph
