// SPDX-License-Identifier: MIT
#include "system_clipboard.h"
#include "system_message_win.h"

#include <QDeadlineTimer>
#include <QWidget>

#include <chrono>
#include <cstring>
#include <windows.h>

using namespace std::chrono_literals;

namespace {

// Another program may hold the clipboard open for a moment (clipboard managers, remote desktop
// clients, Office do): it is tried again for this long at most, so that the window never stops
// answering for long however long the other program holds on.
constexpr auto busy_clipboard_patience = 300ms;
constexpr DWORD busy_clipboard_retry_ms = 10;

bool open_clipboard_for(HWND window, DWORD &error)
{
    const QDeadlineTimer deadline(busy_clipboard_patience);
    while (!OpenClipboard(window)) {
        error = GetLastError();
        if (deadline.hasExpired())
            return false;
        Sleep(busy_clipboard_retry_ms);
    }
    return true;
}

// The text as CF_UNICODETEXT wants it: in memory that the clipboard takes over, ending in a null.
HGLOBAL unicode_text_memory(const QString &text)
{
    const SIZE_T bytes = (SIZE_T(text.size()) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return nullptr;
    auto *characters = static_cast<wchar_t *>(GlobalLock(memory));
    if (!characters) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(characters, text.utf16(), bytes - sizeof(wchar_t));
    characters[text.size()] = L'\0';
    GlobalUnlock(memory);
    return memory;
}

} // namespace

QString put_on_system_clipboard(QWidget &owner, const QString &text)
{
    DWORD error = ERROR_SUCCESS;
    if (!open_clipboard_for(reinterpret_cast<HWND>(owner.window()->winId()), error))
        return system_message(error);
    const auto give_up = [] {
        const DWORD failure = GetLastError();
        CloseClipboard();
        return system_message(failure);
    };
    if (!EmptyClipboard())
        return give_up();
    HGLOBAL memory = unicode_text_memory(text);
    if (!memory)
        return give_up();
    // Windows makes the other text formats from this one itself. Once set, the memory is the
    // clipboard's.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) {
        const QString failure = give_up();
        GlobalFree(memory);
        return failure;
    }
    CloseClipboard();
    return {};
}
