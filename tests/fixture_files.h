// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Files that the tests choose, made where a test needs them.

// A file of size bytes at path, its folders made first; the path, or empty if it could not be made.
QString make_file_of_size(const QString &path, qint64 size);

// A folder path under base, of nested folders with 100-letter names, at least length long.
QString deep_folder_path(const QString &base, int length);
