// SPDX-License-Identifier: MIT
#include "file_import_app.h"

#include "file_queries.h"
#include "pane.h"
#include "status_line.h"
#include "system_clipboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// A grid cell's outer spacing is a box around the widget whose margins are that spacing.
QVBoxLayout *with_space(QWidget *widget, QMargins space, Qt::Alignment alignment = {})
{
    auto *cell = new QVBoxLayout;
    // A layout otherwise takes its margins from the style, so they are set even when space is
    // zero.
    cell->setContentsMargins(space);
    cell->setSpacing(0);
    // An empty alignment lets the widget fill the cell; Qt::AlignHCenter or Qt::AlignLeft keeps it
    // at its own width.
    cell->addWidget(widget, 0, alignment);
    return cell;
}

QMargins above_below(int above, int below)
{
    // QMargins takes left, top, right, bottom, so the two zeros are the sides.
    return { 0, above, 0, below };
}

int average_characters(const QWidget *widget, int characters)
{
    // The width follows the widget's present font, so a font set later would not be counted.
    return characters * widget->fontMetrics().averageCharWidth();
}

// At least wide enough for that many average characters of text, with the style's own margins.
void set_width_in_characters(QPushButton *button, int characters)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QSize text_area(average_characters(button, characters), button->fontMetrics().height());
    const QStyle *style = button->style();
    // Only the minimum is set: a caption longer than the given number of characters still gets the
    // wider button its size hint asks for.
    button->setMinimumWidth(
        style->sizeFromContents(QStyle::CT_PushButton, &option, text_area, button).width());
}

void set_width_in_characters(QLineEdit *field, int characters)
{
    // QLineEdit keeps a margin of 2 pixels on each side of its text.
    constexpr int text_margins = 2 * 2;
    QStyleOptionFrame option;
    option.initFrom(field);
    // initFrom fills only what all widgets share; the frame's width belongs to QStyleOptionFrame
    // and must be filled in separately.
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QSize text_area(
        average_characters(field, characters) + text_margins, field->fontMetrics().height());
    field->setMinimumWidth(
        field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text_area, field).width());
}

// A caption, then its read-only field, on one row; the caption names the field for screen readers.
QLineEdit *add_field_row(
    QGridLayout *info_grid, int row, const QString &caption_text, const char *field_name)
{
    // parentWidget() is null until the grid is installed on a widget, so info_grid must be built
    // on its frame before the first row is added. The frame then owns both the caption and the
    // field.
    QWidget *info_frame = info_grid->parentWidget();
    auto *caption = new QLabel(caption_text, info_frame);
    auto *field = new QLineEdit(info_frame);
    field->setObjectName(QLatin1StringView(field_name));
    field->setReadOnly(true);
    set_width_in_characters(field, 40);
    caption->setBuddy(field);
    info_grid->addLayout(with_space(caption, { 0, 0, 10, 0 }, Qt::AlignLeft), row, 0);
    info_grid->addLayout(with_space(field, above_below(2, 2)), row, 1);
    return field;
}

QString describe_current_exception()
{
    try {
        // Rethrows the exception being handled in order to sort it by type, so this function may
        // only be called from inside a catch block; anywhere else the bare throw ends the program.
        throw;
    } catch (const std::exception &exception) {
        return QString::fromLocal8Bit(exception.what());
    } catch (...) {
        return u"erreur inconnue"_s;
    }
}

// Qt ignores the focus that comes back to the window while a popup is still open, as the file
// dialog's completer is when its path is typed and accepted: the window has the focus, and is
// given the keys, but Qt takes no window for active, so screen readers hear of an inactive window
// and drop its focus events. QWidget::activateWindow(), which Qt names in place of this call,
// asks the window system, which sees no change to make.
void take_back_activation(QWidget &window)
{
    if (QGuiApplication::focusWindow() != window.windowHandle() || window.isActiveWindow())
        return;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(&window);
    QT_WARNING_POP
}

