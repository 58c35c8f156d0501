#include "formkit/LogLines.h"
#include "formkit/testing/FullDisk.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

namespace {

// Lines that fill a 256 K-unit block to the last unit, one longer than a block, empty ones and
// lines after them: read as one text, every piece is the piece of the lines joined by LF.
TEST(LogLines, ReadsAsItsLinesJoinedByLineBreaksAcrossBlocks) {
    const qsizetype block = qsizetype(1) << 18;
    const QStringList lines{QString(block - 10, QChar(u'а')),
                            QString(10, QChar(u'б')),
                            QString(), // the block full
                            QStringLiteral("в"),
                            QString(block + 5, QChar(u'г')), // a block of its own
                            QString(),
                            QStringLiteral("кінець")};
    formkit::LogLines store;
    for (const QString& line : lines) {
        store.Append(line);
    }
    const QString whole = lines.join(QLatin1Char('\n'));
    ASSERT_EQ(store.Count(), lines.size());
    ASSERT_EQ(store.CharacterCount(), whole.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.Line(i), lines[i]);
        EXPECT_EQ(store.LineStart(i), start);
        EXPECT_EQ(store.LineAt(start), i);
        // The line break belongs to the line before it.
        EXPECT_EQ(store.LineAt(start + lines[i].size()), i);
        // Pieces that begin and end around where each line begins.
        for (const qsizetype from : {start - 2, start - 1, start, start + 1}) {
            for (const qsizetype length : {0, 1, 2, 12}) {
                const qsizetype begin = std::clamp<qsizetype>(from, 0, whole.size());
                const qsizetype end = std::clamp<qsizetype>(from + length, 0, whole.size());
                EXPECT_EQ(store.Text(from, from + length), whole.mid(begin, end - begin))
                    << from << "+" << length;
            }
        }
        start += lines[i].size() + 1;
    }
    EXPECT_EQ(store.Text(0, whole.size()), whole);
    EXPECT_EQ(store.Text(whole.size(), 0), whole) << "either order";
    EXPECT_EQ(store.Text(-5, whole.size() + 5), whole) << "clamped";

    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.CharacterCount(), 0);
    EXPECT_EQ(store.LineAt(7), 0);
    EXPECT_EQ(store.Text(0, 10), QString());
}

} // namespace

namespace {

// Lines of every length around a small block (the longest a block of its own), some empty, some
// Cyrillic, one with a surrogate pair.
QStringList mixedLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const int length = (i * 7) % 23;
        QString line = QString(length, QChar(i % 3 == 0 ? u'ж' : u'q'));
        if (i % 11 == 5) {
            line += QString::fromUtf8("\xF0\x9F\x9A\x95"); // 🚕
        }
        lines.append(line);
    }
    return lines;
}

formkit::LogLines::Limits smallLimits(const QString& folder = QString()) {
    return formkit::LogLines::Limits{16, 2, folder};
}

void expectReadsAs(const formkit::LogLines& store, const QStringList& lines) {
    const QString whole = lines.join(QLatin1Char('\n'));
    ASSERT_EQ(store.Count(), lines.size());
    ASSERT_EQ(store.CharacterCount(), whole.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(store.Line(i), lines[i]);
        ASSERT_EQ(store.LineStart(i), start);
        ASSERT_EQ(store.LineAt(start), i);
        ASSERT_EQ(store.LineAt(start + lines[i].size()), i);
        ASSERT_EQ(store.Text(start - 3, start + 17),
                  whole.mid(std::max<qsizetype>(start - 3, 0),
                            std::min<qsizetype>(start + 17, whole.size()) -
                                std::max<qsizetype>(start - 3, 0)));
        start += lines[i].size() + 1;
    }
    EXPECT_EQ(store.Text(0, whole.size()), whole);
}

