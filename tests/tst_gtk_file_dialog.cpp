// SPDX-License-Identifier: MIT
#include "expected_texts.h"
#include "fixture_files.h"
#include "open_window.h"
#include "session_bus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <dlfcn.h>
#include <functional>

using namespace Qt::Literals::StringLiterals;

// The file dialog as GNOME users with Qt's GTK platform theme meet it: GTK's own chooser, which
// Qt shows inside the program. The test answers it through GTK itself, loaded by Qt's theme,
// as a user would: the file chosen in its folder, then "Ouvrir" or "Annuler".
class tst_gtk_file_dialog : public QObject
{
    Q_OBJECT

public:
    static void initMain() { start_no_session_bus(); }

private slots:
    void initTestCase();
    void shows_gtks_chooser_as_specified();
    void shows_the_file_chosen_in_it();
    void cancelling_it_changes_nothing();
};

namespace {

// What the test asks of GTK 3, found in the library that Qt's theme has loaded.
struct Gtk
{
    // GList and GSList begin alike.
    struct List
    {
        void *data;
        List *next;
    };
    List *(*list_toplevels)();
    void (*list_free)(List *);
    void (*slist_free)(List *);
    unsigned long (*file_chooser_type)();
    int (*instance_is_a)(void *, unsigned long);
    int (*is_mapped)(void *);
    const char *(*window_title)(void *);
    List *(*list_filters)(void *);
    void *(*current_filter)(void *);
    const char *(*filter_name)(void *);
    int (*action)(void *);
    int (*selects_multiple)(void *);
    int (*select_filename)(void *, const char *);
    char *(*filename)(void *);
    void (*free)(void *);
    void *(*button_for_response)(void *, int);
    const char *(*button_label)(void *);
    void (*click)(void *);

    // The responses of Qt's "Ouvrir" and "Annuler" buttons.
    static constexpr int open_button = -5; // GTK_RESPONSE_OK
    static constexpr int cancel_button = -6; // GTK_RESPONSE_CANCEL
    static constexpr int open_action = 0; // GTK_FILE_CHOOSER_ACTION_OPEN

    bool load()
    {
        void *library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!library)
            return false;
        const auto find = [library](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(library, name));
            return function != nullptr;
        };
        return find(list_toplevels, "gtk_window_list_toplevels") && find(list_free, "g_list_free")
            && find(slist_free, "g_slist_free")
            && find(file_chooser_type, "gtk_file_chooser_get_type")
            && find(instance_is_a, "g_type_check_instance_is_a")
            && find(is_mapped, "gtk_widget_get_mapped")
            && find(window_title, "gtk_window_get_title")
            && find(list_filters, "gtk_file_chooser_list_filters")
            && find(current_filter, "gtk_file_chooser_get_filter")
            && find(filter_name, "gtk_file_filter_get_name")
            && find(action, "gtk_file_chooser_get_action")
            && find(selects_multiple, "gtk_file_chooser_get_select_multiple")
            && find(select_filename, "gtk_file_chooser_select_filename")
            && find(filename, "gtk_file_chooser_get_filename") && find(free, "g_free")
            && find(button_for_response, "gtk_dialog_get_widget_for_response")
            && find(button_label, "gtk_button_get_label") && find(click, "gtk_button_clicked");
    }

    // The file chooser on screen, or none.
    void *shown_chooser() const
    {
        void *found = nullptr;
        List *windows = list_toplevels();
        for (List *window = windows; window; window = window->next)
            if (instance_is_a(window->data, file_chooser_type()) && is_mapped(window->data))
                found = window->data;
        list_free(windows);
        return found;
    }

    QStringList filter_names(void *chooser) const
    {
        QStringList names;
        List *filters = list_filters(chooser);
        for (List *filter = filters; filter; filter = filter->next)
            names << QString::fromUtf8(filter_name(filter->data)).trimmed();
        slist_free(filters);
        return names;
    }

    // Clicks the chooser's button for response, which must read label; the "_" that marks its
    // access key aside.
    void press(void *chooser, int response, const QString &label) const
    {
        void *button = button_for_response(chooser, response);
        QVERIFY2(button, "the chooser has no such button");
        QCOMPARE(QString::fromUtf8(button_label(button)).remove(u'_'), label);
        click(button);
    }

    QString selected(void *chooser) const
    {
        char *name = filename(chooser);
        QString path = QString::fromLocal8Bit(name);
        free(name);
        return path;
    }
};

Gtk gtk;

// Qt's file dialog stands behind GTK's chooser, invisible; the answer runs on the chooser once
// it shows, from a timer inside the dialog's event loop that ends with Qt's dialog.
ModalDriver::Answer in_gtk_chooser(const std::function<void(void *chooser)> &answer)
{
    return [answer](QWidget *qt_dialog) {
        auto *poll = new QTimer(qt_dialog);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            if (void *chooser = gtk.shown_chooser()) {
                poll->stop();
                // No sooner than a user could: GTK draws the chooser's first frame first.
                QTest::qWait(200);
                answer(chooser);
            }
        });
        poll->start(20);
    };
}

