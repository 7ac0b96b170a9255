// QtCore entry points of the geometry kernel for model-tree items: read the item's property map,
// call the plain generators, return VertData as QList<float>.
#pragma once

#include <QList>
#include <QVariantMap>

#include <random>

namespace Geometry2D
{

// Circle and ring outlines from "StartAngle", "EndAngle", "LocationX", "LocationY",
// "CircleRadius" / "OutsideCircleRadius" and "InsideCircleRadius", "SegmentCount",
// "RotationAngle", "RotationCenterX", "RotationCenterY". The map is only read; a missing key or
// unreadable text counts as 0.
QList<float> MakeCircleVertData(const QVariantMap& item);
QList<float> MakeRingVertData(const QVariantMap& item);

// The partition mesh of "GenMeshType", "Xmin", "Xmax", "Ymin", "Ymax", "MeshL", "MeshW",
// "TranslationX", "TranslationY", "RotationAngle", "RotationCenterX", "RotationCenterY"; writes
// nothing but "MeshNum" and "LineNum". seedCount, when given, receives the Voronoi kind's seeds
// (0 for the other kinds).
QList<float> GeneratePartitionMesh(QVariantMap& item, std::mt19937* engine = nullptr, int* seedCount = nullptr);

} // namespace Geometry2D
