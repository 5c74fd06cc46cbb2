// SPDX-License-Identifier: MIT
#pragma once

#include "session_bus.h"

#include <QApplication>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>

class QProcess;
class QProcessEnvironment;

// The other process of a test: this test program started again for one of the functions of its
// child runs (below), in environment; qt_arguments go to its QApplication.
void start_child_run(QProcess &child, const QString &function, QProcessEnvironment environment,
    const QStringList &qt_arguments = {});
// The same in this process's environment, with one more variable for it.
void start_child_run(QProcess &child, const QString &function, const QString &variable,
    const QString &value, const QStringList &qt_arguments = {});

bool is_child_run();

// main() for a test program whose other processes are the functions of ChildRuns, a QObject
// whose private slots they are: a child run runs those, any other run the tests of TestObject,
// so that the tests' report holds only tests. Both start as the program's main does, with no
// session bus of the D-Bus library's own making.
#define VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(TestObject, ChildRuns)                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        start_no_session_bus();                                                                    \
        QTest::Internal::callInitMain<TestObject>();                                               \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        if (is_child_run()) {                                                                      \
            ChildRuns runs;                                                                        \
            return QTest::qExec(&runs, argc, argv);                                                \
        }                                                                                          \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// What the child writes on its standard output until it has written marker, or for 30 s.
QByteArray read_until(QProcess &child, const QByteArray &marker);

// The "PREFIX KEY=VALUE" lines of a child's output, as KEY to VALUE, both trimmed (Windows' text
// mode ends each line with "\r\n").
QMap<QString, QString> reported_values(const QByteArray &output, const QByteArray &prefix);

// Writes the line "PREFIX KEY=VALUE" on standard output, at once, as reported_values reads it.
void report_value(const QByteArray &prefix, const QString &key, const QString &value);
