// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QMap>
#include <QRect>
#include <QString>

class QImage;
class QWidget;

// WCAG 2's contrast ratio between two colours, from 1 to 21.
double contrast(QColor first, QColor second);

// The contrast between a text's ink and its background inside area of a grabbed window: the
// background is the area's most frequent colour, the ink the pixel that stands out most from it.
// No ink at all gives 1.
double ink_contrast(const QImage &window, QRect area);

// Each text of the program's window (root, grabbed as image) with its ink's contrast: the three
// fields inside their frames, the status line inside its border, the title and the captions.
QMap<QString, double> text_contrasts(const QWidget &root, const QImage &image);
