// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// The other process of a test: this test program started again for one of its test functions,
// which it tells apart by one more environment variable; qt_arguments go to its QApplication.
void start_child_run(QProcess &child, const QString &test_function, const QString &variable,
    const QString &value, const QStringList &qt_arguments = {});

// What the child writes on its standard output until it has written marker, or for 30 s.
QByteArray read_until(QProcess &child, const QByteArray &marker);
