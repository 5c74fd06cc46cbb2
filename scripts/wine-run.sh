#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in the prefix that scripts/windows.sh prepared; ctest uses it
# to run the Windows test executables.
exec wine "$@"
