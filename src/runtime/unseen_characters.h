// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Characters that would act on a terminal or hide what an error line says: controls (C0, DEL,
// C1), line and paragraph separators, and the invisible formatting marks, bidirectional ones
// included (general categories Cc, Cf, Zl, Zp and Default_Ignorable_Code_Point), as of Unicode
// 15.0. A table rather than a library call, so that the driver is the same program in the
// browser build, where no Unicode library is at hand; a test holds it against ICU.
struct CodePointRange {
    char32_t first, last;
};
inline constexpr std::array<CodePointRange, 27> kUnseenCharacters{{
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},
    {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
}};

bool ActsUnseen(char32_t c);

// A word of the input as an error line shows it: at most 80 characters, then "..." where it was
// cut; a control or invisible character as \xNN or \u{NNNN}, a byte that is not UTF-8 as \xNN,
// and the backslash doubled, so the line stays one line, cannot act on a terminal, and reads
// back unambiguously. In single quotes.
std::string QuotedWord(std::string_view word);
