// CModelDataDialogs: the post-processor window's answer to the model's dialog seam.
//
// Each request of CModelData opens the real dialog of that kind (no parent, modal): the record's
// values go into the dialog's members, ShowValues, exec, and on acceptance ReadValues and back
// into the record. Message boxes of the dialogs go through the window's prompt. GUI thread only.
#pragma once

#include "IModelDataDialogs.h"

class IPrompt;

class CModelDataDialogs : public IModelDataDialogs
{
public:
    // The prompt is not owned and must outlive this object; null leaves each dialog its own.
    explicit CModelDataDialogs(IPrompt* prompt = nullptr) : m_prompt(prompt) {}
    void SetPrompt(IPrompt* prompt) { m_prompt = prompt; }

    bool RunChooser(Dialog dialog, int& operationIndex) override;
    bool RunSpan(Dialog dialog, SpanParameters& values) override;
    bool RunCircle(Dialog dialog, CircleParameters& values) override;
    bool RunRadiusRange(RadiusRangeParameters& values) override;
    bool RunGroupRange(GroupRangeParameters& values) override;
    bool RunInteger(Dialog dialog, int& value) override;
    bool RunDouble(Dialog dialog, double& value) override;
    bool RunScanVector(ScanVectorParameters& values) override;
    bool RunCalculationProcessExport(CalculationProcessExportDialogValues& values) override;

private:
    IPrompt* m_prompt = nullptr;
};
