#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

// A text value that the widgets bound to it always display: setting it repaints them at once.
class BoundText : public QObject
{
    Q_OBJECT

public:
    QString get() const { return text; }
    void set(const QString &new_text);

    void bind(QLineEdit *field);
    void bind(QLabel *label);

signals:
    void changed(const QString &new_text);

private:
    QString text;
};
