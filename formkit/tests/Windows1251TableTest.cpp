#include "formkit/Windows1251Table.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What Qt's encoder makes of `text`: its bytes, or none when it reports an error.
std::optional<QByteArray> LibraryBytes(const QString& text) {
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> TableBytes(const formkit::Windows1251Table& table, QStringView text) {
    QByteArray bytes(text.size(), '\0');
    char* end = table.Encode(text, bytes.data());
    if (end == nullptr)
        return std::nullopt;
    bytes.truncate(end - bytes.data());
    return bytes;
}

std::optional<QByteArray> TableBytes(const formkit::Windows1251Table& table,
                                     const std::string& utf8) {
    QByteArray bytes(static_cast<qsizetype>(utf8.size()), '\0');
    char* end = table.Encode(std::string_view(utf8), bytes.data());
    if (end == nullptr)
        return std::nullopt;
    bytes.truncate(end - bytes.data());
    return bytes;
}

// Every character below U+10000 and a few beyond it, from UTF-16 and from UTF-8: the table gives
// the library's byte, and refuses exactly what the library refuses.
TEST(Windows1251Table, EncodesEveryCharacterAsQtsEncoderDoes) {
    const formkit::Windows1251Table* table = formkit::Windows1251Table::Get();
    ASSERT_NE(table, nullptr);
    int encodable = 0;
    std::vector<char32_t> characters;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            characters.push_back(c);
    for (const char32_t c : {0x10000U, 0x1F695U, 0x10FFFFU})
        characters.push_back(c);
    for (const char32_t c : characters) {
        const QString text =
            c < 0x10000 ? QString(QChar(static_cast<char16_t>(c))) : QString::fromUcs4(&c, 1);
        const std::optional<QByteArray> expected = LibraryBytes(text);
        ASSERT_EQ(TableBytes(*table, QStringView(text)), expected)
            << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(TableBytes(*table, text.toStdString()), expected)
            << std::hex << static_cast<unsigned>(c);
        if (expected) {
            ++encodable;
            ASSERT_EQ(expected->size(), 1);
            EXPECT_EQ(table->Byte(c), static_cast<unsigned char>(expected->front()));
        } else {
            EXPECT_EQ(table->Byte(c), -1);
        }
    }
    // All 256 bytes: ICU gives 0x98, which the code page leaves unused, the control U+0098.
    EXPECT_EQ(encodable, 256);
}

// Whole lines as the programs write them, and texts that are no UTF-8 or hold surrogates, which
// the library meets as U+FFFD (from UTF-8) or as an error.
TEST(Windows1251Table, EncodesLinesAndRefusesWhatIsNoText) {
    const formkit::Windows1251Table* table = formkit::Windows1251Table::Get();
    ASSERT_NE(table, nullptr);
    const std::vector<std::string> lines = {
        "",
        "00г.:05хв. : Авто №12 прибуло на місце призначення.",
        "00г.:12хв. : Прийнято замовлення з пункту 3 в пункт 7.  Замовлення візьме авто під "
        "номером: 3 як тіки виконає своє попереднє замовлення",
        "Їжак ґава № «лапки» — €",
        std::string("a\0b", 3),
    };
    for (const std::string& line : lines) {
        const QString text = QString::fromStdString(line);
        EXPECT_EQ(TableBytes(*table, line), LibraryBytes(text)) << line;
        EXPECT_EQ(TableBytes(*table, QStringView(text)), LibraryBytes(text)) << line;
    }
    const std::vector<std::string> notText = {
        "\x80",
        "a\xC3",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xF0\x9F\x9A\x95",
        "\xF8\x88\x80\x80\x80",
        "\xFF",
        "ok \xD0",
        "\xD0\x61", // "a" after a lead byte
        "\xD0\xD0\x90",
    };
    for (const std::string& bytes : notText) {
        EXPECT_EQ(TableBytes(*table, bytes), std::nullopt);
        EXPECT_EQ(LibraryBytes(QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))),
                  std::nullopt);
    }
    const QChar lone[] = {QChar(0xD83D), QChar(u'a')};
    EXPECT_EQ(TableBytes(*table, QStringView(lone, 2)), std::nullopt);
    EXPECT_EQ(LibraryBytes(QString(lone, 2)), std::nullopt);
}

} // namespace
