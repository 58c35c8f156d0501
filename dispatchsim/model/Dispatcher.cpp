/*
 * Keeps the accepted orders in a store that shrinks in batches, and finds the car whose newest
 * order ends nearest to a point. AddOrder appends an entry and makes it its car's candidate at the
 * order's destination, until a newer order, FinishOrder or CompleteOrders ends that. Finished
 * entries stay listed until RemoveDone, while CompleteOrders drops its orders at once; both leave
 * gone entries in place until compact moves them out. slot therefore turns list indexes into store
 * positions, through a Fenwick tree when anything is gone. NearestAvto reads the destinations'
 * front candidates and not the store.
 */
#include "model/Dispatcher.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace {

// A distance that NearestAvto never chooses.
constexpr int kUnreachable = 9999;
// The widest offset a gone order's bit is ever kept at: 16 MB of bits.
constexpr std::uint64_t kWidestGoneBit = std::uint64_t{1} << 27;

// Isolates the lowest set bit, the number of positions a Fenwick node covers: 12 (binary 1100)
// gives 4.
std::size_t LowestBit(std::size_t position) {
    return position & (~position + 1);
}

} // namespace

Dispatcher::Dispatcher(int countAvto, int countPoint, std::vector<int> dist, int money)
    : CountAvto(countAvto), CountPoint(countPoint), Money(money), Dist(std::move(dist)) {
    if (countAvto < 0 || countPoint < 0)
        throw std::invalid_argument("Dispatcher: negative car or point count");
    // dist() indexes without a check, so the size is settled here: 2 points and the base need 9
    // entries.
    if (Dist.size() != side() * side())
        throw std::invalid_argument("Dispatcher: the distance table must be (points + 1) squared");
    carOrders.resize(static_cast<std::size_t>(countAvto));
    destinations.resize(side());
    byDistance.resize(side());
}

int Dispatcher::GetParkValue() const {
    return ParkValue;
}

void Dispatcher::throwNoOrderAt(int i) {
    throw std::out_of_range("Dispatcher: no order at list index " + std::to_string(i));
}

std::size_t Dispatcher::slot(int i) const {
    if (i < 0 || i >= CountOrder)
        throwNoOrderAt(i);
    // With nothing gone, list index and store position are the same; finished entries still count
    // as listed.
    if (goneCount == 0)
        return static_cast<std::size_t>(i);
    if (!listedCountsBuilt)
        buildListedCounts();
    // The store position holding the (i + 1)th listed entry.
    std::size_t position = 0;
    auto wanted = static_cast<int>(i) + 1;
    // Descends the tree by halving steps, skipping a block while it holds fewer listed entries
    // than wanted. With four entries and position 1 gone, listedCounts[1..4] is 1, 1, 1, 3; for i
    // = 1, wanted is 2, step 4 is refused, step 2 is taken leaving wanted 1, step 1 is refused,
    // and the result is position 2.
    for (std::size_t step = std::bit_floor(entries.size()); step > 0; step /= 2) {
        if (position + step <= entries.size() && listedCounts[position + step] < wanted) {
            position += step;
            wanted -= listedCounts[position];
        }
    }
    return position;
}

std::size_t Dispatcher::slotOfNumber(int number) const {
    const std::size_t s = slotByNumber.find(number);
    // The index keeps gone entries until compact, so finding a number does not yet mean that it is
    // listed.
    if (s == OrderNumberIndex::npos || isGone(entries[s]))
        throwNotListed(number);
    return s;
}

void Dispatcher::throwNotListed(int number) {
    throw std::out_of_range("Dispatcher: order " + std::to_string(number) + " is not listed");
}

int Dispatcher::GetOrderMark(int i) const {
    const Entry& entry = entries[slot(i)];
    if (entry.State != Listing::Listed)
        return 0;
    // A car given 5 orders in all, this one its third, yields 5 - 3 + 1 = 3; its newest yields 1.
    return static_cast<int>(carOrders[static_cast<std::size_t>(entry.NumAvto)].Added - entry.Seq +
                            1);
}

Order Dispatcher::GetOrder(int i) const {
    const Entry& entry = entries[slot(i)];
    return Order{entry.Number, entry.From, entry.To, entry.NumAvto, GetOrderMark(i)};
}

