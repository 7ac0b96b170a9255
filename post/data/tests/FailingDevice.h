// A write-only device that fails once more than its first `limit` bytes are written, for the
// writers' failure tests.
#pragma once

#include <QIODevice>

// A device that accepts only its first `limit` bytes.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (m_written + size > m_limit)
            return -1;
        m_written += size;
        return size;
    }

private:
    qint64 m_limit, m_written = 0;
};
