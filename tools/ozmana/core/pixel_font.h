// A small built-in font for the labels the analyser draws into its pixels,
// so that the PNG of qvxinfo --blocks and the window of OzmAna carry the
// same text without a font of the system.
#pragma once

#include <string>

#include "tools/qvxinfo/chart_pixels.h"

// Glyphs are 5 x 8 cells (the last row for descenders) with one cell of
// space after each; scale draws a cell as scale x scale pixels.
const int kGlyphColumns = 5, kGlyphRows = 8, kGlyphAdvance = 6;

int TextWidth(const std::string &text, int scale);
int TextHeight(int scale);

// Draws text with its top-left corner at (left, top); what falls outside the
// picture is left out. Characters without a glyph are drawn as "?".
void DrawText(ChartPixels *pixels, int left, int top, const std::string &text, int scale, ChartColour colour);
