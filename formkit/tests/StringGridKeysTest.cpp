// The grid's keys: Tab between cells and out of the grid, Ctrl+V and Ctrl+C; and what a screen
// reader hears of the grid meanwhile.
#include "formkit/StringGrid.h"
#include "formkit/testing/Accessible.h"
#include "formkit/testing/MessageRecorder.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An edit box, a grid of 3 x 3 data cells and a button, in this tab order.
class GridWindow : public ::testing::Test {
protected:
    // The counts include the fixed column 0 and row 0, so 4 x 4 leaves data cells 1 to 3 each way.
    // The wait matters because focus and key tests need an active window; without one there may be
    // no focus widget at all.
    GridWindow() {
        window.resize(300, 260);
        before->setObjectName(QStringLiteral("before"));
        grid->setObjectName(QStringLiteral("grid"));
        after->setObjectName(QStringLiteral("after"));
        grid->setGeometry(0, 30, 300, 180);
        after->move(0, 220);
        grid->SetColCount(4);
        grid->SetRowCount(4);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // While a cell is being edited the focus is in its editor, so the answer is then something
    // other than "grid".
    static std::string focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : "(none)";
    }

    // The texts of columns 0..4 and rows 0..4, a row a line: "h,1,2,.,.".
    std::vector<std::string> Region() const {
        // Column 4 and row 4 lie just outside the displayed 4 x 4, so they show what a paste put
        // into the store there. An empty cell leaves nothing between its commas.
        std::vector<std::string> rows;
        for (int row = 0; row <= 4; ++row) {
            QStringList cells;
            for (int column = 0; column <= 4; ++column) {
                cells << grid->Cell(column, row);
            }
            rows.push_back(cells.join(QLatin1Char(',')).toStdString());
        }
        return rows;
    }

    bool EditorOpen() const {
        // A closed editor can remain a child of the viewport until Qt deletes it, so only a
        // visible one counts as open.
        for (const QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return true;
            }
        }
        return false;
    }

    // Headers "h", every other cell of the region ".".
    void FillRegion() {
        // The dots let a cell that a paste emptied be told from one it never touched. Filling up
        // to index 4 also wipes what an earlier case left beyond the displayed size.
        for (int row = 0; row <= 4; ++row) {
            for (int column = 0; column <= 4; ++column) {
                grid->SetCell(column, row,
                              row == 0 || column == 0 ? QStringLiteral("h") : QStringLiteral("."));
            }
        }
    }

    // Declared first, as the widgets below are built with it as their parent, and it deletes them.
    // They are created in the order of declaration, which gives the tab order the tests rely on.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    formkit::StringGrid* grid = new formkit::StringGrid(&window);
    QPushButton* after = new QPushButton(QStringLiteral("Далі"), &window);
};

using GridTab = GridWindow;

TEST_F(GridTab, LeavesTheGridFromItsEdgesAndWithCtrlWhileEditingToo) {
    struct Case {
        const char* name;
        int column, row; // the current cell
        bool editing;    // a '7' typed into the cell first
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;   // where the focus goes: "before", "grid" or "after"
        int toColumn, toRow; // the current cell afterwards
    };
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the cases send that pair. A
    // plain Tab leaves the grid from cell (3, 3) only and Shift+Tab from (1, 1) only, while Ctrl
    // leaves from anywhere; the current cell stays where it was each time the focus goes out.
    const Case cases[] = {
        {"Tab inside", 2, 3, false, Qt::Key_Tab, Qt::NoModifier, "grid", 3, 3},
        {"Tab on the last cell", 3, 3, false, Qt::Key_Tab, Qt::NoModifier, "after", 3, 3},
        {"Shift+Tab inside", 2, 1, false, Qt::Key_Backtab, Qt::ShiftModifier, "grid", 1, 1},
        {"Shift+Tab on the first cell", 1, 1, false, Qt::Key_Backtab, Qt::ShiftModifier, "before",
         1, 1},
        {"Ctrl+Tab", 2, 2, false, Qt::Key_Tab, Qt::ControlModifier, "after", 2, 2},
        {"Ctrl+Shift+Tab", 2, 2, false, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         "before", 2, 2},
        {"editing, Tab on the last cell", 3, 3, true, Qt::Key_Tab, Qt::NoModifier, "after", 3, 3},
        {"editing, Shift+Tab on the first cell", 1, 1, true, Qt::Key_Backtab, Qt::ShiftModifier,
         "before", 1, 1},
        {"editing, Ctrl+Tab", 2, 2, true, Qt::Key_Tab, Qt::ControlModifier, "after", 2, 2},
        {"editing, Ctrl+Shift+Tab", 2, 2, true, Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, "before", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied first, so that a "7" found in the cell afterwards can come only from the key
        // typed in this case.
        grid->SetCell(c.column, c.row, QString());
        grid->setFocus();
        grid->SetCurrentCell(c.column, c.row);
        if (c.editing) {
            QTest::keyClick(grid, '7');
            ASSERT_NE(focused(), "grid") << "typing opens the cell's editor";
        }
        // Sent to whichever widget has the focus: the grid, or the open editor when editing. The
        // editor must pass the move on and also commit its text on the way.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(focused(), c.focus);
        EXPECT_EQ(grid->Col(), c.toColumn);
        EXPECT_EQ(grid->Row(), c.toRow);
        if (c.editing) {
            EXPECT_EQ(grid->Cell(c.column, c.row), QStringLiteral("7")) << "committed";
            EXPECT_FALSE(EditorOpen());
        }
    }
}

TEST_F(GridTab, TheWindowsTabOrderRunsThroughTheGridBothWays) {
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(focused(), "grid");
    // From any other cell Tab would move on inside the grid, so the last one is made current
    // before the focus can go out to the button.
    grid->SetCurrentCell(3, 3);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(focused(), "after");
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "grid");
}

using GridClipboard = GridWindow;

TEST_F(GridClipboard, CtrlVPastesASpreadsheetBlockFromTheCurrentCell) {
    struct Case {
        const char* name;
        int column, row;
        const char* text;
        std::vector<std::string> region; // columns 0..4, rows 0..4 afterwards
    };
    // The block's first field goes to the current cell, tabs move right and line ends move down.
    // In "\t\t6" the two empty fields are written and empty their cells, while the short row "4"
    // has no further fields and leaves the dots beside it. In "1\n\r3" the empty row still writes
    // one empty field, so the cell between 1 and 3 is emptied. From (3, 3) the "b" lands in column
    // 4, which is not displayed.
    const Case cases[] = {
        {"a block of LF rows",
         1,
         1,
         "1\t2\n3\t4",
         {"h,h,h,h,h", "h,1,2,.,.", "h,3,4,.,.", "h,.,.,.,.", "h,.,.,.,."}},
        {"CR LF rows",
         2,
         1,
         "1\t2\r\n3\t4\r\n",
         {"h,h,h,h,h", "h,.,1,2,.", "h,.,3,4,.", "h,.,.,.,.", "h,.,.,.,."}},
        {"a line end after the last row starts no row",
         1,
         2,
         "5\t6\n",
         {"h,h,h,h,h", "h,.,.,.,.", "h,5,6,.,.", "h,.,.,.,.", "h,.,.,.,."}},
        {"ragged rows leave the cells right of a short row",
         1,
         1,
         "1\t2\t3\n4\n\t\t6",
         {"h,h,h,h,h", "h,1,2,3,.", "h,4,.,.,.", "h,,,6,.", "h,.,.,.,."}},
        {"beyond the displayed size into the store",
         3,
         3,
         "a\tb\nc\td",
         {"h,h,h,h,h", "h,.,.,.,.", "h,.,.,.,.", "h,.,.,a,b", "h,.,.,c,d"}},
        {"lone CR rows, as old exports write them",
         1,
         1,
         "1\t2\r3\t4\r",
         {"h,h,h,h,h", "h,1,2,.,.", "h,3,4,.,.", "h,.,.,.,.", "h,.,.,.,."}},
        {"CR LF, LF and a lone CR each end one row",
         1,
         1,
         "1\r\n2\n3\r4",
         {"h,h,h,h,h", "h,1,.,.,.", "h,2,.,.,.", "h,3,.,.,.", "h,4,.,.,."}},
        {"LF then CR are two line ends around an empty row",
         2,
         1,
         "1\n\r3",
         {"h,h,h,h,h", "h,.,1,.,.", "h,.,,.,.", "h,.,3,.,.", "h,.,.,.,."}},
        {"at the header edge the headers stay",
         1,
         1,
         "x",
         {"h,h,h,h,h", "h,x,.,.,.", "h,.,.,.,.", "h,.,.,.,.", "h,.,.,.,."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillRegion();
        grid->setFocus();
        grid->SetCurrentCell(c.column, c.row);
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Region(), c.region);
        EXPECT_EQ(grid->ColCount(), 4) << "the displayed size is not changed";
        EXPECT_FALSE(EditorOpen()) << "a paste opens no editor";
    }
}

// A block of `columns` x `rows` cells, each holding its place in the block ("column.row", from 1),
// rows ended by CR LF as spreadsheets end them.
QString numberedBlock(int columns, int rows) {
    // Each cell names its own place, so a block shifted by a row or column is noticed. A 2 x 2
    // block reads "1.1\t2.1\r\n1.2\t2.2\r\n".
    std::string block;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            block += std::to_string(column) + '.' + std::to_string(row);
            block += column < columns ? "\t" : "\r\n";
        }
    }
    return QString::fromStdString(block);
}

TEST_F(GridClipboard, APasteStopsAtColumnAndRow1001AndSaysWhatItLeftOut) {
    struct Case {
        const char* name;
        int column, row;   // the current cell
        int columns, rows; // the block's size
        int keptColumns, keptRows;
        const char* message; // "" for none
    };
    // Index 1001 is the last that a paste fills, so the part kept depends on the current cell.
    // From column 3 there is room for 1001 - 3 + 1 = 999 columns and from row 2 for 1000 rows. The
    // message gives the size kept, not the size of the block, and a block that just fits brings
    // none.
    const Case cases[] = {
        {"a row too long", 1, 1, 1003, 1, 1001, 1, "Вставлено 1001 × 1; решту пропущено"},
        {"a column too long", 1, 1, 1, 1003, 1, 1001, "Вставлено 1 × 1001; решту пропущено"},
        {"a block from inside the grid", 3, 2, 1001, 1001, 999, 1000,
         "Вставлено 999 × 1000; решту пропущено"},
        {"a block that fits exactly", 1, 1, 1001, 1001, 1001, 1001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const formkit::testing::MessageRecorder recorder;
        grid->setFocus();
        grid->SetCurrentCell(c.column, c.row);
        QApplication::clipboard()->setText(numberedBlock(c.columns, c.rows));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);

        // The last cell filled, counting the current cell as the first: 3 + 999 - 1 = 1001.
        const int lastColumn = c.column + c.keptColumns - 1;
        const int lastRow = c.row + c.keptRows - 1;
        const auto at = [](int column, int row) {
            return std::to_string(column) + '.' + std::to_string(row);
        };
        EXPECT_EQ(grid->CellUtf8(lastColumn, c.row), at(c.keptColumns, 1));
        EXPECT_EQ(grid->CellUtf8(c.column, lastRow), at(1, c.keptRows));
        EXPECT_EQ(grid->CellUtf8(lastColumn, lastRow), at(c.keptColumns, c.keptRows));
        // Nothing of the block lies beyond column and row 1001.
        std::vector<std::string_view> beyond(2003);
        // Column 1002 is read from the header row down for 2003 rows, well past the longest block
        // here. The loop below then looks along row 1002 under the columns that were filled.
        grid->ReadColumnUtf8(1002, 0, beyond);
        EXPECT_EQ(std::count(beyond.begin(), beyond.end(), std::string_view()), 2003);
        for (int column = c.column; column <= lastColumn; ++column) {
            ASSERT_EQ(grid->CellView(column, 1002), "") << "column " << column;
        }
        // Messages are joined by a bar, so a second box would show as a difference and not pass
        // unseen.
        EXPECT_EQ(recorder.messages().join(QLatin1Char('|')).toStdString(), c.message);
    }
}

