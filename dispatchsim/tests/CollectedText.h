#pragma once

#include <functional>
#include <string>
#include <string_view>

// The text a writer hands to its sink, joined; `pieces`, when given, counts the pieces.
template <class Writer> std::string Collected(const Writer& writer, int* pieces = nullptr) {
    std::string text;
    const std::function<void(std::string_view)> sink = [&text, pieces](std::string_view piece) {
        text += piece;
        if (pieces != nullptr)
            ++*pieces;
    };
    writer(sink);
    return text;
}
