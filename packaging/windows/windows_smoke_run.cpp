// SPDX-License-Identifier: MIT
// Starts a deployed Valdremo.exe, waits for its window "Valdremo", closes it as the window's
// close button does, and exits with 0 only if the program then ended with status 0.
// Plain Win32 and linked statically, so that it needs nothing from the folder it checks.
#include <cstdio>
#include <string>
#include <windows.h>

struct Search
{
    DWORD process_id;
    HWND window;
};

static BOOL CALLBACK find_main_window(HWND window, LPARAM search_address)
{
    auto *search = reinterpret_cast<Search *>(search_address);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (owner == search->process_id && IsWindowVisible(window)
        && std::wstring(title) == L"Valdremo") {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_smoke_run PATH\\Valdremo.exe\n");
        return 2;
    }
    std::wstring command_line = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(argv[1], command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
            &startup, &process)) {
        std::fprintf(
            stderr, "smoke run: the program could not be started (error %lu)\n", GetLastError());
        return 1;
    }
    Search search { process.dwProcessId, nullptr };
    for (int tries = 0; tries < 300 && !search.window; ++tries) {
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0)
            break;
        EnumWindows(find_main_window, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.window) {
        std::fprintf(stderr, "smoke run: no window titled \"Valdremo\" appeared\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    std::printf("smoke run: the window \"Valdremo\" is shown; closing it\n");
    PostMessageW(search.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "smoke run: the program did not end once its window was closed\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    std::printf("smoke run: the program ended with status %lu\n", exit_code);
    return exit_code == 0 ? 0 : 1;
}
