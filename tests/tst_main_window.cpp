// SPDX-License-Identifier: MIT
#include "event_seen.h"
#include "expected_texts.h"
#include "file_import_app.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"
#include "status_line.h"
#include "text_contrast.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Checks the program's main window on screen: its widgets, their geometry, its painted status
// line, its behaviour under resizing and long texts, and what it tells screen readers. Every test
// row starts with a fresh OpenWindow, built in init() and destroyed in cleanup(), so nothing a
// test selects, types or resizes reaches the next. Tests look widgets up by object name through
// child() and compare their places in the root's coordinates through in_root(). Tests that need a
// file selected first hand the window's driver an answer for the dialog, then click the button,
// then verify that the dialogs were answered. The painting tests grab a widget into an image and
// look for pixels that differ from the background.
class tst_main_window : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object. With the attribute set, file
    // dialogs are Qt's own widgets instead of the platform's, so these tests run the same dialog
    // whatever the desktop.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    // Runs before each test function, and before each row of one that has a data table. If it
    // fails, the test function is not run.
    void init();
    void cleanup();

    void opens_ready_and_empty();
    void builds_the_widget_tree_in_order();
    void lays_out_the_main_area();
    void lays_out_the_information_rows();
    // Qt Test calls a slot whose name ends in _data first, to fill a table; the slot of the same
    // name without the ending then runs once per row.
    void draws_the_status_text_as_it_is_inside_its_border_data();
    void draws_the_status_text_as_it_is_inside_its_border();
    void draws_a_capitals_accent_whole();
    void draws_the_status_border_in_each_style_data();
    void draws_the_status_border_in_each_style();
    void keeps_the_layout_when_resized_data();
    void keeps_the_layout_when_resized();
    void sizes_widgets_in_characters();
    void keeps_its_size_whatever_the_texts_data();
    void keeps_its_size_whatever_the_texts();
    void fields_are_read_only_but_selectable();
    void tells_screen_readers_what_each_part_is_data();
    void tells_screen_readers_what_each_part_is();
    void tells_screen_readers_the_window_by_its_title();
    void speaks_french_in_toolkit_menus();

private:
    // Searches the whole tree below the root, not just its direct children. The result is null if
    // no widget has both this name and this type, and most callers use it unchecked, so a renamed
    // widget must be renamed here too.
    template<typename T> T *child(const QString &name) const
    {
        return window->root.findChild<T *>(name);
    }
    // The widget's rectangle in the root's coordinates, so that widgets with different parents can
    // be compared. The widget must lie below the root, as mapTo() requires.
    QRect in_root(const QWidget *widget) const
    {
        return QRect(widget->mapTo(&window->root, QPoint(0, 0)), widget->size());
    }

    // Replaced for every test row; draws_the_status_border_in_each_style() also replaces it
    // midway, so pointers to its widgets must not be kept across that.
    std::unique_ptr<OpenWindow> window;
};

void tst_main_window::init()
{
    window = std::make_unique<OpenWindow>();
    // Geometry and painting are settled only once the window is exposed; the tests read both
    // straight away.
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
}

// Runs after a failed test too, so a window left in an odd state never outlives its row.
void tst_main_window::cleanup()
{
    window.reset();
}

