// SPDX-License-Identifier: MIT
// Asks Windows whether it trusts a file's Authenticode signature (WinVerifyTrust, the policy
// behind SmartScreen's and the elevation prompt's "publisher"), and prints its answer:
//   windows_trust_check FILE   ->   trust: 0x800B0109 root not trusted
// Exits with 0 once Windows has answered, whatever the answer. Plain Win32, linked statically.
#include <cstdio>
#include <windows.h>
// After windows.h, which they need.
#include <softpub.h>
#include <wintrust.h>

static const char *meaning(LONG status)
{
    switch (status) {
    case ERROR_SUCCESS:
        return "trusted";
    case LONG(TRUST_E_NOSIGNATURE):
        return "no signature";
    case LONG(CERT_E_UNTRUSTEDROOT):
        return "root not trusted";
    case LONG(CERT_E_CHAINING):
        return "chain not built";
    case LONG(TRUST_E_BAD_DIGEST):
        return "file changed after signing";
    case LONG(TRUST_E_EXPLICIT_DISTRUST):
        return "distrusted";
    default:
        return "other";
    }
}

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_trust_check FILE\n");
        return 2;
    }
    WINTRUST_FILE_INFO file {};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = argv[1];
    WINTRUST_DATA data {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID policy = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &data);
    std::printf("trust: 0x%08lX %s\n", static_cast<unsigned long>(status), meaning(status));
    return 0;
}
