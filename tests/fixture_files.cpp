// SPDX-License-Identifier: MIT
#include "fixture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Makes files of a given size, by resizing and without writing content, and builds long folder
// paths as text only.
QString make_file_of_size(const QString &path, qint64 size)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || !file.resize(size))
        return {};
    return path;
}

QString deep_folder_path(const QString &base, int length)
{
    QString folder = base;
    // Each turn adds 101 characters: a base of 10 and a length of 250 give 313.
    while (folder.size() < length)
        folder += u'/' + QString(100, u'd');
    return folder;
}