void tst_main_window::opens_ready_and_empty()
{
    QCOMPARE(window->root.windowTitle(), u"Valdremo"_s);
    QCOMPARE(window->root.size(), QSize(600, 400));
    // The opening size must not be the minimum as well, or the user could not make the window
    // smaller.
    QVERIFY(window->root.minimumWidth() < 600 && window->root.minimumHeight() < 400);
    // QWIDGETSIZE_MAX is Qt's value for "no maximum set": the window may grow freely.
    QCOMPARE(window->root.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(window->root.findChildren<QMenuBar *>().isEmpty());
    QVERIFY(window->root.findChildren<QAction *>().isEmpty());
    for (const char *name : { "name_entry", "path_entry", "size_entry" })
        QCOMPARE(child<QLineEdit>(QLatin1StringView(name))->text(), QString());
    QCOMPARE(child<StatusLine>(u"status_bar"_s)->text(), expected_text::ready());
}

// Turns each direct child into one line of class name, object name and text, in the order of the
// parent's child list. Texts are read for labels, status lines, buttons and group boxes; a line
// edit gives its class and object name alone, so its contents do not matter here.
static QStringList describe_children(const QWidget *parent)
{
    QStringList described;
    // Direct children only: a container shows up as one line, and the caller describes its
    // contents in a call of its own.
    for (const QWidget *widget :
        parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QString text;
        if (auto *label = qobject_cast<const QLabel *>(widget))
            text = label->text();
        else if (auto *line = qobject_cast<const StatusLine *>(widget))
            text = line->text();
        else if (auto *button = qobject_cast<const QPushButton *>(widget))
            text = button->text();
        else if (auto *group = qobject_cast<const QGroupBox *>(widget))
            text = group->title();
        QStringList parts { QLatin1StringView(widget->metaObject()->className()),
            widget->objectName(), text };
        // Drops the empty parts, so that no doubled or trailing spaces get into the line: a
        // caption without an object name becomes "QLabel Taille:", a separator without text
        // "QFrame separator".
        parts.removeAll(QString());
        described << parts.join(u' ');
    }
    return described;
}

void tst_main_window::builds_the_widget_tree_in_order()
{
    // The root holds a single child that fills it; everything else hangs below main_frame.
    QCOMPARE(describe_children(&window->root), QStringList { u"Pane main_frame"_s });
    const QStringList main_area {
        u"QLabel title_label Sélecteur de Fichier"_s,
        u"QPushButton select_button Sélectionner un fichier"_s,
        u"QFrame separator"_s,
        u"QGroupBox info_frame Informations du fichier"_s,
        u"Pane action_frame"_s,
        u"StatusLine status_bar "_s + expected_text::ready(),
    };
    QCOMPARE(describe_children(child<QFrame>(u"main_frame"_s)), main_area);
    const QStringList info_frame {
        u"QLabel Nom du fichier:"_s,
        u"QLineEdit name_entry"_s,
        u"QLabel Chemin complet:"_s,
        u"QLineEdit path_entry"_s,
        u"QLabel Taille:"_s,
        u"QLineEdit size_entry"_s,
    };
    QCOMPARE(describe_children(child<QGroupBox>(u"info_frame"_s)), info_frame);
    const QStringList action_frame {
        u"QPushButton Copier le nom"_s,
        u"QPushButton Copier le chemin"_s,
        u"QPushButton Effacer"_s,
    };
    QCOMPARE(describe_children(child<QFrame>(u"action_frame"_s)), action_frame);

    auto *title_label = child<QLabel>(u"title_label"_s);
    // QFont::family() is the family asked for, not the one found, so this holds on machines
    // without Arial too.
    QCOMPARE(title_label->font().family(), u"Arial"_s);
    QCOMPARE(title_label->font().pointSize(), 16);
    QVERIFY(title_label->font().bold());
    QCOMPARE(child<QFrame>(u"separator"_s)->frameShape(), QFrame::HLine);
    auto *status_bar = child<StatusLine>(u"status_bar"_s);
    QCOMPARE(status_bar->frameShadow(), QFrame::Sunken);
    // A sunken shadow shows nothing on a frame of width 0, so the width is checked along with it.
    QVERIFY(status_bar->frameWidth() > 0);
    QCOMPARE(child<QFrame>(u"action_frame"_s)->frameShape(), QFrame::NoFrame);
}

void tst_main_window::lays_out_the_main_area()
{
    const QRect main_frame = in_root(child<QFrame>(u"main_frame"_s));
    const QRect title = in_root(child<QLabel>(u"title_label"_s));
    const QRect select = in_root(child<QPushButton>(u"select_button"_s));
    const QRect separator = in_root(child<QFrame>(u"separator"_s));
    const QRect info = in_root(child<QGroupBox>(u"info_frame"_s));
    const QRect actions = in_root(child<QFrame>(u"action_frame"_s));
    const QRect status = in_root(child<StatusLine>(u"status_bar"_s));

    QCOMPARE(main_frame, window->root.rect());
    // QRect::bottom() is the last row inside the rectangle, hence the "+ 1" before each gap below.
    // A title from row 20 that is 30 high ends at row 49, and the button under it starts at 49 + 1
    // + 20 = 70.
    QCOMPARE(title.top(), 20);
    QCOMPARE(select.top(), title.bottom() + 1 + 20);
    QCOMPARE(separator.top(), select.bottom() + 1 + 20);
    QCOMPARE(info.top(), separator.bottom() + 1 + 20);
    // Two gaps of 20 add up both above and below the row of buttons, where the other parts are a
    // single gap apart.
    QCOMPARE(actions.top(), info.bottom() + 1 + 20 + 20);
    QCOMPARE(status.top(), actions.bottom() + 1 + 20 + 20);
    for (const QRect &stretched : { separator, info, status }) {
        QCOMPARE(stretched.left(), 20);
        // In a window 600 wide the last column is 599, so a margin of 20 leaves 579 as the last
        // column used.
        QCOMPARE(stretched.right(), 600 - 20 - 1);
    }
    // The middle of columns 0 to 599 is 299.5, which QRect::center() rounds down. A widget 100
    // wide spans 250 to 349 and gives 299.
    QCOMPARE(title.center().x(), 299);
    QCOMPARE(select.center().x(), 299);
    // The title keeps its natural size: it is centred as a widget, not stretched across the window
    // with its text centred inside.
    QCOMPARE(title.size(), child<QLabel>(u"title_label"_s)->sizeHint());

    // The row of buttons is centred with the 10 pixels after its last button counted in.
    const QList<QPushButton *> buttons
        = child<QFrame>(u"action_frame"_s)->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(in_root(buttons[0]).left(), actions.left());
    QCOMPARE(in_root(buttons[1]).left(), in_root(buttons[0]).right() + 1 + 10);
    QCOMPARE(in_root(buttons[2]).left(), in_root(buttons[1]).right() + 1 + 10);
    QCOMPARE(actions.right(), in_root(buttons[2]).right() + 10);
    // Compares the free space on either side of the row within columns 20 to 579. A row from 150
    // to 449 has 150 - 20 = 130 on its left and 579 - 449 = 130 on its right; an odd remainder
    // cannot be halved, so one pixel of difference is accepted.
    QVERIFY(qAbs((actions.left() - 20) - (600 - 20 - 1 - actions.right())) <= 1);
    for (QPushButton *button : buttons)
        QCOMPARE(button->width(), button->sizeHint().width());
}

void tst_main_window::lays_out_the_information_rows()
{
    auto *info = child<QGroupBox>(u"info_frame"_s);
    // Captions and fields are paired by position: both lists follow the order of the child list,
    // which builds_the_widget_tree_in_order() pins down as caption, field, caption, field.
    const QList<QLabel *> captions = info->findChildren<QLabel *>();
    const QList<QLineEdit *> fields = info->findChildren<QLineEdit *>();
    QCOMPARE(captions.size(), 3);
    QCOMPARE(fields.size(), 3);

    // The group box's area without its title and frame. Its coordinates are those of the
    // children's geometry(), so in_root() is not needed here.
    const QRect contents = info->contentsRect();
    int widest_caption = 0;
    // The widest caption sets the width of the whole caption column. If it is 110 wide, all three
    // fields start 10 + 110 + 10 = 130 pixels into the contents, those beside shorter captions
    // too.
    for (QLabel *caption : captions)
        widest_caption = qMax(widest_caption, caption->sizeHint().width());
    for (int row = 0; row < 3; ++row) {
        const QRect caption = captions[row]->geometry();
        const QRect field = fields[row]->geometry();
        QCOMPARE(caption.left(), contents.left() + 10);
        QCOMPARE(field.left(), contents.left() + 10 + widest_caption + 10);
        QCOMPARE(field.right(), contents.right() - 10);
        // A caption and its field may differ in height, and rounding can then put their centres
        // one pixel apart.
        QVERIFY(qAbs(caption.center().y() - field.center().y()) <= 1);
    }
    QCOMPARE(fields[0]->geometry().top(), contents.top() + 10 + 2);
    // The 2 pixels below one row and the 2 above the next add up to 4; the 10 of the outer padding
    // counts at the top and bottom of the group only.
    QCOMPARE(fields[1]->geometry().top(), fields[0]->geometry().bottom() + 1 + 2 + 2);
    QCOMPARE(fields[2]->geometry().top(), fields[1]->geometry().bottom() + 1 + 2 + 2);
    QCOMPARE(contents.bottom(), fields[2]->geometry().bottom() + 2 + 10);
}

void tst_main_window::draws_the_status_text_as_it_is_inside_its_border_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the text at start") << expected_text::ready();
    // File names come from outside: one that looks like markup is drawn as it is, not in bold.
    QTest::newRow("a name that looks like markup") << u"Fichier sélectionné: <b>x</b>.txt"_s;
}