// Chooses path in the chooser: GTK opens its folder and selects it once it has listed it.
void choose_in(void *chooser, const QString &path)
{
    gtk.select_filename(chooser, QFile::encodeName(path).constData());
    if (!QTest::qWaitFor([&] { return gtk.selected(chooser) == path; }, 20000))
        qWarning("GTK's chooser never selected %s", qPrintable(path));
    gtk.press(chooser, Gtk::open_button, u"Ouvrir"_s);
}

} // namespace

void tst_gtk_file_dialog::initTestCase()
{
    // Qt loads its GTK theme, and with it GTK, as the application starts.
    QVERIFY2(gtk.load(), "Qt's GTK platform theme did not load GTK 3");
}

void tst_gtk_file_dialog::shows_gtks_chooser_as_specified()
{
    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    QString title;
    QStringList filters;
    QString filter_in_force;
    int action = -1;
    int multiple = -1;
    window.driver.expect(in_gtk_chooser([&](void *chooser) {
        title = QString::fromUtf8(gtk.window_title(chooser));
        filters = gtk.filter_names(chooser);
        filter_in_force = QString::fromUtf8(gtk.filter_name(gtk.current_filter(chooser))).trimmed();
        action = gtk.action(chooser);
        multiple = gtk.selects_multiple(chooser);
        gtk.press(chooser, Gtk::cancel_button, u"Annuler"_s);
    }));
    window.click(u"Sélectionner un fichier"_s);
    QCOMPARE(title, u"Sélectionner un fichier"_s);
    // GTK lists the types by name, their patterns left out.
    QStringList expected;
    for (const expected_text::FileType &type : expected_text::file_types())
        expected << type.name;
    QCOMPARE(filters, expected);
    QCOMPARE(filter_in_force, expected.first());
    QCOMPARE(action, Gtk::open_action);
    QCOMPARE(multiple, 0);
    window.verify_dialogs_answered();
}

void tst_gtk_file_dialog::shows_the_file_chosen_in_it()
{
    QTemporaryDir folder;
    const QString name = u"Été 2024 – rapport final.txt"_s;
    const QString path = make_file_of_size(folder.filePath(name), 1536);
    QVERIFY(!path.isEmpty());
    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    window.driver.expect(in_gtk_chooser([&](void *chooser) { choose_in(chooser, path); }));
    window.click(u"Sélectionner un fichier"_s);
    QCOMPARE(window.shown("name_entry"), name);
    QCOMPARE(window.shown("path_entry"), path);
    QCOMPARE(window.shown("size_entry"), expected_text::size(1536));
    QCOMPARE(window.status(), expected_text::file_selected(name));
    window.verify_dialogs_answered();

    // What the README says of this dialog: GTK keeps the choice among its recent files.
    const auto recent_files = [] {
        QFile recent(qEnvironmentVariable("XDG_DATA_HOME") + u"/recently-used.xbel"_s);
        return recent.open(QIODevice::ReadOnly) ? recent.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(recent_files().contains(QUrl::fromLocalFile(path).toEncoded()), 20000);
}

void tst_gtk_file_dialog::cancelling_it_changes_nothing()
{
    QTemporaryDir folder;
    const QString path = make_file_of_size(folder.filePath(u"gardé.txt"_s), 2048);
    QVERIFY(!path.isEmpty());
    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    window.driver.expect(in_gtk_chooser(
        [&](void *chooser) { gtk.press(chooser, Gtk::cancel_button, u"Annuler"_s); }));
    window.click(u"Sélectionner un fichier"_s);
    QCOMPARE(window.status(), expected_text::ready());
    QCOMPARE(window.shown("name_entry"), QString());

    window.driver.expect(in_gtk_chooser([&](void *chooser) { choose_in(chooser, path); }));
    window.click(u"Sélectionner un fichier"_s);
    window.driver.expect(in_gtk_chooser(
        [&](void *chooser) { gtk.press(chooser, Gtk::cancel_button, u"Annuler"_s); }));
    window.click(u"Sélectionner un fichier"_s);
    QCOMPARE(window.shown("name_entry"), u"gardé.txt"_s);
    QCOMPARE(window.shown("path_entry"), path);
    QCOMPARE(window.shown("size_entry"), expected_text::size(2048));
    QCOMPARE(window.status(), expected_text::file_selected(u"gardé.txt"_s));
    window.verify_dialogs_answered();
}

QTEST_MAIN(tst_gtk_file_dialog)
#include "tst_gtk_file_dialog.moc"
