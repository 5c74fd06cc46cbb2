// SPDX-License-Identifier: MIT
#pragma once

#include "file_import_app.h"
#include "modal_driver.h"
#include "running_program.h"

#include <QString>
#include <QWidget>

class QPushButton;

// The program's window as a test meets it: the whole program, started as main starts it, with
// a driver that answers its dialogs, and the texts it shows read back from its widgets.
class OpenWindow
{
public:
    // The selection asks for a file as ask does: the program's own dialog, unless a test puts
    // something in its place.
    explicit OpenWindow(FileImportApp::FileAsker ask = ask_for_file);

    QString shown(const char *field_name) const;
    QString status() const;
    QPushButton *button(const QString &text) const; // null if there is none
    void click(const QString &button_text);
    // Fails the test if a dialog opened that no answer expected, or an expected one never did.
    void verify_dialogs_answered() const;

    RunningProgram program;
    QWidget &root;
    FileImportApp &app;
    ModalDriver driver;
};