void tst_main_window::draws_the_status_text_as_it_is_inside_its_border()
{
    QFETCH(QString, text);
    auto *status_bar = child<StatusLine>(u"status_bar"_s);
    status_bar->set_text(text);
    const QImage image = status_bar->grab().toImage();
    const int border = status_bar->frameWidth();
    // Samples the background in the right-hand margin, which the text never enters. With a border
    // of 1 and a width of 560, this is column 557, inside the margin from 555 to 558.
    const QColor background = image.pixelColor(image.width() - border - 2, image.height() / 2);
    const auto is_ink = [&](int x, int y) { return is_ink_on(image.pixelColor(x, y), background); };
    // Skips the border's own rows: its lines differ from the background and would make every
    // column look inked.
    const auto column_has_ink = [&](int x) {
        for (int y = border; y < image.height() - border; ++y)
            if (is_ink(x, y))
                return true;
        return false;
    };
    const auto row_has_ink = [&](int y) {
        for (int x = border; x < image.width() - border; ++x)
            if (is_ink(x, y))
                return true;
        return false;
    };
    int first_ink = border;
    // If nothing was drawn, the loop ends with first_ink at the image's width, and the range check
    // below fails instead of reading outside the image.
    while (first_ink < image.width() && !column_has_ink(first_ink))
        ++first_ink;
    // 4 pixels of margin, then the first letter's own side bearing.
    QVERIFY2(first_ink >= border + 4 && first_ink <= border + 4 + 2,
        qPrintable(u"text starts %1 pixels inside the border"_s.arg(first_ink - border)));
    int last_ink = image.width() - border - 1;
    while (last_ink > first_ink && !column_has_ink(last_ink))
        --last_ink;
    // Ink from column 6 to column 105 is 105 - 6 + 1 = 100 pixels wide.
    const int drawn_width = last_ink - first_ink + 1;
    const int text_width = status_bar->fontMetrics().horizontalAdvance(text);
    // The advance width counts the blank bearings beside the first and last letters and the ink
    // does not, hence the small tolerance. Were the markup interpreted, "<b>" and "</b>" would
    // vanish and the ink would fall short by far more than 3 pixels.
    QVERIFY2(qAbs(drawn_width - text_width) <= 3,
        qPrintable(u"%1 pixels of ink for a text %2 wide"_s.arg(drawn_width).arg(text_width)));
    // And 2 at least below the letters and above them, but for the accents that some fonts
    // draw above their own ascent (Tahoma's "ê" and "é"): those reach into the margin, never to
    // the border (draws_a_capitals_accent_whole shows that they are drawn whole).
    for (int y : { border, image.height() - border - 2, image.height() - border - 1 })
        QVERIFY2(!row_has_ink(y), qPrintable(u"ink in row %1"_s.arg(y)));
    QCOMPARE(status_bar->text_area(), status_bar->contentsRect().adjusted(4, 2, -4, -2));
}

