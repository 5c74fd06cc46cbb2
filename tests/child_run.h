// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class QProcess;

// The other process of a test: this test program started again for one of its test functions,
// which it tells apart by one more environment variable; qt_arguments go to its QApplication.
void start_child_run(QProcess &child, const QString &test_function, const QString &variable,
    const QString &value, const QStringList &qt_arguments = {});

// What the child writes on its standard output until it has written marker, or for 30 s.
QByteArray read_until(QProcess &child, const QByteArray &marker);

// The "PREFIX KEY=VALUE" lines of a child's output, as KEY to VALUE, both trimmed (Windows' text
// mode ends each line with "\r\n").
QMap<QString, QString> reported_values(const QByteArray &output, const QByteArray &prefix);

// Starts a session bus of a test's own in bus; its address, or empty if it did not start.
QString start_session_bus(QProcess &bus);
