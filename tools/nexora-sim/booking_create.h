#pragma once

#include "world.h"

#include <array>
#include <optional>
#include <string_view>

namespace sim {

// Every form field of Booking/create, in the order the client sends them.
extern const std::array<std::string_view, 68> kCreateFields;

struct CreateOutcome
{
    bool ok = false;
    int httpStatus = 200;
    std::string message;
    std::string errMessage; // empty: the member is not sent
    Booking booking;
    std::optional<Customer> newCustomer;
};

// Checks a create request the way the back-office does and, when it passes,
// builds the booking (and the customer, for a new one) to be stored.
CreateOutcome checkBooking(const World &world, const Fields &fields, const std::string &usrNm,
                           const std::string &createdAt);

} // namespace sim
