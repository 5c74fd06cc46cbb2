// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QMimeData;
class QWidget;

// Whether a Wayland compositor took a copy. A compositor may refuse to make a client's data the
// clipboard's (a request without a recent input event of the focused client: a press through
// the accessibility interface, or while another window has the keyboard focus) and say nothing
// to that client, while Qt keeps the data as if it were on the clipboard. When the compositor
// takes it, it offers the new clipboard to the client that has the keyboard focus: a data
// device of our own on Qt's seat sees that offer, and a format that names this copy alone tells
// it apart from any other.
class WaylandSelectionCheck : public QObject
{
    Q_OBJECT

public:
    // The check for the copies of owner's window, kept with the window; nothing when Qt does
    // not run on Wayland.
    static WaylandSelectionCheck *for_window(QWidget &owner);
    ~WaylandSelectionCheck() override;

    // Adds to data the format that names this copy; returns it.
    QString mark(QMimeData &data);
    // After the copy: one round trip to the compositor, a second at most, then whether the
    // clipboard that it offers carries the mark.
    bool compositor_took(const QString &copy_mark);

    struct Connection; // the protocol's objects and what they reported

private:
    WaylandSelectionCheck(QWidget &window, std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection;
    int copies = 0;
};
