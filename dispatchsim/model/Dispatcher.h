#pragma once

#include "model/AvtoPark.h"
#include "model/Order.h"
#include "model/OrderNumberIndex.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The fleet's dispatcher: its counts, the fee, the distance table and the orders accepted and not
// yet completed, in acceptance order. Points are 0 (the base) to CountPoint; cars are indexes
// 0 to CountAvto - 1. List indexes run from 0 to GetCountOrder() - 1.
class Dispatcher final : public AvtoPark {
public:
    // `dist` holds Dist[x][y], the distance from point x to point y, at x * (countPoint + 1) + y:
    // the trips from one point lie together, as the grid's columns hold them. Kept as given.
    Dispatcher(int countAvto, int countPoint, std::vector<int> dist, int money);

    int GetParkValue() const override;
    virtual int GetOrderNumber(int i) const { return entries[slot(i)].Number; }
    // Each number must be greater than every number already listed, so that numbers grow along
    // the list; the car's earlier listed orders move one mark up.
    virtual void AddOrder(int from, int to, int car, int number);

    int GetCountOrder() const { return CountOrder; }
    int GetOrderAvto(int i) const { return entries[slot(i)].NumAvto; }
    int GetOrderMark(int i) const;
    Order GetOrder(int i) const;
    void FinishOrder(int i);            // Mark 0 until RemoveDone drops the entry
    void FinishOrderNumber(int number); // FinishOrder for the listed order with that number
    // FinishOrderNumber for each of `numbers`, in that order.
    void FinishOrderNumbers(std::span<const int> numbers);
    // An order its car has just completed: listed, and that car's.
    struct Completion {
        int Number;
        int Car;
    };
    // FinishOrderNumbers, then RemoveDone, for orders completed by their cars (a tick's), in that
    // order: each is marked gone by its number in a bit of its own, and its car's newest order is
    // looked at in the car's record, so that no order's entry is read (a tick's look-ups of the
    // entries by number were a seventh of it at 20,000 cars; see DESIGN.md).
    void CompleteOrders(std::span<const Completion> completed);
    int OrderDist(int number) const; // Dist[From][To] of the listed order with that number
    int OrderDistAt(int i) const;    // the same for the order at list index i
    // Drops every finished entry from the list. The entries are marked gone at once and moved
    // out only when gone entries pass a quarter of the store, so a tick that completes a few
    // orders of a long list moves nothing.
    void RemoveDone();
    // The car whose newest order (Mark 1) ends nearest to point p, ties going to the earlier
    // entry; distances of 9999 or more are never chosen. -1 when no car qualifies.
    int NearestAvto(int p) const;
    int GetDist(int x, int y) const;
    int GetCountAvto() const { return CountAvto; }
    int GetCountPoint() const { return CountPoint; }
    int GetMoney() const { return Money; }

    // The distance table's storage, handed back so that the next run can fill it again.
    std::vector<int> ReleaseDist() && { return std::move(Dist); }

private:
    enum class Listing : std::uint8_t { Listed, Finished, Gone };
    // One entry of Orders. Its Mark follows from how many orders its car had been given when it
    // was added (Seq) and how many since, so adding an order never rewrites the list. The
    // counts are unsigned so that they wrap instead of overflowing; their difference stays exact.
    struct Entry {
        int Number;
        int From;
        int To;
        int NumAvto;
        std::uint32_t Seq;
        Listing State;
    };
    struct CarOrders {
        std::uint32_t Added = 0;
        bool NewestWaiting = false; // the newest order is listed and not completed: it has Mark 1
        int NewestNumber = 0;
        int NewestTo = 0;
    };
    // The Mark-1 orders going to one destination, oldest first. An entry whose car has since
    // been given a newer order, or has completed it, is dead; dead entries are dropped from the
    // front at once and from the middle in batches, so the front is the earliest live one.
    struct Candidate {
        int Number;
        int Car;
    };
    struct Destination {
        std::vector<Candidate> waiting;
        std::size_t front = 0;
        std::size_t dead = 0; // dead entries behind the front
        int slotInUse = -1;   // position in destinationsInUse, -1 when nothing waits
    };

    std::size_t side() const { return static_cast<std::size_t>(CountPoint) + 1; }
    int dist(int x, int y) const { return Dist[static_cast<std::size_t>(x) * side() + y]; }
    // The store position of list index i (checked).
    std::size_t slot(int i) const;
    std::size_t slotOfNumber(int number) const; // a listed or finished entry, or throws
    [[noreturn]] static void throwNoOrderAt(int i);
    [[noreturn]] static void throwNotListed(int number);
    void finishSlot(std::size_t s);
    // Gone: dropped by RemoveDone or by CompleteOrders, and not moved out yet.
    bool isGone(const Entry& entry) const { return entry.State == Listing::Gone || goneBit(entry); }
    bool goneBit(const Entry& entry) const {
        const auto offset = static_cast<std::uint64_t>(std::int64_t{entry.Number} - goneFirst);
        return offset / 64 < goneBits.size() && (goneBits[offset / 64] >> (offset % 64) & 1) != 0;
    }
    // The widest offset from goneFirst at which a gone order has a bit: sixteen times the store,
    // as the index by number judges numbers close; an order beyond is marked in its entry.
    std::uint64_t widestGoneBit() const;
    void compact();
    // The count of listed entries among store positions, kept only while gone entries exist.
    void buildListedCounts() const;
    void countListed(std::size_t s, int change);
    std::size_t listedUpTo(std::size_t positions) const;

    bool isLive(const Candidate& candidate) const {
        const CarOrders& orders = carOrders[static_cast<std::size_t>(candidate.Car)];
        return orders.NewestWaiting && orders.NewestNumber == candidate.Number;
    }
    void addCandidate(int to, int number, int car);
    void dropDeadCandidate(int to); // one of `to`'s entries has just died
    int nearestByScan(int p) const;
    int nearestByIndex(int p) const;
    const std::vector<std::int64_t>& pointsByDistanceTo(int p) const;
    void buildPointsByDistance() const;

    int CountAvto;
    int CountPoint;
    int ParkValue = 0;
    int Money;
    int CountOrder = 0;
    std::vector<int> Dist;

    // Orders, with the gone entries that are not moved out yet. Numbers grow along the store.
    std::vector<Entry> entries;
    OrderNumberIndex slotByNumber; // the store position of each entry, by its number
    std::size_t goneCount = 0;
    std::vector<std::size_t> finishedSince; // store positions finished since the last RemoveDone
    // The orders completed by CompleteOrders since the last compaction, a bit each by number from
    // goneFirst on (no lower number is listed), their entries left as they were; numbers that
    // spread far wider than the store are marked in their entries instead.
    std::vector<std::uint64_t> goneBits;
    int goneFirst = 0;
    // A Fenwick tree of the listed entries over the store, for list indexes while gone entries
    // exist. Built only when a list index is asked for, then kept up to date until compaction.
    mutable std::vector<int> listedCounts;
    mutable bool listedCountsBuilt = false;

    std::vector<CarOrders> carOrders;
    std::vector<Destination> destinations;
    std::vector<int> destinationsInUse;
    // For each point p, made when first asked for: (distance << 32 | destination) of every
    // destination within reach of p, nearest first, so that NearestAvto stops at the first one in
    // use.
    mutable std::vector<std::vector<std::int64_t>> byDistance;
    mutable bool byDistanceBuilt = false;
};
