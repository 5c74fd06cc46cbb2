// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// What Windows reads from Valdremo.exe before running it: its manifest and version resource.
class tst_windows_executable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void asks_windows_for_what_the_program_needs_data();
    void asks_windows_for_what_the_program_needs();
    void describes_itself_in_french();

private:
    // Stays null until initTestCase succeeds. Pointers to resource bytes are valid only while it
    // is loaded.
    HMODULE executable = nullptr;
    QMap<QString, QStringList> manifest; // element name -> its attributes and texts
};

void tst_windows_executable::initTestCase()
{
    const QString path = QCoreApplication::applicationDirPath() + u"/Valdremo.exe"_s;
    // Mapped as data, the program's code never runs, yet resource lookups work on the handle.
    executable = LoadLibraryExW(reinterpret_cast<const wchar_t *>(path.utf16()), nullptr,
        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(executable, qPrintable(path));

    // Windows takes a program's own manifest from resource number 1, so one filed under another
    // number would not count.
    const HRSRC found = FindResourceW(executable, MAKEINTRESOURCEW(1), RT_MANIFEST);
    QVERIFY2(found, "Valdremo.exe has no application manifest");
    // The bytes lie inside the mapped file with no terminating zero, so the length has to come
    // from SizeofResource.
    const auto *bytes = static_cast<const char *>(LockResource(LoadResource(executable, found)));
    QXmlStreamReader reader(QByteArray(bytes, int(SizeofResource(executable, found))));
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Text is filed under the latest start tag: <dpiAware>true/pm</dpiAware> gives
            // manifest["dpiAware"] = ["true/pm"]. Elements sharing a name add to one list, and
            // name() drops any namespace prefix.
            element = reader.name().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                manifest[element] << attribute.name().toString() + u'='
                        + attribute.value().toString();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            manifest[element] << reader.text().toString();
        }
    }
    // atEnd() also turns true at a parse error, so without this check a malformed manifest would
    // pass for a short one.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void tst_windows_executable::cleanupTestCase()
{
    // Qt Test calls this even when initTestCase failed, possibly with nothing loaded.
    if (executable)
        FreeLibrary(executable);
}

void tst_windows_executable::asks_windows_for_what_the_program_needs_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QStringList>("content");
    QTest::newRow("themed common controls")
        << u"assemblyIdentity"_s
        << QStringList { u"name=Microsoft.Windows.Common-Controls"_s, u"version=6.0.0.0"_s };
    QTest::newRow("no elevation") << u"requestedExecutionLevel"_s
                                  << QStringList { u"level=asInvoker"_s };
    QTest::newRow("Windows 10 and 11")
        << u"supportedOS"_s << QStringList { u"Id={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"_s };
    QTest::newRow("per-monitor DPI") << u"dpiAwareness"_s << QStringList { u"PerMonitorV2"_s };
    QTest::newRow("per-monitor DPI, older systems")
        << u"dpiAware"_s << QStringList { u"true/pm"_s };
    QTest::newRow("paths of any length") << u"longPathAware"_s << QStringList { u"true"_s };
}

void tst_windows_executable::asks_windows_for_what_the_program_needs()
{
    QFETCH(QString, element);
    QFETCH(QStringList, content);
    // contains() compares whole entries, so "true" does not match "true/pm". An absent element
    // yields an empty list and fails.
    for (const QString &item : content)
        QVERIFY2(manifest.value(element).contains(item),
            qPrintable(element + u": "_s + manifest.value(element).join(u", "_s)));
}

void tst_windows_executable::describes_itself_in_french()
{
    // MAKELANGID puts the sublanguage above the low ten bits: (1 << 10) | 0x0C = 0x040C.
    const WORD french = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
    QVERIFY2(FindResourceExW(executable, RT_VERSION, MAKEINTRESOURCEW(1), french),
        "no version resource filed under French");
    // Finding the French resource does not rule out a second one in English, hence this lookup.
    const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    QVERIFY(!FindResourceExW(executable, RT_VERSION, MAKEINTRESOURCEW(1), english));
}

// Needs no display, but applicationDirPath() relies on the QCoreApplication created here.
QTEST_GUILESS_MAIN(tst_windows_executable)
#include "tst_windows_executable.moc"
