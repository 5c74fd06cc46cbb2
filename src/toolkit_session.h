// SPDX-License-Identifier: MIT
#pragma once

#include <QTranslator>

// Qt as this program runs it: its own texts (file dialog, context menus) in French like the
// window, and nothing of its settings kept from one run to the next. Construct it right after
// the QApplication and keep it until the event loop has returned.
class ToolkitSession
{
public:
    ToolkitSession();
    ~ToolkitSession();
    ToolkitSession(const ToolkitSession &) = delete;
    ToolkitSession &operator=(const ToolkitSession &) = delete;

private:
    // Each platform's own file says where Qt's settings go for this run.
    void keep_settings_for_this_run();

    QTranslator french_catalogue;
};
