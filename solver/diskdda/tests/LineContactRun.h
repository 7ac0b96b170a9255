// Runs a task through the time-step sequence, step by step, on the calling thread: every stage of
// a step, without outputs.
#pragma once

#include "BoundaryTaskCheck.h"
#include "CTimeStepSequence.h"
#include "CTaskModelCheck.h"
#include "CalculationTaskCheck.h"
#include "TaskLoadMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <memory>
#include <omp.h>

namespace LineContactTest
{

class CLineContactRun
{
public:
    // threads: the OpenMP team of the run; one by default, since test processes run side by side
    // and a few disks gain nothing from more.
    explicit CLineContactRun(DiskDDASolver::CTaskModel task, int threads = 1) : m_task(std::move(task))
    {
        omp_set_num_threads(threads);
        // The checks a loaded task passes: the loader's, the boundary values', the calculation's.
        EXPECT_EQ(DiskDDASolver::CheckAndNormaliseTask(m_task), DiskDDASolver::TaskLoadMessages::kSuccess);
        EXPECT_EQ(DiskDDASolver::CheckAndTidyBoundaryTaskValues(m_task), DiskDDASolver::TaskLoadMessages::kSuccess);
        EXPECT_EQ(DiskDDASolver::CheckTaskForCalculation(m_task), "");
        m_sequence = std::make_unique<DiskDDASolver::CTimeStepSequence>(
            m_task, m_control, nullptr,
            [this](const std::function<void(VOREXInterface::CVOREXObserverBase&)>& fn) { fn(m_texts); });
        m_sequence->PrepareCalculation();
        m_sequence->PrepareKernelStages();
    }

    void Step() { m_sequence->RunTimeStep(); }
    void Steps(int n)
    {
        for (int k = 0; k < n; ++k)
            Step();
    }

    DiskDDASolver::CTimeStepSequence& Sequence() { return *m_sequence; }
    DiskDDASolver::CSolverArrays& Arrays() { return m_sequence->Arrays; }
    DiskDDASolver::CLineContactState& State() { return m_sequence->LineContacts(); }
    double Time() const { return m_sequence->CurrentTime(); }
    // The last value of a text row the run sent ("" when never sent).
    std::string Text(const std::string& key) const
    {
        const auto it = m_texts.Rows.find(key);
        return it == m_texts.Rows.end() ? std::string() : it->second;
    }
    // Whether the run counted steps that still left a contact unseen and said so in both places:
    // the state row "达到迭代上限" and the timing report's line of steps taken again.
    bool UnseenStepsSaid()
    {
        const std::string unseen = std::to_string(m_sequence->UnseenContactStepCount());
        return m_sequence->UnseenContactStepCount() > 0 &&
               Text(DiskDDASolver::kIterationCapKey).find("，" + unseen + " 时步留有未检出接触") != std::string::npos &&
               m_sequence->RepeatedStepsLine().find("; " + unseen + " steps still left") != std::string::npos;
    }

private:
    struct CTextRows : VOREXInterface::CVOREXObserverBase
    {
        void SendTextData(const std::string& key, const std::string& value) override { Rows[key] = value; }
        std::map<std::string, std::string> Rows;
    };

    CTextRows m_texts;
    DiskDDASolver::CTaskModel m_task;
    DiskDDASolver::CRunControl m_control;
    std::unique_ptr<DiskDDASolver::CTimeStepSequence> m_sequence;
};

} // namespace LineContactTest
