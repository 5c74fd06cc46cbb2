#pragma once

#include <QTemporaryDir>
#include <QTranslator>

// Qt as this program runs it: its own texts (file dialog, context menus) in French like the
// window, and its settings kept for this run only. Construct it right after the QApplication.
class ToolkitSession
{
public:
    ToolkitSession();

private:
    QTranslator french_catalogue;
    QTemporaryDir run_settings_folder;
};
