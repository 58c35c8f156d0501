#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace formkit::detail {

// A cell's text in 16 bytes: up to 15 bytes inline, longer ones on the heap. The last byte is the
// inline length, or kOnHeap. The 16 bytes hold no other state, so a move copies them and leaves
// the empty text behind.
class CompactText {
public:
    CompactText() noexcept { bytes_.fill(0); }
    explicit CompactText(std::string_view text) { encode(text); }
    CompactText(CompactText&& other) noexcept : bytes_(other.bytes_) { other.bytes_.fill(0); }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            release();
            bytes_ = other.bytes_;
            other.bytes_.fill(0);
        }
        return *this;
    }
    CompactText(const CompactText&) = delete;
    CompactText& operator=(const CompactText&) = delete;
    ~CompactText() { release(); }

    // Longer texts are never empty, so an empty text is always inline.
    bool empty() const { return tag() == 0; }

    std::string_view view() const {
        if (onHeap()) [[unlikely]] {
            return *heap();
        }
        return std::string_view(bytes_.data(), tag());
    }

    void assign(std::string_view text) {
        if (onHeap()) {
            if (text.size() > kInline) {
                heap()->assign(text);
                return;
            }
            release();
        }
        encode(text);
    }

private:
    static constexpr std::size_t kInline = 15;
    static constexpr std::uint8_t kOnHeap = 0xFF;

    void encode(std::string_view text) {
        const std::size_t size = text.size();
        if (size > kInline) [[unlikely]] {
            bytes_.fill(0);
            auto* stored = new std::string(text);
            std::memcpy(bytes_.data(), &stored, sizeof stored);
            bytes_[kInline] = static_cast<char>(kOnHeap);
            return;
        }
        bytes_.fill(0);
        if (size > 0) { // an empty view may point nowhere
            std::memcpy(bytes_.data(), text.data(), size);
        }
        bytes_[kInline] = static_cast<char>(size);
    }

    std::uint8_t tag() const { return static_cast<std::uint8_t>(bytes_[kInline]); }
    bool onHeap() const { return tag() == kOnHeap; }
    std::string* heap() const {
        std::string* stored = nullptr;
        std::memcpy(&stored, bytes_.data(), sizeof stored);
        return stored;
    }
    void release() {
        if (onHeap()) {
            delete heap();
            bytes_.fill(0);
        }
    }

    std::array<char, 16> bytes_;
};

static_assert(sizeof(CompactText) == 16);

} // namespace formkit::detail
