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

// Whether a pixel is a text's ink on that background, faint antialiased edges left out: its
// three channels differ from the background's by more than 96 together.
bool is_ink_on(QColor pixel, QColor background);

// The contrast between a text's ink and its background inside area of a grabbed window: the
// background is the area's most frequent colour, the ink the pixel that stands out most from it.
// No ink at all gives 1.
double ink_contrast(const QImage &window, QRect area);

// Each text of the program's window (root, grabbed as image) with its ink's contrast: the three
// fields inside their frames, the status line inside its border, the title and the captions.
QMap<QString, double> text_contrasts(const QWidget &root, const QImage &image);

// How well the status line's border (in root, grabbed as image) stands out from the window just
// outside it, edge by edge ("top", "bottom", "left", "right"): of the outer three pixels at the
// middle of each edge, the one that stands out most. 1 is no border at all.
QMap<QString, double> status_border_contrasts(const QWidget &root, const QImage &image);

// Whether the status line's text has ink, and all of it lies inside the border.
bool status_text_inside_border(const QWidget &root, const QImage &image);
