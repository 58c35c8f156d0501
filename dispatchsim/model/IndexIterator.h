/*
 * Walks a container by keeping a pointer to it and a position, and calls the container's
 * operator[] afresh at each dereference. Moving changes the position alone and checks no bounds,
 * so staying within the container is the caller's part.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>

// A random-access iterator over a container read by index, for a container whose elements are
// made as they are read and handed back by value (`container[index]` gives a Value).
template <class Container, class Value> class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexIterator() = default;
    IndexIterator(const Container* container, std::size_t index)
        : container(container), index(index) {}
    // Returns a Value, not a reference into the container, so changing the result leaves the
    // container as it was.
    Value operator*() const { return (*container)[index]; }
    Value operator[](difference_type n) const {
        return (*container)[static_cast<std::size_t>(static_cast<difference_type>(index) + n)];
    }
    IndexIterator& operator++() { return ++index, *this; }
    // The braces copy index before it is raised: at 4 this returns an iterator at 4 and leaves
    // this one at 5.
    IndexIterator operator++(int) { return {container, index++}; }
    IndexIterator& operator--() { return --index, *this; }
    IndexIterator operator--(int) { return {container, index--}; }
    IndexIterator& operator+=(difference_type n) {
        // Added as signed numbers so that a negative n steps back: 5 and -2 give 3.
        index = static_cast<std::size_t>(static_cast<difference_type>(index) + n);
        return *this;
    }
    IndexIterator& operator-=(difference_type n) { return *this += -n; }
    friend IndexIterator operator+(IndexIterator i, difference_type n) { return i += n; }
    friend IndexIterator operator+(difference_type n, IndexIterator i) { return i += n; }
    friend IndexIterator operator-(IndexIterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) {
        // Signed before subtracting, so 2 less 5 is -3.
        return static_cast<difference_type>(a.index) - static_cast<difference_type>(b.index);
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) {
        // Containers are not compared; both iterators must belong to the same one.
        return a.index == b.index;
    }
    friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) {
        return a.index <=> b.index;
    }

private:
    // Not owned: the container must outlive the iterator. Null after default construction, when
    // dereferencing is not allowed.
    const Container* container = nullptr;
    std::size_t index = 0;
};
