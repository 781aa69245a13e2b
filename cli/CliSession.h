// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "bridge/DeviceSettings.h"
#include "bridge/Dialogs.h"
#include "bridge/GSettingsPointer.h"
#include "bridge/MacroBridge.h"
#include "bridge/PointerSettings.h"
#include "device/DeviceOwner.h"
#include "device/Hid_Thread.h"
#include "storage/ProfileStore.h"

#include <QString>
#include <QStringList>

#include <memory>

// Warnings go to standard error; the file a dialog would ask for is given
// on the command line beforehand.
class CliDialogs : public Dialogs {
public:
    QString answer;
    void warning(const QString &title, const QString &text) override;
    QString openFileName(const QString &, const QString &, const QString &) override { return answer; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return answer; }
};

// Everything one run of the tool works with: the same device object,
// profile files, macro library and pointer settings as the window.
class CliSession : public DeviceOwner {
public:
    struct Options {
        bool emulate = false;
        QString stateFile;  // virtual device state shared between runs
    };

    explicit CliSession(const Options &options);
    ~CliSession() override;

    // Reads the catalogue, finds the device and runs the handshake.
    bool connect();
    bool attached() const;
    DeviceEntry servedEntry() const;
    // Waits until the last set command has left.
    void finishCommands();
    // What went wrong with the device since the handshake, in one line;
    // empty when every command reached it.
    QString deviceFailure() const;

    int currentProfile() const { return m_profiles->currentProfile(); }
    void setCurrentProfile(int profile);

    QString deviceCode(uint did) const override;
    void showWarning(const QString &title, const QString &text, const QString &informative) override;
    void requestClose() override { m_handshakeFailed = true; }

    Hid_Thread &hid() { return *m_hid; }
    ProfileStore &profiles() { return *m_profiles; }
    DeviceSettings &settings() { return *m_settings; }
    MacroBridge &macros() { return *m_macros; }
    PointerSettings &pointer() { return *m_pointer; }
    CliDialogs &dialogs() { return m_dialogs; }
    QString workingFolder() const { return m_workingFolder; }

private:
    Options m_options;
    QString m_workingFolder;
    std::unique_ptr<HidBackend> m_backend;
    std::unique_ptr<ProfileStore> m_profiles;
    std::unique_ptr<Hid_Thread> m_hid;
    CliDialogs m_dialogs;
    GSettingsPointer m_system;
    std::unique_ptr<DeviceSettings> m_settings;
    std::unique_ptr<MacroBridge> m_macros;
    std::unique_ptr<PointerSettings> m_pointer;
    CatalogueFile m_catalogue;
    bool m_handshakeFailed = false;
};
