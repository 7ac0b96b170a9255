// CModelData: what the "导出计算过程数据" dialog opens with: the open file's save interval,
// frame range, the step and time of its first and last frames, the quantities it holds and the
// proposed target. The accepted choices go to the subset export.
#include "CModelData.h"

#include "CModelDataSubsetExport.h"

namespace
{
// The leading step and time of a frame block; a value that is not there leaves its field.
void ReadStepAndTime(CDataStream& block, qint64& step, double& time)
{
    block.SetByteOrderFlag(1);
    std::int64_t s = 0;
    double t = 0;
    if (block.ReadInt64(s))
    {
        step = s;
        if (block.ReadDouble(t))
            time = t;
    }
}
} // namespace

CalculationProcessExportDialogValues CModelData::CalculationProcessExportDefaults()
{
    CalculationProcessExportDialogValues values;
    values.TimePerFrame = m_Header.Settings.SaveInterval;
    values.StepsPerFrame =
        m_Header.Settings.TimeStep != 0 ? m_Header.Settings.SaveInterval / m_Header.Settings.TimeStep : 0;
    values.LastFrame = m_FileReader.GetFrameCount() - 1;
    CDataStream block;
    if (m_FileReader.ReadFrameBlock(0, block))
        ReadStepAndTime(block, values.FirstStep, values.FirstTime);
    if (m_FileReader.ReadLastFrameBlock(block))
        ReadStepAndTime(block, values.LastStep, values.LastTime);
    values.QuantityFlags = SubsetExportQuantityFlags(*this);
    values.DefaultPath = SubsetExportDefaultPath(*this);
    values.OpenFilePath = m_strFilePathName;
    CalculationProcessSubsetChoices& choices = values.Choices;
    choices.StartFrame = 0;
    choices.EndFrame = values.LastFrame;
    choices.Interval = 1;
    for (int q = 0; q < kSubsetExportQuantityCount; ++q)
        if (values.QuantityFlags[static_cast<std::size_t>(q)] == 1)
            choices.QuantityIndices.push_back(q);
    choices.OutputPath = values.DefaultPath;
    return values;
}
