// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

// Qt cannot show a window without a display server to connect to, and then aborts with a core
// dump, as a program started over ssh without X forwarding meets it. This asks first, the way Qt
// will, with main's arguments before the QApplication exists. The connection that answered stays
// open until this is gone: an X server with no other client resets itself when its last client
// leaves, and refuses connections while it does, so it must outlive Qt's own connection.
class DisplayServerCheck
{
public:
    DisplayServerCheck(int argc, const char *const *argv);
    ~DisplayServerCheck();
    DisplayServerCheck(const DisplayServerCheck &) = delete;
    DisplayServerCheck &operator=(const DisplayServerCheck &) = delete;

    // What the user is told when no display server answers, with what to do about it; empty
    // when one does, or when Qt is asked for a platform that needs none (offscreen, vnc).
    QString missing() const { return missing_text; }

private:
    QString missing_text;
    std::function<void()> disconnect;
};
