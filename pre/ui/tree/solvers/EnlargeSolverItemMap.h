// The property map of a particle-enlargement solver item: its initial form, the checks before
// an export, and the task record the ".RUD2" file is written from.
//
// Keys: PolygonName, PolygonArea, PolygonVertData (region outline), FractureName,
// FractureVertData, FractureBondVertData (strip outlines, only after a generation with strips),
// Disk (x, y, r per disk), DiskNum, DiskREnlarge, Compactness, FractureWidth, FractureWidthType,
// the distribution keys DiskDistributionType, DiskDistributionTypeRmin, ...Rmax, ...RMean,
// ...StandardDeviation, ...Power, CustomRModel; TimeStep, ConvergenceValue, SolveError (texts),
// SavePostFileType, ConvergenceMonitoringStep, SpecialSetting (ints); GeoShowType 10, VertData
// (eight floats per disk for the view), GeoShow.
#pragma once

#include "SolverItemCommon.h"

#include "CPreEnlargeTaskExport.h"

#include <QVariantMap>

#include <optional>

QVariantMap NewEnlargeSolverMap();

// The first failure of the checks before an export: no disks, then an empty time step,
// convergence value or solve error.
std::optional<CSolverItemFailure> CheckEnlargeSolverMap(const QVariantMap& map);

// The task record from the map, values as they stand (number texts read as doubles; a value that
// does not read counts as 0, a non-finite one stays so that the file writer refuses it).
CPreEnlargeTask EnlargeTaskFromMap(const QVariantMap& map);
