// SPDX-License-Identifier: MIT
#pragma once

#include "file_import_app.h"
#include "modal_driver.h"
#include "running_program.h"

#include <QString>
#include <QWidget>

#include <memory>

class QPushButton;

// The program's window as a test meets it: shown, with a driver that answers its dialogs, and
// the texts it shows read back from its widgets.
class OpenWindow
{
public:
    // A window of the test's own, which asks for a file as ask does.
    explicit OpenWindow(FileImportApp::FileAsker ask = ask_for_file);
    // The window of the whole program, as main starts it.
    explicit OpenWindow(RunningProgram &program);

    QString shown(const char *field_name) const;
    QString status() const;
    QPushButton *button(const QString &text) const; // null if there is none
    void click(const QString &button_text);
    // Fails the test if a dialog opened that no answer expected, or an expected one never did.
    void verify_dialogs_answered() const;

private:
    std::unique_ptr<QWidget> own_root;
    std::unique_ptr<FileImportApp> own_app;

public:
    QWidget &root;
    FileImportApp &app;
    ModalDriver driver;
};