// The older blocks go to the file, the newest stay: read back in any order, the store reads as
// its lines joined, as if all were in memory, and the lines kept in memory stay few.
TEST(LogLines, ReadsTheLinesKeptInItsFileAsThoseInMemory) {
    const QStringList lines = mixedLines(500);
    formkit::LogLines store(smallLimits());
    for (const QString& line : lines) {
        store.Append(line);
    }
    EXPECT_EQ(store.StoreError(), 0);
    EXPECT_GT(store.StoredBytes(), 0);
    EXPECT_LE(store.BlocksInMemory(), 3u);
    expectReadsAs(store, lines);
    // Backwards, jumping between the file's blocks and memory.
    for (qsizetype i = lines.size() - 1; i >= 0; i -= 37) {
        EXPECT_EQ(store.Line(i), lines[i]) << i;
        EXPECT_EQ(store.Line(0), lines[0]);
    }
    formkit::LogLines moved = std::move(store);
    expectReadsAs(moved, lines);
    moved.Clear();
    EXPECT_EQ(moved.Count(), 0);
    EXPECT_EQ(moved.StoredBytes(), 0);
    moved.Append(QStringLiteral("знову"));
    expectReadsAs(moved, {QStringLiteral("знову")});
}

// A file that cannot grow (a full disk, a file-size limit): no line is lost; the store says why
// and keeps them in memory, and puts them into the file when there is room again.
TEST(LogLines, KeepsEveryLineInMemoryWhileItsFileIsFull) {
    const QStringList lines = mixedLines(400);
    formkit::LogLines store(smallLimits());
    {
        const formkit::testing::FileSizeLimit limit(256);
        for (const QString& line : lines) {
            store.Append(line);
        }
        EXPECT_EQ(store.StoreError(), EFBIG);
        EXPECT_LE(store.StoredBytes(), 256);
        expectReadsAs(store, lines);
    }
    const std::size_t inMemory = store.BlocksInMemory();
    EXPECT_GT(inMemory, 10u);
    store.RetryStore();
    EXPECT_EQ(store.StoreError(), 0);
    EXPECT_LE(store.BlocksInMemory(), 3u);
    expectReadsAs(store, lines);
}

TEST(LogLines, SaysSoWhenTheDiskIsFull) {
    formkit::testing::SmallTmpfs disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot().toStdString();
    }
    ASSERT_TRUE(disk.Fill());
    const QStringList lines = mixedLines(300);
    formkit::LogLines store(smallLimits(disk.path()));
    for (const QString& line : lines) {
        store.Append(line);
    }
    EXPECT_EQ(store.StoreError(), ENOSPC);
    expectReadsAs(store, lines);
    disk.Unfill();
    store.RetryStore();
    EXPECT_EQ(store.StoreError(), 0);
    EXPECT_GT(store.StoredBytes(), 0);
    expectReadsAs(store, lines);
}

} // namespace

namespace {

// Random lines into stores of every small shape (blocks of 1 to 40 units, none to three kept in
// memory), each query checked against the lines joined as one text.
TEST(LogLines, EveryShapeOfStoreReadsAsTheJoinedText) {
    std::uint32_t seed = 2027;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (const std::uint32_t blockUnits : {1u, 2u, 7u, 40u}) {
        for (const std::uint32_t kept : {0u, 1u, 3u}) {
            SCOPED_TRACE(std::to_string(blockUnits) + " units, " + std::to_string(kept) + " kept");
            formkit::LogLines store({blockUnits, kept, QString()});
            QStringList lines;
            for (int i = 0; i < 300; ++i) {
                const auto length = static_cast<qsizetype>(next(i % 50 == 0 ? 90 : 12));
                QString line;
                for (qsizetype k = 0; k < length; ++k) {
                    line += QChar(static_cast<char16_t>(u'а' + next(32)));
                }
                store.Append(line);
                lines.append(line);
            }
            EXPECT_EQ(store.StoreError(), 0);
            EXPECT_LE(store.BlocksInMemory(), kept + 1);
            const QString whole = lines.join(QLatin1Char('\n'));
            ASSERT_EQ(store.CharacterCount(), whole.size());
            for (int query = 0; query < 400; ++query) {
                const auto from = static_cast<qsizetype>(next(std::uint32_t(whole.size()) + 3)) - 1;
                const auto length = static_cast<qsizetype>(next(60));
                const qsizetype begin = std::clamp<qsizetype>(from, 0, whole.size());
                const qsizetype end = std::clamp<qsizetype>(from + length, 0, whole.size());
                ASSERT_EQ(store.Text(from, from + length), whole.mid(begin, end - begin))
                    << from << "+" << length;
                const qsizetype line = store.LineAt(begin);
                ASSERT_LE(store.LineStart(line), begin);
                ASSERT_GE(store.LineStart(line) + lines[line].size(), begin);
                ASSERT_EQ(store.Line(line), lines[line]);
            }
        }
    }
}

} // namespace
