#pragma once

#include <stdexcept>
#include <string>

// Why an orders file was refused: the message is for the user, in Ukrainian, and names the
// line; line() counts from 1, the header being line 1.
class OrdersCsvError : public std::runtime_error {
public:
    OrdersCsvError(const std::string& message, int line)
        : std::runtime_error(message), line_(line) {}

    int line() const { return line_; }

private:
    int line_;
};
