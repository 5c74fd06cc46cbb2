#include "system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

QString put_on_system_clipboard(QWidget &, const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Setting the data replaces all that the clipboard held, in every format, at once: emptying
    // it first would only hand the clipboard to nobody for a moment.
    clipboard->setMimeData(data);
    // When the window system refuses the clipboard, Qt only warns and keeps the data to itself;
    // the clipboard serves this data only while the program owns it.
    if (clipboard->mimeData() != data)
        return u"le système n'a pas laissé le programme prendre le presse-papier"_s;
    return {};
}
