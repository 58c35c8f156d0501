#pragma once

#include "model/MinuteRows.h"

namespace dispatchsim {

// Where the operation window's run puts its older statistics rows: an unnamed temporary file in
// the system's temporary folder (gone with the process however it ends), a block after another.
class MinuteRowsFile : public MinuteRows::Spill {
public:
    MinuteRowsFile() = default;
    ~MinuteRowsFile() override;
    MinuteRowsFile(const MinuteRowsFile&) = delete;
    MinuteRowsFile& operator=(const MinuteRowsFile&) = delete;

    int Put(std::size_t index, std::span<const MinuteStatistics> rows) override;
    // A failed read is a formkit::Error, in Ukrainian.
    void Get(std::size_t index, std::span<MinuteStatistics> rows) const override;
    void Clear() override;

private:
    int fd = -1;
};

} // namespace dispatchsim