// Some fonts draw a capital's accent above their ascent, as Windows' Tahoma does: the status
// line shows it whole, as the same text drawn alone on its background shows it.
void tst_main_window::draws_a_capitals_accent_whole()
{
    const QString text = u"Fichier sélectionné: Été 2024 – rapport final.txt"_s;
    auto *status_bar = child<StatusLine>(u"status_bar"_s);
    status_bar->set_text(text);
    const QImage drawn = status_bar->grab().toImage();
    const QRect inside = status_bar->contentsRect();
    const QColor background = drawn.pixelColor(inside.right() - 1, inside.center().y());

    // Same size and pixel ratio as the grabbed image, so that a row number means the same place in
    // both.
    QImage alone(drawn.size(), QImage::Format_ARGB32);
    alone.setDevicePixelRatio(drawn.devicePixelRatio());
    alone.fill(background);
    QPainter painter(&alone);
    painter.setFont(status_bar->font());
    painter.setPen(status_bar->palette().color(QPalette::WindowText));
    // TextDontClip lets an accent that rises above the text area be drawn in full; this is what
    // makes the image a fair reference for the status line.
    painter.drawText(status_bar->text_area(),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    painter.end();

    // Lists the rows inside the border that hold any ink. One inked pixel settles a row, so the
    // scan moves on to the next.
    const auto rows_with_ink = [&](const QImage &image) {
        QList<int> rows;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (is_ink_on(image.pixelColor(x, y), background)) {
                    rows.append(y);
                    break;
                }
            }
        }
        return rows;
    };
    // Only the rows are compared, not the pixels: an accent cut off at the top leaves the status
    // line without its uppermost rows, and the lists differ.
    QCOMPARE(rows_with_ink(drawn), rows_with_ink(alone));
}

