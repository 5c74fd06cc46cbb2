#include "file_import_app.h"
#include "toolkit_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <windows.h>
// The list view and combo box messages; they need the types of windows.h first.
#include <commctrl.h>

using namespace Qt::Literals::StringLiterals;

// Windows' own file dialog, which the program uses there, answered through its controls from a
// Qt timer: the timer keeps firing inside the dialog's modal loop.
class tst_native_file_dialog : public QObject
{
    Q_OBJECT

private slots:
    void lists_files_without_a_dot_under_all_files();
};

namespace {

struct Controls
{
    HWND file_name = nullptr;
    HWND file_types = nullptr;
    HWND file_list = nullptr;
};

HWND dialog_of_this_process()
{
    struct Search
    {
        HWND found;
    } search { nullptr };
    EnumWindows(
        [](HWND window, LPARAM address) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            if (owner == GetCurrentProcessId() && IsWindowVisible(window)
                && QString::fromWCharArray(title) == u"Sélectionner un fichier"_s) {
                reinterpret_cast<Search *>(address)->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Controls controls_of(HWND dialog)
{
    Controls controls;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM address) -> BOOL {
            auto *found = reinterpret_cast<Controls *>(address);
            wchar_t class_name[64] = {};
            GetClassNameW(child, class_name, 64);
            const QString kind = QString::fromWCharArray(class_name);
            wchar_t parent_class[64] = {};
            GetClassNameW(GetParent(child), parent_class, 64);
            const bool in_combo_box
                = QString::fromWCharArray(parent_class).startsWith(u"ComboBox"_s);
            if (kind == u"Edit"_s && !found->file_name && IsWindowVisible(child))
                found->file_name = child;
            else if (kind == u"ComboBox"_s && !in_combo_box && IsWindowVisible(child))
                found->file_types = child; // the last one is the file types, below the name
            else if (kind == u"SysListView32"_s)
                found->file_list = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

QStringList listed_names(HWND list)
{
    QStringList names;
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        wchar_t text[260] = {};
        LVITEMW request {};
        request.iSubItem = 0;
        request.pszText = text;
        request.cchTextMax = 260;
        SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
        names << QString::fromWCharArray(text);
    }
    return names;
}

QString selected_file_type(HWND combo_box)
{
    const LRESULT index = SendMessageW(combo_box, CB_GETCURSEL, 0, 0);
    wchar_t text[260] = {};
    SendMessageW(combo_box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return QString::fromWCharArray(text);
}

void type_and_open(HWND dialog, HWND field, const QString &text)
{
    SetWindowTextW(field, reinterpret_cast<const wchar_t *>(text.utf16()));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

} // namespace

void tst_native_file_dialog::lists_files_without_a_dot_under_all_files()
{
    QTemporaryDir folder;
    for (const QString &name : { u"LISEZMOI"_s, u"notes.txt"_s }) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const ToolkitSession toolkit_session;
    QWidget root;
    FileImportApp app(root);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));

    // Steps taken one per tick: open the folder, read the list and the type, choose the file.
    enum class Step { open_folder, read_list, done } step = Step::open_folder;
    QStringList listed;
    QString file_type;
    QElapsedTimer waiting;
    waiting.start();
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        const HWND dialog = dialog_of_this_process();
        if (!dialog || step == Step::done)
            return;
        const Controls controls = controls_of(dialog);
        if (!controls.file_name || waiting.elapsed() > 30000) {
            step = Step::done;
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        if (step == Step::open_folder) {
            type_and_open(dialog, controls.file_name, QDir::toNativeSeparators(folder.path()));
            step = Step::read_list;
        } else if (controls.file_list
            && listed_names(controls.file_list).contains(u"notes.txt"_s)) {
            listed = listed_names(controls.file_list);
            file_type = controls.file_types ? selected_file_type(controls.file_types) : QString();
            step = Step::done;
            type_and_open(dialog, controls.file_name, u"LISEZMOI"_s);
        }
    });
    driver.start(100);
    app.select_file();
    driver.stop();

    QVERIFY2(listed.contains(u"LISEZMOI"_s), qPrintable(listed.join(u", "_s)));
    QCOMPARE(file_type, u"Tous les fichiers (*.*)"_s);
    QCOMPARE(root.findChild<QLineEdit *>(u"name_entry"_s)->text(), u"LISEZMOI"_s);
    QCOMPARE(QDir::cleanPath(root.findChild<QLineEdit *>(u"path_entry"_s)->text()),
        QDir::cleanPath(folder.filePath(u"LISEZMOI"_s)));
}

QTEST_MAIN(tst_native_file_dialog)
#include "tst_native_file_dialog.moc"
