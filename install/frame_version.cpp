// The series needs DOS 3.0: an older DOS gets a warning and the choice to stop or go on.
#include <string>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/runner/runner.h"

namespace install {

void checkDosVersion() {
    dos::Version version = dos::getVersion();
    if (version.major >= 3) return;

    console::writeLn("                            WARNING!");
    console::write("     The program ");
    console::write(seriesName);
    console::writeLn(" requires DOS version 3.0 or newer.");
    console::writeLn("     INSTALL also requires DOS version 3.0 or newer.");
    console::write("     It has detected version ");
    console::write(std::to_string(version.major) + "." + std::to_string(version.minor));
    console::writeLn(".");
    console::write("     Do you wish to attempt to install ");
    console::write(seriesName);
    console::write("(Y/N):  ");

    for (;;) {
        std::uint8_t key = console::readKey();
        if (key == 0) {
            console::readKey();  // Alt-Q is not offered before the installer has started
        } else if (key == 'N' || key == 'n') {
            // The user's console is deliberately not restored here.
            platform::endProgram(platform::exitcode::ended);
        } else if (key == 'Y' || key == 'y') {
            console::writeLn();
            console::writeLn();
            console::write("     ");
            console::write(seriesName);
            console::write(" and/or INSTALL may crash!!!");
            console::write("      Press any key...");
            waitForKeyOrCancel();
            return;
        }
    }
}

}  // namespace install
