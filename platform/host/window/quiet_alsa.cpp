#include "platform/host/window/quiet_alsa.h"

#include <dlfcn.h>

namespace platform::window {
namespace {

extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void quietAlsa() {
    // The library SDL loads by the same name; it stays loaded, or the handler would go with it.
    static void* const alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignoreAlsaError);
}

}  // namespace platform::window
