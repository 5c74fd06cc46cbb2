// SPDX-License-Identifier: MIT
#include "file_queries.h"
#include "fixture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The file system's answer for a file's size, asked as the selection asks it, for the paths
// where a careless query goes wrong.
class tst_file_size_query : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sizes_the_file_data();
    void sizes_the_file();
    void sizes_the_target_of_a_symbolic_link();

private:
    // Made anew for every test and table row, so that no file or link is left from the one before.
    std::unique_ptr<QTemporaryDir> folder;
};

// The ways of spelling one path in which sizes_the_file() asks for the same file.
enum class PathForm { as_qt_gives_it, native_separators, through_dot_and_dot_dot };
// Lets a PathForm be stored in a test table column and fetched back.
Q_DECLARE_METATYPE(PathForm)

void tst_file_size_query::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_file_size_query::sizes_the_file_data()
{
    QTest::addColumn<QString>("name");
    // The length asked of the folder path alone. At 300 the folder is already past 260 before the
    // file name is added.
    QTest::addColumn<int>("folder_length");
    QTest::addColumn<PathForm>("form");

    // Past the 260 characters of Windows' old limit.
    QTest::newRow("a path over 260 characters, with \"/\"")
        << u"rapport.pdf"_s << 300 << PathForm::as_qt_gives_it;
    QTest::newRow("a path over 260 characters, with the system's separators")
        << u"rapport.pdf"_s << 300 << PathForm::native_separators;
    QTest::newRow("a path over 260 characters, through \".\" and \"..\"")
        << u"rapport.pdf"_s << 300 << PathForm::through_dot_and_dot_dot;
    // The emoji take two UTF-16 units per code point, and "e" with U+0301 is two code points that
    // look like "é". A query that normalised or re-encoded the name could ask for a different
    // file.
    QTest::newRow("a name with emoji and a decomposed accent")
        << u"photo 📷 cafe\u0301 🇫🇷.jpg"_s << 0 << PathForm::as_qt_gives_it;
}

void tst_file_size_query::sizes_the_file()
{
    QFETCH(QString, name);
    QFETCH(int, folder_length);
    QFETCH(PathForm, form);
    const QString folder_path = deep_folder_path(folder->path(), folder_length);
    const QString path = make_file_of_size(folder_path + u'/' + name, 3000);
    QVERIFY2(!path.isEmpty(), "the file could not be made");
    // Guards the table's claim: if the folder came out shorter than asked, the rows about long
    // paths would pass without testing one.
    QVERIFY(path.size() > folder_length);

    // The file is always made under the plain path; only the spelling used in the query changes.
    // For a folder /t/a/b, the last form is /t/a/b/../b/./rapport.pdf, which leads back to the
    // same file. Native separators differ from "/" only on Windows.
    QString asked = path;
    if (form == PathForm::native_separators)
        asked = QDir::toNativeSeparators(path);
    else if (form == PathForm::through_dot_and_dot_dot)
        asked = folder_path + u"/../"_s + QFileInfo(folder_path).fileName() + u"/./"_s + name;
    const FileSizeQuery size = query_file_size(asked);
    // The description is compared before the size, so that a failed query shows its reason instead
    // of just a wrong number.
    QCOMPARE(size.error_description, QString());
    QCOMPARE(size.size_bytes, std::uint64_t(3000));
}

void tst_file_size_query::sizes_the_target_of_a_symbolic_link()
{
    // The target holds 3072 bytes, a number the link itself would not report, so the result tells
    // which of the two was measured.
    const QString target = make_file_of_size(folder->filePath(u"cible.bin"_s), 3072);
    const QString link = folder->filePath(u"lien vers cible"_s);
#ifdef Q_OS_WIN
    // QFile::link() makes a shortcut (.lnk) there, which is a file of its own. Wine 8 answers
    // that the link was made and makes none.
    const auto *link_name = reinterpret_cast<const wchar_t *>(link.utf16());
    // The flag lets an ordinary account make the link where Windows is in developer mode. The
    // attributes are read back because a reported success is not enough here; if either call
    // fails, the test is skipped.
    if (!CreateSymbolicLinkW(link_name,
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
        || GetFileAttributesW(link_name) == INVALID_FILE_ATTRIBUTES)
        QSKIP("this system does not let the test make a symbolic link");
#else
    QVERIFY(QFile::link(target, link));
#endif
    const FileSizeQuery size = query_file_size(link);
    QCOMPARE(size.error_description, QString());
    QCOMPARE(size.size_bytes, std::uint64_t(3072));
}

QTEST_MAIN(tst_file_size_query)
#include "tst_file_size_query.moc"
