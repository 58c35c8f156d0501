// City files without a window: what is written reads back exactly, every bad file is refused
// whole with one message naming it, and the start's checks on texts.
#include "files/CityFile.h"
#include "files/StartCheck.h"

#include "formkit/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace dispatchsim {
namespace {

// A city of `side` columns of cells, given column by column.
CityText MakeCity(CityFields fields, const std::vector<std::vector<std::string>>& columns) {
    // The outer index of `columns` becomes the first argument of Cell, counted from 1, so
    // columns[0][1] is read back as Cell(1, 2). EndColumn closes a column whatever its length,
    // which lets a test build a table of uneven columns.
    CityText city;
    for (const auto& column : columns) {
        for (const std::string& cell : column) {
            city.AppendCell(cell);
        }
        city.EndColumn();
    }
    // The fields are set apart from the cells and nothing here compares the two, so a test may ask
    // for "1001" points over a table of one cell.
    city.fields = std::move(fields);
    return city;
}

// A column read whole or in part, from before its first row to beyond its last, and columns outside
// the table: each text is the cell's, or empty where no cell stands.
TEST(CityText, AColumnIsReadAsItsCellsWithEmptyTextsWhereNoCellStands) {
    // Column 2 has two cells, the second an empty text. It reads the same as the missing third
    // row, so ReadColumn alone does not tell an empty cell from none.
    CityText city = MakeCity({}, {{"0", "14", "Київ"}, {"5", ""}, {"7", "4", "0"}});
    // Rows count from 1, and the length of `texts` is the number of rows asked for. Column 1 from
    // row -2 with four texts covers rows -2, -1, 0 and 1, so three empty texts come before "0".
    const struct {
        int column;
        int firstRow;
        std::vector<std::string> texts;
    } cases[] = {
        {1, 1, {"0", "14", "Київ"}},
        {1, 0, {"", "0", "14", "Київ", ""}},
        {1, -2, {"", "", "", "0"}},
        {1, 3, {"Київ", "", ""}},
        {2, 1, {"5", "", ""}}, // a column shorter than the others, as a file being read has
        {3, 2, {"4", "0"}},
        {3, 4, {"", ""}},
        {0, 1, {"", "", ""}},
        {4, 1, {"", ""}},
        {2, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " from row " << c.firstRow);
        // The views start as "stale" and not as empty, so a row that ReadColumn passes over
        // without writing an empty text fails the comparison.
        std::vector<std::string_view> texts(c.texts.size(), "stale");
        city.ReadColumn(c.column, c.firstRow, texts);
        // The views are copied into strings only to compare and print them; `city` is alive
        // throughout, so the text they point to still stands.
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), c.texts);
    }
}

// Cells of every size a size byte tells apart (none, short, 254, 255 and longer) on both sides of
// the blocks' starts, read one by one and a column at a time.
TEST(CityText, EveryCellIsReadBackWhateverItsSizeAndPlace) {
    // The cells are dealt to the three columns in turn, k % 3 choosing the column, so 200 cells
    // make columns of 67, 67 and 66 rows. Each column thus ends at a row of its own or its
    // neighbour's count, and none is a multiple of the eight sizes.
    std::vector<std::vector<std::string>> columns(3);
    for (int k = 0; k < 200; ++k) {
        const std::size_t sizes[] = {0, 1, 2, 254, 255, 256, 300, 7};
        // The term k / 3 moves the pattern on with every round of columns. Column 1 runs through
        // the sizes 0, 300, 255 and 2, column 2 through 7, 256, 254 and 1, and column 3 through
        // 300, 255, 2 and 0. For k = 4 the index is (28 + 1) % 8 = 5, a cell of 256 bytes.
        const std::size_t size = sizes[static_cast<std::size_t>(k * 7 + k / 3) % 8];
        columns[static_cast<std::size_t>(k % 3)].push_back(
            std::string(size, static_cast<char>('a' + k % 26)));
    }
    const CityText city = MakeCity({}, columns);
    for (int c = 1; c <= 3; ++c) {
        const auto& column = columns[static_cast<std::size_t>(c - 1)];
        // The whole column is fetched in one call and then compared row by row beside Cell, so a
        // wrong step over a long cell shows up in all the rows after it, not just in the row where
        // it happened.
        std::vector<std::string_view> texts(column.size());
        city.ReadColumn(c, 1, texts);
        for (std::size_t r = 0; r < column.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "column " << c << ", row " << r + 1);
            EXPECT_EQ(city.Cell(c, static_cast<int>(r) + 1), column[r]);
            EXPECT_EQ(texts[r], column[r]);
        }
    }
    // The cell made by k = 0 has size 0 and lands in column 1, row 1, so the range holds an empty
    // cell from its first place on.
    EXPECT_TRUE(city.AnyCellEmpty(1, 1, 3, 60));
    // Column 2, row 2 is the cell of k = 4. The low byte of 256 is zero, so a check for emptiness
    // that looked at that byte alone would take this long cell for an empty one.
    EXPECT_FALSE(city.AnyCellEmpty(2, 2, 2, 2)); // 256 bytes
}

