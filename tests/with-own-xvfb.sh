#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own, which ends with it, and exits with the command's
# status. ctest starts the tests that need a real X server through it.
# Usage: tests/with-own-xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail
# shellcheck source=scripts/own_xvfb.sh
source "$(dirname "$0")/../scripts/own_xvfb.sh"
trap stop_own_xvfb EXIT
start_own_xvfb
"$@"