void Dispatcher::AddOrder(int from, int to, int car, int number) {
    if (from < 0 || from > CountPoint || to < 0 || to > CountPoint)
        throw std::out_of_range("Dispatcher::AddOrder: point outside the table");
    if (car < 0 || car >= CountAvto)
        throw std::out_of_range("Dispatcher::AddOrder: no such car");
    // The last stored entry may already be gone and still sets the limit until compact moves it
    // out.
    if (!entries.empty() && number <= entries.back().Number)
        throw std::invalid_argument("Dispatcher::AddOrder: order numbers must grow");

    CarOrders& orders = carOrders[static_cast<std::size_t>(car)];
    // Saved before the record is overwritten. The record must name the new order before
    // dropDeadCandidate runs, because isLive judges the old candidate by it.
    const bool replacesNewest = orders.NewestWaiting;
    const int previousTo = orders.NewestTo;
    ++orders.Added;
    orders.NewestWaiting = true;
    orders.NewestNumber = number;
    orders.NewestTo = to;
    if (replacesNewest)
        dropDeadCandidate(previousTo);
    addCandidate(to, number, car);

    if (entries.empty())
        goneFirst = number; // the lowest number listed from now on
    entries.push_back(Entry{number, from, to, car, orders.Added, Listing::Listed});
    slotByNumber.add(number);
    ++CountOrder;
    if (listedCountsBuilt) {
        // The new position j counts itself and the positions j - lowbit(j) + 1 .. j - 1.
        const std::size_t j = entries.size();
        // For j = 6 the node covers positions 5 and 6, so below is listedUpTo(5) - listedUpTo(4),
        // position 5 alone.
        const auto below = static_cast<int>(listedUpTo(j - 1) - listedUpTo(j - LowestBit(j)));
        listedCounts.push_back(below + 1);
    }
}

void Dispatcher::FinishOrder(int i) {
    finishSlot(slot(i));
}

void Dispatcher::FinishOrderNumber(int number) {
    finishSlot(slotOfNumber(number));
}

void Dispatcher::FinishOrderNumbers(std::span<const int> numbers) {
    // A number that is not listed throws here, with the ones before it already finished.
    for (const int number : numbers)
        finishSlot(slotOfNumber(number));
}

std::uint64_t Dispatcher::widestGoneBit() const {
    // The same judgement as the index by number makes: wider gaps would outgrow the store.
    return std::min<std::uint64_t>(16 * std::uint64_t{entries.size()} + 1024, kWidestGoneBit);
}

void Dispatcher::CompleteOrders(std::span<const Completion> completed) {
    const std::uint64_t widest = widestGoneBit();
    for (const Completion& order : completed) {
        // With goneFirst 100, order 165 has offset 65: word 1, bit 1. A number below goneFirst
        // wraps to a huge offset and so goes to the look-up instead of indexing goneBits.
        const auto offset = static_cast<std::uint64_t>(std::int64_t{order.Number} - goneFirst);
        if (offset <= widest) {
            if (offset / 64 >= goneBits.size())
                goneBits.resize(static_cast<std::size_t>(offset / 64) + 1);
            goneBits[offset / 64] |= std::uint64_t{1} << (offset % 64);
        } else {
            entries[slotOfNumber(order.Number)].State = Listing::Gone;
        }
        CarOrders& orders = carOrders[static_cast<std::size_t>(order.Car)];
        if (orders.NewestWaiting && orders.NewestNumber == order.Number) {
            // Cleared first, since dropDeadCandidate asks isLive, which reads this flag.
            orders.NewestWaiting = false;
            dropDeadCandidate(orders.NewestTo);
        }
        if (listedCountsBuilt)
            countListed(slotByNumber.find(order.Number), -1);
    }
    // The counts move by the size of the span, so each order must be listed and appear in it once.
    goneCount += completed.size();
    CountOrder -= static_cast<int>(completed.size());
    // Of 20 entries, 5 gone stay in place and a sixth triggers the move. An empty store comes
    // through here as well, even when nothing was completed.
    if (CountOrder == 0 || goneCount * 4 > entries.size())
        compact();
}

