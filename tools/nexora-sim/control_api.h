#pragma once

#include "faults.h"
#include "request_log.h"
#include "store.h"
#include "update_host.h"

#include <httplib.h>

namespace sim {

struct ControlContext
{
    Store &store;
    FaultTable &faults;
    RequestLog &log;
    UpdateHost &update;
    Json about; // listener, prefixes
};

// The /_sim/ endpoints that tests and benchmarks use to steer the server.
void addControlRoutes(httplib::Server &http, ControlContext context);

} // namespace sim
