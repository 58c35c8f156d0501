// A well-formed city file is read by simdjson and every other by the JSON library's event reader:
// the same values and texts either way, and a file with anything after its object is no JSON.
#include "files/CityFile.h"
#include "formkit/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

} // namespace