void Dispatcher::finishSlot(std::size_t s) {
    Entry& entry = entries[s];
    // Finishing an order twice changes nothing, so finishedSince holds each position once and
    // RemoveDone's counts stay exact.
    if (entry.State != Listing::Listed || isGone(entry))
        return;
    entry.State = Listing::Finished;
    finishedSince.push_back(s);
    CarOrders& orders = carOrders[static_cast<std::size_t>(entry.NumAvto)];
    // An older order of the car has no live candidate, as the newer one replaced it, so there is
    // nothing to drop.
    if (orders.NewestWaiting && orders.NewestNumber == entry.Number) {
        orders.NewestWaiting = false;
        dropDeadCandidate(entry.To);
    }
}

int Dispatcher::OrderDist(int number) const {
    // A finished order still answers until RemoveDone drops it. AddOrder has checked both points,
    // so dist() can be used directly.
    const Entry& entry = entries[slotOfNumber(number)];
    return dist(entry.From, entry.To);
}

int Dispatcher::OrderDistAt(int i) const {
    const Entry& entry = entries[slot(i)];
    return dist(entry.From, entry.To);
}

void Dispatcher::RemoveDone() {
    if (finishedSince.empty())
        return;
    for (const std::size_t s : finishedSince) {
        entries[s].State = Listing::Gone;
        if (listedCountsBuilt)
            countListed(s, -1);
    }
    goneCount += finishedSince.size();
    CountOrder -= static_cast<int>(finishedSince.size());
    // Emptied before compact, which shifts entries and would leave these positions pointing at
    // others.
    finishedSince.clear();
    if (CountOrder == 0 || goneCount * 4 > entries.size())
        compact();
}

// Candidates refer to orders by number and car, not by store position, so moving entries leaves
// them valid.
void Dispatcher::compact() {
    // One pass keeps the entries and gathers their numbers; the index is then made in one more.
    std::vector<int> numbers = slotByNumber.takeNumbers();
    numbers.resize(entries.size());
    Entry* const store = entries.data();
    int* const number = numbers.data();
    // Each entry written whether kept or not, so the pass has no branch to mispredict.
    const auto keep = [&](auto gone) {
        std::size_t kept = 0;
        for (std::size_t s = 0; s < entries.size(); ++s) {
            const Entry entry = store[s];
            store[kept] = entry;
            number[kept] = entry.Number;
            // The predicate must return exactly 0 or 1. With orders 7, 8, 9 and 8 gone, kept runs
            // 1, 1, 2, and 9 overwrites 8; kept never passes s, so no unread entry is overwritten.
            kept += gone(entry) ^ 1U;
        }
        return kept;
    };
    std::size_t kept = 0;
    const std::uint64_t widest =
        entries.empty()
            ? 0
            : static_cast<std::uint64_t>(std::int64_t{entries.back().Number} - goneFirst);
    if (widest <= widestGoneBit()) {
        // A bit for every number the store holds, so that each entry's is read without a test.
        goneBits.resize(static_cast<std::size_t>(widest / 64) + 1);
        const std::uint64_t* const bits = goneBits.data();
        kept = keep([bits, first = goneFirst](const Entry& entry) {
            const auto offset = static_cast<std::uint64_t>(std::int64_t{entry.Number} - first);
            // Both marks count: RemoveDone sets the state, and so does CompleteOrders for an
            // offset that was too wide at the time.
            return static_cast<unsigned>(entry.State == Listing::Gone) |
                   static_cast<unsigned>(bits[offset / 64] >> (offset % 64) & 1);
        });
    } else {
        kept = keep([this](const Entry& entry) { return isGone(entry) ? 1U : 0U; });
    }
    entries.resize(kept);
    numbers.resize(kept);
    slotByNumber.refill(std::move(numbers));
    goneBits.clear();
    // Read after the resize, so that offsets start from the lowest number kept.
    goneFirst = entries.empty() ? 0 : entries.front().Number;
    goneCount = 0;
    listedCounts.clear();
    listedCountsBuilt = false;
}

