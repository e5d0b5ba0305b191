// One message for every result code.

#include <array>

#include "platform/graph/graph.h"
#include "platform/graph/kit_state.h"

namespace graph {
namespace {

// Turns a result code into readable text, trying the most specific wording first: a message
// completed with detail held in the kit, then the fixed table, then the bare number. The kit is
// read at each call, so the same code can give different text later.
struct Message {
    int code;
    const char* text;
};

// Raise the count when adding an entry: too many won't compile, while too few leave a null text at
// the end.
constexpr std::array<Message, 16> messages{{
    {grOk, "No error"},
    {grNoInitGraph, "Graphics mode has not been started"},
    {grNotDetected, "No graphics display was found"},
    {grFileNotFound, "The driver file was not found"},
    {grInvalidDriver, "The driver is not valid"},
    {grNoLoadMem, "Not enough memory to load the driver"},
    {grNoScanMem, "Not enough memory to fill the shape"},
    {grNoFloodMem, "Not enough memory to flood the area"},
    {grFontNotFound, "The font file was not found"},
    {grNoFontMem, "Not enough memory to load the font"},
    {grInvalidMode, "The mode is not available on this driver"},
    {grError, "Graphics error"},
    {grIOerror, "Graphics input or output error"},
    {grInvalidFont, "The font is not valid"},
    {grInvalidFontNum, "The font number is not valid"},
    {grInvalidVersion, "The driver or font version is not supported"},
}};

}  // namespace

std::string graphErrorMsg(int code) {
    // Not the adapter but the machine's screen: say what would give it one.
    const auto& advice = detail::kit().noDisplayAdvice;
    // Must precede the table search, which would match grNotDetected too; absent or empty advice
    // falls through to that plain text.
    if (code == grNotDetected && detail::kit().noDisplay && advice && !advice->empty())
        return "No graphics display was found: " + *advice;
    const auto& failure = detail::kit().displayFailure;
    if (code == grIOerror && failure && !failure->empty())
        return "Graphics input or output error: " + *failure;
    for (const auto& m : messages)
        if (m.code == code) return m.text;
    // A code missing from the table, say 99, gives "Graphics error number 99".
    return "Graphics error number " + std::to_string(code);
}

}  // namespace graph
