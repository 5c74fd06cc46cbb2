// SPDX-License-Identifier: MIT
#include "french_catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

FrenchCatalogue::FrenchCatalogue()
{
    // Qt's catalogue lives with Qt on Linux and beside the program in a deployed Windows folder.
    // The widgets' texts are all in "qtbase": the "qt" catalogue only points there, and Qt for
    // Windows does not follow it.
    const QLocale french(QLocale::French, QLocale::France);
    const QString beside_program = QCoreApplication::applicationDirPath() + u"/translations"_s;
    if (catalogue.load(
            french, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || catalogue.load(french, u"qtbase"_s, u"_"_s, beside_program))
        QCoreApplication::installTranslator(&catalogue);
}