// Screen readers meet the program's window, a plain top-level widget, as a window: Orca looks
// for the status bar inside the window that holds the focus, and finds no window otherwise.
QAccessibleInterface *accessible_window(const QString &class_name, QObject *object)
{
    if (class_name != u"QWidget"_s || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

void show_error_box(QWidget &parent, const QString &sentence, const QString &description)
{
    // The box is modal: this call returns only after the user closes it, and whatever the caller
    // does next waits until then.
    QMessageBox::critical(&parent, u"Erreur"_s, sentence + u'\n' + description);
}

} // namespace

FileImportApp::FileImportApp(QWidget &root, FileAsker ask) : root(root), ask(std::move(ask))
{
    static const bool accessible_installed
        = (QAccessible::installFactory(&accessible_window), true);
    Q_UNUSED(accessible_installed);
    root.setWindowTitle(u"Valdremo"_s);
    root.resize(600, 400);
    create_widgets();
}

void FileImportApp::create_widgets()
{
    auto *root_grid = new QGridLayout(&root);
    root_grid->setContentsMargins(0, 0, 0, 0);
    root_grid->setRowStretch(0, 1);
    root_grid->setColumnStretch(0, 1);

    auto *main_frame = new Pane(&root);
    main_frame->setObjectName(u"main_frame"_s);
    root_grid->addWidget(main_frame, 0, 0);
    auto *main_grid = new QGridLayout(main_frame);
    main_grid->setContentsMargins(20, 20, 20, 20);
    main_grid->setSpacing(0);
    main_grid->setColumnStretch(1, 1);
    const auto place
        = [main_grid](QWidget *widget, int row, QMargins space, Qt::Alignment alignment) {
              main_grid->addLayout(with_space(widget, space, alignment), row, 0, 1, 3);
          };
    constexpr Qt::Alignment centred = Qt::AlignHCenter;
    constexpr Qt::Alignment stretched = {};

    auto *title_label = new QLabel(u"Sélecteur de Fichier"_s, main_frame);
    title_label->setObjectName(u"title_label"_s);
    title_label->setFont(QFont(u"Arial"_s, 16, QFont::Bold));
    place(title_label, 0, above_below(0, 20), centred);

    auto *select_button = new QPushButton(u"Sélectionner un fichier"_s, main_frame);
    select_button->setObjectName(u"select_button"_s);
    set_width_in_characters(select_button, 20);
    QObject::connect(
        select_button, &QPushButton::clicked, select_button, [this] { select_file(); });
    place(select_button, 1, above_below(0, 20), centred);

    auto *separator = new QFrame(main_frame);
    separator->setObjectName(u"separator"_s);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    place(separator, 2, above_below(0, 20), stretched);

    auto *info_frame = new QGroupBox(u"Informations du fichier"_s, main_frame);
    info_frame->setObjectName(u"info_frame"_s);
    auto *info_grid = new QGridLayout(info_frame);
    info_grid->setContentsMargins(10, 10, 10, 10);
    info_grid->setSpacing(0);
    info_grid->setColumnStretch(1, 1);
    file_name.bind(add_field_row(info_grid, 0, u"Nom du fichier:"_s, "name_entry"));
    file_path.bind(add_field_row(info_grid, 1, u"Chemin complet:"_s, "path_entry"));
    file_size.bind(add_field_row(info_grid, 2, u"Taille:"_s, "size_entry"));
    place(info_frame, 3, above_below(0, 20), stretched);

    auto *action_frame = new Pane(main_frame);
    action_frame->setObjectName(u"action_frame"_s);
    auto *action_row = new QHBoxLayout(action_frame);
    action_row->setContentsMargins(0, 0, 0, 0);
    action_row->setSpacing(0);
    const auto add_action
        = [this, action_frame, action_row](const QString &text, void (FileImportApp::*handler)()) {
              auto *button = new QPushButton(text, action_frame);
              QObject::connect(
                  button, &QPushButton::clicked, button, [this, handler] { (this->*handler)(); });
              action_row->addLayout(with_space(button, { 0, 0, 10, 0 }));
          };
    add_action(u"Copier le nom"_s, &FileImportApp::copy_filename);
    add_action(u"Copier le chemin"_s, &FileImportApp::copy_filepath);
    add_action(u"Effacer"_s, &FileImportApp::clear_info);
    place(action_frame, 4, above_below(20, 20), centred);

    status_var.set(u"Prêt - Sélectionnez un fichier"_s);
    auto *status_bar = new StatusLine(main_frame);
    status_bar->setObjectName(u"status_bar"_s);
    status_var.bind(status_bar);
    place(status_bar, 5, above_below(20, 0), stretched);

    // The rows keep their natural heights at the top; extra height stays empty below them.
    main_grid->setRowStretch(6, 1);
}

void FileImportApp::select_file()
{
    const auto report_failure = [this](const QString &description) {
        show_error_box(root, u"Erreur lors de la sélection du fichier:"_s, description);
        status_var.set(u"Erreur lors de la sélection"_s);
    };
    try {
        const FileChoice choice = ask(root);
        take_back_activation(root);
        if (!choice.error_description.isEmpty()) {
            report_failure(choice.error_description);
            return;
        }
        if (choice.path.isEmpty())
            return;
        update_file_info(choice.path);
        status_var.set(u"Fichier sélectionné: "_s + last_path_component(choice.path));
    } catch (...) {
        report_failure(describe_current_exception());
    }
}

void FileImportApp::update_file_info(const QString &file_path_text)
{
    // An earlier file's size beside this file's name would be a wrong answer: it goes first.
    const auto report_failure = [this](const QString &description) {
        file_size.set({});
        show_error_box(root, u"Erreur lors de la lecture des informations:"_s, description);
    };
    try {
        // Name and path are set before the size is asked for, so they stay shown, and can be
        // copied, when that query fails.
        file_name.set(last_path_component(file_path_text));
        file_path.set(file_path_text);
        const FileSizeQuery size = query_file_size(file_path_text);
        if (!size.error_description.isEmpty()) {
            report_failure(size.error_description);
            return;
        }
        file_size.set(format_file_size(size.size_bytes));
    } catch (...) {
        report_failure(describe_current_exception());
    }
}

void FileImportApp::copy_filename()
{
    copy_to_clipboard(file_name, u"Nom du fichier copié dans le presse-papier"_s);
}

void FileImportApp::copy_filepath()
{
    copy_to_clipboard(file_path, u"Chemin du fichier copié dans le presse-papier"_s);
}

void FileImportApp::copy_to_clipboard(const BoundText &value, const QString &success_message)
{
    const QString text = value.get();
    // An empty value stands for no file, both before the first selection and after clear_info.
    if (text.isEmpty()) {
        QMessageBox::warning(&root, u"Attention"_s, u"Aucun fichier sélectionné"_s);
        return;
    }
    // An empty result means success. On failure the status line keeps its earlier text, so it
    // never announces a copy that did not happen.
    const QString failure = put_on_system_clipboard(root, text);
    if (!failure.isEmpty()) {
        show_error_box(root, u"Erreur lors de la copie dans le presse-papier:"_s, failure);
        return;
    }
    status_var.set(success_message);
}

void FileImportApp::clear_info()
{
    file_name.set({});
    file_path.set({});
    file_size.set({});
    status_var.set(u"Informations effacées"_s);
}
