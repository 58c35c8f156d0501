/*
 * Splits clipboard text into cells in a single forward pass, handing each kept cell to the
 * callback as UTF-8 and measuring the block as it goes. With room enough, "a", tab, "b", CR LF,
 * "c" gives 2 columns and 2 rows.
 */
#include "formkit/StringGridPaste.h"

#include <QByteArray>

#include <algorithm>
#include <string>

namespace formkit::detail {

namespace {

bool endsCell(char16_t unit) {
    return unit == u'\t' || unit == u'\n' || unit == u'\r';
}

} // namespace

PastedExtent ReadPastedCells(QStringView text, std::size_t maxColumns, std::size_t maxRows,
                             const PastedCell& onCell) {
    const char16_t* const units = text.utf16();
    const auto size = static_cast<std::size_t>(text.size());
    PastedExtent extent;
    if (maxColumns == 0 || maxRows == 0) {
        // With no room nothing is handed on, and any text at all counts as left out.
        extent.cut = size > 0;
        return extent;
    }
    std::string utf8; // the cell being handed on
    std::size_t at = 0;
    while (extent.rows < maxRows) {
        std::size_t column = 0;
        for (;;) {
            const std::size_t start = at;
            char16_t seen = 0; // every unit of the cell or-ed: below 0x80 for plain ASCII
            while (at < size && !endsCell(units[at])) {
                seen |= units[at];
                ++at;
            }
            if (column < maxColumns) {
                if (seen < 0x80) {
                    // Plain ASCII units fit one byte each, so they are copied straight across,
                    // without a temporary QByteArray.
                    utf8.assign(units + start, units + at);
                } else {
                    const QByteArray bytes = text.sliced(static_cast<qsizetype>(start),
                                                         static_cast<qsizetype>(at - start))
                                                 .toUtf8();
                    utf8.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                }
                onCell(column, extent.rows, utf8);
            } else {
                extent.cut = true;
            }
            ++column;
            // A tab always opens another cell, so a row ending in a tab ends with an empty cell.
            if (at < size && units[at] == u'\t') {
                ++at;
                continue;
            }
            break;
        }
        ++extent.rows;
        extent.columns = std::max(extent.columns, std::min(column, maxColumns));
        if (at < size) {
            // CR LF is passed as one line end; taken singly, it would add an empty row.
            const bool crLf = units[at] == u'\r' && at + 1 < size && units[at + 1] == u'\n';
            at += crLf ? 2 : 1;
        }
        if (at >= size) {
            break;
        }
    }
    extent.cut = extent.cut || at < size; // rows beyond the last one kept
    return extent;
}

} // namespace formkit::detail
