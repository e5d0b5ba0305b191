// The closing summaries: the copy lines held until a key, then the verdict and a last key.
#include <string>

#include "install/installer.h"
#include "platform/console/console.h"

namespace install {

// Rows 1 and 3 fill the 51-column window exactly, so the rows are placed, not ended.
void showFailureSummary() {
    console::write("            Press any key...");
    waitForKeyOrCancel();
    console::textAttr(colours::cleared);
    console::clrScr();
    console::textColor(colours::warning);
    const std::string kilobytes = std::to_string(requiredFreeKilobytes);
    writeRow(1, {" Because errors were found, ", seriesName, " may be"});
    writeRow(2, {" improperly installed.  Please check your drives."});
    writeRow(3, {" The SOURCE drive must contain the ", seriesName});
    writeRow(4, {" files, and the DESTINATION drive must have more"});
    writeRow(5, {" than ", kilobytes, " KB of FREE memory."});
    writeRow(6, {" Once you have checked your system, you will need"});
    writeRow(7, {" to run INSTALL again."});
    writeRow(8, {"              Press any key..."});
    waitForKeyOrCancel();
}

void showSuccessSummary() {
    console::write("              Press any key...");
    waitForKeyOrCancel();
    console::textAttr(colours::cleared);
    console::clrScr();
    console::textColor(colours::report);
    writeRow(1, {" ", seriesName, " should now be installed on your"});
    writeRow(2, {" system.  Good luck, and we hope you enjoy using"});
    writeRow(3, {" ", seriesName});
    writeRow(4, {"              Press any key..."});
    waitForKeyOrCancel();
}

}  // namespace install
