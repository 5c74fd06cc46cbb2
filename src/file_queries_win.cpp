// SPDX-License-Identifier: MIT
#include "file_queries.h"
#include "system_message_win.h"

#include <QDir>

#include <string>
#include <windows.h>

namespace {

// The extended-length form ("\\?\C:\…", "\\?\UNC\server\share\…"), which no length limit and
// no long-path setting of the machine applies to. It takes "\" only and no "." or "..", so the
// path is made whole first.
std::wstring extended_length_path(const QString &path)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    if (native.starts_with(LR"(\\?\)") || native.starts_with(LR"(\\.\)"))
        return native;
    const DWORD needed = GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return native;
    std::wstring full(needed, L'\0');
    full.resize(GetFullPathNameW(native.c_str(), needed, full.data(), nullptr));
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

FileSizeQuery failure(DWORD code)
{
    return { 0, system_message(code) };
}

std::uint64_t whole_size(DWORD high, DWORD low)
{
    return (std::uint64_t(high) << 32) | low;
}

// A symbolic link or a junction: the size of what it leads to, through a handle opened with no
// access to the contents, which another program's exclusive hold does not refuse.
FileSizeQuery query_link_target_size(const std::wstring &path)
{
    const HANDLE target = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return failure(GetLastError());
    FILE_STANDARD_INFO information {};
    const bool answered
        = GetFileInformationByHandleEx(target, FileStandardInfo, &information, sizeof information);
    const DWORD error = GetLastError();
    CloseHandle(target);
    if (!answered)
        return failure(error);
    return { std::uint64_t(information.EndOfFile.QuadPart), {} };
}

bool is_link(const std::wstring &path)
{
    WIN32_FIND_DATAW found {};
    const HANDLE search = FindFirstFileExW(
        path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    // dwReserved0 holds the reparse tag; links and junctions are the "name surrogates".
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && IsReparseTagNameSurrogate(found.dwReserved0);
}

} // namespace

// The file's attributes are asked of Windows by name, without opening it: no sharing mode can
// refuse that, and a cloud file that is not on the disk is not downloaded for it.
FileSizeQuery query_file_size(const QString &path)
{
    const std::wstring extended = extended_length_path(path);
    WIN32_FILE_ATTRIBUTE_DATA attributes {};
    if (!GetFileAttributesExW(extended.c_str(), GetFileExInfoStandard, &attributes))
        return failure(GetLastError());
    if ((attributes.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && is_link(extended))
        return query_link_target_size(extended);
    return { whole_size(attributes.nFileSizeHigh, attributes.nFileSizeLow), {} };
}