void Dispatcher::buildListedCounts() const {
    const std::size_t size = entries.size();
    listedCounts.assign(size + 1, 0);
    // Each node is complete when reached and passes its sum to its parent, so one pass suffices.
    // Listed flags 1, 0, 1, 1 give counts 1, 1, 1, 3.
    for (std::size_t j = 1; j <= size; ++j) {
        listedCounts[j] += isGone(entries[j - 1]) ? 0 : 1;
        const std::size_t parent = j + LowestBit(j);
        if (parent <= size)
            listedCounts[parent] += listedCounts[j];
    }
    listedCountsBuilt = true;
}

void Dispatcher::countListed(std::size_t s, int change) {
    // Visits the nodes covering position s: for s = 2 in a store of 8 these are 3, 4 and 8.
    for (std::size_t j = s + 1; j < listedCounts.size(); j += LowestBit(j))
        listedCounts[j] += change;
}

std::size_t Dispatcher::listedUpTo(std::size_t positions) const {
    int count = 0;
    // For 6 positions, adds node 6 (positions 5 and 6) and node 4 (positions 1 to 4).
    for (std::size_t j = positions; j > 0; j -= LowestBit(j))
        count += listedCounts[j];
    return static_cast<std::size_t>(count);
}

int Dispatcher::GetDist(int x, int y) const {
    // Unchecked, a y too large would read the next row: with CountPoint 2, (0, 3) lands on the
    // entry of (1, 0).
    if (x < 0 || x > CountPoint || y < 0 || y > CountPoint)
        throw std::out_of_range("Dispatcher::GetDist: point outside the table");
    return dist(x, y);
}

void Dispatcher::addCandidate(int to, int number, int car) {
    Destination& destination = destinations[static_cast<std::size_t>(to)];
    // Order numbers grow, so appending keeps the list oldest first.
    destination.waiting.push_back(Candidate{number, car});
    if (destination.slotInUse == -1) {
        destination.slotInUse = static_cast<int>(destinationsInUse.size());
        destinationsInUse.push_back(to);
    }
}

void Dispatcher::dropDeadCandidate(int to) {
    Destination& destination = destinations[static_cast<std::size_t>(to)];
    std::vector<Candidate>& waiting = destination.waiting;
    // Counts the new death before the front moves, which takes it off again for each entry passed.
    // With 4, 5, 6 waiting and 5 already dead, the death of 4 makes dead 2; the front passes both,
    // dead returns to 0 and only 6 remains.
    ++destination.dead;
    while (destination.front < waiting.size() && !isLive(waiting[destination.front])) {
        ++destination.front;
        --destination.dead;
    }
    if (destination.front == waiting.size()) {
        waiting.clear();
        destination.front = 0;
        destination.dead = 0;
        // Removal without shifting: the last destination in use takes the vacated slot. It may be
        // this same destination, so slotInUse becomes -1 only after the slot is rewritten.
        const int moved = destinationsInUse.back();
        destinationsInUse[static_cast<std::size_t>(destination.slotInUse)] = moved;
        destinations[static_cast<std::size_t>(moved)].slotInUse = destination.slotInUse;
        destinationsInUse.pop_back();
        destination.slotInUse = -1;
        return;
    }
    const std::size_t kept = waiting.size() - destination.front;
    // Erasing waits until the dead outweigh the rest, which keeps its cost spread over many
    // deaths: of 5 kept, 2 dead stay and 3 are erased. Order is preserved, so index 0 is the
    // earliest live one.
    if (destination.front > kept || destination.dead * 2 > kept) {
        std::erase_if(waiting, [this](const Candidate& c) { return !isLive(c); });
        destination.front = 0;
        destination.dead = 0;
    }
}

int Dispatcher::NearestAvto(int p) const {
    if (p < 0 || p > CountPoint)
        throw std::out_of_range("Dispatcher::NearestAvto: point outside the table");
    // Walking the destinations nearest first passes about side() / (destinations in use) of
    // them before one in use; with only a few in use, looking at each of them is cheaper.
    if (destinationsInUse.size() * 8 > side())
        return nearestByIndex(p);
    return nearestByScan(p);
}

