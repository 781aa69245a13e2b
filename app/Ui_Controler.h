// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>

#include "bridge/myQQuickView.h"

class Dialogs;
class Hid_Thread;
class SystemPointer;

// Lets the frameless scene move and close its window and lets native code
// lock the scene's input. Also builds the window's view.
class Ui_Controler : public QObject {
    Q_OBJECT

public:
    Ui_Controler() = default;

    void setup(QWidget *window, Hid_Thread &device, Dialogs &dialogs, SystemPointer &pointer);
    myQQuickView *view() const { return m_view; }
    // How a drag is handed to the window system; tests put a recorder here.
    using SystemMove = std::function<bool(QWindow *)>;
    void setSystemMove(SystemMove systemMove) { m_systemMove = std::move(systemMove); }

public slots:
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    // Called on a press that starts a drag: true when the window system
    // moves the window from here on, false when the scene must move it.
    bool startSystemMove();
    // The USB usage of a key event the scene received, 0 for an unknown key.
    int keyUsage(int nativeScanCode, int qtKey) const;
    void setBusy(int busyTime);
    void setBusy();

private:
    QPointer<QWidget> m_window;
    QPointer<myQQuickView> m_view;
    SystemMove m_systemMove = [](QWindow *window) { return window->startSystemMove(); };
};
