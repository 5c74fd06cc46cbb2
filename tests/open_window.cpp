// SPDX-License-Identifier: MIT
#include "open_window.h"

#include "status_line.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <utility>

using namespace Qt::Literals::StringLiterals;

// Starts the whole program for a test and finds its widgets by object name or button text. The
// window and the application object are references into program, which is therefore declared, and
// so built, before them. A test clicks, reads the fields and status back, and last checks that the
// dialogs matched the answers it queued in driver.
OpenWindow::OpenWindow(FileImportApp::FileAsker ask)
    : program(std::move(ask)), root(program.window()), app(program.file_import_app())
{ }

QString OpenWindow::shown(const char *field_name) const
{
    return root.findChild<QLineEdit *>(QLatin1StringView(field_name))->text();
}

QString OpenWindow::status() const
{
    return root.findChild<StatusLine *>(u"status_bar"_s)->text();
}

QPushButton *OpenWindow::button(const QString &text) const
{
    for (QPushButton *button : root.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void OpenWindow::click(const QString &button_text)
{
    QPushButton *pressed = button(button_text);
    // On failure this returns from click alone; the calling test is marked failed but runs on.
    QVERIFY2(pressed, qPrintable(u"no button "_s + button_text));
    QTest::mouseClick(pressed, Qt::LeftButton);
}

void OpenWindow::verify_dialogs_answered() const
{
    QVERIFY2(driver.unexpected_titles().isEmpty(),
        qPrintable(u"unexpected dialogs: "_s + driver.unexpected_titles().join(u", "_s)));
    QVERIFY2(driver.all_answered(), "an expected dialog never opened");
}
