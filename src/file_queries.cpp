#include "file_queries.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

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

} // namespace

FileSizeQuery query_file_size(const QString &path)
{
    // QFileInfo::size() answers 0 for a file that is gone, which would look like an empty file.
    std::error_code error;
    const std::uintmax_t size_bytes = std::filesystem::file_size(to_filesystem_path(path), error);
    if (error)
        return { 0, QString::fromLocal8Bit(error.message()) };
    return { size_bytes, {} };
}
