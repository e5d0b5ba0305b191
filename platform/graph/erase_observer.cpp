// The test's observer of erasing operations.

#include "platform/graph/detail.h"
#include "platform/graph/graph_testing.h"

namespace graph {

namespace detail {

EraseObserver* eraseObserver = nullptr;

void tellErased(int x1, int y1, int x2, int y2) { eraseObserver->erased(x1, y1, x2, y2); }

}  // namespace detail

void setEraseObserver(EraseObserver* observer) { detail::eraseObserver = observer; }

}  // namespace graph
