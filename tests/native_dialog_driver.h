// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <windows.h>

// Answers Windows' own file dialog through its controls, as a user would, from a Qt timer: the
// timer keeps firing inside the dialog's modal loop. Each step runs on a tick once the dialog
// is up and says whether it is done; a dialog still open 5 s after the last step, or a step
// not done after 30 s, is cancelled so that the test fails instead of hanging.
class NativeDialogDriver : public QObject
{
    Q_OBJECT

public:
    struct Dialog
    {
        HWND window = nullptr;
        HWND file_name = nullptr;
        HWND file_types = nullptr;
        HWND file_list = nullptr;

        QStringList listed_names() const;
        QString selected_file_type() const;
        // Types text into the file-name box and presses "Ouvrir", as Enter would.
        void type_and_open(const QString &text) const;
        void cancel() const;
    };
    using Step = std::function<bool(const Dialog &dialog)>;

    NativeDialogDriver();

    void expect(Step step);
    bool all_done() const { return steps.isEmpty(); }
    bool timed_out() const { return gave_up; }

private:
    void take_next_step();

    QTimer tick;
    QElapsedTimer waiting;
    QList<Step> steps;
    bool gave_up = false;
};

// Steps: open a folder by its path; wait until it lists a name, and keep what it lists and the
// file type in force; choose a file by its name; cancel.
NativeDialogDriver::Step open_folder(const QString &path);
NativeDialogDriver::Step wait_until_listed(
    const QString &name, QStringList *listed = nullptr, QString *file_type = nullptr);
NativeDialogDriver::Step choose_by_name(const QString &name);
NativeDialogDriver::Step cancel_dialog();
