// SPDX-License-Identifier: MIT
#include "modal_driver.h"

#include "status_line.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Polls every 10 ms for an active modal dialog and hands it to the oldest waiting answer. Tests
// queue answers with expect before they trigger the dialog, because its event loop holds up the
// test's code until it closes. The functions at the end build such answers for file dialogs and
// message boxes.
ModalDriver::ModalDriver()
{
    poll_timer.setInterval(10);
    connect(&poll_timer, &QTimer::timeout, this, &ModalDriver::answer_active_modal);
    poll_timer.start();
}

void ModalDriver::expect(Answer answer)
{
    answers.append(std::move(answer));
}

void ModalDriver::answer_active_modal()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog can still be up at the next ticks, and must not use up the answer meant for the one
    // after it. last_answered is a QPointer, null once its dialog is destroyed, so a new dialog at
    // the same address still counts as new.
    if (!modal || modal == last_answered || !modal->isVisible())
        return;
    last_answered = modal;
    if (answers.isEmpty()) {
        unexpected.append(modal->windowTitle());
        modal->close();
        return;
    }
    // Taken off the list before it runs: should the answer itself lead to another dialog, that one
    // gets the next answer.
    const Answer answer = answers.takeFirst();
    answer(modal);
    // A failed QVERIFY only leaves the answer's lambda; the dialog would stay open and block the
    // test.
    if (QTest::currentTestFailed())
        modal->close();
}

void type_text(QWidget *widget, const QString &text)
{
    // keyClicks() only knows ASCII; a key event that carries its text types any character.
    for (const QChar character : text)
        QTest::sendKeyEvent(
            QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

ModalDriver::Answer choose_file(const QString &path, const std::function<void()> &after_accept)
{
    return [path, after_accept](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, "a file dialog was expected");
        auto *file_name_field = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(file_name_field);
        // Typed key by key, the dialog's completer would take over at each "/": paste it whole.
        file_name_field->setText(path);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        buttons->button(QDialogButtonBox::Open)->click();
        if (after_accept)
            after_accept();
    };
}

ModalDriver::Answer cancel_file_dialog()
{
    return [](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, "a file dialog was expected");
        dialog->reject();
    };
}

ModalDriver::Answer press_ok(MessageBoxSeen &seen, const QWidget *window)
{
    // seen is held by reference, so it must outlive the dialog.
    return [&seen, window](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box, "a message box was expected");
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        if (window)
            seen.status_when_shown = window->findChild<StatusLine *>(u"status_bar"_s)->text();
        QAbstractButton *ok_button = box->button(QMessageBox::Ok);
        QVERIFY(ok_button);
        ok_button->click();
    };
}
