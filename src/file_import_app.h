// SPDX-License-Identifier: MIT
#pragma once

#include "bound_text.h"
#include "file_dialog.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// The window's state and one handler per user action; the widgets themselves belong to root.
class FileImportApp
{
public:
    // How the selection asks for a file: the platform's dialog, or what a test puts in its place.
    using FileAsker = std::function<FileChoice(QWidget &parent)>;

    explicit FileImportApp(QWidget &root, FileAsker ask = ask_for_file);

    void select_file();
    void update_file_info(const QString &file_path_text);
    void copy_filename();
    void copy_filepath();
    void clear_info();

    // A byte count as the window shows it: "N octets" below 1024, else one decimal of the
    // nearest unit, "Ko", "Mo" or "Go" (of 1024, 1024² and 1024³ bytes), rounded to even, with
    // a "." in any locale. Static: it needs no window (file_size_text.cpp).
    static QString format_file_size(std::uint64_t size_bytes);

private:
    void create_widgets();
    void copy_to_clipboard(const BoundText &value, const QString &success_message);

    QWidget &root;
    FileAsker ask;
    BoundText file_name;
    BoundText file_path;
    BoundText file_size;
    BoundText status_var;
};
