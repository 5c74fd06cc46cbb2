// SPDX-License-Identifier: MIT
#include "file_queries.h"

#include <QFileInfo>

// Takes the name from the path's text; a trailing separator gives empty.
QString last_path_component(const QString &path)
{
    return QFileInfo(path).fileName();
}
