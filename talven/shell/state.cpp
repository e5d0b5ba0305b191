// The lesson's one program-wide state.
#include "talven/shell/shell.h"

namespace talven {

State state;

}  // namespace talven
