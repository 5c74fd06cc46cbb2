// SPDX-License-Identifier: MIT
#include "child_run.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Runs this test program a second time as a child process and carries results back over its
// standard output. The variable set here is what is_child_run looks for in the child. The child
// writes its results with report_value; the parent gathers the output with read_until and turns it
// into a map with reported_values.
void start_child_run(QProcess &child, const QString &function, QProcessEnvironment environment,
    const QStringList &qt_arguments)
{
    // What makes this test program run its child runs instead of its tests.
    environment.insert(u"VALDREMO_CHILD_RUN"_s, u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), qt_arguments + QStringList { function });
}

void start_child_run(QProcess &child, const QString &function, const QString &variable,
    const QString &value, const QStringList &qt_arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    start_child_run(child, function, environment, qt_arguments);
}

bool is_child_run()
{
    return qEnvironmentVariableIsSet("VALDREMO_CHILD_RUN");
}

QByteArray read_until(QProcess &child, const QByteArray &marker)
{
    QByteArray output;
    // The 30 s count anew for each wait. If one fails, the output so far is returned without the
    // marker.
    while (!output.contains(marker) && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    return output;
}

QMap<QString, QString> reported_values(const QByteArray &output, const QByteArray &prefix)
{
    QMap<QString, QString> values;
    for (const QByteArray &line : output.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // With prefix "SEEN", "SEEN name=a=b" gives "name" the value "a=b": only the first "="
        // splits. Lines without "=" (index -1) are skipped.
        if (line.startsWith(prefix) && equals > prefix.size())
            values[QString::fromUtf8(line.mid(prefix.size(), equals - prefix.size()).trimmed())]
                = QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return values;
}

void report_value(const QByteArray &prefix, const QString &key, const QString &value)
{
    const QByteArray line = prefix + key.toUtf8() + '=' + value.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    // Output to a pipe is buffered: unflushed, the line could stay here while the parent waits for
    // it.
    std::fflush(stdout);
}