// Every test gets a fixture of its own and with it a new temporary folder, so the same file names
// can be used in several tests without one seeing the files of another.
class CityFileTest : public ::testing::Test {
protected:
    // Only puts the path together; no file is created, which the tests use to name files that must
    // be missing.
    QString PathOf(const char* name) const { return QDir(folder.path()).filePath(name); }

    // Opening with WriteOnly empties a file already there, so a loop can reuse one name and a
    // short case keeps no tail of a longer one. The QFile is closed, and its buffer written out,
    // when it goes out of scope at the return, before the caller reads the path. The check is
    // EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a value.
    QString WriteBytes(const char* name, const QByteArray& bytes) const {
        const QString path = PathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The message of the refusal to read `path`, or "read" when it was read.
    static QString RefusalOf(const QString& path) {
        // Only formkit::Error counts as a refusal. An exception of another type passes through and
        // fails the test instead of being taken for a message.
        try {
            (void)ReadCityFile(path);
        } catch (const formkit::Error& error) {
            return error.message();
        }
        return QStringLiteral("read");
    }

    // QTemporaryDir deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(CityFileTest, WritesTheExampleCityAsNumbersAndReadsItBack) {
    // Three points make a table of side 4, because the table has one more row and column than
    // there are points. The distances are symmetric, so this test would not notice rows and
    // columns being swapped; the uneven tables of other tests do.
    const CityText city = MakeCity(
        {"Taxi", "5", "2", "3"},
        {{"0", "5", "7", "3"}, {"5", "0", "4", "6"}, {"7", "4", "0", "2"}, {"3", "6", "2", "0"}});
    const QString path = PathOf("Taxi.city.json");
    WriteCityFile(path, city);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exact bytes are compared, so the order of the keys, the indentation, the row to a line
    // and the final newline are all part of what is checked. The cars, fee, points and cells were
    // given as texts but are written without quotes, while the name is a string.
    EXPECT_EQ(file.readAll(), QByteArray("{\n"
                                         "  \"format\": \"dispatchsim-city\",\n"
                                         "  \"version\": 1,\n"
                                         "  \"name\": \"Taxi\",\n"
                                         "  \"cars\": 5,\n"
                                         "  \"fee\": 2,\n"
                                         "  \"points\": 3,\n"
                                         "  \"distances\": [\n"
                                         "    [0,5,7,3],\n"
                                         "    [5,0,4,6],\n"
                                         "    [7,4,0,2],\n"
                                         "    [3,6,2,0]\n"
                                         "  ]\n"
                                         "}\n"));
    EXPECT_EQ(ReadCityFile(path), city);
}

// Every text stays exactly as typed: a text is a JSON number only when reading the number gives
// the same text back.
TEST_F(CityFileTest, EveryTextRoundTripsExactlyOverRandomCities) {
    // The list mixes plain 32-bit numbers with their nearest neighbours outside the range, texts
    // that only resemble numbers, texts that need escaping and texts that look like JSON of
    // another type. "-0" shows why resembling a number is not enough: written bare it would be
    // read back as "0". The text with a zero byte is given its length, 2, since a plain literal
    // would end at that byte.
    const std::vector<std::string> texts = {"",
                                            "0",
                                            "7",
                                            "-3",
                                            "2147483647",
                                            "-2147483648",
                                            "2147483648",
                                            "-2147483649",
                                            "05",
                                            "-0",
                                            "+5",
                                            " 5",
                                            "5 ",
                                            "1.5",
                                            "1e3",
                                            "x",
                                            "Київ",
                                            "\"",
                                            "\\",
                                            "a\tb",
                                            "a\nb",
                                            std::string("\0z", 2),
                                            "\x01",
                                            "9998",
                                            "99999999999999999999",
                                            "[1]",
                                            "{}",
                                            "null"};
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing trial
    // number leads to the same city again on the next run.
    std::mt19937 random(17);
    const auto pick = [&] { return texts[random() % texts.size()]; };
    for (int trial = 0; trial < 60; ++trial) {
        const int points = static_cast<int>(random() % 12);
        // Trials 4, 9, 14 and so on, twelve of the sixty, leave the point field without a number:
        // those ending in 4 have it empty, those ending in 9 hold "-".
        const bool pointsAsText = trial % 5 == 4;
        // A braced list is evaluated from left to right, so the three picks are drawn in a fixed
        // order. Ordinary call arguments would leave that order to the compiler and the cities
        // could differ between builds.
        CityFields fields{QString::fromStdString(pick()), QString::fromStdString(pick()),
                          QString::fromStdString(pick()),
                          // The point field left empty or half typed reads as 0 points.
                          pointsAsText ? (trial % 10 == 4 ? QString() : QStringLiteral("-"))
                                       : QString::number(points)};
        // The side must follow what the point field will be read as, not the number drawn: with
        // the field empty or "-" it is 0 + 1 = 1, even if `points` came out as 11.
        const int side = (pointsAsText ? 0 : points) + 1;
        std::vector<std::vector<std::string>> columns(static_cast<std::size_t>(side));
        for (auto& column : columns) {
            for (int r = 0; r < side; ++r) {
                column.push_back(pick());
            }
        }
        const CityText city = MakeCity(fields, columns);
        SCOPED_TRACE("trial " + std::to_string(trial));
        // All trials share one path, so from the second on the write also has to replace an
        // earlier city, often a larger one, completely.
        const QString path = PathOf("random.city.json");
        WriteCityFile(path, city);
        EXPECT_EQ(ReadCityFile(path), city);
    }
}

TEST_F(CityFileTest, AGridBeyondTheLargestCityIsNotWritten) {
    // An earlier file is put in place first, so that the test can see whether a refused write has
    // touched it.
    const QString path = WriteBytes("old.city.json", "old");
    // 1001 and -1 are the first counts outside the range on either side. The city has one cell in
    // all three cases, so the refusal has to come from the point field and not from the size of
    // the table.
    for (const char* points : {"1001", "-1", "2000"}) {
        SCOPED_TRACE(points);
        const CityText city = MakeCity({"Taxi", "5", "2", points}, {{"0"}});
        try {
            WriteCityFile(path, city);
            ADD_FAILURE() << "written";
        } catch (const formkit::Error& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("поза межами від 0 до 1000")))
                << error.message().toStdString();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The refusal must come before the target is emptied or replaced: a user whose save is
        // refused still has the former file, byte for byte.
        EXPECT_EQ(file.readAll(), QByteArray("old"));
    }
}

