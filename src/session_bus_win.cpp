// SPDX-License-Identifier: MIT
#include "session_bus.h"

// Windows has no session bus, and Qt asks for none there.
void start_no_session_bus()
{ }
