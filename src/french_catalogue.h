// SPDX-License-Identifier: MIT
#pragma once

#include <QTranslator>

// Qt's own texts (the file dialog's, the context menus') in French like the window, from Qt's
// catalogue, as long as it lives. Without the catalogue the program runs unchanged, with Qt's
// English texts.
class FrenchCatalogue
{
public:
    FrenchCatalogue();

private:
    QTranslator catalogue;
};
