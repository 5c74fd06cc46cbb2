// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type that reach an object, so that a test waits for the event that
// proves a change was taken in (a repaint after a new text, say) before it asserts on the result.
class EventSeen : public QObject
{
public:
    EventSeen(QObject &watched, QEvent::Type type) : type(type)
    {
        watched.installEventFilter(this);
    }

    int count() const { return seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type)
            ++seen;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type;
    int seen = 0;
};
