/*
 * Forwards the console's tone calls to the speaker, frequency unchanged.
 */
#include "platform/console/console.h"
#include "platform/speaker/speaker.h"

namespace console {

void sound(int hz) { speaker::sound(hz); }
void noSound() { speaker::noSound(); }

}  // namespace console
