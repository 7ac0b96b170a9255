// The property-map keys of the pre-processor's model-tree items, one table per item kind. A map
// key is stored in the project file and read back by its text, so a mistyped literal would read
// an empty value without a word; code names a key only through these constants. A key that two
// kinds share (a group's "MatId" names a material's "MatId") stands in both tables.
//
// Each constant is a character array whose text is its own name (VOREX_PRE_KEY), so it fits both
// the QString parameters of the maps and the plain `const char*` columns of the field tables.
// Some texts carry the spelling the saved files have always had ("ToatlArea", "SaveInterva",
// "CreatType"); they stay as they are.
#pragma once

#define VOREX_PRE_KEY(name) inline constexpr char name[] = #name;

namespace PreKeys
{
// The geometry items (rectangle, circle, ring, polygon, segment set, partition mesh): parameters,
// outline and display keys.
namespace Geo
{
VOREX_PRE_KEY(Area)
VOREX_PRE_KEY(CircleRadius)
VOREX_PRE_KEY(CreatType)
VOREX_PRE_KEY(CustomFaceColor)
VOREX_PRE_KEY(CustomLineColor)
VOREX_PRE_KEY(CustomLineWidth)
VOREX_PRE_KEY(EndAngle)
VOREX_PRE_KEY(GenMeshType)
VOREX_PRE_KEY(GeoShow)
VOREX_PRE_KEY(GeoShowType)
VOREX_PRE_KEY(GeoType)
VOREX_PRE_KEY(InsideCircleRadius)
VOREX_PRE_KEY(LineNum)
VOREX_PRE_KEY(LocationX)
VOREX_PRE_KEY(LocationX2)
VOREX_PRE_KEY(LocationY)
VOREX_PRE_KEY(LocationY2)
VOREX_PRE_KEY(MeshL)
VOREX_PRE_KEY(MeshNum)
VOREX_PRE_KEY(MeshVertData)
VOREX_PRE_KEY(MeshW)
VOREX_PRE_KEY(OutsideCircleRadius)
VOREX_PRE_KEY(RectangleLength)
VOREX_PRE_KEY(RectangleWidth)
VOREX_PRE_KEY(RotationAngle)
VOREX_PRE_KEY(RotationCenterX)
VOREX_PRE_KEY(RotationCenterY)
VOREX_PRE_KEY(SegmentCount)
VOREX_PRE_KEY(StartAngle)
VOREX_PRE_KEY(TempVertData)
VOREX_PRE_KEY(TranslationX)
VOREX_PRE_KEY(TranslationY)
VOREX_PRE_KEY(UseCustomShow)
VOREX_PRE_KEY(VertData)
VOREX_PRE_KEY(Xmax)
VOREX_PRE_KEY(Xmin)
VOREX_PRE_KEY(Ymax)
VOREX_PRE_KEY(Ymin)
} // namespace Geo

// The boundary-condition items: the condition's id and type text and each kind's values.
namespace BC
{
VOREX_PRE_KEY(BCID)
VOREX_PRE_KEY(BCType)
VOREX_PRE_KEY(BeginLoad)
VOREX_PRE_KEY(ConstantPointLoadAverage)
VOREX_PRE_KEY(ConstantPointLoadX)
VOREX_PRE_KEY(ConstantPointLoadY)
VOREX_PRE_KEY(DirectionalityConstraintDisplacement)
VOREX_PRE_KEY(DirectionalityConstraintX)
VOREX_PRE_KEY(DirectionalityConstraintY)
VOREX_PRE_KEY(DirectionalityConstraintYangModulus)
VOREX_PRE_KEY(DisplacementConstraintX)
VOREX_PRE_KEY(DisplacementConstraintY)
VOREX_PRE_KEY(DisplacementConstraintYangModulus)
VOREX_PRE_KEY(EndLoad)
VOREX_PRE_KEY(GravityX)
VOREX_PRE_KEY(GravityY)
VOREX_PRE_KEY(InitDisplacementX)
VOREX_PRE_KEY(InitDisplacementY)
VOREX_PRE_KEY(InitPointLoadAverage)
VOREX_PRE_KEY(InitPointLoadX)
VOREX_PRE_KEY(InitPointLoadY)
VOREX_PRE_KEY(InitRotationVelocity)
VOREX_PRE_KEY(InitVelocityX)
VOREX_PRE_KEY(InitVelocityY)
VOREX_PRE_KEY(LoadVx)
VOREX_PRE_KEY(LoadVy)
VOREX_PRE_KEY(LocationBeginX)
VOREX_PRE_KEY(LocationBeginY)
VOREX_PRE_KEY(LocationEndX)
VOREX_PRE_KEY(LocationEndY)
VOREX_PRE_KEY(TimeLoadData)
VOREX_PRE_KEY(TimeLoadDirectionX)
VOREX_PRE_KEY(TimeLoadDirectionY)
VOREX_PRE_KEY(TimeVelocityData)
VOREX_PRE_KEY(TimeVelocityDirectionX)
VOREX_PRE_KEY(TimeVelocityDirectionY)
VOREX_PRE_KEY(WaveVelocityX)
VOREX_PRE_KEY(WaveVelocityY)
} // namespace BC

// The material items (disk, line, bond, bar element, LBM) and the custom parameter block.
namespace Material
{
VOREX_PRE_KEY(AntiRollingCoefficient)
VOREX_PRE_KEY(BoltType)
VOREX_PRE_KEY(BondCBB)
VOREX_PRE_KEY(BondType)
VOREX_PRE_KEY(Cohesion)
VOREX_PRE_KEY(CustomVariable)
VOREX_PRE_KEY(Density)
VOREX_PRE_KEY(Diameter)
VOREX_PRE_KEY(ElasticFactor)
VOREX_PRE_KEY(FrictionalCoefficient)
VOREX_PRE_KEY(InternalFrictionAngle)
VOREX_PRE_KEY(MatId)
VOREX_PRE_KEY(PoissonRatio)
VOREX_PRE_KEY(Prestress)
VOREX_PRE_KEY(TensileStrength)
VOREX_PRE_KEY(UltimateElongation)
VOREX_PRE_KEY(UseCustomVariable)
VOREX_PRE_KEY(VelocityReductionIndex)
VOREX_PRE_KEY(YieldStrength)
VOREX_PRE_KEY(YoungModulus)
} // namespace Material

// The group items: disk material and free groups, bond groups and micro-cracks, fixed-line, joint,
// rock-bolt and movable-line groups, and their overview panels.
namespace Group
{
VOREX_PRE_KEY(BCIdVec)
VOREX_PRE_KEY(BondLineWidth)
VOREX_PRE_KEY(BondNum)
VOREX_PRE_KEY(BondScaleLength)
VOREX_PRE_KEY(BondScaleWidth)
VOREX_PRE_KEY(CustomBondColor)
VOREX_PRE_KEY(CustomDiskColor)
VOREX_PRE_KEY(CustomLineColor)
VOREX_PRE_KEY(CustomLineWidth)
VOREX_PRE_KEY(DiskNum)
VOREX_PRE_KEY(EndTime)
VOREX_PRE_KEY(FixedLineBCId)
VOREX_PRE_KEY(FixedLineGroupIdVec)
VOREX_PRE_KEY(FixedLineNum)
VOREX_PRE_KEY(FrictionFactor)
VOREX_PRE_KEY(GroupId)
VOREX_PRE_KEY(JointBCId)
VOREX_PRE_KEY(JointGroupIdVec)
VOREX_PRE_KEY(JointNum)
VOREX_PRE_KEY(JointWidth)
VOREX_PRE_KEY(MatId)
VOREX_PRE_KEY(ModeLoad)
VOREX_PRE_KEY(ModeLoadVx)
VOREX_PRE_KEY(ModeLoadVy)
VOREX_PRE_KEY(ModeParameter)
VOREX_PRE_KEY(MovableLineBCId)
VOREX_PRE_KEY(MovableLineGroupIdVec)
VOREX_PRE_KEY(MovableLineNum)
VOREX_PRE_KEY(MoveMode)
VOREX_PRE_KEY(OldBolt)
VOREX_PRE_KEY(PrimaryCrackColor)
VOREX_PRE_KEY(PrimaryCrackNum)
VOREX_PRE_KEY(PrimaryCrackScale)
VOREX_PRE_KEY(PrimaryCrackShow)
VOREX_PRE_KEY(PrimaryCrackWidth)
VOREX_PRE_KEY(RangeXmax)
VOREX_PRE_KEY(RangeXmin)
VOREX_PRE_KEY(RangeYmax)
VOREX_PRE_KEY(RangeYmin)
VOREX_PRE_KEY(Rmax)
VOREX_PRE_KEY(Rmin)
VOREX_PRE_KEY(SaveDiskContact)
VOREX_PRE_KEY(ShearCrackColor)
VOREX_PRE_KEY(ShearCrackNum)
VOREX_PRE_KEY(ShearCrackScale)
VOREX_PRE_KEY(ShearCrackShow)
VOREX_PRE_KEY(ShearCrackWidth)
VOREX_PRE_KEY(StartTime)
VOREX_PRE_KEY(TensileCrackColor)
VOREX_PRE_KEY(TensileCrackNum)
VOREX_PRE_KEY(TensileCrackScale)
VOREX_PRE_KEY(TensileCrackShow)
VOREX_PRE_KEY(TensileCrackWidth)
VOREX_PRE_KEY(ToatlArea)
VOREX_PRE_KEY(UseCustomShow)
VOREX_PRE_KEY(UseModeLoad)
VOREX_PRE_KEY(VertData)
VOREX_PRE_KEY(VertData1)
VOREX_PRE_KEY(VertData2)
VOREX_PRE_KEY(VertData3)
VOREX_PRE_KEY(YoungModulus)
} // namespace Group

// The solver items: the disk DDA solver and the enlargement solver.
namespace Solver
{
VOREX_PRE_KEY(CAX1)
VOREX_PRE_KEY(CAX2)
VOREX_PRE_KEY(CAY1)
VOREX_PRE_KEY(CAY2)
VOREX_PRE_KEY(CPLIT)
VOREX_PRE_KEY(CalSpanContMode)
VOREX_PRE_KEY(CalculationDynamicGrade)
VOREX_PRE_KEY(Compactness)
VOREX_PRE_KEY(ConvergenceMonitoringStep)
VOREX_PRE_KEY(ConvergenceValue)
VOREX_PRE_KEY(CustomRModel)
VOREX_PRE_KEY(CustomVariable)
VOREX_PRE_KEY(Disk)
VOREX_PRE_KEY(DiskDistributionType)
VOREX_PRE_KEY(DiskDistributionTypePower)
VOREX_PRE_KEY(DiskDistributionTypeRMean)
VOREX_PRE_KEY(DiskDistributionTypeRmax)
VOREX_PRE_KEY(DiskDistributionTypeRmin)
VOREX_PRE_KEY(DiskDistributionTypeStandardDeviation)
VOREX_PRE_KEY(DiskFreeGroupId)
VOREX_PRE_KEY(DiskNum)
VOREX_PRE_KEY(DiskOutput)
VOREX_PRE_KEY(DiskREnlarge)
VOREX_PRE_KEY(DiskRegularGroupId)
VOREX_PRE_KEY(FieldOutput)
VOREX_PRE_KEY(FileOutput)
VOREX_PRE_KEY(FixedLineGroupId)
VOREX_PRE_KEY(FixedLineOutput)
VOREX_PRE_KEY(FractureBondVertData)
VOREX_PRE_KEY(FractureName)
VOREX_PRE_KEY(FractureVertData)
VOREX_PRE_KEY(FractureWidth)
VOREX_PRE_KEY(FractureWidthType)
VOREX_PRE_KEY(MovableLineGroupId)
VOREX_PRE_KEY(MovableLineOutput)
VOREX_PRE_KEY(PolygonArea)
VOREX_PRE_KEY(PolygonName)
VOREX_PRE_KEY(PolygonVertData)
VOREX_PRE_KEY(SaveInterva)
VOREX_PRE_KEY(SavePostFileType)
VOREX_PRE_KEY(SolveError)
VOREX_PRE_KEY(SolverError)
VOREX_PRE_KEY(SpecialSetting)
VOREX_PRE_KEY(TimeStep)
VOREX_PRE_KEY(UVI)
VOREX_PRE_KEY(UseCustomVariable)
VOREX_PRE_KEY(VertData)
} // namespace Solver

// The model root and the project's global settings.
namespace Model
{
VOREX_PRE_KEY(ModelCreatTime)
VOREX_PRE_KEY(ModelFilePath)
VOREX_PRE_KEY(ModelInfo)
VOREX_PRE_KEY(ModelSaveTime)
} // namespace Model

// What the pre-processor's view writes into every item it draws: the id of the item's drawable.
namespace View
{
VOREX_PRE_KEY(RenderObjectId)
} // namespace View

// The pre-processor view's display settings: the look of each kind of item drawn in the view's
// look (an item in its own look carries its Custom* keys), the background and the quantity the
// colour bar shows.
namespace ViewSetting
{
VOREX_PRE_KEY(BackgroundBottomColor)
VOREX_PRE_KEY(BackgroundTopColor)
VOREX_PRE_KEY(BackgroundType)
VOREX_PRE_KEY(BondLineWidth)
VOREX_PRE_KEY(BondScaleLength)
VOREX_PRE_KEY(BondScaleWidth)
VOREX_PRE_KEY(BondShow)
VOREX_PRE_KEY(CalculationAreaLineColor)
VOREX_PRE_KEY(CalculationAreaLineWidth)
VOREX_PRE_KEY(EnlargeInitialDiskColor)
VOREX_PRE_KEY(FixedLineWidth)
VOREX_PRE_KEY(GeoMeshFaceColor)
VOREX_PRE_KEY(GeoMeshLineColor)
VOREX_PRE_KEY(GeoMeshLineWidth)
VOREX_PRE_KEY(GeoMeshShowType)
VOREX_PRE_KEY(GeoPolygonFaceColor)
VOREX_PRE_KEY(GeoPolygonLineColor)
VOREX_PRE_KEY(GeoPolygonLineWidth)
VOREX_PRE_KEY(GeoPolygonShowType)
VOREX_PRE_KEY(GeoSegmentColor)
VOREX_PRE_KEY(GeoSegmentWidth)
VOREX_PRE_KEY(MovableLineWidth)
VOREX_PRE_KEY(RockBoltWidth)
VOREX_PRE_KEY(SelectBondColor)
VOREX_PRE_KEY(SelectDiskColor)
VOREX_PRE_KEY(SelectFixedLineColor)
VOREX_PRE_KEY(SelectMovableLineColor)
VOREX_PRE_KEY(SelectRockBoltColor)
VOREX_PRE_KEY(ShowedPhysicalQuantity)
VOREX_PRE_KEY(UnSelectBondColor)
VOREX_PRE_KEY(UnSelectDiskColor)
VOREX_PRE_KEY(UnSelectFixedLineColor)
VOREX_PRE_KEY(UnSelectMovableLineColor)
VOREX_PRE_KEY(UnSelectRockBoltColor)
} // namespace ViewSetting
} // namespace PreKeys

#undef VOREX_PRE_KEY
