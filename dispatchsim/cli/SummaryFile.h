#pragma once

#include <QString>

#include <string_view>

namespace dispatchsim {

// Appends one line to a summary table that many runs may write at the same moment, each run a
// process of its own (a sweep under GNU parallel, an array job). A new file appears with its
// header already in it: it is written beside the target and linked into place, so no run ever
// sees a file without its header, and of two runs that create it at once one links and the other
// appends. Each line then goes in one write() to a descriptor opened with O_APPEND, so lines from
// different runs never interleave. `header` and `line` end with a line break.
//
// An existing empty table gets the header before the line; a table whose last line lacks its line
// break gets the line on a line of its own; a table whose first line is not `header` (another
// version's columns, or not a summary at all) is refused and left as it was, for a line under
// other columns would be read wrongly.
//
// Refuses anything but a regular file (a FIFO would block the run, a device would take the line
// and keep nothing). Throws formkit::Error with a message naming the file and the reason.
void AppendSummaryLine(const QString& path, std::string_view header, std::string_view line);

} // namespace dispatchsim
