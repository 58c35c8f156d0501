#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace formkit::detail {

// The calls that keep a store's older part in a temporary file: an unnamed file (nothing of it
// stays behind, however the program ends), written and read at offsets, each piece in full.
// Each returns 0 or the errno of the call that failed.

// A new unnamed file in `folder` (empty: the system's temporary folder) into `fd`.
int OpenUnnamedFile(const QString& folder, int& fd);
int WriteAllAt(int fd, const void* data, std::size_t size, std::int64_t offset);
// A file shorter than asked for is EIO.
int ReadAllAt(int fd, void* data, std::size_t size, std::int64_t offset);

} // namespace formkit::detail
