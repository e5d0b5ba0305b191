// The kit's one state, its result code and its reset.

#include "platform/graph/kit_state.h"

#include "platform/graph/detail.h"

namespace graph::detail {

Kit& kit() {
    static Kit state;
    return state;
}

void setResult(int code) { kit().result = code; }

}  // namespace graph::detail

namespace graph {

int graphResult() {
    int r = detail::kit().result;
    detail::kit().result = grOk;
    return r;
}

void resetKit() {
    auto& k = detail::kit();
    if (k.open) platform::host().closeGraphics();
    k = detail::Kit{};
    detail::resetText();
    detail::forgetFonts();
}

}  // namespace graph
