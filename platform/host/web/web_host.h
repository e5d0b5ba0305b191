#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace platform {

// The lesson in a web page: the picture on a canvas, keys from the page's keyboard events,
// the speaker through the page's audio worklet, the text console in a panel of the page.
// Waits yield to the browser. `title` names the page; `page` is the console's, which the text
// panel shows; `sound` is what the speaker plays.
std::unique_ptr<Host> makeWebHost(std::string title, const TextScreen& page, SoundStream& sound);
// Tells the page that the program ended with `code`, after the host is closed or when it
// never opened (a bad setting).
void webProgramEnded(int code);

}  // namespace platform
