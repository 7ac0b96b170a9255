// The enlargement solver item's disk generation over its property map: reads the keys into the
// plain settings, runs the generator and writes the disks back. QtCore only.
#pragma once

#include "EnlargeDiskGeneration.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>

struct EnlargeMapGenerationOutcome
{
    EnlargeGenerationStatus status = EnlargeGenerationStatus::Refused;
    QString error; // empty only for Generated
    int diskNum = 0;
};

// Reads PolygonVertData, FractureVertData, Compactness, FractureWidth, FractureWidthType,
// DiskDistributionType, DiskDistributionTypeRmin, DiskDistributionTypeRmax,
// DiskDistributionTypeRMean, DiskDistributionTypeStandardDeviation, DiskDistributionTypePower and
// CustomRModel (texts read as numbers, an unreadable text counting as 0).
CEnlargeGenerationSettings ReadEnlargeGenerationSettings(const QVariantMap& item);

// Generates and, unless refused, writes Disk, DiskNum, DiskREnlarge, TimeStep, VertData and
// PolygonArea, and sets FractureBondVertData (strips kept free) or removes it (plain lines). A
// refusal leaves the map as it was. The seedless form seeds from std::random_device.
EnlargeMapGenerationOutcome GenerateEnlargementDisksInMap(QVariantMap& item, std::uint32_t seed);
// The writing half of the above, for a generation run elsewhere (on a worker thread, say): writes
// the result's keys unless it was refused or cancelled, which leave the map as it was.
EnlargeMapGenerationOutcome ApplyEnlargeGenerationResult(QVariantMap& item, const CEnlargeGenerationResult& r);
EnlargeMapGenerationOutcome GenerateEnlargementDisksInMap(QVariantMap& item);
