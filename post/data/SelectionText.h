// Filling the %1 and %2 placeholders of the post-processor's selection messages.
#pragma once

#include <QString>

#include <string>

inline std::string FillCount(const char* pattern, long long first)
{
    return QString::fromUtf8(pattern).arg(first).toStdString();
}

inline std::string FillCount(const char* pattern, long long first, long long second)
{
    return QString::fromUtf8(pattern).arg(first).arg(second).toStdString();
}
