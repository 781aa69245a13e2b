#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QVariantList>

// The scene's mouse tables module, loaded into a script engine so the tool
// converts values exactly as the pages do.
class MouseTables {
public:
    MouseTables();
    bool isValid() const { return !m_module.isError() && m_module.isObject(); }
    QString error() const { return m_module.toString(); }

    QJSValue call(const char *function, const QVariantList &arguments = {}) const;
    QJSValue value(const char *name) const { return m_module.property(QLatin1String(name)); }
    QVariantList list(const char *function, const QVariantList &arguments = {}) const;
    int number(const char *function, const QVariantList &arguments = {}) const;

private:
    mutable QJSEngine m_engine;
    QJSValue m_module;
};
