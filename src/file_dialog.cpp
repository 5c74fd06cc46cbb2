// SPDX-License-Identifier: MIT
#include "file_dialog.h"

#include <QFileDialog>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

// Supplies the file types and title of the selection dialog, and runs Qt's version of it, turning
// the type table into Qt's filter string on each call.
const QList<FileTypeFilter> &file_type_filters()
{
    static const QList<FileTypeFilter> filters {
        { u"Tous les fichiers"_s, u"*.*"_s },
        { u"Fichiers texte"_s, u"*.txt"_s },
        { u"Images"_s, u"*.png *.jpg *.jpeg *.gif *.bmp"_s },
        { u"Documents"_s, u"*.pdf *.doc *.docx"_s },
        { u"Feuilles de calcul"_s, u"*.xlsx *.xls *.csv"_s },
    };
    return filters;
}

QString file_dialog_title()
{
    return u"Sélectionner un fichier"_s;
}

FileChoice ask_with_qt_dialog(QWidget &parent)
{
    QStringList filters;
    for (const FileTypeFilter &filter : file_type_filters()) {
        // Qt's dialog takes "*.*" literally and would hide every name without a dot.
        const QString patterns = filter.patterns == u"*.*"_s ? u"*"_s : filter.patterns;
        // Gives "Tous les fichiers (*)" for the first entry; Qt reads the patterns between the
        // parentheses, split at spaces.
        filters << filter.name + u" ("_s + patterns + u')';
    }
    // Blocks until the user answers; cancelling gives an empty path. With no filter preselected,
    // the first in the list is in force.
    return { QFileDialog::getOpenFileName(
                 &parent, file_dialog_title(), QString(), filters.join(u";;"_s)),
        {} };
}
