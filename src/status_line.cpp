// SPDX-License-Identifier: MIT
#include "status_line.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int text_margin_above_below = 2;
constexpr int text_margin_at_ends = 4;

QAccessibleInterface *accessible_status_line(const QString &class_name, QObject *object)
{
    if (class_name == u"StatusLine"_s && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The line's one child widget is its notification.
    if (class_name == u"QWidget"_s && qobject_cast<StatusLine *>(object->parent()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
#endif
    return nullptr;
}

} // namespace

StatusLine::StatusLine(QWidget *parent) : QFrame(parent)
{
    static const bool accessible_installed
        = (QAccessible::installFactory(&accessible_status_line), true);
    Q_UNUSED(accessible_installed);
    // As wide as its place in the layout, whatever the text: a long file name never widens the
    // window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    take_border_from_style();
}

void StatusLine::set_text(const QString &new_text)
{
    if (new_text != whole_text) {
        whole_text = new_text;
        setAccessibleName(whole_text);
        update();
    }
    // Each outcome is news, the same as the last one too (a second copy): only the text that a
    // window starts with is not, since it is read with the window.
    if (isVisible())
        announce(whole_text);
}

// The one place that knows how this Qt tells screen readers news that has no focus.
void StatusLine::announce(const QString &message)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt's own announcement, polite by default: AT-SPI's Announcement event, which Orca speaks,
    // and UI Automation's notification event, which Narrator and NVDA speak.
    QAccessibleAnnouncementEvent event(this, message);
    QAccessible::updateAccessibility(&event);
#else
    // Qt 6.4 has no announcement, and Orca speaks no name, value or alert event of a status bar;
    // what it does speak is a notification that is shown, with the notification's name. It
    // has no size, so it neither shows nor takes a click.
    if (!notification) {
        notification = new QWidget(this);
        notification->setObjectName(u"status_notification"_s);
        notification->setGeometry({});
    }
    notification->hide();
    notification->setAccessibleName(message);
    notification->show();
#endif
}

QString StatusLine::shown_text() const
{
    return fontMetrics().elidedText(whole_text, Qt::ElideRight, text_area().width());
}

QRect StatusLine::text_area() const
{
    return contentsRect().adjusted(text_margin_at_ends, text_margin_above_below,
        -text_margin_at_ends, -text_margin_above_below);
}

QSize StatusLine::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return { frame + 2 * text_margin_at_ends + fontMetrics().averageCharWidth() * 20,
        frame + 2 * text_margin_above_below + fontMetrics().height() };
}

QSize StatusLine::minimumSizeHint() const
{
    return { 2 * frameWidth() + 2 * text_margin_at_ends, sizeHint().height() };
}

bool StatusLine::event(QEvent *event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        take_border_from_style();
    return QFrame::event(event);
}

void StatusLine::take_border_from_style()
{
    // The style's own panel first, in its own look and colours: a plain panel's shadow edges are
    // drawn darker than the window, and vanish in a dark colour scheme.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (!style_draws_border()) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }
}

bool StatusLine::style_draws_border() const
{
    // Some styles (Breeze) draw nothing for a panel that is not a view's or a field's: the
    // style draws on a clear image of the line's size, and each edge must show some of it.
    const QSize probe_size = size().expandedTo({ 40, 20 });
    QImage probe(probe_size, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter painter(&probe);
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.rect = probe.rect();
    style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
    painter.end();
    // A style may draw its border a pixel or two inside the line's edge (Windows 11's).
    const int depth = qMax(3, frameWidth());
    const auto edge_drawn = [&](QPoint from, QPoint inwards) {
        for (int step = 0; step < depth; ++step)
            if (qAlpha(probe.pixel(from + step * inwards)) > 0)
                return true;
        return false;
    };
    const QRect area = probe.rect();
    return edge_drawn({ area.center().x(), area.top() }, { 0, 1 })
        && edge_drawn({ area.center().x(), area.bottom() }, { 0, -1 })
        && edge_drawn({ area.left(), area.center().y() }, { 1, 0 })
        && edge_drawn({ area.right(), area.center().y() }, { -1, 0 });
}

void StatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    // Some fonts draw a capital's accent above their ascent (Tahoma: the "É" of "Été"): the text
    // may reach into the margins, never past the border.
    painter.setClipRect(contentsRect());
    // Text from file names is never markup: it is drawn as it is.
    style()->drawItemText(&painter, text_area(),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, palette(),
        isEnabled(), shown_text(), QPalette::WindowText);
}