// Opens the object and ends with a comma, so what follows has to begin with a key and close the
// brace itself.
const char kHead[] = R"({"format": "dispatchsim-city", "version": 1, )";

QByteArray City(const char* rest) {
    return QByteArray(kHead) + rest;
}

TEST_F(CityFileTest, ABadFileIsRefusedWholeWithOneMessageNamingTheFileAndTheFault) {
    struct Case {
        const char* what;
        // A QByteArray and not a C string, because the UTF-16 and UTF-32 cases hold zero bytes.
        // They are built with an explicit length; without it the bytes would end at the first
        // zero.
        QByteArray bytes;
        const char* reason; // a piece of the message
    };
    // A complete city of one point, from which other cases are made by cutting or adding bytes.
    // Leaving off the last three drops "]]}", so the text ends inside the second row.
    const QByteArray valid = City(R"("name": "Taxi", "cars": 5, "fee": 2, "points": 1,
                                     "distances": [[0, 5], [5, 0]]})");
    const QByteArray over(1, 'x');
    // Several cases have more than one fault and so fix which is told. City with only "fee": null
    // also lacks the name and cars, yet the wrong type is named. 1001 points with an empty table
    // names the count, not the missing rows. 4294967297 would become 1 if cut to 32 bits, a count
    // within the range, so it must be judged before any narrowing. The UTF-32 LE mark begins with
    // the two bytes of the UTF-16 LE mark, so the longer one has to be recognised first.
    const Case cases[] = {
        {"not JSON", "{\"format\": \"dispatchsim-city\",\n  \"version\": 1,\n  oops}",
         "це не JSON (помилка в рядку 3, стовпці 3)"},
        {"cut short", valid.left(valid.size() - 3), "це не JSON"},
        {"an array", "[1, 2]", "у файлі має бути об'єкт JSON"},
        {"a string", "\"Taxi\"", "у файлі має бути об'єкт JSON"},
        {"another format",
         R"({"format": "spreadsheet", "version": 1, "name": "", "cars": 1, "fee": 1, "points": 0, "distances": [[0]]})",
         "це не файл міста (format \"spreadsheet\", а має бути \"dispatchsim-city\")"},
        {"version 2",
         R"({"format": "dispatchsim-city", "version": 2, "name": "", "cars": 1, "fee": 1, "points": 0, "distances": [[0]]})",
         "версія 2 не підтримується"},
        {"version 1.5",
         R"({"format": "dispatchsim-city", "version": 1.5, "name": "", "cars": 1, "fee": 1, "points": 0, "distances": [[0]]})",
         "версія 1.5 не підтримується"},
        {"no format",
         R"({"version": 1, "name": "", "cars": 1, "fee": 1, "points": 0, "distances": [[0]]})",
         "немає ключа «format»"},
        {"no version",
         R"({"format": "dispatchsim-city", "name": "", "cars": 1, "fee": 1, "points": 0, "distances": [[0]]})",
         "немає ключа «version»"},
        {"no name", City(R"("cars": 1, "fee": 1, "points": 0, "distances": [[0]]})"),
         "немає ключа «name»"},
        {"no cars", City(R"("name": "", "fee": 1, "points": 0, "distances": [[0]]})"),
         "немає ключа «cars»"},
        {"no fee", City(R"("name": "", "cars": 1, "points": 0, "distances": [[0]]})"),
         "немає ключа «fee»"},
        {"no points", City(R"("name": "", "cars": 1, "fee": 1, "distances": [[0]]})"),
         "немає ключа «points»"},
        {"no distances", City(R"("name": "", "cars": 1, "fee": 1, "points": 0})"),
         "немає ключа «distances»"},
        {"format a number", R"({"format": 1, "version": 1})", "ключ «format» має бути рядком"},
        {"version a string", R"({"format": "dispatchsim-city", "version": "1"})",
         "ключ «version» має бути числом"},
        {"name a number", City(R"("name": 5})"), "ключ «name» має бути рядком"},
        {"cars an array", City(R"("cars": [5]})"), "ключ «cars» має бути числом або рядком"},
        {"fee null", City(R"("fee": null})"), "ключ «fee» має бути числом або рядком"},
        {"points true", City(R"("points": true})"), "ключ «points» має бути числом або рядком"},
        {"distances an object", City(R"("distances": {}})"),
         "ключ «distances» має бути масивом рядків таблиці"},
        {"a row a number", City(R"("distances": [[0, 5], 7]})"),
         "рядок distances[1] має бути масивом"},
        {"a cell an array", City(R"("distances": [[0, [5]]]})"),
         "значення distances[0][1] має бути числом або рядком"},
        {"a cell null", City(R"("distances": [[0, 5], [null, 0]]})"),
         "значення distances[1][0] має бути числом або рядком"},
        {"1001 points",
         City(R"("name": "", "cars": 1, "fee": 1, "points": 1001, "distances": []})"),
         "кількість точок 1001 поза межами від 0 до 1000"},
        {"-1 points", City(R"("name": "", "cars": 1, "fee": 1, "points": "-1", "distances": []})"),
         "кількість точок -1 поза межами від 0 до 1000"},
        {"a row short",
         City(R"("name": "", "cars": 1, "fee": 1, "points": 1, "distances": [[0, 5], [5]]})"),
         "рядок distances[1] має 1 значень, а має бути 2"},
        {"a row long",
         City(R"("name": "", "cars": 1, "fee": 1, "points": 1, "distances": [[0, 5, 6], [5, 0]]})"),
         "рядок distances[0] має 3 значень, а має бути 2"},
        {"a row missing",
         City(
             R"("name": "", "cars": 1, "fee": 1, "points": 2, "distances": [[0, 5, 6], [5, 0, 4]]})"),
         "у «distances» 2 рядків, а для 2 точок їх має бути 3"},
        // The point count is told as such, whatever the table holds.
        {"points 2^31",
         City(R"("name": "", "cars": 1, "fee": 1, "points": 2147483648, "distances": [[0]]})"),
         "кількість точок 2147483648 поза межами від 0 до 1000"},
        {"points 2^32 + 1 with a table of one",
         City(R"("name": "", "cars": 1, "fee": 1, "points": 4294967297, "distances": [[0]]})"),
         "кількість точок 4294967297 поза межами від 0 до 1000"},
        {"points 1e30",
         City(R"("name": "", "cars": 1, "fee": 1, "points": 1e30, "distances": [[0]]})"),
         "кількість точок «points» має бути цілим числом від 0 до 1000, а не «1e30»"},
        {"points 3.0", City(R"("name": "", "cars": 1, "fee": 1, "points": 3.0,
                 "distances": [[0,1,1,1], [1,0,1,1], [1,1,0,1], [1,1,1,0]]})"),
         "кількість точок «points» має бути цілим числом від 0 до 1000, а не «3.0»"},
        {"points abc", City(R"("name": "", "cars": 1, "fee": 1, "points": "abc",
                 "distances": [[0,1,1,1], [1,0,1,1], [1,1,0,1], [1,1,1,0]]})"),
         "кількість точок «points» має бути цілим числом від 0 до 1000, а не «abc»"},
        {"points +3",
         City(R"("name": "", "cars": 1, "fee": 1, "points": "+3", "distances": [[0]]})"),
         "кількість точок «points» має бути цілим числом від 0 до 1000, а не «+3»"},
        {"empty", "", "файл порожній"},
        {"invalid UTF-8", City("\"name\": \"\xC3\x28\"}"), "текст не в кодуванні UTF-8"},
        {"a lone continuation byte", QByteArray("\x80") + valid, "текст не в кодуванні UTF-8"},
        {"UTF-16 LE", QByteArray("\xFF\xFE{\0}\0", 6), "UTF-16"},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0{\0}", 6), "UTF-16"},
        {"UTF-32 LE", QByteArray("\xFF\xFE\0\0{\0\0\0}\0\0\0", 12),
         "текст у кодуванні UTF-32, а має бути в UTF-8"},
        {"UTF-32 BE", QByteArray("\0\0\xFE\xFF\0\0\0{\0\0\0}", 12),
         "текст у кодуванні UTF-32, а має бути в UTF-8"},
        {"an overlong slash", City("\"name\": \"\xC0\xAF\"}"), "текст не в кодуванні UTF-8"},
        {"a surrogate", City("\"name\": \"\xED\xA0\x80\"}"), "текст не в кодуванні UTF-8"},
        {"beyond U+10FFFF", City("\"name\": \"\xF4\x90\x80\x80\"}"), "текст не в кодуванні UTF-8"},
        {"a character cut at the end", valid + "\xD0", "текст не в кодуванні UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString refusal = RefusalOf(WriteBytes("bad.city.json", c.bytes));
        // The start of the message is the same for every fault and carries the full path, so it is
        // checked apart from the reason.
        EXPECT_TRUE(refusal.startsWith(
            QStringLiteral("Не вдалося відкрити місто \"%1\": ").arg(PathOf("bad.city.json"))))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.reason))) << refusal.toStdString();
    }
}