void tst_main_window::draws_the_status_border_in_each_style_data()
{
    QTest::addColumn<QString>("style");
    // Serves the skip message alone: it tells the reader where to get a style that is missing.
    QTest::addColumn<QString>("where");
    QTest::newRow("Fusion")
        << u"Fusion"_s << u"Qt on Linux (the Qt that the Windows packages ship leaves it out)"_s;
    QTest::newRow("Breeze") << u"Breeze"_s << u"KDE's package kde-style-breeze (Debian 13)"_s;
    QTest::newRow("Windows 10") << u"windowsvista"_s << u"Qt for Windows"_s;
    QTest::newRow("Windows 11") << u"windows11"_s << u"Qt for Windows, from Qt 6.7"_s;
}

// Each style that users get draws the status line's sunken border, or the line draws one of
// its own: ink on all four sides, the text inside it.
void tst_main_window::draws_the_status_border_in_each_style()
{
    QFETCH(QString, style);
    QFETCH(QString, where);
    // A style that is not installed skips its row rather than failing it, since no single platform
    // has all four.
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(
            u"the style %1 is not installed here: it comes with %2"_s.arg(style, where)));
    // The name is kept, not the pointer: setStyle() deletes the style it replaces. The guard below
    // restores it on every way out, including the early return of a failed check, so later tests
    // run in the style they expect.
    const QString style_before = QApplication::style()->name();
    QApplication::setStyle(style);
    const auto restore_style = qScopeGuard([&] { QApplication::setStyle(style_before); });
    // Makes sure that the style really changed; otherwise the row would test the former style
    // under the new name.
    QCOMPARE(QApplication::style()->name().toLower(), style.toLower());

    // The program again, built in that style from the start.
    window.reset();
    // The reset comes first because an assignment alone would build the second window before
    // destroying the first, and two would exist for a moment.
    window = std::make_unique<OpenWindow>();
    QWidget &styled_root = window->root;
    QVERIFY(QTest::qWaitForWindowExposed(&styled_root));
    const QImage image = styled_root.grab().toImage();
    const QMap<QString, double> border = status_border_contrasts(styled_root, image);
    // QMap keeps its keys sorted, hence the alphabetical order. Comparing the keys first makes a
    // side missing from the map a failure; the loop below would just pass over it.
    QCOMPARE(border.keys(), QStringList({ u"bottom"_s, u"left"_s, u"right"_s, u"top"_s }));
    // 1:1 would mean no contrast at all. The bar is barely above that, because styles draw very
    // faint borders and the point is that there is one.
    for (auto edge = border.cbegin(); edge != border.cend(); ++edge)
        QVERIFY2(edge.value() > 1.03,
            qPrintable(u"%1 border: %2:1"_s.arg(edge.key()).arg(edge.value())));
    QVERIFY(status_text_inside_border(styled_root, image));
    auto *status_bar = styled_root.findChild<StatusLine *>(u"status_bar"_s);
    QCOMPARE(status_bar->frameShadow(), QFrame::Sunken);
    QCOMPARE(int(QAccessible::queryAccessibleInterface(status_bar)->role()),
        int(QAccessible::StatusBar));
}

