// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// A private copy of the command-line tool in a temporary folder, so that its
// modules/ folder (profiles seeded from the shipped default, macros) belongs
// to one test. Runs it against the virtual mouse.
class ToolFolder {
public:
    // Unprivileged runs need a user that file permissions apply to.
    static constexpr uid_t nobody = 65534;

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    ToolFolder()
        : m_dir(std::make_unique<QTemporaryDir>())
    {
        program = m_dir->filePath(QStringLiteral("velka-r24-cli"));
        settings = m_dir->filePath(QStringLiteral("modules/setting"));
        macros = m_dir->filePath(QStringLiteral("modules/macro"));
        ok = QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24-cli"), program)
            && QDir().mkpath(settings) && QDir().mkpath(macros)
            && QFile::copy(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"),
                           settings + QStringLiteral("/pD.bin"));
    }

    QString path(const QString &name) const { return m_dir->filePath(name); }

    QProcess *start(const QStringList &arguments, bool unprivileged = false) const
    {
        auto *process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
        process->setProcessEnvironment(environment);
        if (unprivileged && ::geteuid() == 0)
            process->setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                    ::_exit(125);
            });
        process->start(program, QStringList{QStringLiteral("--emulate")} + arguments);
        return process;
    }

    Run run(const QStringList &arguments, bool unprivileged = false) const
    {
        std::unique_ptr<QProcess> process(start(arguments, unprivileged));
        Run result;
        if (!process->waitForFinished(60000)) {
            process->kill();
            process->waitForFinished();
            return result;
        }
        result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        result.out = QString::fromUtf8(process->readAllStandardOutput());
        result.err = QString::fromUtf8(process->readAllStandardError());
        return result;
    }

    // Hands the whole folder to the unprivileged user, so that only the
    // permissions a test takes away are missing.
    bool handToNobody() const
    {
        if (::geteuid() != 0)
            return true;
        return ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0 && chownTree(m_dir->path());
    }

    QString program;
    QString settings;
    QString macros;
    bool ok = false;

private:
    static bool chownTree(const QString &path)
    {
        if (::lchown(QFile::encodeName(path).constData(), nobody, nobody) != 0)
            return false;
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            for (const QFileInfo &entry : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (!chownTree(entry.filePath()))
                    return false;
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};
