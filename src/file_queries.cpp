#include "file_queries.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString last_path_component(const QString &path)
{
    return QFileInfo(path).fileName();
}

namespace {

// Converted without loss: UTF-16 as it is on Windows, the bytes the file system uses elsewhere.
std::filesystem::path to_filesystem_path(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The system's own words for why the size could not be read, in the user's language.
QString describe_failure(const QString &path, const std::error_code &error)
{
#ifdef Q_OS_WIN
    // The C runtime under std::filesystem reports errno values, whose texts are English only:
    // asking Windows itself again gives its own error code and message.
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(
            reinterpret_cast<const wchar_t *>(path.utf16()), GetFileExInfoStandard, &attributes)) {
        wchar_t *message = nullptr;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER
                | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, GetLastError(), 0, reinterpret_cast<wchar_t *>(&message), 0, nullptr);
        if (length > 0) {
            const QString description = QString::fromWCharArray(message, length).trimmed();
            LocalFree(message);
            return description;
        }
    }
#else
    Q_UNUSED(path);
#endif
    return QString::fromLocal8Bit(error.message());
}

} // namespace

FileSizeQuery query_file_size(const QString &path)
{
    // QFileInfo::size() answers 0 for a file that is gone, which would look like an empty file.
    std::error_code error;
    const std::uintmax_t size_bytes = std::filesystem::file_size(to_filesystem_path(path), error);
    if (error)
        return { 0, describe_failure(path, error) };
    return { size_bytes, {} };
}
