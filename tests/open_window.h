// SPDX-License-Identifier: MIT
#pragma once

#include "file_import_app.h"
#include "modal_driver.h"

#include <QString>
#include <QWidget>

class QPushButton;

// The program's window as a test meets it: shown, with a driver that answers its dialogs, and
// the texts it shows read back from its widgets.
class OpenWindow
{
public:
    explicit OpenWindow(FileImportApp::FileAsker ask = ask_for_file);

    QString shown(const char *field_name) const;
    QString status() const;
    QPushButton *button(const QString &text) const; // null if there is none
    void click(const QString &button_text);
    // Fails the test if a dialog opened that no answer expected, or an expected one never did.
    void verify_dialogs_answered() const;

    QWidget root;
    FileImportApp app;
    ModalDriver driver;
};
