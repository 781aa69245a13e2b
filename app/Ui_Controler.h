#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "bridge/myQQuickView.h"

class Dialogs;
class SystemPointer;

// Lets the frameless scene move and close its window and lets native code
// lock the scene's input. Also builds the window's view.
class Ui_Controler : public QObject {
    Q_OBJECT

public:
    Ui_Controler() = default;

    void setup(QWidget *window, QObject *device, Dialogs &dialogs, SystemPointer &pointer);
    myQQuickView *view() const { return m_view; }

public slots:
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();

private:
    QPointer<QWidget> m_window;
    QPointer<myQQuickView> m_view;
};
