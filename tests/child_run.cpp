// SPDX-License-Identifier: MIT
#include "child_run.h"

#include <QCoreApplication>
#include <QProcess>

void start_child_run(QProcess &child, const QString &test_function, const QString &variable,
    const QString &value, const QStringList &qt_arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    child.setProcessEnvironment(environment);
    child.start(
        QCoreApplication::applicationFilePath(), qt_arguments + QStringList { test_function });
}

QByteArray read_until(QProcess &child, const QByteArray &marker)
{
    QByteArray output;
    while (!output.contains(marker) && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    return output;
}
