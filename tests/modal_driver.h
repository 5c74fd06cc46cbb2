// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the program's modal dialogs as a user would, one expected answer per dialog, from a
// timer that runs inside the dialog's own event loop. A dialog that nobody expected is closed
// and recorded, so that a test fails instead of hanging.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(QWidget *modal)>;

    ModalDriver();

    void expect(Answer answer);
    // For a dialog that may come or not: the answers still waiting are dropped.
    void withdraw_expected() { answers.clear(); }
    bool all_answered() const { return answers.isEmpty(); }
    QStringList unexpected_titles() const { return unexpected; }

private:
    void answer_active_modal();

    QTimer poll_timer;
    QList<Answer> answers;
    QStringList unexpected;
    QPointer<QWidget> last_answered;
};

struct MessageBoxSeen
{
    QString title;
    QString text;
    int icon = -1;
    int buttons = 0;
    QString status_when_shown;
};

// Types text into a widget key by key, accented letters included.
void type_text(QWidget *widget, const QString &text);

// Answers for the file dialog: type an absolute path into its file name field and open it; or
// cancel. `after_accept` runs once the dialog has accepted the path, before the program goes on.
ModalDriver::Answer choose_file(
    const QString &path, const std::function<void()> &after_accept = {});
ModalDriver::Answer cancel_file_dialog();
// Records what a message box shows (and the status line's text at that moment), then presses OK.
ModalDriver::Answer press_ok(MessageBoxSeen &seen, const QWidget *window = nullptr);
