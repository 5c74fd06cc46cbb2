// SPDX-License-Identifier: MIT
#include "window_report.h"

#include "child_run.h"
#include "event_seen.h"
#include "fixture_files.h"
#include "open_window.h"
#include "text_contrast.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main frame's padding below the status line.
constexpr int padding = 20;

// Gives a 600 by 400 window as "600x400", the form that reported_size splits again at the x.
QString size_text(QSize size)
{
    return QString::number(size.width()) + u'x' + QString::number(size.height());
}

void report(const char *key, const QString &value)
{
    report_value("window ", QLatin1StringView(key), value);
}

} // namespace

// "600x400" gives 600 by 400. A key missing from the report reads as an empty string, which splits
// into one part and so gives the invalid QSize(), -1 by -1.
QSize reported_size(const QString &reported)
{
    const QStringList parts = reported.split(u'x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// A failed QVERIFY returns from here at once, so the closing "end of window" line is printed only
// when every step before it has held.
void report_window(OpenWindow &window)
{
    QWidget &root = window.root;
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QCoreApplication::processEvents();
    const QFontInfo font(QApplication::font());
    report("font", font.family() + u' ' + QString::number(font.pointSize()));
    report("style", QApplication::style()->name());
    report("size", size_text(root.size()));
    report("on screen", size_text(root.windowHandle()->size()));
    report("minimum", size_text(root.minimumSize()));
    auto *status_bar = root.findChild<QWidget *>(u"status_bar"_s);
    // In the window's coordinates. QRect::bottom() is top + height - 1, the last row inside the
    // status line, which is why verify_window_report adds 1 to it.
    const QRect status_area(status_bar->mapTo(&root, QPoint(0, 0)), status_bar->size());
    report("status bottom", QString::number(status_area.bottom()));
    // Cut: outside the window, or smaller than the least that its content needs.
    QStringList cut;
    for (const QWidget *widget : root.findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        const QRect area(widget->mapTo(&root, QPoint(0, 0)), widget->size());
        // A widget with no hint of its own gives -1 by -1; expandedTo takes the larger width and
        // height separately, so an explicit minimum still counts.
        const QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        if (!root.rect().contains(area) || area.width() < least.width()
            || area.height() < least.height())
            cut << widget->metaObject()->className() + (u' ' + widget->objectName());
    }
    report("cut", cut.join(u", "_s));
    const QImage image = root.grab().toImage();
    const QMap<QString, double> border = status_border_contrasts(root, image);
    for (auto edge = border.cbegin(); edge != border.cend(); ++edge)
        report_value("window border ", edge.key(), QString::number(edge.value(), 'f', 2));
    report("status text inside its border",
        status_text_inside_border(root, image) ? u"yes"_s : u"no"_s);

    QTemporaryDir folder;
    // 15 characters before the run of x, 181 in it and 4 in ".pdf" make 200.
    const QString path = make_file_of_size(
        folder.filePath(u"Relevé exporté "_s + QString(181, u'x') + u".pdf"_s), 1536);
    QVERIFY(!path.isEmpty());
    window.driver.expect(choose_file(path));
    window.click(u"Sélectionner un fichier"_s);
    window.verify_dialogs_answered();
    // The layout takes in the new texts before the status line is repainted with them.
    const EventSeen status_painted(*status_bar, QEvent::Paint);
    // Runs the event loop until the paint arrives, so the size reported next is the one after
    // layout, not the one from before the click.
    QTRY_VERIFY(status_painted.count() > 0);
    report("size after a long name", size_text(root.size()));
    std::printf("end of window\n");
    std::fflush(stdout);
}

void verify_window_report(const QMap<QString, QString> &seen, QSize exact_size)
{
    const QSize size = reported_size(seen[u"size"_s]);
    const QSize minimum = reported_size(seen[u"minimum"_s]);
    const int status_bottom = seen[u"status bottom"_s].toInt();
    qInfo("%s, style %s: the window is %dx%d", qPrintable(seen[u"font"_s]),
        qPrintable(seen[u"style"_s]), size.width(), size.height());

    // 600 by 400, or as much more as the content needs, and no band below the status line.
    QCOMPARE(size.width(), qMax(600, minimum.width()));
    // A status line ending at row 379 needs 379 + 1 + 20 = 400, just the least height; one ending
    // at row 419 makes the window 440 tall.
    QCOMPARE(size.height(), qMax(400, status_bottom + 1 + padding));
    QCOMPARE(minimum.height(), status_bottom + 1 + padding);
    // The default argument is an invalid size, which leaves this comparison out.
    if (exact_size.isValid())
        QCOMPARE(size, exact_size);
    QVERIFY2(seen[u"cut"_s].isEmpty(), qPrintable(u"cut: "_s + seen[u"cut"_s]));
    QCOMPARE(reported_size(seen[u"on screen"_s]), size);
    QCOMPARE(reported_size(seen[u"size after a long name"_s]), size);
    QCOMPARE(seen[u"status text inside its border"_s], u"yes"_s);
    for (const char *edge : { "top", "bottom", "left", "right" }) {
        const QString border = seen[u"border "_s + QLatin1StringView(edge)];
        // Ratios are printed with two decimals, so 1.04 is the least that passes. An edge missing
        // from the report reads as 0 and fails.
        QVERIFY2(border.toDouble() > 1.03,
            qPrintable(
                u"the status line's %1 border: %2:1"_s.arg(QLatin1StringView(edge), border)));
    }
}

void WindowReportChildRun::report_window()
{
    // The :: is needed because this slot's own name hides the free function that takes the window.
    OpenWindow window;
    ::report_window(window);
}