TEST_F(CityFileTest, FilesThatCannotBeReadAreRefusedBeforeTheirBytesAreRead) {
    struct Case {
        const char* what;
        // A function and not a ready path, so that each file or link is made in the loop, just
        // before it is read, and under the trace that names its case.
        std::function<QString()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [&] { return folder.path(); }, "це папка, а не файл"},
        {"missing", [&] { return PathOf("gone.city.json"); }, "такого файлу немає"},
        {"over 64 MB",
         [&] {
             // Sparse: the refusal comes from the size, before a byte is read.
             const QString path = PathOf("big.city.json");
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             // One byte over the limit, so a limit that had crept up even by one would fail here.
             EXPECT_TRUE(file.resize(kMaxCityFileBytes + 1));
             return path;
         },
         "файл більший за 64 МБ"},
        {"a symbolic-link loop",
         [&] {
             const QString a = PathOf("a.city.json");
             // QFile::link takes the target first and the link second. This makes a point to b
             // before b exists, which a symbolic link allows; the next call makes b point back to
             // a and closes the loop.
             EXPECT_TRUE(QFile::link(PathOf("b.city.json"), a));
             EXPECT_TRUE(QFile::link(a, PathOf("b.city.json")));
             return a;
         },
         "символьні посилання в шляху утворюють коло"},
        {"a link to nothing",
         [&] {
             // The target is not created by any case here. The reason differs from that of a plain
             // missing file, so the reader has to notice that the link itself exists.
             EXPECT_TRUE(QFile::link(PathOf("gone.city.json"), PathOf("left.city.json")));
             return PathOf("left.city.json");
         },
         "символьне посилання веде до файлу, якого немає"},
        {"a FIFO",
         [&] {
             // Opening a FIFO for reading normally blocks until someone opens it for writing, and
             // nobody does here. If the kind of file were not checked first, the test would hang
             // instead of failing.
             EXPECT_EQ(mkfifo(QFile::encodeName(PathOf("fifo.city.json")).constData(), 0600), 0);
             return PathOf("fifo.city.json");
         },
         "іменований канал не є звичайним файлом"},
        {"/dev/zero behind a link",
         [&] {
             // The device delivers zero bytes without end, so it must be refused by its kind. The
             // link in front makes sure that the kind checked is that of the target.
             EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), PathOf("zero.city.json")));
             return PathOf("zero.city.json");
         },
         "символьний пристрій не є звичайним файлом"},
        // Root reads a file of any mode, but not this one.
        {"unreadable",
         [&] {
             // Permission bits do not stop root, so a locked file would simply be read. This one
             // can be opened, but reading from its beginning fails, hence the other reason
             // expected for root below.
             if (geteuid() == 0) {
                 return QStringLiteral("/proc/self/mem");
             }
             const QString path = WriteBytes("locked.city.json", "{}");
             // Empty flags take every permission away, also the owner's. The folder can still be
             // cleaned up, since deleting a file depends on the rights of its folder.
             QFile::setPermissions(path, QFileDevice::Permissions());
             return path;
         },
         geteuid() == 0 ? "не вдалося прочитати файл" : "немає дозволу на читання"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called once and kept: a second call would try to make the same links and FIFO again and
        // fail.
        const QString path = c.make();
        const QString refusal = RefusalOf(path);
        EXPECT_TRUE(
            refusal.startsWith(QStringLiteral("Не вдалося відкрити місто \"%1\": ").arg(path)))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.reason))) << refusal.toStdString();
    }
}

