// SPDX-License-Identifier: MIT
#pragma once

#include "bound_text.h"

#include <QString>

#include <cstdint>

class QWidget;

// The window's state and one handler per user action; the widgets themselves belong to root.
class FileImportApp
{
public:
    explicit FileImportApp(QWidget &root);

    void select_file();
    void update_file_info(const QString &file_path_text);
    void copy_filename();
    void copy_filepath();
    void clear_info();

    static QString format_file_size(std::uint64_t size_bytes);

private:
    void create_widgets();
    void copy_to_clipboard(const BoundText &value, const QString &success_message);

    QWidget &root;
    BoundText file_name;
    BoundText file_path;
    BoundText file_size;
    BoundText status_var;
};
