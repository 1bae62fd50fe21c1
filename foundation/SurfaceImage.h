#pragma once
// What a window paints: a QImage of a surface, top row first, indexed through the surface's
// colour table at 8 bits, blue-green-red at 24.
#include <cstdint>

#include <QImage>

#include "DIBSection.h"

// The rectangle of the surface at column X, row Y (counted from its top-left corner, no origin),
// cut to the surface; a null image when nothing of it lies on the surface.
QImage SurfaceImage(const TDIBSection& Surface, int32_t X, int32_t Y, int32_t W, int32_t H);
QImage SurfaceImage(const TDIBSection& Surface);
