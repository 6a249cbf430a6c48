#pragma once

#include "world.h"

namespace sim {

// The JSON forms in which Nexora hands out its records. Values are texts, as
// the back-office's database layer returns them.
Json tagJson(const Tag &tag);
Json unitJson(const World &world, std::size_t unit);
Json methodJson(const World &world, std::size_t method);
Json priceJson(const World &world, std::size_t unit, std::size_t method);
Json marketingJson(const World &world, std::size_t marketing);
Json customerJson(const World &world, std::size_t customer);
Json employeeJson(const World &world, std::size_t employee);
Json bookingSummaryJson(const World &world, std::size_t booking);
// The whole answer of Booking/getById for one booking.
Json bookingDetailJson(const World &world, std::size_t booking);

const char *statusLabel(int cancel);

} // namespace sim
