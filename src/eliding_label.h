#pragma once

#include <QLabel>

// A one-line label that never asks its layout for the width of its text: what does not fit is
// cut at the right and ends in "…", while text() keeps the whole text.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    // The text as it is drawn at the label's present width.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect text_area() const;
};
