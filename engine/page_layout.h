#pragma once
// The page body, shared by the page frame, the renderer and the file printers.
#include <cstdint>

// The frame drawn round the body in canvas mode.
constexpr int FrameLeft = 300;
constexpr int FrameTop = 75;
constexpr int FrameRight = 2400;
constexpr int FrameBottom = 3075;
// Buffer lines on a page; TotalPages is counted with the same figure.
constexpr int16_t LinesPerPage = 57;
// Left edge of the body text in canvas mode, just inside the frame.
constexpr int TextLeft = 325;
// Glyphs of the body end here, just inside the frame; a line that would pass
// it goes on in the next row.
constexpr int BodyRight = FrameRight - 10;
// Line numbers, and a continuation row's mark, end here.
constexpr int NumberRight = 285;
// The procedure box round a heading's rows: from x 320, 5 above a row to a
// line step below it, and never past the frame.
constexpr int BoxLeft = 320;
constexpr int BoxAbove = 5;
constexpr int BoxBelow = 52;
constexpr int BoxRightLimit = FrameRight - 5;
// Text mode: a line number right-aligned in this many characters of Courier.
constexpr int NumberField = 9;
