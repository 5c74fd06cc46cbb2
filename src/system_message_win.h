// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Windows' own text for an error code (a Win32 error or an HRESULT), in the language of the
// installation.
QString system_message(unsigned long code);
