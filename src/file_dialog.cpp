#include "file_dialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt 6.8's own dialog gives its first focus to the folder list, 6.4's to the file-name field:
// a user who starts typing a name expects it in the field.
class FirstFocusOnFileName : public QFileDialog
{
public:
    FirstFocusOnFileName(QWidget &parent, const QString &filters)
        : QFileDialog(&parent, u"Sélectionner un fichier"_s, QString(), filters)
    {
        setFileMode(QFileDialog::ExistingFile);
    }

    void setVisible(bool visible) override
    {
        QFileDialog::setVisible(visible);
        // A native dialog, where the platform has one, has no such field.
        auto *file_name = findChild<QLineEdit *>(u"fileNameEdit"_s);
        if (visible && file_name && file_name->isVisible())
            file_name->setFocus(Qt::OtherFocusReason);
    }
};

} // namespace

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

FileChoice ask_with_qt_dialog(QWidget &parent)
{
    QStringList filters;
    for (const FileTypeFilter &filter : file_type_filters()) {
        // Qt's dialog takes "*.*" literally and would hide every name without a dot.
        const QString patterns = filter.patterns == u"*.*"_s ? u"*"_s : filter.patterns;
        filters << filter.name + u" ("_s + patterns + u')';
    }
    FirstFocusOnFileName dialog(parent, filters.join(u";;"_s));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return { dialog.selectedFiles().value(0), {} };
}

#ifndef Q_OS_WIN
FileChoice ask_for_file(QWidget &parent)
{
    return ask_with_qt_dialog(parent);
}
#endif
