/*
 * Feeds a run with the orders that fall due as its clock moves. Advance ticks the run, takes the
 * new clock captions from the report and then lets ConfirmDue place the file's orders and the
 * generated ones. An index into the schedule marks what has been passed, so the schedule must be
 * sorted by minute.
 */
#include "model/Simulation.h"

#include <utility>

Simulation::Simulation(FleetRun& run) : run(run) {}

void Simulation::SetGenerator(std::optional<OrderGenerator> newGenerator) {
    generator = std::move(newGenerator);
}

std::size_t Simulation::SetSchedule(std::vector<PlacedOrder> orders) {
    schedule = std::move(orders);
    nextScheduled = 0;
    const std::int64_t now = run.GetMinutesRun();
    while (nextScheduled < schedule.size() && schedule[nextScheduled].minute < now)
        ++nextScheduled;
    return nextScheduled;
}

void Simulation::confirmOne(int from, int to, LineBlock& logLines) {
    ConfirmOutcome outcome = run.confirm(from, to, hourCaption, minuteCaption);
    if (outcome.accepted)
        logLines.push_back(outcome.logLine);
    else
        ++refused;
}

void Simulation::ConfirmDue(LineBlock& logLines) {
    const std::int64_t now = run.GetMinutesRun();
    // Orders of a minute already gone are never placed late: their minute is part of the run.
    while (nextScheduled < schedule.size() && schedule[nextScheduled].minute < now)
        ++nextScheduled;
    while (nextScheduled < schedule.size() && schedule[nextScheduled].minute == now) {
        const PlacedOrder& order = schedule[nextScheduled++];
        confirmOne(order.from, order.to, logLines);
    }
    // drawnFor starts at -1, so minute 0 draws as well; a second call within the same minute skips
    // the draw.
    if (generator && drawnFor != now) {
        drawnFor = now;
        drawn.clear();
        generator->Draw(drawn);
        for (const Proposal& order : drawn)
            confirmOne(order.A, order.B, logLines);
    }
}

void Simulation::Advance(TickReport& report) {
    run.tick(report);
    // Taken over before ConfirmDue, which confirms the new minute's orders with these captions.
    hourCaption = report.LbH;
    minuteCaption = report.LbM;
    ConfirmDue(report.log);
}