TEST_F(CityFileTest, ReadsWhatItDoesNotWriteAsTheTextsItWasGiven) {
    // A UTF-8 byte-order mark, other keys (also nested), keys in any order, and numbers that
    // are no whole 32-bit value, kept as written for the start to refuse like typed text.
    const QString path = WriteBytes(
        "hand.city.json",
        QByteArray("\xEF\xBB\xBF") +
            R"({"distances": [[2.50, 2147483648], [1e3, -0]], "comment": {"by": ["me", {}]},
                "points": "1", "fee": 2.0, "cars": 12345678901, "name": "Таксі \"Київ\"",
                "version": 1, "format": "dispatchsim-city"})");
    const CityText city = ReadCityFile(path);
    // The car count needs more than 32 bits and the fee has a fraction, yet both are accepted and
    // kept digit for digit. Reading a file checks less than starting a run does.
    EXPECT_EQ(city.fields,
              (CityFields{QStringLiteral("Таксі \"Київ\""), QStringLiteral("12345678901"),
                          QStringLiteral("2.0"), QStringLiteral("1")}));
    ASSERT_EQ(city.Side(), 2);
    // The zero at the end survives, which it would not if the text were made again from a
    // floating-point value.
    EXPECT_EQ(city.Cell(1, 1), "2.50");
    // The second value of the first row in the file is column 1, row 2: the outer array of
    // "distances" holds the columns of CityText.
    EXPECT_EQ(city.Cell(1, 2), "2147483648");
    EXPECT_EQ(city.Cell(2, 1), "1e3");
    // The one number here whose text changes: -0 becomes "0".
    EXPECT_EQ(city.Cell(2, 2), "0");
}

