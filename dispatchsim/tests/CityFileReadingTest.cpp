// A well-formed city file is read by simdjson and every other by the JSON library's event reader:
// the same values and texts either way, and a file with anything after its object is no JSON.
#include "files/CityFile.h"
#include "files/CityText.h"
#include "formkit/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using dispatchsim::CityText;
using dispatchsim::ReadCityFile;

const char* const kTable = R"([["0", 5, "7"], [5, "0", 6], ["7", 6, 0]])";

std::string CityJson(const std::string& middle, const std::string& distances = kTable) {
    return R"({"format": "dispatchsim-city", "version": 1, "cars": "3", "fee": 2, )" + middle +
           R"("points": "2", "distances": )" + distances + "}";
}

TEST(CityFileReading, WellFormedFilesGiveTheirValuesAsWrittenWhateverTheirLayout) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("c.city.json"));
    struct Case {
        std::string json;
        const char* name;
        const char* cell12; // column 1, row 2
    };
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::vector<Case> cases = {
        {CityJson(R"("name": "T", )"), "T", "5"},
        // The later of two equal keys counts, for the table as for a text.
        {CityJson(R"("name": "A", "name": "B", "distances": [["1"]], )"), "B", "5"},
        {CityJson(R"("name": "\u0422\u0430\u043a\u0441\u0456 \"x\"\n", )"), "Таксі \"x\"\n", "5"},
        {CityJson(R"("\u006eame": "K", "other": {"a": [1, {"b": null}], "c": "\u0041"}, )"), "K",
         "5"},
        {CityJson(R"("name": "D", "deep": )" + deep + ", "), "D", "5"},
        {CityJson(R"("name": "W", )", "[ [ \"0\" ,  5 ,\n\"7\" ] , [5,\"0\",6],[\"7\",6,0]]"), "W",
         "5"},
        {CityJson(R"("name": "S", )", R"([["0", "\u0035", "7"], [5, "0", 6], ["7", 6, 0]])"), "S",
         "5"},
        {CityJson(R"("name": "M", )", R"([["0", -12, "7"], [5, "0", 6], ["7", 6, 0]])"), "M",
         "-12"},
        {CityJson(R"("name": "Z", )", R"([["0", -0, "7"], [5, "0", 6], ["7", 6, 0]])"), "Z", "0"},
        {CityJson(R"("name": "F", )", R"([["0", 5.0, "7"], [5, "0", 6], ["7", 6, 0]])"), "F",
         "5.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.json.data(), qsizetype(c.json.size()));
        file.close();
        const dispatchsim::CityText city = dispatchsim::ReadCityFile(path);
        EXPECT_EQ(city.fields.name.toStdString(), c.name);
        EXPECT_EQ(city.fields.cars, QStringLiteral("3"));
        EXPECT_EQ(city.fields.fee, QStringLiteral("2"));
        EXPECT_EQ(city.fields.points, QStringLiteral("2"));
        ASSERT_EQ(city.Side(), 3);
        EXPECT_EQ(city.Cell(1, 2), c.cell12);
        EXPECT_EQ(city.Cell(3, 3), "0");
    }
    for (const char* after : {" x", "}", " {}", " []", ","}) {
        SCOPED_TRACE(after);
        const std::string json = CityJson(R"("name": "T", )") + after;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json.data(), qsizetype(json.size()));
        file.close();
        try {
            (void)dispatchsim::ReadCityFile(path);
            ADD_FAILURE() << "read";
        } catch (const formkit::Error& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("це не JSON")))
                << error.message().toStdString();
        }
    }
}

