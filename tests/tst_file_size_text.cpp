// SPDX-License-Identifier: MIT
#include "file_import_app.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstdint>
#include <limits>
#include <random>

using namespace Qt::Literals::StringLiterals;

// The exact text for n bytes, by whole-number arithmetic: n / divisor rounded to the nearest
// tenth, an exact tie going to the even digit. Valid while n is exact as a double (n < 2^53).
static QString reference_text(std::uint64_t n)
{
    if (n < 1024)
        return QString::number(n) + u" octets"_s;
    const std::uint64_t divisor = n < (1u << 20) ? 1024 : n < (1u << 30) ? 1u << 20 : 1u << 30;
    const QString unit = n < (1u << 20) ? u" Ko"_s : n < (1u << 30) ? u" Mo"_s : u" Go"_s;
    std::uint64_t tenths = n * 10 / divisor;
    const std::uint64_t remainder = n * 10 % divisor;
    if (2 * remainder > divisor || (2 * remainder == divisor && tenths % 2 == 1))
        ++tenths;
    return u"%1.%2"_s.arg(tenths / 10).arg(tenths % 10) + unit;
}

class tst_file_size_text : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void writes_the_expected_text_data();
    void writes_the_expected_text();
    void agrees_with_exact_rounding_everywhere();
    void ignores_a_french_locale();
};

// A function that changes the locale and fails halfway leaves it to the next one otherwise.
void tst_file_size_text::cleanup()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

void tst_file_size_text::writes_the_expected_text_data()
{
    QTest::addColumn<quint64>("size_bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << quint64(0) << "0 octets";
    QTest::newRow("one byte, still plural") << quint64(1) << "1 octets";
    QTest::newRow("one byte under a kibibyte") << quint64(1023) << "1023 octets";
    QTest::newRow("a kibibyte") << quint64(1024) << "1.0 Ko";
    QTest::newRow("1.25 Ko, a tie, goes down to the even 2") << quint64(1280) << "1.2 Ko";
    QTest::newRow("1.5 Ko") << quint64(1536) << "1.5 Ko";
    QTest::newRow("1.75 Ko, a tie, goes up to the even 8") << quint64(1792) << "1.8 Ko";
    QTest::newRow("2.25 Ko, a tie, goes down to the even 2") << quint64(2304) << "2.2 Ko";
    QTest::newRow("just above a tie rounds up") << quint64(1281) << "1.3 Ko";
    // 1048524 / 1024 is about 1023.949, just short of the point where it would round to 1024.0.
    QTest::newRow("no digit grouping") << quint64(1048524) << "1023.9 Ko";
    QTest::newRow("one byte under a mebibyte rounds to 1024.0") << quint64(1048575) << "1024.0 Ko";
    QTest::newRow("a mebibyte") << quint64(1048576) << "1.0 Mo";
    QTest::newRow("1.5 Mo") << quint64(1572864) << "1.5 Mo";
    QTest::newRow("one byte under a gibibyte") << quint64(1073741823) << "1024.0 Mo";
    QTest::newRow("a gibibyte") << quint64(1073741824) << "1.0 Go";
    QTest::newRow("over 4 GiB, past 32 bits") << quint64(5905580032) << "5.5 Go";
    QTest::newRow("a tebibyte stays in Go") << quint64(1099511627776) << "1024.0 Go";
    // A double cannot hold 2^53 + 1, which becomes 2^53; divided by 2^30 that is 2^23, or 8388608.
    QTest::newRow("2^53 + 1 is rounded to a double first")
        << quint64((std::uint64_t(1) << 53) + 1) << "8388608.0 Go";
    // 2^63 + 2^28 is exact as a double, and 2^28 is a quarter of 2^30, so the value ends in
    // exactly .25. A size taken as signed would be negative here.
    QTest::newRow("a tie above 2^63 goes down to the even 2")
        << quint64((std::uint64_t(1) << 63) + (std::uint64_t(1) << 28)) << "8589934592.2 Go";
    QTest::newRow("a tie above 2^63 goes up to the even 8")
        << quint64((std::uint64_t(1) << 63) + 3 * (std::uint64_t(1) << 28)) << "8589934592.8 Go";
    // As a double this rounds up to 2^64, and 2^64 / 2^30 is 2^34, or 17179869184.
    QTest::newRow("the largest 64-bit size")
        << quint64(std::numeric_limits<std::uint64_t>::max()) << "17179869184.0 Go";
}

void tst_file_size_text::writes_the_expected_text()
{
    QFETCH(quint64, size_bytes);
    QFETCH(QString, expected);
    QCOMPARE(FileImportApp::format_file_size(size_bytes), expected);
}

void tst_file_size_text::agrees_with_exact_rounding_everywhere()
{
    // Every size up to 4 MiB, then a deterministic sample up to 2^53.
    for (std::uint64_t n = 0; n < (std::uint64_t(1) << 22); ++n) {
        // A plain comparison comes first because QCOMPARE is costly over four million sizes; it
        // runs only on a mismatch, to print both texts and end the test.
        if (FileImportApp::format_file_size(n) != reference_text(n))
            QCOMPARE(FileImportApp::format_file_size(n), reference_text(n));
    }
    // The seed is fixed and the C++ standard defines this generator's output, so a failing size
    // comes back on every run and platform.
    std::mt19937_64 generator(20261220);
    for (int i = 0; i < 200000; ++i) {
        // The shift goes from 11 to 50 in turn. A shift of 11 leaves 53 bits, the limit of
        // reference_text(); 50 leaves 14 bits, under 16384. This spreads the sample over small and
        // large sizes, where unshifted numbers would nearly all be huge.
        const std::uint64_t n = generator() >> (11 + i % 40);
        if (FileImportApp::format_file_size(n) != reference_text(n))
            QCOMPARE(FileImportApp::format_file_size(n), reference_text(n));
    }
}

void tst_file_size_text::ignores_a_french_locale()
{
#ifdef Q_OS_WIN
    const char *chosen = std::setlocale(LC_ALL, "French_France.1252");
#else
    const char *chosen = std::setlocale(LC_ALL, "fr_FR.UTF-8");
#endif
    QVERIFY2(chosen, "no French locale (fr_FR.UTF-8) is installed on this machine");
    QCOMPARE(std::localeconv()->decimal_point, ",");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    QCOMPARE(FileImportApp::format_file_size(1536), u"1.5 Ko"_s);
    QCOMPARE(FileImportApp::format_file_size(1048524), u"1023.9 Ko"_s);
    QCOMPARE(FileImportApp::format_file_size(5905580032), u"5.5 Go"_s);
}

// The tests need no window: format_file_size() is called without a FileImportApp object, so a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_file_size_text)
#include "tst_file_size_text.moc"
