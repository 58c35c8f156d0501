#pragma once

#include <cstdint>
#include <cstdlib>

// The sequence that std::srand(seed) followed by std::rand() gives, drawn here from a state of
// its own: the GNU C library's rand() takes a lock on every call, which costs more than the draw
// when a million cells are filled. Its reentrant random_r() gives the same numbers without the
// lock. Elsewhere the C runtime's own generator is seeded and drawn.
class RandSequence {
public:
    explicit RandSequence(unsigned seed);
    // The state points into itself.
    RandSequence(const RandSequence&) = delete;
    RandSequence& operator=(const RandSequence&) = delete;

    // The next value of std::rand(), 0 to RAND_MAX.
    int Next();

private:
#ifdef __GLIBC__
    // 128 bytes of state: the generator that srand() seeds (degree 31).
    alignas(std::int32_t) char state[128] = {};
    random_data data = {};
#endif
};
