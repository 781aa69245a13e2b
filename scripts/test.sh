#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is needed, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Here a compiler warning fails the build.
scripts/build.sh -DVELKA_WERROR=ON
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure
