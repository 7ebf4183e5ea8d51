/*
** The graph phase of a run: fit gate, graph data, pre-fit, trend graph with
** the category's status file, histogram, and the gnuplot runs.
*/
#pragma once

#include <ctime>
#include <string>

#include "records/graph_data.h"

struct DrillConditions;
struct RecordRead;
struct RecordWants;

/* What the graph phase needs from the one read of the record: the graphs'
** time column, the latest times of the histogram's groups, the record copy. */
RecordWants graph_wants(const DrillConditions &c, const std::string &name);

/* Runs the graph phase for a record of at least one practice with use_gp 1,
** read with graph_wants. Sets *wait_at_end when it printed a notice; fills
** *dates for the reports. Faults that end the run end it here. */
void graph_phase(const DrillConditions &c, const std::string &name, const RecordRead &rec,
                 std::time_t now_time, int *wait_at_end, GraphDates *dates);
