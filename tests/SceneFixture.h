// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The window with its real bridge on the virtual mouse, in a working folder,
// and the ways the scene tests reach into its scene.

#include "FakeDialogs.h"
#include "FakeSystemPointer.h"
#include "app/Widget.h"
#include "bridge/myQQuickView.h"
#include "emulator/VirtualDevice.h"
#include "storage/ProfileStore.h"

#include <QDebug>
#include <QDir>
#include <QJSValue>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSettings>
#include <QStringList>
#include <QTest>

#include <memory>

// A list the scene answers, as numbers.
inline QList<int> ints(const QVariant &value)
{
    QList<int> out;
    for (const QVariant &v : value.toList())
        out << v.toInt();
    return out;
}

inline QByteArray bytes(const QList<int> &values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The action lines of a macro file in the working folder, read apart from
// the program.
inline QStringList fileLines(const QString &macroName)
{
    const QSettings file(QStringLiteral("modules/macro/%1.bin").arg(macroName), QSettings::IniFormat);
    QStringList lines;
    for (int n = 0; n < file.value(QStringLiteral("config/total")).toInt(); ++n)
        lines << file.value(QStringLiteral("macro/%1").arg(n)).toString();
    return lines;
}

// Calls a function of a scene object with QVariant arguments, as QML
// declares them.
template <typename... Args>
QVariant callFunction(QObject *object, const char *function, const Args &...arguments)
{
    QVariant result;
    if (!QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                   Q_ARG(QVariant, QVariant::fromValue(arguments))...))
        qWarning() << "cannot call" << function;
    return result;
}

class Scene {
public:
    // The window is made with `folder` as the working folder.
    explicit Scene(const QString &folder)
    {
        QDir::setCurrent(folder);
        window = std::make_unique<Widget>(AppServices{device, dialogs, pointer});
    }

    myQQuickView &view() const { return window->view(); }
    QQuickItem *root() const { return view().rootObject(); }

    template <typename T = QObject>
    T *find(const QString &name) const
    {
        T *found = root()->findChild<T *>(name);
        if (!found)
            qWarning() << "no scene object" << name;
        return found;
    }
    QObject *find(const char *name) const { return find(QLatin1String(name)); }

    // Runs script with scope as its scope object: its properties and
    // functions are in reach without qualification. A script error is kept
    // in `errors` for NO_SCRIPT_ERRORS.
    QVariant eval(QObject *scope, const QString &script) { return eval(view().rootContext(), scope, script); }
    QVariant eval(QQmlContext *context, QObject *scope, const QString &script)
    {
        QQmlExpression expression(context, scope, script);
        const QVariant result = expression.evaluate();
        if (expression.hasError())
            errors << script + ": " + expression.error().toString();
        return result.userType() == qMetaTypeId<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
    }
    QVariant on(const QString &name, const QString &script) { return eval(find(name), script); }
    QVariant on(const char *name, const QString &script) { return eval(find(name), script); }
    QVariant onRoot(const QString &script) { return eval(root(), script); }

    // Until no exchange with the mouse holds the device lock.
    bool waitIdle() { return QTest::qWaitFor([this] { return !window->hid().deviceLockTaken(); }, 5000); }

    QSettings &profile() const { return view().profiles().current(); }

    VirtualDevice device;
    FakeDialogs dialogs;
    FakeSystemPointer pointer;
    std::unique_ptr<Widget> window;
    QStringList errors;
};

#define NO_SCRIPT_ERRORS(scene) QVERIFY2((scene).errors.isEmpty(), qPrintable((scene).errors.join('\n')))
