// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>

class OpenWindow;

// The child run of a test that measures the window ("report_window"): the whole program as its
// platform starts it, reported as below.
class WindowReportChildRun : public QObject
{
    Q_OBJECT

private slots:
    void report_window();
};

// The window's size as a child run measures it in a desktop's font, printed as "window KEY=VALUE"
// lines and ended by "end of window": its font and style, its size on screen, the least size its
// content needs, whether any widget is cut, the status line's border, and its size again once a
// file with a 200-character name is shown through the dialog.
void report_window(OpenWindow &window);

// Checks a report against the rule for the window's size: 600 by 400 where the content fits,
// else 600 wide (or as wide as the content needs) and exactly as tall as the content, with no
// widget cut, the status line's border on all four sides, and nothing changed by a long name.
// exact_size, where it is valid, is the size the font must give.
void verify_window_report(const QMap<QString, QString> &seen, QSize exact_size = {});

// A size that a report gives as "WxH"; invalid if it gives none.
QSize reported_size(const QString &reported);
