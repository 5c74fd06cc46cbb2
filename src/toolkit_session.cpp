#include "toolkit_session.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

ToolkitSession::ToolkitSession()
{
    // Qt's catalogue lives with Qt on Linux and beside the program in a deployed Windows folder;
    // without it the program runs unchanged, in Qt's English. The widgets' texts are all in
    // "qtbase": the "qt" catalogue only points there, and Qt for Windows does not follow it.
    const QLocale french(QLocale::French, QLocale::France);
    const QString beside_program = QCoreApplication::applicationDirPath() + u"/translations"_s;
    if (french_catalogue.load(
            french, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || french_catalogue.load(french, u"qtbase"_s, u"_"_s, beside_program))
        QCoreApplication::installTranslator(&french_catalogue);

#ifndef Q_OS_WIN
    // Qt's file dialog saves its last folder and history in the settings that all Qt programs
    // share, and the next run's dialog would start there. They are files here: this run's go to
    // a folder that is removed when the program ends. (Windows' own dialog, used there, keeps
    // nothing in Qt's settings.)
    if (run_settings_folder.isValid()) {
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, run_settings_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, run_settings_folder.path());
    }
#endif
}
