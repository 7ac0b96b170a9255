// KernelPolygonTriangulator: the geometry kernel's hole join and ear clipping, in the form the
// pre-processor's polygon drawable fills closed geometry with.
#pragma once

#include "GL2DSimpleAreaData.h"

VOREX2DView::GL2DPolygonTriangulator KernelPolygonTriangulator();
