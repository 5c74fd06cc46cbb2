// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// What the program knows of the chosen path: its last component, which is read from the path
// alone, and the file's size, which is the one question asked of the file system (the file is
// never opened).

// The text after the last separator of the platform ("/", and also "\" on Windows).
QString last_path_component(const QString &path);

struct FileSizeQuery
{
    std::uint64_t size_bytes = 0;
    QString error_description; // empty when the size was read
};

// The size of the file that path names; a symbolic link gives the size of its target.
FileSizeQuery query_file_size(const QString &path);
