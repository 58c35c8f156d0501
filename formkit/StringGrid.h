#pragma once

#include <QTableView>

#include <span>
#include <string>
#include <string_view>

namespace formkit {

namespace detail {
class GridModel;
class CellDelegate;
} // namespace detail

// A grid of texts addressed by (column, row), both from 0, with one fixed row (row 0) and one
// fixed column (column 0) that look like headers, stay in view while scrolling and cannot be
// edited. The corner cell (0, 0) is kept but not shown.
//
// The cell store is separate from the displayed size: every cell with column >= 0 and row >= 0
// can be written and read whatever ColCount() and RowCount() are, a cell never written reads as
// the empty text, and the displayed size changes only through SetColCount()/SetRowCount(), which
// never touch the texts. Cells are stored compactly (16 bytes for a text of up to 15 UTF-8
// bytes), so a grid of a million cells is cheap.
//
// The user edits cells in place (typing, F2 or a double click), moves between cells with Tab and
// the arrow keys, and selects one rectangular range. Columns are 35 px, rows 24 px.
//
// Tab never traps the keyboard: Tab on the last shown data cell and Shift+Tab on the first one,
// while editing too, move the focus on to the window's next or previous control, and Ctrl+Tab
// and Ctrl+Shift+Tab leave the grid from any cell. Ctrl+V pastes the clipboard's text and
// Ctrl+C copies the selected block, in the form spreadsheets use (PasteText, SelectedText).
class StringGrid : public QTableView {
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // Displayed size, fixed row and column included; at least 1 (smaller values count as 1).
    // A change resets the current cell to (1, 1).
    int ColCount() const;
    int RowCount() const;
    void SetColCount(int count);
    void SetRowCount(int count);

    // column >= 0 and row >= 0, or throws formkit::Error.
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // The same as UTF-8 bytes, without going through QString: for reading and filling large grids.
    std::string CellUtf8(int column, int row) const;
    void SetCellUtf8(int column, int row, std::string_view utf8Text);
    // The cell's UTF-8 bytes without a copy. The view stays valid only until the next write to
    // any cell of the grid (a write may move the stored texts) or the grid's destruction.
    std::string_view CellView(int column, int row) const;
    // views[k] becomes CellView(column, firstRow + k): a whole column's texts read in one call,
    // with the same lifetime as CellView. Throws formkit::Error for a negative cell or rows
    // beyond the largest int.
    void ReadColumnUtf8(int column, int firstRow, std::span<std::string_view> views) const;
    // Whether any cell of the rectangle (firstColumn..lastColumn, firstRow..lastRow) holds the
    // empty text; false for an empty rectangle. Throws formkit::Error for a negative corner.
    bool AnyCellEmpty(int firstColumn, int firstRow, int lastColumn, int lastRow) const;
    // Writes utf8Texts[k] to (column, firstRow + k): a fast fill of a column. Repaints as one
    // update does. Throws formkit::Error for a negative cell or rows beyond the largest int.
    void SetColumnUtf8(int column, int firstRow, std::span<const std::string_view> utf8Texts);

    // While at least one update is open, writes do not reach the view; the last EndUpdate()
    // repaints the grid once. Use BulkUpdate to pair them.
    void BeginUpdate();
    void EndUpdate();

    class BulkUpdate {
    public:
        explicit BulkUpdate(StringGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
        ~BulkUpdate() { grid_.EndUpdate(); }
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        StringGrid& grid_;
    };

    // The current cell in grid coordinates, (-1, -1) when there is none.
    int Col() const;
    int Row() const;
    // A data cell within the displayed size, or throws formkit::Error.
    void SetCurrentCell(int column, int row);

    // The last column and row a paste writes to: the largest grid the programs show has 1002 x
    // 1002 cells, so a pasted cell beyond column or row 1001 can never be used.
    static constexpr int kLastPastedCell = 1001;

    // Writes a block of cells from the current cell on: rows end at a line end (CR LF, LF or a
    // lone CR; one at the very end ends the last row), cells within a row are separated by tabs.
    // Rows may differ in length; a short row leaves the cells to its right as they were. Cells
    // beyond the displayed size are written to the store like any other, up to column and row
    // kLastPastedCell; what lies beyond is skipped, and one message says how much was pasted
    // ("Вставлено 1001 × 1001; решту пропущено": columns × rows). Header cells are never written
    // (the current cell is a data cell), and nothing is written without a current cell.
    void PasteText(const QString& text);
    // The selected block (or the current cell when nothing is selected) in the same form: cells
    // separated by tabs, each row ended by LF. Empty when there is no current cell.
    QString SelectedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class detail::CellDelegate;
    // Whether Tab (next) or Shift+Tab leaves the grid from the current cell.
    bool tabLeavesGrid(bool next) const;
    // Moves the focus to the window's next or previous control, past the grid's own cells.
    void leaveGrid(bool next);

    detail::GridModel* model_; // owned as a child QObject
};

} // namespace formkit
