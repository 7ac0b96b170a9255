// The property map of a conventional DDA solver item: its two initial forms, the outline of its
// calculation area and the checks that turn it into solver settings before a task export.
//
// Keys (texts hold numbers as typed): GeoShowType 11, GeoShow; CAX1, CAY1, CAX2, CAY2 (area,
// texts); CalculationDynamicGrade, CalSpanContMode (ints); ConvergenceMonitoringStep,
// ConvergenceValue, TimeStep, CPLIT, SolverError (texts); UVI, SpecialSetting, FileOutput,
// SaveInterva (ints); UseCustomVariable (bool), CustomVariable (name, value, ... texts); the
// output choice DiskOutput, DiskRegularGroupId, DiskFreeGroupId, FixedLineOutput,
// FixedLineGroupId, MovableLineOutput, MovableLineGroupId, FieldOutput (ints and int lists);
// VertData, the area outline for the view (16 floats, or none).
#pragma once

#include "SolverItemCommon.h"

#include "CPreDiskDDASolverSettings.h"

#include <QVariantMap>

#include <array>
#include <optional>

// The map of a new item, from default settings.
QVariantMap NewDDASolverMap(const CPreDiskDDASolverSettings& defaults);
// The map of an item made from settings the model holds (a loaded model file). The save interval
// in steps is the settings' own count, or 100 when that is 0 or no file is written.
QVariantMap DDASolverMapFromSettings(const CPreDiskDDASolverSettings& settings);

// Four segments (x, y, x, y) around the area (x1, y1)-(x2, y2); empty when a corner text is empty
// or the area has no width or height.
QList<float> CalculationAreaOutline(const QVariantMap& map);

// The labels of the stop value per CalSpanContMode.
inline constexpr int kCalSpanContModeCount = 3;

// Runs the checks before an export in their order and returns the first failure. Only when all
// pass are the settings written from the map (the output set reset to "BasicData" and the chosen
// quantities). `diskBox` is the disk store's {x min, x max, y min, y max} over the disks' extent.
std::optional<CSolverItemFailure> CheckDDASolverMap(const QVariantMap& map, int diskCount,
                                                    const std::array<double, 4>& diskBox,
                                                    CPreDiskDDASolverSettings& settings);
