// SPDX-License-Identifier: MIT
#include "toolkit_session.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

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
    keep_settings_for_this_run();
    follow_desktop_colour_scheme();
}

ToolkitSession::~ToolkitSession() = default;
