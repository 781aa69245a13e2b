#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the suite with ThreadSanitizer into ./build-tsan and runs the threaded tests.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-tsan scripts/build.sh -DVELKA_TSAN=ON
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
for test in tst_transport tst_commands tst_widget; do
    build-tsan/bin/"$test"
done
