// A test observer that writes every notification it gets, with its own name, into a shared log.
#pragma once

#include "VOREXPreObserver.h"

#include <functional>
#include <string>
#include <vector>

class RecordingObserver : public VOREXPreObserver
{
public:
    RecordingObserver(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void OnModelReloaded() override { Record("Reloaded"); }
    void OnAllRemoved() override { Record("AllRemoved"); }
    void OnDataChanged() override { Record("DataChanged"); }
    void OnError(int code, const std::string& text) override { Record("Error " + std::to_string(code) + " " + text); }
    void OnGroupCreated(int groupId) override { Record("GroupCreated " + std::to_string(groupId)); }
    void OnNotice(const std::string& text) override { Record("Notice " + text); }

    // Runs once inside the next notification, after it is logged.
    std::function<void()> onNext;

private:
    void Record(const std::string& what)
    {
        m_log.push_back(m_name + ":" + what);
        if (onNext)
        {
            auto action = std::move(onNext);
            onNext = nullptr;
            action();
        }
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};
