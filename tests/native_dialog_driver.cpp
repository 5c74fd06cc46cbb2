// SPDX-License-Identifier: MIT
#include "native_dialog_driver.h"

#include <QDir>

// The list view and combo box messages; they need the types of windows.h first.
#include <commctrl.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the Windows file dialog of this process through window messages. On a 100 ms tick,
// take_next_step looks for the dialog, gathers its controls afresh and runs the first queued step,
// which leaves the queue once it returns true. The step functions at the end act through the
// Dialog they are given. The clock in waiting starts over while no dialog is up and after each
// finished step; when it runs past the limit, gave_up is set and the dialog cancelled.
QString text_of(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return QString::fromWCharArray(text);
}

QString class_of(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return QString::fromWCharArray(name);
}

// The dialog is known by its process, its visibility and its exact title; FALSE stops the
// enumeration at the first match. A Windows callback cannot capture, so the result travels through
// the LPARAM.
HWND dialog_of_this_process()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM address) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == GetCurrentProcessId() && IsWindowVisible(window)
                && text_of(window) == u"Sélectionner un fichier"_s) {
                *reinterpret_cast<HWND *>(address) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

NativeDialogDriver::Dialog controls_of(HWND window)
{
    NativeDialogDriver::Dialog dialog;
    dialog.window = window;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM address) -> BOOL {
            auto *found = reinterpret_cast<NativeDialogDriver::Dialog *>(address);
            const QString kind = class_of(child);
            // A combo box inside another, such as one in a "ComboBoxEx32", is part of that control
            // and must not pass for the file types.
            const bool in_combo_box = class_of(GetParent(child)).startsWith(u"ComboBox"_s);
            if (kind == u"Edit"_s && !found->file_name && IsWindowVisible(child))
                found->file_name = child;
            else if (kind == u"ComboBox"_s && !in_combo_box && IsWindowVisible(child))
                found->file_types = child; // the last one is the file types, below the name
            else if (kind == u"SysListView32"_s)
                found->file_list = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}

} // namespace

QStringList NativeDialogDriver::Dialog::listed_names() const
{
    QStringList names;
    // Without a list yet, the empty result makes wait_until_listed try again on the next tick.
    if (!file_list)
        return names;
    const int count = int(SendMessageW(file_list, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        wchar_t text[260] = {};
        LVITEMW request {};
        request.iSubItem = 0;
        request.pszText = text;
        request.cchTextMax = 260;
        // The dialog is in this process, so it can write straight into these local buffers, and
        // SendMessageW returns only after it has handled the message.
        SendMessageW(file_list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
        names << QString::fromWCharArray(text);
    }
    return names;
}

QString NativeDialogDriver::Dialog::selected_file_type() const
{
    if (!file_types)
        return {};
    const LRESULT index = SendMessageW(file_types, CB_GETCURSEL, 0, 0);
    wchar_t text[260] = {};
    SendMessageW(file_types, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return QString::fromWCharArray(text);
}

void NativeDialogDriver::Dialog::type_and_open(const QString &text) const
{
    SetWindowTextW(file_name, reinterpret_cast<const wchar_t *>(text.utf16()));
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void NativeDialogDriver::Dialog::cancel() const
{
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

NativeDialogDriver::NativeDialogDriver()
{
    tick.setInterval(100);
    connect(&tick, &QTimer::timeout, this, &NativeDialogDriver::take_next_step);
    tick.start();
    waiting.start();
}

void NativeDialogDriver::expect(Step step)
{
    steps.append(std::move(step));
}

void NativeDialogDriver::take_next_step()
{
    const HWND window = dialog_of_this_process();
    // Time without a dialog does not count against the next one.
    if (!window) {
        waiting.restart();
        return;
    }
    const Dialog dialog = controls_of(window);
    if (!dialog.file_name)
        return;
    // A dialog that no step expects, or one whose step never comes true, is cancelled.
    if (waiting.elapsed() > (steps.isEmpty() ? 5000 : 30000)) {
        // The queue is left as it is, so all_done() still tells of a step that did not finish.
        gave_up = true;
        dialog.cancel();
        return;
    }
    // A step that returns false stays first and is tried again. At most one step finishes per
    // tick, so the next one sees controls gathered anew.
    if (!steps.isEmpty() && steps.first()(dialog)) {
        steps.removeFirst();
        waiting.restart();
    }
}

NativeDialogDriver::Step open_folder(const QString &path)
{
    // Done as soon as the path is entered, whether or not the folder's content is listed: follow
    // it with wait_until_listed before relying on the list.
    return [path](const NativeDialogDriver::Dialog &dialog) {
        dialog.type_and_open(QDir::toNativeSeparators(path));
        return true;
    };
}

NativeDialogDriver::Step wait_until_listed(
    const QString &name, QStringList *listed, QString *file_type)
{
    // The pointers are copied, not what they point to, so both targets must outlive the step. They
    // are filled only once the name is listed.
    return [=](const NativeDialogDriver::Dialog &dialog) {
        const QStringList names = dialog.listed_names();
        if (!names.contains(name))
            return false;
        if (listed)
            *listed = names;
        if (file_type)
            *file_type = dialog.selected_file_type();
        return true;
    };
}

NativeDialogDriver::Step choose_by_name(const QString &name)
{
    return [name](const NativeDialogDriver::Dialog &dialog) {
        dialog.type_and_open(name);
        return true;
    };
}

NativeDialogDriver::Step cancel_dialog()
{
    return [](const NativeDialogDriver::Dialog &dialog) {
        dialog.cancel();
        return true;
    };
}
