// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class QWidget;

// The open-file dialog of the selection: titled "Sélectionner un fichier", five file types with
// "Tous les fichiers" in force, one existing file, no folder or name chosen in advance.

struct FileTypeFilter
{
    QString name;
    QString patterns; // separated by single spaces
};

// In the order the dialog lists them.
const QList<FileTypeFilter> &file_type_filters();

// "Sélectionner un fichier", whichever dialog shows.
QString file_dialog_title();

struct FileChoice
{
    QString path; // as the dialog gave it; empty when the user cancelled
    QString error_description; // empty unless the dialog could not be shown
};

// Modal over parent's window: Windows' own dialog on Windows, unless the application has
// turned native dialogs off; Qt's dialog everywhere else.
FileChoice ask_for_file(QWidget &parent);

// Qt's dialog, with the same title, filters and mode.
FileChoice ask_with_qt_dialog(QWidget &parent);
