// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "bridge/SystemPointer.h"

#include <memory>

// The pointer settings of the desktop's settings store (GSettings): speed,
// double-click time and the acceleration profile. GIO aborts the process on
// a schema or key that is not installed, so each operation looks up what it
// needs first and fails when it is missing. There is no wheel-lines setting.
class GSettingsPointer final : public SystemPointer {
public:
    explicit GSettingsPointer(const char *schemaId = "org.gnome.desktop.peripherals.mouse");
    ~GSettingsPointer() override;

    bool supports(Setting setting) const override;
    bool setPointerSpeed(int speed) override;
    bool setWheelScrollLines(int lines) override;
    bool setDoubleClickTime(int milliseconds) override;
    bool mouseParameters(MouseParameters &parameters) override;
    bool setMouseParameters(const MouseParameters &parameters) override;

private:
    struct Store;
    std::unique_ptr<Store> m_store; // null when the schema cannot be opened
};
