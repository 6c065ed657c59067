/*
 * Checks the UTF-8/UTF-16 converters on one table of labelled cases. The strict converters must
 * turn each valid case into the expected text and back into the same bytes. On invalid input they
 * must return kErrorNoUnicodeTranslation with empty text. The replacing converters must agree with
 * them on valid text and put U+FFFD where they cannot convert.
 */
#include "platform/os/unicode.h"

#include <gtest/gtest.h>

namespace {

using platform::kErrorNoUnicodeTranslation;

// utf16 is read only for valid cases; the invalid ones leave it empty.
struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;  // expected when valid
    bool valid;
};

// Valid cases sit at the edges of each sequence length and around the surrogate range; invalid
// ones cover truncated, overlong, surrogate-encoding, out-of-range and never-used bytes. The nul
// case is given an explicit length, since a plain literal would end the string at the NUL.
const Utf8Case kUtf8Cases[] = {
    {"empty", "", u"", true},
    {"ascii", "EGLL 27L", u"EGLL 27L", true},
    {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
    {"two bytes", "Z\xC3\xBCrich", u"Zürich", true},
    {"three bytes", "\xE6\x9D\xB1\xE4\xBA\xAC", u"東京", true},
    {"largest two bytes", "\xDF\xBF", u"\u07FF", true},
    {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF", true},
    {"first after surrogates", "\xEE\x80\x80", u"\uE000", true},
    {"U+FFFF", "\xEF\xBF\xBF", u"\uFFFF", true},
    {"non-BMP U+10000", "\xF0\x90\x80\x80", u"\U00010000", true},
    {"non-BMP plane", "\xF0\x9F\x9B\xAB", u"\U0001F6EB", true},
    {"non-BMP U+10FFFF", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
    {"lone continuation byte", "\x80", u"", false},
    {"continuation after ascii", "a\xBF", u"", false},
    {"truncated two bytes", "\xC3", u"", false},
    {"truncated three bytes", "\xE6\x9D", u"", false},
    {"truncated four bytes", "\xF0\x9F\x9B", u"", false},
    {"lead without continuation", "\xC3(", u"", false},
    {"overlong NUL", "\xC0\x80", u"", false},
    {"overlong slash", "\xC1\xAF", u"", false},
    {"overlong three bytes", "\xE0\x80\xAF", u"", false},
    {"overlong four bytes", "\xF0\x80\x80\xAF", u"", false},
    {"encoded high surrogate", "\xED\xA0\x80", u"", false},
    {"encoded low surrogate", "\xED\xBF\xBF", u"", false},
    {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB3\xAB", u"", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"", false},
    {"F5 lead", "\xF5\x80\x80\x80", u"", false},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", u"", false},
    {"FE byte", "\xFE", u"", false},
    {"FF byte", "\xFF", u"", false},
    {"latin-1 text", "Z\xFCrich", u"", false},
};

TEST(StrictUnicode, Utf8ToUtf16) {
    for (const auto& c : kUtf8Cases) {
        const auto converted = platform::utf8ToUtf16(c.utf8);
        if (c.valid) {
            EXPECT_EQ(converted.errorCode, 0) << c.what;
            EXPECT_EQ(converted.text, c.utf16) << c.what;
            // Converting back must give the original bytes, so a converter that yields another
            // encoding of the same letters fails.
            const auto back = platform::utf16ToUtf8(converted.text);
            EXPECT_EQ(back.errorCode, 0) << c.what;
            EXPECT_EQ(back.text, c.utf8) << c.what;
        } else {
            EXPECT_EQ(converted.errorCode, kErrorNoUnicodeTranslation) << c.what;
            // No partial result: even the ASCII before a bad byte, as in the
            // continuation-after-ascii case, is not kept.
            EXPECT_TRUE(converted.text.empty()) << c.what;
        }
    }
}

TEST(StrictUnicode, Utf16ToUtf8RejectsUnpairedSurrogates) {
    // Each text holds a surrogate without its partner; in the last case the first two units form a
    // valid pair and only the third is unpaired.
    const std::pair<const char*, std::u16string> invalid[] = {
        {"lone high", {char16_t(0xD800)}},
        {"lone low", {char16_t(0xDC00)}},
        {"high at the end", {u'a', char16_t(0xDBFF)}},
        {"high then ascii", {char16_t(0xD83D), u'a'}},
        {"two highs", {char16_t(0xD83D), char16_t(0xD83D)}},
        {"reversed pair", {char16_t(0xDEEB), char16_t(0xD83D)}},
        {"low after a valid pair", {char16_t(0xD83D), char16_t(0xDEEB), char16_t(0xDEEB)}},
    };
    for (const auto& [what, text] : invalid) {
        const auto converted = platform::utf16ToUtf8(text);
        EXPECT_EQ(converted.errorCode, kErrorNoUnicodeTranslation) << what;
        EXPECT_TRUE(converted.text.empty()) << what;
    }
}

// Without the strict flags, as Windows turns paths into text and back:
// what cannot be converted becomes U+FFFD, the rest is kept.
TEST(ReplacingUnicode, KeepsValidTextAndReplacesWhatCannotBeConverted) {
    for (const auto& c : kUtf8Cases) {
        if (c.valid) {
            // On valid input the replacing converters must give the same result as the strict
            // ones, in both directions.
            EXPECT_EQ(platform::utf8ToUtf16Replacing(c.utf8), c.utf16) << c.what;
            EXPECT_EQ(platform::utf16ToUtf8Replacing(c.utf16), c.utf8) << c.what;
        }
    }
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } replaced[] = {
        {"latin-1 letter", "Z\xFCrich", u"Z\uFFFDrich"},
        {"truncated three bytes before ascii", "\xE6\x9D(", u"\uFFFD\uFFFD("},
        {"encoded surrogate", "a\xED\xA0\x80z", u"a\uFFFD\uFFFD\uFFFDz"},
    };
    // As the expected texts show, each byte that cannot be converted becomes its own U+FFFD: two
    // for the truncated sequence, three for the encoded surrogate, with the ASCII around them
    // kept.
    for (const auto& c : replaced) {
        EXPECT_EQ(platform::utf8ToUtf16Replacing(c.utf8), c.utf16) << c.what;
    }
    const std::u16string unpaired{u'J', char16_t(0xD83D), u'x', char16_t(0xDEEB)};
    // Both unpaired surrogates become U+FFFD's UTF-8 bytes while the letters between them stay.
    EXPECT_EQ(platform::utf16ToUtf8Replacing(unpaired), "J\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
