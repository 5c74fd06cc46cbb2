#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# The window needs a display server: where the session names none, the program would say so only
# after the install and the build. It says the same itself, and also when the one named does not
# answer.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "Valdremo: aucun affichage auquel se connecter, ni DISPLAY ni WAYLAND_DISPLAY n'est" \
        "défini. Lancez Valdremo depuis une session de bureau." >&2
    exit 1
fi

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/app
exec build/app/Valdremo
