// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// A byte count as the window shows it: "N octets" below 1024, else one decimal of the nearest
// unit, "Ko", "Mo" or "Go" (of 1024, 1024² and 1024³ bytes), rounded to even, with a "." in any
// locale.
QString file_size_text(std::uint64_t size_bytes);
