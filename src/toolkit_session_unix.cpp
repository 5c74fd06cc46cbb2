#include "toolkit_session.h"

#include <QSettings>
#include <QTemporaryDir>

void ToolkitSession::keep_settings_for_this_run()
{
    // Qt's file dialog saves its last folder and history in the settings that all Qt programs
    // share, and the next run's dialog would start there. They are files here: this run's go to
    // a folder that is removed when the program ends.
    run_settings_folder = std::make_unique<QTemporaryDir>();
    if (!run_settings_folder->isValid())
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, run_settings_folder->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, run_settings_folder->path());
}
