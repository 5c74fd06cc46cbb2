// SPDX-License-Identifier: MIT
#include "file_queries.h"

#include <QFile>

#include <filesystem>
#include <system_error>

FileSizeQuery query_file_size(const QString &path)
{
    // QFileInfo::size() answers 0 for a file that is gone, which would look like an empty file.
    std::error_code error;
    const std::uintmax_t size_bytes
        = std::filesystem::file_size(QFile::encodeName(path).toStdString(), error);
    if (error)
        return { 0, QString::fromLocal8Bit(error.message()) };
    return { size_bytes, {} };
}