// The cells are written over the file's own bytes already read: a size byte and the text, in one
// fixed move where the bytes not yet read lie far enough on, else exactly. Every kind and size of
// cell, right after the table's start (where little was read before it) and at the file's end,
// reads as the cells' own texts, in a city equal to one built cell by cell; a file left to the
// event reader after most of its cells were written over is read anew, its texts and its fault's
// line and column those of the file.
TEST(CityFileReading, CellsWrittenOverTheFileReadAsTheirTextsWhateverTheirKindSizeAndPlace) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("c.city.json"));
    struct Cell {
        std::string json;
        std::string text;
    };
    const auto quoted = [](const std::string& text) {
        return std::string("\"").append(text).append("\"");
    };
    const std::string s15(15, 'a');
    const std::string s16(16, 'b');
    const std::string s17(17, 'c');
    const std::string s254(254, 'd');
    const std::string s255(255, 'e');
    const std::string s300(300, 'f');
    const std::string s40(40, 'g');
    const std::vector<Cell> kinds = {
        {"7", "7"},
        {"14", "14"},
        {"0", "0"},
        {"305", "305"},
        {"-7", "-7"},
        {"123456789012345678", "123456789012345678"},
        {"5 ", "5"},
        {quoted(""), ""},
        {quoted("x"), "x"},
        {quoted(s15), s15},
        {quoted(s16), s16},
        {quoted(s17), s17},
        {quoted(s254), s254},
        {quoted(s255), s255},
        {quoted(s300), s300},
        {R"("a\"b")", "a\"b"},
        {R"("\\")", "\\"},
        {R"("\u0000x")", std::string("\0x", 2)},
        {R"("Київ\n")", "Київ\n"},
        {quoted(s40 + "\\t"), s40 + "\t"},
    };
    constexpr int kSide = 9;
    std::vector<std::vector<Cell>> table(kSide);
    for (int c = 0; c < kSide; ++c) {
        for (int r = 0; r < kSide; ++r) {
            table[std::size_t(c)].push_back(
                kinds[std::size_t(c * 7 + r * 3 + c / 2) % kinds.size()]);
        }
    }
    // The table, a row of the file to a line when `lines`; `odd` replaces a cell of the last row.
    const auto distances = [&](bool lines, const std::string& odd) {
        std::string json = "[";
        for (int c = 0; c < kSide; ++c) {
            json.append(c > 0 ? "," : "").append(lines ? "\n[" : "[");
            for (int r = 0; r < kSide; ++r) {
                const bool replaced = c == kSide - 1 && r == kSide / 2 && !odd.empty();
                json.append(r > 0 ? "," : "")
                    .append(replaced ? odd : table[std::size_t(c)][std::size_t(r)].json);
            }
            json.append("]");
        }
        return json.append("]");
    };
    const std::string fields =
        std::string(R"("format":"dispatchsim-city","version":1,"name":"N","cars":3,"fee":2,)")
            .append(R"("points":")")
            .append(std::to_string(kSide - 1))
            .append("\"");
    const auto write = [&](const std::string& json) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json.data(), qsizetype(json.size()));
    };
    CityText expected;
    for (const auto& column : table) {
        for (const Cell& cell : column) {
            expected.AppendCell(cell.text);
        }
        expected.EndColumn();
    }
    expected.fields = {QStringLiteral("N"), QStringLiteral("3"), QStringLiteral("2"),
                       QString::number(kSide - 1)};
    for (const int spaces : {0, 1, 2, 5, 16, 40}) {
        const std::string gap(std::size_t(spaces), ' ');
        for (const bool lines : {false, true}) {
            SCOPED_TRACE(testing::Message() << spaces << " spaces, lines " << lines);
            const auto last = [&](const std::string& odd) {
                return std::string("{")
                    .append(fields)
                    .append(",")
                    .append(gap)
                    .append(R"("distances":)")
                    .append(distances(lines, odd))
                    .append("}");
            };
            // The table first, little read before its first cell; then last, at the file's end.
            const std::string first = std::string("{")
                                          .append(gap)
                                          .append(R"("distances":)")
                                          .append(distances(lines, ""))
                                          .append(",")
                                          .append(fields)
                                          .append("}");
            for (const std::string& json : {first, last("")}) {
                write(json);
                std::optional<CityText> read = ReadCityFile(path);
                const CityText copy = *read;
                read.reset();
                EXPECT_TRUE(copy == expected);
                for (int c = 1; c <= kSide; ++c) {
                    for (int r = 1; r <= kSide; ++r) {
                        ASSERT_EQ(copy.Cell(c, r),
                                  table[std::size_t(c - 1)][std::size_t(r - 1)].text)
                            << "column " << c << ", row " << r;
                    }
                }
            }
            // Left to the event reader late in the table: read anew, as it stands in the file.
            for (const auto& [odd, text] : {std::pair<std::string, std::string>{"-0", "0"},
                                            std::pair<std::string, std::string>{"5.0", "5.0"}}) {
                write(last(odd));
                const CityText read = ReadCityFile(path);
                EXPECT_EQ(read.Cell(kSide, kSide / 2 + 1), text);
                EXPECT_EQ(read.Cell(kSide, kSide), table[kSide - 1][kSide - 1].text);
                EXPECT_EQ(read.Cell(1, 1), table[0][0].text);
                EXPECT_EQ(read.Cell(3, 7), table[2][6].text);
            }
            // The fault's place, counted in characters: the digit after the zero is refused.
            const std::string bad = last("05");
            write(bad);
            const std::size_t at = bad.find(",05") + 2;
            const std::size_t lineStart = lines ? bad.rfind('\n', at) + 1 : 0;
            int column = 1;
            for (std::size_t k = lineStart; k < at; ++k) {
                column += (static_cast<unsigned char>(bad[k]) & 0xC0) != 0x80;
            }
            try {
                (void)ReadCityFile(path);
                ADD_FAILURE() << "read";
            } catch (const formkit::Error& error) {
                EXPECT_TRUE(error.message().endsWith(
                    QStringLiteral("це не JSON (помилка в рядку %1, стовпці %2).")
                        .arg(lines ? kSide + 1 : 1)
                        .arg(column)))
                    << error.message().toStdString();
            }
        }
    }
}

} // namespace
