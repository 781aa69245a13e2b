/*
 * Loads the mouse tables script module into a private script engine and calls its exported
 * functions by name; arguments go in as script values, and results come back as QJSValue, a
 * variant list or an integer.
 */
#include "MouseTables.h"

MouseTables::MouseTables()
    : m_module(m_engine.importModule(QStringLiteral(":/modules/qml/J2/MouseTables.mjs")))
{
}

QJSValue MouseTables::call(const char *function, const QVariantList &arguments) const
{
    QJSValueList values;
    for (const QVariant &argument : arguments)
        values << m_engine.toScriptValue(argument);
    return m_module.property(QLatin1String(function)).call(values);
}

QVariantList MouseTables::list(const char *function, const QVariantList &arguments) const
{
    return call(function, arguments).toVariant().toList();
}

int MouseTables::number(const char *function, const QVariantList &arguments) const
{
    return call(function, arguments).toInt();
}
