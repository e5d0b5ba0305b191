#pragma once

// The kit's test sheet: every primitive, fill style, font and write mode on one screen.
namespace testsheet {

// Registers the linked drivers and fonts and opens VGA 640x480 in 16 colours; false when
// the kit refuses.
bool open();
// Draws the whole sheet on the open screen.
void draw();

}  // namespace testsheet
