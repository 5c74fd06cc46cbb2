// SPDX-License-Identifier: MIT
// Exactly what main does, then exits at the first painted frame.
#include "file_import_app.h"
#include "first_frame.h"
#include "toolkit_session.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const ToolkitSession toolkit_session;
    QWidget root;
    FileImportApp file_import_app(root);
    const QuitAfterFirstFrame quit_after_first_frame(root);
    root.show();
    return QApplication::exec();
}
