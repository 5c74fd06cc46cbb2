#include "eliding_label.h"

#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(QWidget *parent) : QLabel(parent)
{
    // A plain label's minimum width is its whole text, and a window never gets narrower than
    // its layout's minimum: a long file name would widen the window by itself.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // File names come from outside: never let one be read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString ElidingLabel::shown_text() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, text_area().width());
}

QRect ElidingLabel::text_area() const
{
    // The indent adds to the margin at both ends, the cut one included.
    const int side = margin() + qMax(0, indent());
    return contentsRect().adjusted(side, margin(), -side, -margin());
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, text_area(), int(alignment()) | Qt::TextSingleLine, palette(),
        isEnabled(), shown_text(), foregroundRole());
}
