// SPDX-License-Identifier: MIT
#include "desktop_colours.h"

// Qt follows Windows' light or dark mode for apps itself.
DesktopColours::DesktopColours() = default;

DesktopColours::~DesktopColours() = default;
