// The values CModelData is made of: what the header of a calculation-process file gives, what
// one frame gives, and what the user selected.
//
// Each value owns its records in sized containers: a record count is always its vector's size,
// so a count can never disagree with its array. The per-disk first-index tables hold one entry
// per disk plus one once built (entry d is the first record of disk d, so disk d's records are
// [table[d], table[d + 1])) and are empty until built.
#pragma once

#include "CDataStream.h"
#include "ProcessFileLayout.h"
#include "PostRecords.h"

#include <QtGlobal>

#include <set>
#include <string>
#include <vector>

// The record count of a list as the int every index of the model uses; the reader refuses any
// count that does not fit an int.
template <class Record> int CountOf(const std::vector<Record>& records) { return static_cast<int>(records.size()); }

// The element states of the loaded frame that the header does not hold.
struct CPostFrame
{
    qint64 CurrentStep = 0;
    double CurrentTime = 0;              // s
    double MaxRadius = 0, MinRadius = 0; // largest and smallest disk radius of the frame (m)
    std::vector<CPostBondState> Bonds;   // ordered by Disk1
    std::vector<int> DiskBondStart;
    std::vector<CPostParticleContact> PPContacts; // ordered by Disk1
    std::vector<int> DiskPPContactStart;
    std::vector<CPostFixedLineContact> PFLContacts; // ordered by Disk
    std::vector<int> DiskPFLContactStart;
    std::vector<CPostMovableLineContact> PMLContacts; // ordered by Disk
    std::vector<int> DiskPMLContactStart;
    std::vector<CPostMicroCrack> MicroCracks; // two records per crack, ordered by Disk
    std::vector<int> DiskMicroCrackStart;
};

// What the header of the open file gives: the run settings, the output quantities, and the
// fixed lines, movable lines, disks, bonds and bolts. The lines, disks and bolts also carry the
// state of the loaded frame, which each frame load writes into them.
struct CPostHeader
{
    CPostHeader() { TaskDataBlock.SetByteOrderFlag(1); }

    // The number of disks, the count every disk index of the model is checked against.
    int DiskCount() const { return CountOf(Disks); }

    CDataStream TaskDataBlock; // the task's data block, kept byte for byte
    std::set<std::string> OutputQuantitySet;

    // The run settings as the header lists them (time step and save interval in s, the
    // calculation area's corners in m), at the solver's defaults while no file is open. CPLIT and
    // the custom-variable values are kept and written back, not interpreted.
    ProcessFile::CSettings Settings{.CalculationDynamicGrade = 2,
                                    .ConvergenceValue = 1e-8,
                                    .ConvergenceMonitoringStep = 100,
                                    .TimeStep = 1e-5,
                                    .SaveInterval = 0.01,
                                    .UVI = 50,
                                    .SolverError = 1e-12,
                                    .CustomVariableValues = {}};

    std::vector<CPostFixedLine> FixedLines;
    std::vector<CPostMovableLine> MovableLines;
    std::vector<CPostDisk> Disks;
    std::vector<CPostBond> InitialBonds; // ordered by Disk1
    std::vector<int> DiskInitialBondStart;
    std::vector<CPostBolt> Bolts;
};

// The selected elements, the selection and cutting shapes, and the last values of the selection
// dialogs. A selected list holds the indices of exactly the elements whose Selected flag is 1.
struct CPostSelection
{
    std::vector<int> SelectedDisks; // in selection order
    // The last values of the disk-selection dialogs.
    bool InvertSelection = false, SelectWithinSelection = false;
    double SpanXMin = 0, SpanYMin = 0, SpanXMax = 0, SpanYMax = 0;
    double CircleX = 0, CircleY = 0, CircleRadius = 1.0;
    double RadiusMin = 0, RadiusMax = 0;
    std::vector<int> SelectedFixedLines, SelectedMovableLines, SelectedBolts;
    std::vector<CPostSelectionLine> SelectionLines;
    double ScanVectorX = 0, ScanVectorY = 1.0; // the vector of the selection-line scan
    std::vector<CPostSelectionSquare> SelectionSquares;
    std::vector<CPostSelectionLine> CuttingLines;

    // Empties the lists and the shapes; the dialog values stay.
    void ClearElements()
    {
        SelectedDisks.clear();
        SelectedFixedLines.clear();
        SelectedMovableLines.clear();
        SelectedBolts.clear();
        SelectionLines = {};
        SelectionSquares = {};
        CuttingLines = {};
    }
};

// The first header bond listed under disk1 whose second disk is disk2, or -1. A frame bond
// without one has no stiffness or strength values.
int FindHeaderBond(const CPostHeader& header, int disk1, int disk2);

// The three values as the exports read them: the disk files, the current-frame quantities and
// the line forces are functions of this view (not owned; valid while the values live).
class CPostValues
{
public:
    CPostValues(const CPostHeader& header, const CPostFrame& frame, const CPostSelection& selection)
        : m_header(&header), m_frame(&frame), m_selection(&selection)
    {
    }
    const CPostHeader& Header() const { return *m_header; }
    const CPostFrame& Frame() const { return *m_frame; }
    const CPostSelection& Selection() const { return *m_selection; }
    int FindHeaderBond(int disk1, int disk2) const { return ::FindHeaderBond(*m_header, disk1, disk2); }

private:
    const CPostHeader* m_header;
    const CPostFrame* m_frame;
    const CPostSelection* m_selection;
};
