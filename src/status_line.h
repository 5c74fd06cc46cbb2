// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <QString>

// The window's status line: one line of plain text inside a sunken border. What does not fit is
// cut at the right and ends in "…", while text() keeps the whole text. Its size never depends
// on its text, so a new text repaints the line and lays out nothing, unlike a label's. The
// border is the style's own where the style draws one for a sunken panel, else Qt's.
// Screen readers meet it as a status bar whose name is its text, and each new text of a shown
// line is announced to them, politely, since they speak no change of a widget without focus.
class StatusLine : public QFrame
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);

    QString text() const { return whole_text; }
    void set_text(const QString &new_text);
    // The text as it is drawn at the line's present width.
    QString shown_text() const;
    // Where the text is drawn: inside the border, 2 pixels from it above and below and 4 at
    // either end, as in a desktop program's status bar.
    QRect text_area() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The style's own sunken panel where the style draws one, else Qt's plain sunken panel.
    void take_border_from_style();
    bool style_draws_border() const;
    void announce(const QString &message);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // What is shown again, hidden until then, each time the line has a text to announce.
    QWidget *notification = nullptr;
#endif

    QString whole_text;
};
