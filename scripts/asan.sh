#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan and runs the whole suite there. Leaks are reported by Qt's and
# GStreamer's own caches at exit too, so leak checking is off; every other
# finding stops the test that found it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-asan scripts/build.sh -DVELKA_ASAN=ON
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure "$@"
