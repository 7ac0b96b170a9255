// ProgressJob: the worker thread and the progress loop of the GUI thread.
#include "ProgressJob.h"

#include <chrono>
#include <exception>
#include <future>
#include <thread>

bool RunJobWithProgress(IPrompt& prompt, const std::string& label, const std::string& cancelText,
                        const std::function<void(const std::atomic<bool>& cancelled)>& job)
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
    // A busy bar (no maximum): each tick is a new value, so the bar processes the window's events.
    prompt.BeginProgress(label, cancelText, 0, 0);
    std::int64_t tick = 0;
    for (;;)
    {
        if (!prompt.SetProgress(++tick))
            cancelled = true;
        if (done.wait_for(std::chrono::milliseconds(25)) == std::future_status::ready)
            break;
    }
    worker.join();
    prompt.EndProgress();
    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}
