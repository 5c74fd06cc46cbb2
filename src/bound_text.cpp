// SPDX-License-Identifier: MIT
#include "bound_text.h"

#include "status_line.h"

#include <QLineEdit>

// Each bind copies the current text into the widget before connecting it, because changed only
// brings the values of later set calls.
void BoundText::set(const QString &new_text)
{
    text = new_text;
    emit changed(text);
}

void BoundText::bind(QLineEdit *field)
{
    field->setText(text);
    connect(this, &BoundText::changed, field, &QLineEdit::setText);
}

void BoundText::bind(StatusLine *line)
{
    line->set_text(text);
    connect(this, &BoundText::changed, line, &StatusLine::set_text);
}
