#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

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
        if constexpr (std::endian::native == std::endian::little) {
            // A grid holds a million cells: a short text is put together in two 64-bit words and
            // stored at once, instead of through a copy of its own length into the zeroed cell,
            // which stalls every cell on its own stores (see DESIGN.md for the figures).
            const auto [low, high] = Words(text);
            std::memcpy(bytes_.data(), &low, sizeof low);
            std::memcpy(bytes_.data() + 8, &high, sizeof high);
        } else {
            bytes_.fill(0);
            if (size > 0) { // an empty view may point nowhere
                std::memcpy(bytes_.data(), text.data(), size);
            }
            bytes_[kInline] = static_cast<char>(size);
        }
    }

    // A text of at most 15 bytes as the cell's two little-endian words, its length in the last
    // byte: each byte is read from the text once or twice and never past its end.
    static std::pair<std::uint64_t, std::uint64_t> Words(std::string_view text) {
        const char* from = text.data();
        const std::size_t size = text.size();
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        if (size >= 8) {
            low = Load<std::uint64_t>(from);
            if (size > 8) {
                // Bytes size - 8 to size - 1: those from 8 on go to the start of the high word.
                high = Load<std::uint64_t>(from + size - 8) >> (8 * (16 - size));
            }
        } else if (size >= 4) {
            // Two 4-byte loads that overlap; the bytes they share are the same.
            low = std::uint64_t{Load<std::uint32_t>(from)} |
                  std::uint64_t{Load<std::uint32_t>(from + size - 4)} << (8 * (size - 4));
        } else if (size > 0) {
            // One to three bytes: the first, the middle and the last, some of them the same.
            low = std::uint64_t{static_cast<unsigned char>(from[0])} |
                  std::uint64_t{static_cast<unsigned char>(from[size / 2])} << (8 * (size / 2)) |
                  std::uint64_t{static_cast<unsigned char>(from[size - 1])} << (8 * (size - 1));
        }
        return {low, high | std::uint64_t{size} << 56};
    }

    template <typename Word> static Word Load(const char* from) {
        Word word;
        std::memcpy(&word, from, sizeof word);
        return word;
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
