// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTranslator>

#include <memory>

// Qt as this program runs it: its own texts (file dialog, context menus) in French like the
// window, nothing of its settings kept from one run to the next, and light or dark as the
// desktop says. Construct it right after the QApplication and keep it until the event loop has
// returned.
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
    // And whether the colours need following, where Qt does not follow the desktop itself.
    void follow_desktop_colour_scheme();

    QTranslator french_catalogue;
    std::unique_ptr<QObject> colour_follower;
};
