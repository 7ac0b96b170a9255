// ProgressJob: the worker thread and the progress loop of the GUI thread.
#include "ProgressJob.h"

#include <chrono>
#include <exception>
#include <future>
#include <thread>

CProgressScope::CProgressScope(IPrompt* prompt, const std::string& label, const std::string& cancelText,
                               std::int64_t minimum, std::int64_t maximum)
    : m_prompt(prompt)
{
    if (m_prompt != nullptr)
        m_prompt->BeginProgress(label, cancelText, minimum, maximum);
}

void CProgressScope::End()
{
    if (m_prompt != nullptr)
        m_prompt->EndProgress();
    m_prompt = nullptr;
}

bool WaitForJob(IPrompt& prompt, const ProgressJobWork& job, const std::function<std::int64_t()>& progress)
{
    std::atomic<bool> cancelled{false};
    std::exception_ptr failure;
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::thread worker([&] {
        try
        {
            job(cancelled);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        finished.set_value();
    });
    std::int64_t tick = 0;
    try
    {
        for (;;)
        {
            if (!prompt.SetProgress(progress ? progress() : ++tick))
                cancelled = true;
            if (done.wait_for(std::chrono::milliseconds(25)) == std::future_status::ready)
                break;
        }
    }
    catch (...)
    {
        // A throw while the bar moves (from the prompt, or from an event it let the window
        // process) leaves only once the job has ended: the job works on what the caller owns.
        cancelled = true;
        worker.join();
        throw;
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}

bool RunJobWithProgress(IPrompt& prompt, const std::string& label, const std::string& cancelText,
                        const ProgressJobWork& job)
{
    // A busy bar (no maximum): the ticks of WaitForJob move it.
    const CProgressScope bar(prompt, label, cancelText, 0, 0);
    return WaitForJob(prompt, job);
}