void tst_main_window::keeps_the_layout_when_resized_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider") << QSize(900, 400);
    QTest::newRow("taller") << QSize(600, 700);
    QTest::newRow("wider and taller") << QSize(1000, 800);
}

void tst_main_window::keeps_the_layout_when_resized()
{
    QFETCH(QSize, size);
    QMap<QString, QRect> before;
    const QStringList names { u"title_label"_s, u"select_button"_s, u"separator"_s, u"info_frame"_s,
        u"action_frame"_s, u"status_bar"_s };
    // Taken at the opening size of 600 by 400, the base for all the differences below.
    for (const QString &name : names)
        before[name] = in_root(child<QWidget>(name));

    window->root.resize(size);
    // The layout follows the resize through events, so the test waits until main_frame has the new
    // size before it measures anything.
    QTRY_COMPARE(child<QFrame>(u"main_frame"_s)->size(), size);

    // At 900 wide this is 300: the separator grows from 560 to 860, while the centred title keeps
    // its width and moves right by 150. For the "taller" row it is 0, and nothing moves.
    const int extra_width = size.width() - 600;
    for (const QString &name : names) {
        const QRect now = in_root(child<QWidget>(name));
        // Tops and heights stay as they were whatever the window's height: extra height stays
        // empty below the status line.
        QCOMPARE(now.top(), before[name].top());
        QCOMPARE(now.height(), before[name].height());
        if (name == u"separator"_s || name == u"info_frame"_s || name == u"status_bar"_s) {
            QCOMPARE(now.left(), 20);
            QCOMPARE(now.width(), before[name].width() + extra_width);
        } else {
            QCOMPARE(now.width(), before[name].width());
            QVERIFY(qAbs(now.left() - (before[name].left() + extra_width / 2)) <= 1);
        }
    }
}

void tst_main_window::sizes_widgets_in_characters()
{
    auto *select_button = child<QPushButton>(u"select_button"_s);
    QVERIFY(select_button->width() >= 20 * select_button->fontMetrics().averageCharWidth());
    QVERIFY(select_button->width() >= select_button->sizeHint().width());
    for (const char *name : { "name_entry", "path_entry", "size_entry" }) {
        auto *field = child<QLineEdit>(QLatin1StringView(name));
        // Qt's own size hint of a line edit is 17 "x" wide with the style's frame around them:
        // the same frame around 40 average characters is the width asked for.
        const QFontMetrics metrics = field->fontMetrics();
        // If "x" is 7 wide and the size hint 125, the frame is 125 - 17 * 7 = 6. With an average
        // character of 6, the minimum must then be 40 * 6 + 6 = 246.
        const int frame = field->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
        QCOMPARE(field->minimumWidth(), 40 * metrics.averageCharWidth() + frame);
    }
}

void tst_main_window::keeps_its_size_whatever_the_texts_data()
{
    QTest::addColumn<int>("name_length");
    // The least length of the full path; 0 asks for nothing beyond the temporary folder and the
    // name.
    QTest::addColumn<int>("path_length");
    QTest::addColumn<bool>("widened_at_once");
    QTest::newRow("a 200-character name") << 200 << 0 << false;
    QTest::newRow("the same in a 1000-character path") << 200 << 1000 << false;
    QTest::newRow("a long name in a window widened before") << 200 << 0 << true;
}

