# SPDX-License-Identifier: GPL-2.0-or-later
# The pointer-settings test reads back through GIO itself and must only ever
# see the in-memory settings backend.
set_tests_properties(tst_gsettingspointer PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GSETTINGS_BACKEND=memory")
