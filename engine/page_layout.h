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
