// SPDX-License-Identifier: MIT
#include "display_server.h"

// Every Windows session has its desktop.
DisplayServerCheck::DisplayServerCheck(int, const char *const *)
{ }

DisplayServerCheck::~DisplayServerCheck() = default;
