#pragma once

#include <cstddef>
#include <cstdint>

// Private to the web host: what the page's script (page_bridge.js) does for it. Pointers
// are into the module's memory; the page reads them before the call returns, or, for the
// picture, until the next call that hands it one.
extern "C" {

// True when the page was opened with the test harness switch (?test): a stepped clock,
// key read reports, the samples handed to the audio worklet kept for the test.
int lumenta_page_testing();

// The page's title: the program's name.
void lumenta_page_title(const char* utf8);
// The Unicode character of each code page 437 byte, for the text panel.
void lumenta_page_charset(const std::uint32_t* unicode);
// Shows the canvas at width x height (open) or the text panel (closed).
void lumenta_page_graphics(int open, int width, int height);
// Asks for the picture (indexes into palette, 0xRRGGBB) to be drawn at the next display
// refresh; `now` draws it before returning (the test harness reads it at once).
void lumenta_page_picture(const std::uint8_t* pixels, int width, int height,
                          const std::uint32_t* palette, int colours, int now);
// The text panel: `cells` rows of (character, attribute) in code page 437, and what the
// reader is told of them (UTF-8).
void lumenta_page_text(const std::uint8_t* cells, int columns, int rows, const char* said);
// What the reader is told of the picture (UTF-8): its texts in reading order.
void lumenta_page_said(const char* utf8);

// The oldest key event the page took, or -1 when there is none: the return value has bit 0
// for Alt, bit 1 for Ctrl, bit 2 for Meta; `key` and `code` receive KeyboardEvent's fields,
// `character` the key's character when it is one, else 0.
int lumenta_page_next_key(char* key, int keySize, char* code, int codeSize,
                          std::uint32_t* character);
// Yields to the browser until a key event arrives, or `timeoutMs` passes (negative: no
// timeout).
void lumenta_page_wait_key(int timeoutMs);

// Samples at 48 kHz for the audio worklet; `fresh` starts a stream after a silence. The first
// sample's program time is `aheadMs` after the real time now (negative: before).
void lumenta_page_samples(const float* samples, int count, double firstSample, int fresh,
                          double aheadMs);
// The speaker has been silent long enough for the audio output to stop.
void lumenta_page_audio_idle();

// The test harness's clock: how far the program may run (ms of program time; infinite when
// the harness lets it run), and a wait until the harness moves the limit.
double lumenta_page_step_limit();
void lumenta_page_step_wait();
// The program read the first code of a key at program time `now`.
void lumenta_page_key_read(double now);

// The program ended with `code`.
void lumenta_page_finish(int code);
}
