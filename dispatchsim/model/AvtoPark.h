#pragma once

#include <string>

// Abstract base of the fleet's dispatcher. GetParkValue is its only virtual operation, so the
// destructor is protected and non-virtual: nothing deletes a dispatcher through this base.
class AvtoPark {
public:
    virtual int GetParkValue() const = 0;

protected:
    AvtoPark() = default;
    ~AvtoPark() = default;
    AvtoPark(const AvtoPark&) = default;
    AvtoPark& operator=(const AvtoPark&) = default;
    AvtoPark(AvtoPark&&) = default;
    AvtoPark& operator=(AvtoPark&&) = default;

    std::string ParkName; // kept empty
};
