// SPDX-License-Identifier: MIT
#include "status_line.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int text_margin_above_below = 2;
constexpr int text_margin_at_ends = 4;

// Screen readers meet the status line as a status bar whose name is its text.
QAccessibleInterface *accessible_status_line(const QString &class_name, QObject *object)
{
    if (class_name == u"StatusLine"_s && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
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
}

void StatusLine::set_text(const QString &new_text)
{
    if (new_text == whole_text)
        return;
    whole_text = new_text;
    setAccessibleName(whole_text);
    update();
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