void tst_main_window::keeps_its_size_whatever_the_texts()
{
    QFETCH(int, name_length);
    QFETCH(int, path_length);
    QFETCH(bool, widened_at_once);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The fixed parts are 15 and 4 characters, 19 together, so a length of 200 takes 181 "x". The
    // two "é" make that 202 bytes in UTF-8, within the 255 that common Linux file systems allow
    // for a name.
    const QString name = u"Relevé exporté "_s + QString(name_length - 19, u'x') + u".pdf"_s;
    // The folder's share is the path less the separator and the name: 1000 - 1 - 200 = 799. With a
    // path_length of 0 the request is negative, below what the temporary folder already has.
    const QString path = make_file_of_size(
        deep_folder_path(folder.path(), path_length - 1 - int(name.size())) + u'/' + name, 0);
    QVERIFY2(!path.isEmpty(), "the file system refused the long path");
    QCOMPARE(name.size(), name_length);
    QVERIFY(path.size() >= path_length);

    if (widened_at_once)
        window->root.resize(780, 400);
    // Read after the optional widening, so a window that the user has made wider must keep that
    // width and not fall back to 600.
    const QSize size_before = window->root.size();
    const QSize minimum_before = window->root.minimumSize();
    // The answer is registered before the click, as the click is what opens the dialog.
    window->driver.expect(choose_file(path));
    QTest::mouseClick(child<QPushButton>(u"select_button"_s), Qt::LeftButton);
    window->verify_dialogs_answered();
    // The layout takes in the new texts from posted events, which come before the status line's
    // repaint with its new text.
    const EventSeen status_painted(*child<StatusLine>(u"status_bar"_s), QEvent::Paint);
    QTRY_VERIFY(status_painted.count() > 0);

    QCOMPARE(window->root.size(), size_before);
    QCOMPARE(window->root.minimumSize(), minimum_before);
    QCOMPARE(child<QLineEdit>(u"name_entry"_s)->text(), name);
    QCOMPARE(child<QLineEdit>(u"path_entry"_s)->text(), path);
    auto *status_bar = child<StatusLine>(u"status_bar"_s);
    QCOMPARE(status_bar->text(), expected_text::file_selected(name));
    // text() keeps the whole message while shown_text() is what fits: the start of it, then "…".
    const QString shown = status_bar->shown_text();
    QVERIFY2(shown.startsWith(u"Fichier sélectionné: Relevé"_s) && shown.endsWith(u'…'),
        qPrintable(shown));
    // Without its last character, the ellipsis, the shown text must be an exact beginning of the
    // full one: it is cut at the end, not in the middle.
    QVERIFY(status_bar->text().startsWith(shown.chopped(1)));

    window->root.resize(size_before.width() + 200, size_before.height());
    QTRY_COMPARE(status_bar->width(), size_before.width() + 200 - 2 * 20);
    const QString shown_wider = status_bar->shown_text();
    QVERIFY2(shown_wider.size() > shown.size(), qPrintable(shown_wider));
    QVERIFY(status_bar->text().startsWith(shown_wider.chopped(1)));
    QCOMPARE(window->root.minimumSize(), minimum_before);
}

void tst_main_window::fields_are_read_only_but_selectable()
{
    for (const char *name : { "name_entry", "path_entry", "size_entry" }) {
        auto *field = child<QLineEdit>(QLatin1StringView(name));
        QVERIFY(field->isReadOnly());
        // Both ways of entering text are tried, typing and pasting. The fields are empty in a
        // fresh window, so anything accepted would show.
        type_text(field, u"tapé"_s);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        // Tests a bit, not the whole policy, since stronger policies include ClickFocus. A user
        // must be able to click into the field to select its text.
        QVERIFY(field->focusPolicy() & Qt::ClickFocus);
    }
}

