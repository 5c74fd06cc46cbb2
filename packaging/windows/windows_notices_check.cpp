// SPDX-License-Identifier: MIT
// Checks the notices of a Valdremo folder as Windows users get it (deployed, unpacked from the
// ZIP, or installed): LICENCES holds the notice, Valdremo's own licence and every licence text
// it names, and the notice names the version of Qt that the folder's Qt6Core.dll says it is.
// Exits with 0 only then. Plain Win32 and linked statically, like windows_smoke_run.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

// The file version in Qt6Core.dll's version resource, as "6.8.2".
static std::string qt_version_of(const std::wstring &dll)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(dll.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<char> data(size);
    VS_FIXEDFILEINFO *info = nullptr;
    UINT info_size = 0;
    if (!GetFileVersionInfoW(dll.c_str(), 0, size, data.data())
        || !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &info_size)
        || info_size < sizeof *info)
        return {};
    return std::to_string(HIWORD(info->dwFileVersionMS)) + '.'
        + std::to_string(LOWORD(info->dwFileVersionMS)) + '.'
        + std::to_string(HIWORD(info->dwFileVersionLS));
}

static std::string contents_of(const std::wstring &path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_notices_check FOLDER\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const std::string version = qt_version_of(folder + L"\\Qt6Core.dll");
    if (version.empty()) {
        std::fprintf(stderr, "notices: Qt6Core.dll has no version resource\n");
        return 1;
    }
    const std::wstring licences = folder + L"\\LICENCES\\";
    const std::string notice = contents_of(licences + L"LISEZMOI.txt");
    if (notice.find("Qt " + version + " ") == std::string::npos) {
        std::fprintf(
            stderr, "notices: LICENCES\\LISEZMOI.txt does not name Qt %s\n", version.c_str());
        return 1;
    }
    // Each licence text, and the words it begins with as Debian ships it.
    const std::pair<const wchar_t *, const char *> texts[] = {
        { L"Valdremo-MIT.txt", "Permission is hereby granted, free of charge" },
        { L"LGPL-3.0.txt", "GNU LESSER GENERAL PUBLIC LICENSE" },
        { L"GPL-3.0.txt", "GNU GENERAL PUBLIC LICENSE" },
        { L"gcc-mingw-w64-runtime.copyright.txt", "GCC RUNTIME LIBRARY EXCEPTION" },
        { L"mingw-w64-winpthreads.copyright.txt", "mingw-w64-libraries/winpthreads" },
    };
    for (const auto &[name, words] : texts) {
        const std::string text = contents_of(licences + name);
        const std::string name_in_notice(name, name + wcslen(name));
        if (text.find(words) == std::string::npos
            || notice.find(name_in_notice) == std::string::npos) {
            std::fprintf(
                stderr, "notices: LICENCES\\%ls is missing, or not named in the notice\n", name);
            return 1;
        }
    }
    std::printf(
        "notices: LICENCES holds the notice for Qt %s and its licence texts\n", version.c_str());
    return 0;
}
