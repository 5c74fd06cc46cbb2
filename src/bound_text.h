// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class StatusLine;

// A text value that the widgets bound to it always display: setting it repaints them at once.
class BoundText : public QObject
{
    Q_OBJECT

public:
    QString get() const { return text; }
    void set(const QString &new_text);

    void bind(QLineEdit *field);
    void bind(StatusLine *line);

signals:
    void changed(const QString &new_text);

private:
    QString text;
};
