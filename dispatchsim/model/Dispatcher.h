#pragma once

#include "model/AvtoPark.h"
#include "model/Order.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// The fleet's dispatcher: its counts, the fee, the distance table and the orders accepted and not
// yet completed, in acceptance order. Points are 0 (the base) to CountPoint; cars are indexes
// 0 to CountAvto - 1. List indexes run from 0 to GetCountOrder() - 1.
class Dispatcher final : public AvtoPark {
public:
    // `dist` holds Dist[x][y], the distance from point x to point y, at x * (countPoint + 1) + y.
    Dispatcher(int countAvto, int countPoint, std::vector<int> dist, int money);

    int GetParkValue() const override;
    virtual int GetOrderNumber(int i) const { return key(i).Number; }
    // Each number must be greater than every number already listed, so that numbers grow along
    // the list; the car's earlier listed orders move one mark up.
    virtual void AddOrder(int from, int to, int car, int number);

    int GetCountOrder() const { return CountOrder; }
    int GetOrderAvto(int i) const { return key(i).NumAvto; }
    int GetOrderMark(int i) const;
    Order GetOrder(int i) const;
    void FinishOrder(int i);         // Mark 0 until RemoveDone drops the entry
    int OrderDist(int number) const; // Dist[From][To] of the listed order with that number
    int OrderDistAt(int i) const {   // the same for the order at list index i, without a search
        const OrderTrip& trip = Trips[static_cast<std::size_t>(checked(i))];
        return dist(trip.From, trip.To);
    }
    void RemoveDone();
    // The car whose newest order (Mark 1) ends nearest to point p, ties going to the earlier
    // entry; distances of 9999 or more are never chosen. -1 when no car qualifies.
    int NearestAvto(int p) const;
    int GetDist(int x, int y) const;
    int GetCountAvto() const { return CountAvto; }
    int GetCountPoint() const { return CountPoint; }
    int GetMoney() const { return Money; }

private:
    // The list is kept as two parallel arrays, so that the tick, which reads the number and the
    // car of every entry, streams 8 bytes per entry instead of the whole record.
    struct OrderKey {
        int Number;
        int NumAvto;
    };
    // A listed order's Mark follows from how many orders its car had been given when it was
    // added (Seq) and how many since, so adding an order never rewrites the list. The counts
    // are unsigned so that they wrap instead of overflowing; their difference stays exact.
    struct OrderTrip {
        int From;
        int To;
        std::uint32_t Seq;
        bool Done;
    };
    struct CarOrders {
        std::uint32_t Added = 0;
        bool NewestWaiting = false; // the newest order is listed and not completed: it has Mark 1
        int NewestNumber = 0;
        int NewestTo = 0;
    };

    int checked(int i) const {
        if (i < 0 || i >= CountOrder)
            throwNoOrderAt(i);
        return i;
    }
    const OrderKey& key(int i) const { return Keys[static_cast<std::size_t>(checked(i))]; }
    [[noreturn]] static void throwNoOrderAt(int i);
    // Kept by destination: Dist[x][y] lives at y * side() + x, so that NearestAvto, which reads
    // the distances from every destination in use to one point, reads one block.
    int dist(int x, int y) const { return Dist[static_cast<std::size_t>(y) * side() + x]; }
    std::size_t side() const { return static_cast<std::size_t>(CountPoint) + 1; }
    void addCandidate(int to, int number, int car);
    void dropCandidate(int to, int number, int car);

    int CountAvto;
    int CountPoint;
    int ParkValue = 0;
    int Money;
    int CountOrder = 0;
    std::vector<int> Dist;
    std::vector<OrderKey> Keys;   // Orders, hot half
    std::vector<OrderTrip> Trips; // Orders, the rest
    // Entries completed since the last RemoveDone and the lowest index among them, so that the
    // compaction starts there and a tick without completions moves nothing.
    int doneCount = 0;
    int firstDone = 0;

    std::vector<CarOrders> carOrders;
    // The Mark-1 orders, as (number, car) grouped by destination, so that NearestAvto looks at
    // each destination in use once, where the earliest entry going there waits.
    struct Destination {
        int To;
        int Number; // of the earliest Mark-1 order going there
        int Car;
    };
    std::vector<std::set<std::pair<int, int>>> candidatesByTo;
    std::vector<Destination> destinationsInUse;
    std::vector<int> slotInUse; // position in destinationsInUse, -1 when the group is empty
};
