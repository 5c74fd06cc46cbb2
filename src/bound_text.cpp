#include "bound_text.h"

#include <QLabel>
#include <QLineEdit>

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

void BoundText::bind(QLabel *label)
{
    label->setText(text);
    connect(this, &BoundText::changed, label, &QLabel::setText);
}
