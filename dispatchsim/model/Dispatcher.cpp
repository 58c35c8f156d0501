#include "model/Dispatcher.h"

#include <algorithm>
#include <stdexcept>
#include <string>

Dispatcher::Dispatcher(int countAvto, int countPoint, std::vector<int> dist, int money)
    : CountAvto(countAvto), CountPoint(countPoint), Money(money) {
    if (countAvto < 0 || countPoint < 0)
        throw std::invalid_argument("Dispatcher: negative car or point count");
    const std::size_t n = side();
    if (dist.size() != n * n)
        throw std::invalid_argument("Dispatcher: the distance table must be (points + 1) squared");
    Dist.resize(n * n);
    for (std::size_t x = 0; x < n; ++x)
        for (std::size_t y = 0; y < n; ++y)
            Dist[y * n + x] = dist[x * n + y];
    carOrders.resize(static_cast<std::size_t>(countAvto));
    candidatesByTo.resize(side());
    slotInUse.assign(side(), -1);
}

int Dispatcher::GetParkValue() const {
    return ParkValue;
}

void Dispatcher::throwNoOrderAt(int i) {
    throw std::out_of_range("Dispatcher: no order at list index " + std::to_string(i));
}

int Dispatcher::GetOrderMark(int i) const {
    const OrderKey& order = key(i);
    const OrderTrip& trip = Trips[static_cast<std::size_t>(i)];
    if (trip.Done)
        return 0;
    return static_cast<int>(carOrders[static_cast<std::size_t>(order.NumAvto)].Added - trip.Seq +
                            1);
}

Order Dispatcher::GetOrder(int i) const {
    const OrderKey& order = key(i);
    const OrderTrip& trip = Trips[static_cast<std::size_t>(i)];
    return Order{order.Number, trip.From, trip.To, order.NumAvto, GetOrderMark(i)};
}

void Dispatcher::AddOrder(int from, int to, int car, int number) {
    if (from < 0 || from > CountPoint || to < 0 || to > CountPoint)
        throw std::out_of_range("Dispatcher::AddOrder: point outside the table");
    if (car < 0 || car >= CountAvto)
        throw std::out_of_range("Dispatcher::AddOrder: no such car");
    if (!Keys.empty() && number <= Keys.back().Number)
        throw std::invalid_argument("Dispatcher::AddOrder: order numbers must grow");

    CarOrders& orders = carOrders[static_cast<std::size_t>(car)];
    if (orders.NewestWaiting)
        dropCandidate(orders.NewestTo, orders.NewestNumber, car);
    ++orders.Added;
    Keys.push_back(OrderKey{number, car});
    Trips.push_back(OrderTrip{from, to, orders.Added, false});
    ++CountOrder;
    orders.NewestWaiting = true;
    orders.NewestNumber = number;
    orders.NewestTo = to;
    addCandidate(to, number, car);
}

void Dispatcher::FinishOrder(int i) {
    if (i < 0 || i >= CountOrder)
        throwNoOrderAt(i);
    OrderTrip& trip = Trips[static_cast<std::size_t>(i)];
    if (trip.Done)
        return;
    trip.Done = true;
    firstDone = doneCount == 0 ? i : std::min(firstDone, i);
    ++doneCount;
    const OrderKey& order = Keys[static_cast<std::size_t>(i)];
    CarOrders& orders = carOrders[static_cast<std::size_t>(order.NumAvto)];
    if (orders.NewestWaiting && orders.NewestNumber == order.Number) {
        dropCandidate(trip.To, order.Number, order.NumAvto);
        orders.NewestWaiting = false;
    }
}

int Dispatcher::OrderDist(int number) const {
    const auto it =
        std::lower_bound(Keys.begin(), Keys.end(), number,
                         [](const OrderKey& order, int wanted) { return order.Number < wanted; });
    if (it == Keys.end() || it->Number != number)
        throw std::out_of_range("Dispatcher::OrderDist: order " + std::to_string(number) +
                                " is not listed");
    const OrderTrip& trip = Trips[static_cast<std::size_t>(it - Keys.begin())];
    return dist(trip.From, trip.To);
}

void Dispatcher::RemoveDone() {
    if (doneCount == 0)
        return;
    const auto count = static_cast<std::size_t>(CountOrder);
    auto kept = static_cast<std::size_t>(firstDone);
    for (std::size_t i = kept; i < count; ++i) {
        if (Trips[i].Done)
            continue;
        Keys[kept] = Keys[i];
        Trips[kept] = Trips[i];
        ++kept;
    }
    Keys.resize(kept);
    Trips.resize(kept);
    CountOrder = static_cast<int>(kept);
    doneCount = 0;
}

int Dispatcher::NearestAvto(int p) const {
    if (p < 0 || p > CountPoint)
        throw std::out_of_range("Dispatcher::NearestAvto: point outside the table");
    int best = 9999;
    int bestNumber = 0;
    int result = -1;
    for (const Destination& destination : destinationsInUse) {
        const int d = dist(destination.To, p);
        if (d < best || (d == best && result != -1 && destination.Number < bestNumber)) {
            best = d;
            bestNumber = destination.Number;
            result = destination.Car;
        }
    }
    return result;
}

int Dispatcher::GetDist(int x, int y) const {
    if (x < 0 || x > CountPoint || y < 0 || y > CountPoint)
        throw std::out_of_range("Dispatcher::GetDist: point outside the table");
    return dist(x, y);
}

void Dispatcher::addCandidate(int to, int number, int car) {
    auto& group = candidatesByTo[static_cast<std::size_t>(to)];
    group.emplace(number, car);
    int& slot = slotInUse[static_cast<std::size_t>(to)];
    if (slot == -1) {
        slot = static_cast<int>(destinationsInUse.size());
        destinationsInUse.push_back(Destination{to, number, car});
    }
}

void Dispatcher::dropCandidate(int to, int number, int car) {
    auto& group = candidatesByTo[static_cast<std::size_t>(to)];
    group.erase({number, car});
    const int slot = slotInUse[static_cast<std::size_t>(to)];
    if (!group.empty()) {
        const auto& [earliest, itsCar] = *group.begin();
        destinationsInUse[static_cast<std::size_t>(slot)] = Destination{to, earliest, itsCar};
        return;
    }
    const Destination moved = destinationsInUse.back();
    destinationsInUse[static_cast<std::size_t>(slot)] = moved;
    slotInUse[static_cast<std::size_t>(moved.To)] = slot;
    destinationsInUse.pop_back();
    slotInUse[static_cast<std::size_t>(to)] = -1;
}