int Dispatcher::nearestByScan(int p) const {
    int best = kUnreachable;
    int bestNumber = 0;
    int result = -1;
    for (const int to : destinationsInUse) {
        const Destination& destination = destinations[static_cast<std::size_t>(to)];
        const Candidate& earliest = destination.waiting[destination.front];
        const int d = dist(to, p);
        // destinationsInUse is in no useful order, so ties are settled by number: at 7 km each,
        // order 9 beats order 12. The test of result keeps a distance of exactly 9999 from tying
        // with the starting value.
        if (d < best || (d == best && result != -1 && earliest.Number < bestNumber)) {
            best = d;
            bestNumber = earliest.Number;
            result = earliest.Car;
        }
    }
    return result;
}

int Dispatcher::nearestByIndex(int p) const {
    int best = kUnreachable;
    int bestNumber = 0;
    int result = -1;
    for (const std::int64_t key : pointsByDistanceTo(p)) {
        const auto d = static_cast<int>(key >> 32);
        // The search goes on through equal distances, since a later destination may hold an
        // earlier order, and stops at the first greater one.
        if (result != -1 && d > best)
            break;
        const auto to = static_cast<std::size_t>(key & 0xFFFF'FFFF);
        const Destination& destination = destinations[to];
        if (destination.slotInUse == -1)
            continue;
        const Candidate& earliest = destination.waiting[destination.front];
        // Past the break above, d equals best or nothing is chosen yet, so the number alone
        // decides.
        if (result == -1 || earliest.Number < bestNumber) {
            best = d;
            bestNumber = earliest.Number;
            result = earliest.Car;
        }
    }
    return result;
}

const std::vector<std::int64_t>& Dispatcher::pointsByDistanceTo(int p) const {
    if (!byDistanceBuilt)
        buildPointsByDistance();
    return byDistance[static_cast<std::size_t>(p)];
}

void Dispatcher::buildPointsByDistance() const {
    // Every point's list at once, the table read row by row as it is stored: read a column at a
    // time for one point, each entry cost a miss of the cache (a 1000-point table is 4 MB). Each
    // list then holds its destinations in increasing order, so a stable count by distance puts
    // it nearest first with ties by destination, as (distance, destination) sorts.
    const std::size_t n = side();
    int longest = 0;
    for (std::size_t p = 0; p < n; ++p) {
        byDistance[p].clear();
        byDistance[p].reserve(n);
    }
    for (std::size_t to = 0; to < n; ++to) {
        const int* const row = &Dist[to * n];
        for (std::size_t p = 0; p < n; ++p) {
            const int d = row[p];
            if (d < kUnreachable) {
                // The shift by 32 and the mask undo this for negative distances too: -1 and
                // destination 5 come back as -1 and 5.
                byDistance[p].push_back(static_cast<std::int64_t>(d) * (std::int64_t{1} << 32) +
                                        static_cast<std::int64_t>(to));
                longest = std::max(longest, d);
            }
        }
    }
    // Counted when the distances are few beside the points (the random fill's 5 to 14 km), sorted
    // otherwise, and whenever a table made by hand holds a negative one.
    const bool countable = static_cast<std::size_t>(longest) <= 4 * n &&
                           *std::min_element(Dist.begin(), Dist.end()) >= 0;
    std::vector<std::uint32_t> starts;
    std::vector<std::int64_t> sorted;
    for (std::size_t p = 0; p < n; ++p) {
        std::vector<std::int64_t>& keys = byDistance[p];
        if (!countable) {
            std::sort(keys.begin(), keys.end());
            continue;
        }
        starts.assign(static_cast<std::size_t>(longest) + 2, 0);
        // Counting one place up makes the running sums start positions. Distances 5, 3, 5 give
        // starts[3] = 0 and starts[5] = 1, so the 3 goes to place 0 and the 5s to 1 and 2 in their
        // old order.
        for (const std::int64_t key : keys)
            ++starts[static_cast<std::size_t>(key >> 32) + 1];
        for (std::size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        sorted.resize(keys.size());
        for (const std::int64_t key : keys)
            sorted[starts[static_cast<std::size_t>(key >> 32)]++] = key;
        keys.swap(sorted);
    }
    // Set last, so that a build cut short by an exception is done again from the clear above.
    byDistanceBuilt = true;
}