void tst_main_window::tells_screen_readers_what_each_part_is_data()
{
    // A part is named by its object name, or a button by its text.
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // An empty value means "not compared" here, whereas an empty name is compared and requires
    // that the part has none.
    QTest::addColumn<QString>("value");
    QTest::newRow("the name field, by its caption")
        << u"name_entry"_s << int(QAccessible::EditableText) << u"Nom du fichier:"_s
        << u"Relevé.pdf"_s;
    // No value is given since the temporary folder's path is not known when the table is filled;
    // the test compares it with the field's own text instead.
    QTest::newRow("the path field, by its caption")
        << u"path_entry"_s << int(QAccessible::EditableText) << u"Chemin complet:"_s << QString();
    QTest::newRow("the size field, by its caption")
        << u"size_entry"_s << int(QAccessible::EditableText) << u"Taille:"_s
        << expected_text::size(1536);
    // Containers are plain panes: a screen reader that meets a frame takes it for the window.
    QTest::newRow("the main area, a pane")
        << u"main_frame"_s << int(QAccessible::Pane) << QString() << QString();
    QTest::newRow("the row of actions, a pane")
        << u"action_frame"_s << int(QAccessible::Pane) << QString() << QString();
    QTest::newRow("the status line, by its text")
        << u"status_bar"_s << int(QAccessible::StatusBar)
        << expected_text::file_selected(u"Relevé.pdf"_s) << QString();
    for (const QString &text :
        { u"Sélectionner un fichier"_s, u"Copier le nom"_s, u"Copier le chemin"_s, u"Effacer"_s })
        QTest::addRow("the button \"%s\", by its text", qPrintable(text))
            << text << int(QAccessible::Button) << text << QString();
}

void tst_main_window::tells_screen_readers_what_each_part_is()
{
    QFETCH(QString, part);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QTemporaryDir folder;
    // Each row selects a file first, so that the fields and the status line have contents to
    // report. Its 1536 bytes match the size expected in the table.
    const QString path = make_file_of_size(folder.filePath(u"Relevé.pdf"_s), 1536);
    QVERIFY(!path.isEmpty());
    window->driver.expect(choose_file(path));
    QTest::mouseClick(child<QPushButton>(u"select_button"_s), Qt::LeftButton);
    window->verify_dialogs_answered();

    // Null for the button rows, whose part is a text and not an object name; the loop then finds
    // the button. If neither search finds anything, the check after it stops the test.
    QWidget *widget = child<QWidget>(part);
    for (QPushButton *button : window->root.findChildren<QPushButton *>())
        if (button->text() == part)
            widget = button;
    QVERIFY(widget);
    // Qt keeps and owns this interface, so the test does not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    if (!value.isEmpty())
        QCOMPARE(accessible->text(QAccessible::Value), value);
    // A field's value is what it shows, whatever that is.
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        // Covers the path row, which the table leaves without a value. The field must not be
        // empty, or two empty strings would pass as equal.
        QVERIFY(!field->text().isEmpty());
        QCOMPARE(accessible->text(QAccessible::Value), field->text());
    }
}

void tst_main_window::tells_screen_readers_the_window_by_its_title()
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&window->root);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), u"Valdremo"_s);
}

void tst_main_window::speaks_french_in_toolkit_menus()
{
    auto *field = child<QLineEdit>(u"path_entry"_s);
    // createStandardContextMenu() hands its menu over to the caller, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    // Reduces an entry to its bare label: the part before the tab that introduces the shortcut,
    // without the "&" of the access key. "&Copier\tCtrl+C" becomes "Copier". These labels come
    // from Qt's own translation, so they show whether it was loaded.
    for (QAction *action : menu->actions())
        texts << action->text().section(u'\t', 0, 0).remove(u'&');
    QVERIFY2(texts.contains(u"Copier"_s), qPrintable(texts.join(u", "_s)));
    QVERIFY2(texts.contains(u"Tout sélectionner"_s), qPrintable(texts.join(u", "_s)));
}

QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
