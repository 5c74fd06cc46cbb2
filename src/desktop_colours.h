// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <memory>

// Light or dark as the desktop says, for as long as it lives, where Qt does not follow the
// desktop itself: on Linux, through the desktop's settings portal (PortalColourScheme). On
// Windows Qt follows Windows' light or dark mode for apps itself, and nothing is done here.
class DesktopColours
{
public:
    DesktopColours();
    ~DesktopColours();
    DesktopColours(const DesktopColours &) = delete;
    DesktopColours &operator=(const DesktopColours &) = delete;

    // What follows the desktop in this run, a PortalColourScheme, for tests to watch; null
    // where nothing needs to follow (Windows, a platform theme the user named, no session bus).
    QObject *follower() const { return scheme_follower.get(); }

private:
    std::unique_ptr<QObject> scheme_follower;
};
