// SPDX-License-Identifier: MIT
#include "text_contrast.h"

#include "status_line.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Measures how well text stands out in a picture of the window. text_contrasts turns each widget's
// place into a rectangle of the image, ink_contrast finds the background there and the colour
// furthest from it, and contrast compares the two by relative luminance. Widget coordinates index
// pixels directly, so the image is expected at a device pixel ratio of 1.
double luminance(QColor colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

double contrast(QColor first, QColor second)
{
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    // White on black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}

double ink_contrast(const QImage &window, QRect area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[window.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto &[colour, count] : counts) {
        // On a tie the lower QRgb value stays the background, since the map is walked in ascending
        // order.
        if (count > most) {
            background = colour;
            most = count;
        }
    }
    double best = 1;
    for (const auto &[colour, count] : counts)
        best = std::max(best, contrast(QColor(colour), QColor(background)));
    return best;
}

QMap<QString, double> text_contrasts(const QWidget &root, const QImage &image)
{
    QMap<QString, double> contrasts;
    // The inset trims every side, so that a frame's colour is not taken for ink.
    const auto measure = [&](const QString &part, const QWidget *widget, int inset) {
        const QRect area(widget->mapTo(&root, QPoint(0, 0)), widget->size());
        contrasts[part] = ink_contrast(image, area.adjusted(inset, inset, -inset, -inset));
    };
    for (const char *name : { "name_entry", "path_entry", "size_entry" })
        measure(QLatin1StringView(name), root.findChild<QLineEdit *>(QLatin1StringView(name)), 4);
    const auto *status_bar = root.findChild<StatusLine *>(u"status_bar"_s);
    measure(u"status_bar"_s, status_bar, status_bar->frameWidth() + 1);
    measure(u"title_label"_s, root.findChild<QLabel *>(u"title_label"_s), 0);
    // Captions are keyed by their text, so two alike would share one entry.
    for (const QLabel *caption : root.findChild<QGroupBox *>()->findChildren<QLabel *>())
        measure(caption->text(), caption, 0);
    return contrasts;
}
