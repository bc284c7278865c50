#pragma once
// The window's own colours: the light palette it was drawn for, every role
// set, so that a dark desktop theme leaves it readable and as it was.
#include <QPalette>

QPalette WindowPalette();
