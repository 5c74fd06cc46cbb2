// SPDX-License-Identifier: MIT
#include "file_import_app.h"
#include "shutdown_signals.h"
#include "toolkit_session.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const ShutdownSignals shutdown_signals;
    const ToolkitSession toolkit_session;
    QWidget root;
    FileImportApp file_import_app(root);
    root.show();
    return QApplication::exec();
}
