#pragma once

#include <stdexcept>
#include <string>

// Why an orders file was refused: the message is for the user, in Ukrainian, and names the
// line; line() counts from 1, the header being line 1. what() is the whole message ("Файл
// замовлень, рядок 3: …"), reason() what follows the line's number, for a message that names the
// file as well.
class OrdersCsvError : public std::runtime_error {
public:
    OrdersCsvError(int line, const std::string& reason)
        : std::runtime_error("Файл замовлень, рядок " + std::to_string(line) + ": " + reason),
          line_(line), reason_(reason) {}

    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};
