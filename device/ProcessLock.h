// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// An advisory lock shared by every process of the program that talks to one
// device: a lock file per device interface, held with flock() for the length
// of one exchange. The kernel drops it when its holder dies, so a lock left
// by a killed process never blocks.
class ProcessLock {
public:
    ProcessLock() = default;
    ~ProcessLock() { release(); }
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    // Lock file for a device interface path, in $XDG_RUNTIME_DIR/velka-r24
    // or, without one, in the per-user data folder.
    static QString lockFilePath(const QString &devicePath);

    // One attempt that never waits. True when this object now holds the
    // lock, and also when no lock file can be made (the in-process lock
    // still orders this process's own exchanges).
    bool tryAcquire(const QString &devicePath);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
