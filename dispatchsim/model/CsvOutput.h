#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The rows of a CSV file, each ended by CR LF, handed to a sink in pieces of about 64 kB, so
// that a long file is never held whole on its way out.
class CsvOutput {
public:
    explicit CsvOutput(const std::function<void(std::string_view)>& sink);

    void Text(std::string_view text) { out += text; }
    void Number(std::int64_t value);
    void Comma() { out += ','; }
    // CR LF; a full piece goes to the sink.
    void EndRow();
    // What is left goes to the sink.
    void Finish();

private:
    const std::function<void(std::string_view)>& sink;
    std::string out;
};
