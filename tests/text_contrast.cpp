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
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

// Judges the readability of drawn text from the pixels of a grabbed window. Contrast ratios rest
// on the relative luminance of two colours, for which each sRGB channel is first made linear. The
// text checks count the colours of an area, take the most frequent as background and compare the
// others with it; the border check samples a pixel outside instead. Widget rectangles are mapped
// to root and used directly as image coordinates, so the image must hold one pixel per logical
// pixel and start at root's top left.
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
    // The added 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 =
    // 21, and two equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}

bool is_ink_on(QColor pixel, QColor background)
{
    // The limit itself is not ink: on white, a grey of 223 differs by 3 × 32 = 96 and is left out,
    // while 222 differs by 99 and counts.
    return qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green())
        + qAbs(pixel.blue() - background.blue())
        > 96;
}

double ink_contrast(const QImage &window, QRect area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[window.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // The map runs in ascending order of colour value and only a higher count replaces the choice,
    // so on a tie the lowest value is the background.
    for (const auto &[colour, count] : counts) {
        if (count > most) {
            background = colour;
            most = count;
        }
    }
    // 1 is the lowest ratio there is, so an area of a single colour, or an empty one, keeps it.
    double best = 1;
    for (const auto &[colour, count] : counts)
        best = std::max(best, contrast(QColor(colour), QColor(background)));
    return best;
}

QMap<QString, double> text_contrasts(const QWidget &root, const QImage &image)
{
    QMap<QString, double> contrasts;
    const auto measure = [&](const QString &part, const QWidget *widget, int inset) {
        const QRect area(widget->mapTo(&root, QPoint(0, 0)), widget->size());
        // The inset takes the same width off all four sides; without it a widget's frame could
        // stand out more than its text and be measured as ink.
        contrasts[part] = ink_contrast(image, area.adjusted(inset, inset, -inset, -inset));
    };
    for (const char *name : { "name_entry", "path_entry", "size_entry" })
        measure(QLatin1StringView(name), root.findChild<QLineEdit *>(QLatin1StringView(name)), 4);
    const auto *status_bar = root.findChild<StatusLine *>(u"status_bar"_s);
    measure(u"status_bar"_s, status_bar, status_bar->frameWidth() + 1);
    measure(u"title_label"_s, root.findChild<QLabel *>(u"title_label"_s), 0);
    // Captions are keyed by their own text, so two with the same text would share one entry.
    for (const QLabel *caption : root.findChild<QGroupBox *>()->findChildren<QLabel *>())
        measure(caption->text(), caption, 0);
    return contrasts;
}

namespace {

QRect status_area(const QWidget &root)
{
    const auto *status_bar = root.findChild<StatusLine *>(u"status_bar"_s);
    return { status_bar->mapTo(&root, QPoint(0, 0)), status_bar->size() };
}

} // namespace

QMap<QString, double> status_border_contrasts(const QWidget &root, const QImage &image)
{
    const QRect area = status_area(root);
    // One sample, three pixels above the middle of the top edge, stands for the window around all
    // four edges.
    const QColor outside = image.pixelColor(area.center().x(), area.top() - 3);
    const QPoint centre = area.center();
    const std::tuple<QString, QPoint, QPoint> edges[] = {
        { u"top"_s, { centre.x(), area.top() }, { 0, 1 } },
        { u"bottom"_s, { centre.x(), area.bottom() }, { 0, -1 } },
        { u"left"_s, { area.left(), centre.y() }, { 1, 0 } },
        { u"right"_s, { area.right(), centre.y() }, { -1, 0 } },
    };
    QMap<QString, double> contrasts;
    for (const auto &[edge, point, inwards] : edges) {
        double best = 1;
        // Each step goes one pixel further in. For an area of 20 rows from y = 100, the bottom
        // edge is read at 119, 118 and 117.
        for (int depth = 0; depth < 3; ++depth)
            best = std::max(best, contrast(image.pixelColor(point + depth * inwards), outside));
        contrasts[edge] = best;
    }
    return contrasts;
}

bool status_text_inside_border(const QWidget &root, const QImage &image)
{
    const auto *status_bar = root.findChild<StatusLine *>(u"status_bar"_s);
    const QRect area = status_area(root);
    // contentsRect() counts from the widget's own corner, so it is moved by the widget's place in
    // root.
    const QRect inside = QRect(
        area.topLeft() + status_bar->contentsRect().topLeft(), status_bar->contentsRect().size());
    // The text's ink: what stands out from the most frequent colour inside the border, which is
    // the line's background.
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    // This needs at least one pixel inside the border, since an empty map has no largest element
    // to read.
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
        return a.second < b.second;
    })->first;
    const auto is_ink
        = [&](int x, int y) { return contrast(image.pixelColor(x, y), QColor(background)) >= 2; };
    // Grows into the bounding box of the ink. It stays null when no pixel reaches a ratio of 2,
    // and the result is then false. With an inside from x = 10 to 109, ink may span 11 to 108.
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (is_ink(x, y))
                ink |= QRect(x, y, 1, 1);
    // Inside the border, and touching it nowhere.
    return !ink.isEmpty() && inside.adjusted(1, 1, -1, -1).contains(ink);
}
