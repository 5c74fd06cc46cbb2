#include "toolkit_session.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

ToolkitSession::ToolkitSession()
{
    // Qt's catalogue lives with Qt on Linux and beside the program in a deployed Windows folder;
    // without it the program runs unchanged, in Qt's English.
    const QLocale french(QLocale::French, QLocale::France);
    if (french_catalogue.load(
            french, u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || french_catalogue.load(
            french, u"qt"_s, u"_"_s, QCoreApplication::applicationDirPath() + u"/translations"_s))
        QCoreApplication::installTranslator(&french_catalogue);

    // Every file dialog saves its last folder and history to the user's Qt settings when it
    // closes, and the next run's dialog would start there: this run's go to a folder that is
    // removed when the program ends.
    if (run_settings_folder.isValid()) {
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, run_settings_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, run_settings_folder.path());
    }
}
