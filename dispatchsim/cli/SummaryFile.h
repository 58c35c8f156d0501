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
// Refuses anything but a regular file (a FIFO would block the run, a device would take the line
// and keep nothing). Throws formkit::Error with a message naming the file and the reason.
void AppendSummaryLine(const QString& path, std::string_view header, std::string_view line);

} // namespace dispatchsim