// A character of 2, 3 or 4 bytes is read wherever it stands, also across a 64 kB boundary of the
// file (which the check once read in pieces of that size, each on its own); a character cut short
// is refused wherever it stands.
TEST_F(CityFileTest, EveryCharacterIsReadWhereverItStandsAroundThe64kBBoundaries) {
    // The name comes last and its string is left open, so a character's place in the file depends
    // only on the length of the head and the filler after it.
    const QByteArray head =
        City(R"("cars": 5, "fee": 2, "points": 0, "distances": [[0]], )") + "\"name\": \"";
    const struct {
        const char* bytes;
        const char* name;
    } characters[] = {{"Ї", "2 bytes"}, {"€", "3 bytes"}, {"\xF0\x9F\x9A\x95", "4 bytes"}};
    for (const qsizetype boundary : {qsizetype{1} << 16, qsizetype{2} << 16, qsizetype{5} << 16}) {
        for (const auto& character : characters) {
            const QByteArray bytes(character.bytes);
            // Six offsets around the boundary. A character of 4 bytes at boundary - 4 ends just
            // before it, at -3 to -1 it lies across it, at 0 it starts on it, and at +1 it lies
            // wholly behind it.
            for (qsizetype offset = boundary - 4; offset <= boundary + 1; ++offset) {
                SCOPED_TRACE(std::string(character.name) + " at " + std::to_string(offset));
                // The head takes the bytes 0 to head.size() - 1, so this many letters put the
                // first byte of the character exactly at `offset`.
                const QByteArray filler(offset - head.size(), 'a');
                const QByteArray name = filler + bytes + "z";
                const QString path = WriteBytes("chars.city.json", head + name + "\"}");
                // Asked first for the sake of the report: a refusal shows its message here, where
                // the bare call on the next line would only throw.
                EXPECT_EQ(RefusalOf(path), QStringLiteral("read"));
                EXPECT_EQ(ReadCityFile(path).fields.name, QString::fromUtf8(name));
                // Its first bytes alone, before an ASCII letter, are no character.
                const QString cut = WriteBytes(
                    "cut.city.json", head + filler + bytes.left(bytes.size() - 1) + "z\"}");
                // For "€", the bytes E2 82 AC, only E2 82 remain and "z" stands where the third
                // byte belongs, so the sequence is broken in the middle of the text and not by the
                // end of the file.
                EXPECT_TRUE(RefusalOf(cut).endsWith(QStringLiteral("текст не в кодуванні UTF-8.")))
                    << RefusalOf(cut).toStdString();
            }
        }
    }
}

