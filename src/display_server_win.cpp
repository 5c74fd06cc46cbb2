// SPDX-License-Identifier: MIT
#include "display_server.h"

// Every Windows session has its desktop.
QString missing_display_server(int, const char *const *)
{
    return {};
}
