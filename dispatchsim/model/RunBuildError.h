#pragma once

#include <stdexcept>
#include <string>

// Why a run could not be built. The message is for the user, in Ukrainian; column and row are
// the grid's own coordinates of the offending cell, or -1 when the fault is in a count.
class RunBuildError : public std::runtime_error {
public:
    RunBuildError(const std::string& message, int column = -1, int row = -1)
        : std::runtime_error(message), column_(column), row_(row) {}

    int column() const { return column_; }
    int row() const { return row_; }

private:
    int column_;
    int row_;
};
