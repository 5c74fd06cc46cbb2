// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <memory>

class QWidget;

// Whether a Wayland compositor took a copy. A compositor may refuse to make a client's data the
// clipboard's (a request without a recent input event of the focused client: a press through
// the accessibility interface, or while another window has the keyboard focus) and say nothing
// to that client, while Qt keeps the data as if it were on the clipboard. When the compositor
// takes it, it offers the new clipboard to the data device that Qt made for its seat at start,
// since the window has the keyboard focus, and Qt tells of that offer as a change of the
// clipboard. Only Qt's own device is used: how a compositor treats a second data device of the
// same client varies from one compositor to the next.
class WaylandSelectionCheck : public QObject
{
    Q_OBJECT

public:
    // The check for the copies of owner's window, kept with the window; nothing when Qt does
    // not run on Wayland.
    static WaylandSelectionCheck *for_window(QWidget &owner);
    ~WaylandSelectionCheck() override;

    // Before the copy: everything that the compositor said until now is heard first, so that
    // an offer of another program's clipboard is not taken for the copy's.
    void before_copy();
    // After the copy: one round trip to the compositor, a second at most, then whether it
    // offered Qt a new clipboard while Qt still holds the copy's (no other program took it).
    bool compositor_took();

    struct Connection; // the protocol's objects

private:
    WaylandSelectionCheck(QWidget &window, std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection;
};
