// SPDX-License-Identifier: GPL-2.0-or-later
#include "bridge/GSettingsPointer.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <utility>

namespace {

struct SchemaUnref {
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};
struct KeyUnref {
    void operator()(GSettingsSchemaKey *key) const { g_settings_schema_key_unref(key); }
};
struct ObjectUnref {
    void operator()(GSettings *settings) const { g_object_unref(settings); }
};
struct VariantUnref {
    void operator()(GVariant *value) const { g_variant_unref(value); }
};

using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using KeyPtr = std::unique_ptr<GSettingsSchemaKey, KeyUnref>;
using SettingsPtr = std::unique_ptr<GSettings, ObjectUnref>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

constexpr char speedKey[] = "speed";
constexpr char doubleClickKey[] = "double-click";
constexpr char accelProfileKey[] = "accel-profile";

constexpr int slowestSpeed = 1;
constexpr int fastestSpeed = 20;

} // namespace

struct GSettingsPointer::Store {
    SchemaPtr schema;
    SettingsPtr settings;

    // The key only when the schema has it with the value type this code reads
    // and writes; a mismatch would abort inside GIO just like a missing key.
    KeyPtr key(const char *name, const GVariantType *type) const
    {
        if (!g_settings_schema_has_key(schema.get(), name))
            return {};
        KeyPtr found(g_settings_schema_get_key(schema.get(), name));
        if (!g_variant_type_equal(g_settings_schema_key_get_value_type(found.get()), type))
            return {};
        return found;
    }

    bool writable(const char *name, const GVariantType *type) const
    {
        return key(name, type) && g_settings_is_writable(settings.get(), name);
    }

    VariantPtr read(const char *name, const GVariantType *type) const
    {
        if (!key(name, type))
            return {};
        return VariantPtr(g_settings_get_value(settings.get(), name));
    }

    // Takes the floating reference of value.
    bool write(const char *name, GVariant *value)
    {
        const VariantPtr held(g_variant_ref_sink(value));
        const KeyPtr found = key(name, g_variant_get_type(held.get()));
        if (!found || !g_settings_schema_key_range_check(found.get(), held.get()))
            return false;
        if (!g_settings_set_value(settings.get(), name, held.get()))
            return false;
        g_settings_sync();
        return true;
    }
};

GSettingsPointer::GSettingsPointer(const char *schemaId)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return;
    SchemaPtr schema(g_settings_schema_source_lookup(source, schemaId, TRUE));
    // A relocatable schema has no path of its own, and GIO aborts when
    // asked to open one without a path.
    if (!schema || !g_settings_schema_get_path(schema.get()))
        return;
    m_store = std::make_unique<Store>();
    m_store->settings.reset(g_settings_new_full(schema.get(), nullptr, nullptr));
    m_store->schema = std::move(schema);
}

GSettingsPointer::~GSettingsPointer() = default;

bool GSettingsPointer::supports(Setting setting) const
{
    if (!m_store)
        return false;
    switch (setting) {
    case Setting::PointerSpeed:
        return m_store->writable(speedKey, G_VARIANT_TYPE_DOUBLE);
    case Setting::DoubleClick:
        return m_store->writable(doubleClickKey, G_VARIANT_TYPE_INT32);
    case Setting::Acceleration:
        return m_store->writable(accelProfileKey, G_VARIANT_TYPE_STRING);
    case Setting::WheelLines:
        break;
    }
    return false;
}

bool GSettingsPointer::setPointerSpeed(int speed)
{
    if (!m_store || speed < slowestSpeed || speed > fastestSpeed)
        return false;
    const double value = -1.0 + 2.0 * (speed - slowestSpeed) / (fastestSpeed - slowestSpeed);
    return m_store->write(speedKey, g_variant_new_double(value));
}

bool GSettingsPointer::setWheelScrollLines(int)
{
    return false;
}

bool GSettingsPointer::setDoubleClickTime(int milliseconds)
{
    // The schema sets no bound of its own; a time of zero or less would
    // make every double click impossible.
    if (!m_store || milliseconds <= 0)
        return false;
    return m_store->write(doubleClickKey, g_variant_new_int32(milliseconds));
}

// The desktop has no acceleration thresholds; they read as 0 and are ignored
// when written.
bool GSettingsPointer::mouseParameters(MouseParameters &parameters)
{
    if (!m_store)
        return false;
    const VariantPtr profile = m_store->read(accelProfileKey, G_VARIANT_TYPE_STRING);
    if (!profile)
        return false;
    const bool flat = g_str_equal(g_variant_get_string(profile.get(), nullptr), "flat");
    parameters = {0, 0, flat ? 0 : 1};
    return true;
}

bool GSettingsPointer::setMouseParameters(const MouseParameters &parameters)
{
    if (!m_store)
        return false;
    const VariantPtr profile = m_store->read(accelProfileKey, G_VARIANT_TYPE_STRING);
    if (!profile)
        return false;
    const bool accelerated = parameters[2] != 0;
    const bool flat = g_str_equal(g_variant_get_string(profile.get(), nullptr), "flat");
    // Leaves an accelerating profile the user chose ("adaptive") in place.
    if (accelerated != flat)
        return true;
    return m_store->write(accelProfileKey, g_variant_new_string(accelerated ? "default" : "flat"));
}
