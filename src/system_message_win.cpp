// SPDX-License-Identifier: MIT
#include "system_message_win.h"

#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// Turns a system error code into text for display, or into the code in hexadecimal when Windows
// has no message for it.
QString system_message(unsigned long code)
{
    wchar_t *message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&message), 0, nullptr);
    if (length == 0)
        return u"erreur 0x%1"_s.arg(qulonglong(code), 8, 16, QChar(u'0'));
    // The text is copied before LocalFree releases the buffer; trimmed() drops the line break that
    // system messages end with.
    const QString text = QString::fromWCharArray(message, length).trimmed();
    LocalFree(message);
    return text;
}
