#include "toolkit_session.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

// Every file dialog saves its last folder and history in the settings of all Qt programs when
// it closes, and the next run's dialog would start there.
static const auto shared_qt_settings = u"QtProject"_s;
static const auto file_dialog_group = u"FileDialog"_s;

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

#ifdef Q_OS_WIN
    // The registry holds them there and cannot be moved: what the dialog writes is put back as
    // it was when the program ends.
    QSettings qt_settings(QSettings::UserScope, shared_qt_settings);
    qt_settings.beginGroup(file_dialog_group);
    for (const QString &key : qt_settings.allKeys())
        file_dialog_state_before.insert(key, qt_settings.value(key));
#else
    // They are files there: this run's go to a folder that is removed when the program ends.
    if (run_settings_folder.isValid()) {
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, run_settings_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, run_settings_folder.path());
    }
#endif
}

ToolkitSession::~ToolkitSession()
{
#ifdef Q_OS_WIN
    QSettings qt_settings(QSettings::UserScope, shared_qt_settings);
    qt_settings.remove(file_dialog_group);
    qt_settings.beginGroup(file_dialog_group);
    for (auto entry = file_dialog_state_before.cbegin(); entry != file_dialog_state_before.cend();
         ++entry)
        qt_settings.setValue(entry.key(), entry.value());
#endif
}