TEST(StartCheck, RefusesWhatTheWindowRefusesWithTheSameWords) {
    const QString missing = QStringLiteral("Впевніться що всі дані введені вірно!");
    const QString cars = QStringLiteral("К-ть авто має бути від 1 до 10000");
    const QString points = QStringLiteral("К-ть можливих точок призначення має бути від 1 до 1000");
    const QString fee = QStringLiteral("Плата за 1 км має бути від -2147483648 до 2147483647");
    struct Case {
        CityFields fields;
        bool cellEmpty;
        // Empty when the run may start.
        QString refusal;
    };
    // The cases also fix how faults combine. An empty name, 0 cars, points of "x" or an empty cell
    // give the general message alone, while an empty or malformed fee gets the message about its
    // range. Values out of range are listed together, one to a line, with points last. With
    // 2147483648 points the empty cell goes unmentioned: the count is told instead.
    const Case cases[] = {
        {{"Taxi", "5", "2", "3"}, false, {}},
        {{"", "5", "2", "3"}, false, missing},
        {{"Taxi", "5", "2", "3"}, true, missing},
        {{"Taxi", "0", "2", "3"}, false, missing},
        {{"Taxi", "5", "2", "x"}, false, missing},
        {{"Taxi", "5", "x", "3"}, false, fee},
        {{"Taxi", "5", "", "3"}, false, fee},
        {{"Taxi", "5", "2.5", "3"}, false, fee},
        {{"Taxi", "5", "1e+30", "3"}, false, fee},
        {{"Taxi", "5", "+2", "3"}, false, fee},
        {{"Taxi", "5", "2147483648", "3"}, false, fee},
        {{"Taxi", "5", "-2147483648", "3"}, false, {}},
        {{"Taxi", "5", "2.5", "1001"}, false, fee + QLatin1Char('\n') + points},
        {{"Taxi", "10001", "2", "3"}, false, cars},
        {{"Taxi", "5", "2", "2147483648"}, true, points},
        {{"Taxi", "-1", "2", "1001"}, false, cars + QLatin1Char('\n') + points},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.cars.toStdString() + " cars, " + c.fields.points.toStdString());
        // The check learns about empty cells through a callback, so it can be tested on fields
        // alone, without a table. The callback ignores its argument and gives the case's answer.
        EXPECT_EQ(StartRefusal(c.fields, [&](int) { return c.cellEmpty; }), c.refusal);
    }
    // A city's own cells answer the emptiness.
    EXPECT_EQ(StartRefusal(MakeCity({"Taxi", "5", "2", "1"}, {{"0", "5"}, {"5", ""}})), missing);
    EXPECT_EQ(StartRefusal(MakeCity({"Taxi", "5", "2", "1"}, {{"0", "5"}, {"5", "0"}})), QString());
}

} // namespace
} // namespace dispatchsim
