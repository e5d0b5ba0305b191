#pragma once

// The lesson's main sequence, over its shell and its slides.
namespace talven {

// The whole show, from start-up to the notice; ends through platform::endProgram.
[[noreturn]] void runShow();

}  // namespace talven