TEST_F(GridClipboard, AClipboardWithoutTextChangesNothing) {
    FillRegion();
    const std::vector<std::string> unchanged = Region();
    grid->setFocus();
    // The clipboard takes ownership of the object in setMimeData, so the test does not delete it.
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QApplication::clipboard()->setMimeData(picture);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    // A second way of having no text: the clipboard now holds nothing at all, where before it held
    // data of another kind.
    QApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Region(), unchanged);
}

TEST_F(GridClipboard, CtrlCCopiesTheSelectedBlockInTheFormAPasteReads) {
    FillRegion();
    grid->SetCell(2, 1, QStringLiteral("б"));
    grid->SetCell(3, 2, QStringLiteral("14"));
    grid->setFocus();
    grid->SetCurrentCell(2, 1);
    // Each Shift+arrow extends the selection from (2, 1), first to column 3 and then to row 2,
    // which makes a 2 x 2 block.
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Tabs stand between the cells and a line feed follows every row, the last one included.
    // Pasting must not take that last line feed for the start of another row.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "б\t.\n.\t14\n");

    grid->SetCurrentCell(1, 3);
    // The two copied rows go to rows 3 and 4, so the second lands below the displayed size, where
    // Region can still see it.
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Region(), (std::vector<std::string>{"h,h,h,h,h", "h,.,б,.,.", "h,.,.,14,.",
                                                  "h,б,.,.,.", "h,.,14,.,."}));

    grid->SetCurrentCell(3, 3); // a single cell
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), ".\n");
}

using GridReader = GridWindow;

// The elements of the window's accessible tree that report the focus, as "Role \"name\"".
std::vector<std::string> focusedElements(QWidget& window) {
    // The tree is text with one element a line, its states in brackets after the role and name.
    // Cutting at " [" turns an indented line into, for example, Cell "current". The word is looked
    // for in the whole line, so no name in the window may contain it. The results keep the order
    // of the tree, with the table before its cell.
    std::vector<std::string> focused;
    for (const QString& line : formkit::testing::AccessibleTree(&window).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("focused"))) {
            focused.push_back(line.trimmed().section(QLatin1String(" ["), 0, 0).toStdString());
        }
    }
    return focused;
}

TEST_F(GridReader, OnlyTheControlWithTheFocusReportsIt) {
    struct Case {
        const char* name;
        int column, row; // the current cell, in a grid that has the focus
        bool editing;    // a '7' typed into the cell first
        int key;         // 0 for none
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> focused;
    };
    // Inside the grid two elements report the focus, the table and its current cell. During
    // editing the cell alone does, and after the focus has left neither may go on reporting it
    // beside the new control.
    const std::vector<std::string> inGrid = {"Table \"\"", "Cell \"current\""};
    const std::vector<std::string> onButton = {"Button \"Далі\""};
    const std::vector<std::string> onEdit = {"EditableText \"\""};
    const Case cases[] = {
        {"in the grid", 2, 2, false, 0, Qt::NoModifier, inGrid},
        {"editing a cell, which stands for its editor",
         2,
         2,
         true,
         0,
         Qt::NoModifier,
         {"Cell \"current\""}},
        {"Ctrl+Tab", 2, 2, false, Qt::Key_Tab, Qt::ControlModifier, onButton},
        {"Tab on the last cell", 3, 3, false, Qt::Key_Tab, Qt::NoModifier, onButton},
        {"editing, Tab on the last cell", 3, 3, true, Qt::Key_Tab, Qt::NoModifier, onButton},
        {"Ctrl+Shift+Tab", 2, 2, false, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         onEdit},
        {"Shift+Tab on the first cell", 1, 1, false, Qt::Key_Backtab, Qt::ShiftModifier, onEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillRegion();
        // Only this cell gets the name, so the expected line shows that the focus is on the
        // current cell and not merely on some cell.
        grid->SetCell(c.column, c.row, QStringLiteral("current"));
        grid->setFocus();
        grid->SetCurrentCell(c.column, c.row);
        if (c.editing) {
            QTest::keyClick(grid, '7');
            ASSERT_TRUE(EditorOpen());
        }
        // Without a key the tree is read while the focus is still in the grid or in the editor.
        if (c.key != 0) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key), c.modifiers);
        }
        EXPECT_EQ(focusedElements(window), c.focused);
    }
}

