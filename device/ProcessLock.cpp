// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProcessLock.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString ProcessLock::lockFilePath(const QString &devicePath)
{
    // XDG_RUNTIME_DIR is used only when it names an existing folder.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString name = devicePath;
    // Every character that is not a letter or digit becomes an underscore, so "/dev/hidraw3" gives
    // "_dev_hidraw3".
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return folder + QStringLiteral("/velka-r24/") + name + QStringLiteral(".lock");
}

bool ProcessLock::tryAcquire(const QString &devicePath)
{
    // The file is opened once and kept between attempts; later calls only retry flock.
    if (m_fd < 0) {
        const QString path = lockFilePath(devicePath);
        QDir().mkpath(QFileInfo(path).path());
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // With no lock file this returns true while held() stays false.
        if (m_fd < 0)
            return true;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    // Only contention or an interrupted call reports false; any other flock error closes the file
    // and returns true.
    if (errno != EWOULDBLOCK && errno != EINTR) {
        release();
        return true;
    }
    return false;
}

void ProcessLock::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
