#pragma once
// Fonts of the printed page. "Times New Roman" resolves to Liberation Serif,
// "Arial" to Liberation Sans and "Courier" to Liberation Mono, so output
// never depends on which other fonts happen to be installed.
#include <QFont>

#include "engine/printer_surface.h"

QFont PrinterFont(const SurfaceFont& font);
constexpr int DeviceUnitsPerInch = 300;
