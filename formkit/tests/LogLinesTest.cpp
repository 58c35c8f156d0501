#include "formkit/LogLines.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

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
