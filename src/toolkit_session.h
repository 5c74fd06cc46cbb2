#pragma once

#include <QTranslator>

#ifndef Q_OS_WIN
#include <QTemporaryDir>
#endif

// Qt as this program runs it: its own texts (file dialog, context menus) in French like the
// window, and nothing of its settings kept from one run to the next. Construct it right after
// the QApplication and keep it until the event loop has returned.
class ToolkitSession
{
public:
    ToolkitSession();
    ToolkitSession(const ToolkitSession &) = delete;
    ToolkitSession &operator=(const ToolkitSession &) = delete;

private:
    QTranslator french_catalogue;
#ifndef Q_OS_WIN
    QTemporaryDir run_settings_folder;
#endif
};