// Records Qt's warnings while it lives; the offscreen platform's own are no fault of the grid.
class QtWarnings {
public:
    // Installing returns the handler that was in force, and the destructor puts it back, so the
    // recording ends with this object.
    QtWarnings() { previous_ = qInstallMessageHandler(record); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    // A copy would put the earlier handler back a second time, possibly while another object is
    // still recording.
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // A message handler is a plain function with no object to write to, so the texts are static.
    // They outlast each QtWarnings, which is why the test clears them before it starts recording.
    static std::vector<std::string>& texts() {
        static std::vector<std::string> recorded;
        return recorded;
    }

private:
    // The message type is ignored, so debug and critical messages are kept as well as warnings.
    // Nothing is passed on to the earlier handler.
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support"))) {
            texts().push_back(text.toStdString());
        }
    }

    QtMessageHandler previous_;
};

// A reader asks for children by number, a count it read earlier or one past it, for the place
// of each part of the table, and for cells by row and column; the focus moves meanwhile.
TEST_F(GridReader, AsksPastTheCellsAndForPartsThatAreNoCellsWithoutAWarning) {
    const formkit::testing::AccessibilityEvents readerOn;
    QtWarnings::texts().clear();
    const QtWarnings warnings;
    grid->setFocus();
    grid->SetCurrentCell(2, 2);
    // Selects (2, 2) and (3, 2), the two cells counted further down.
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    const int count = table->childCount();
    EXPECT_EQ(count, 16); // 4 x 4, fixed row and column included
    EXPECT_EQ(table->child(-1), nullptr);
    EXPECT_EQ(table->child(count), nullptr);
    // Numbers are kept instead of pointers because the cells' interfaces are to disappear when the
    // grid shrinks. An identifier can still be looked up then, while a pointer would dangle.
    std::vector<QAccessible::Id> made;
    for (int k = 0; k < count; ++k) {
        QAccessibleInterface* cell = table->child(k);
        ASSERT_NE(cell, nullptr) << "child " << k;
        // A cell asked for by number must give back that same number.
        EXPECT_EQ(table->indexOfChild(cell), k);
        (void)cell->state();
        (void)cell->rect();
        made.push_back(QAccessible::uniqueId(cell));
    }
    QObject* const parts[] = {grid->horizontalScrollBar(), grid->verticalScrollBar(),
                              grid->viewport(), grid->horizontalHeader(), grid->verticalHeader()};
    // These belong to the table widget but are not cells, so their index has to be -1 rather than
    // a number that points at some cell.
    for (QObject* part : parts) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(part);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(table->indexOfChild(element), -1);
    }
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    // Runs one step outside on every side: with 4 x 4 cells that is 36 questions, 16 of them
    // inside. The interface takes the row first, unlike the grid's own methods.
    for (int row = -1; row <= cells->rowCount(); ++row) {
        for (int column = -1; column <= cells->columnCount(); ++column) {
            const bool inside =
                row >= 0 && column >= 0 && row < cells->rowCount() && column < cells->columnCount();
            EXPECT_EQ(cells->cellAt(row, column) != nullptr, inside) << row << ", " << column;
        }
    }
    EXPECT_EQ(cells->selectedCellCount(), 2);

    // Made smaller: the count read before is past the cells, and the cells made are gone.
    grid->SetColCount(2);
    // Two columns by four rows leave 8 children, so the numbers 8 to 16 that a reader may remember
    // must now give nothing.
    grid->SetCurrentCell(1, 2);
    EXPECT_EQ(table->childCount(), 8);
    for (int k = 8; k <= count; ++k) {
        EXPECT_EQ(table->child(k), nullptr) << "child " << k;
    }
    for (const QAccessible::Id id : made) {
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    }
    // Children are numbered row by row: with two columns, child 5 is 2 x 2 + 1, that is row 2,
    // column 1. Before the change the same number meant row 1, column 1.
    EXPECT_EQ(table->child(5)->text(QAccessible::Name), grid->Cell(1, 2));
    // Compared last, so that it covers each question asked above, including those about cells that
    // no longer exist.
    EXPECT_EQ(QtWarnings::texts(), std::vector<std::string>{});
}

} // namespace
