// The test's observer of erasing operations.

#include "platform/graph/graph_testing.h"
#include "platform/graph/kit_state.h"

namespace graph {

namespace detail {

void tellErased(int x1, int y1, int x2, int y2) { kit().eraseObserver->erased(x1, y1, x2, y2); }

}  // namespace detail

void setEraseObserver(EraseObserver* observer) { detail::kit().eraseObserver = observer; }

}  // namespace graph
