#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pc/pc.h"

// The PC text console. Columns and rows are 1-based; positions are relative to the window.
namespace console {

// Puts the console in its start state: `mode` (a text mode, the machine's setting at start),
// a blank page in attribute 07h unless `initial` gives the page found at start, the cursor
// where `initial` has it, the normal attribute read from the cell under the cursor.
void start(int mode, const platform::TextScreen* initial = nullptr);

int lastMode();           // the current text mode, tall marker included
void textMode(int mode);  // clears, homes, full-screen window, normal attribute
void window(int left, int top, int right, int bottom);  // screen cells; cursor to its corner
void clrScr();              // clear the window in the current attribute, home
void clrEol();              // clear from the cursor to the window's right edge
void gotoXY(int x, int y);  // relative to the window
int whereX();
int whereY();

void textColor(int colour);       // 0..15, clears blink
void textBackground(int colour);  // 0..7
void textAttr(std::uint8_t attr);
std::uint8_t textAttr();

void write(std::string_view cp437);  // wraps at the window's right edge, scrolls the window
void writeChar(std::uint8_t ch);
void writeLn(std::string_view cp437 = {});  // write, then a line end

// Keys: the test does not read; the read does not echo. An extended key is 0, then its code.
bool keyPressed();
std::uint8_t readKey();
void waitForKey();  // blocks until a key is available, without reading it

void delay(int ms);
void sound(int hz);
void noSound();

// The video page, read and written directly (4000 bytes for 80x25, more for 50 rows).
std::span<std::uint8_t> videoPage();
// Tell the host that the page was written directly.
void pageWritten();

platform::TextScreen& screen();  // the whole console state, for hosts and tests

}  // namespace console
