// SPDX-License-Identifier: MIT
#include "file_import_app.h"

#include <array>
#include <charconv>
#include <utility>

using namespace Qt::Literals::StringLiterals;

QString FileImportApp::format_file_size(std::uint64_t size_bytes)
{
    constexpr std::uint64_t kibibyte = 1024;
    constexpr std::uint64_t mebibyte = kibibyte * 1024;
    constexpr std::uint64_t gibibyte = mebibyte * 1024;
    if (size_bytes < kibibyte)
        return QString::number(size_bytes) + u" octets"_s;

    const auto [divisor, unit] = size_bytes < mebibyte ? std::pair(kibibyte, u" Ko"_s)
        : size_bytes < gibibyte                        ? std::pair(mebibyte, u" Mo"_s)
                                                       : std::pair(gibibyte, u" Go"_s);
    // Qt's number formatting rounds ties away from zero and printf follows the C locale;
    // to_chars rounds the exact quotient to even and always writes a ".".
    std::array<char, 32> digits {};
    const double quotient = static_cast<double>(size_bytes) / static_cast<double>(divisor);
    const auto written = std::to_chars(
        digits.data(), digits.data() + digits.size(), quotient, std::chars_format::fixed, 1);
    return QLatin1StringView(digits.data(), written.ptr) + unit;
}
