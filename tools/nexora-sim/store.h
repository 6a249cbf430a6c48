#pragma once

#include "world.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct Session
{
    std::string username;
    std::string company;
    std::size_t account = 0;
};

// A JSON answer of the back-office with the HTTP status it goes out with.
struct Reply
{
    int status = 200;
    Json body;
    // Already serialised; big lists are written item by item instead of being
    // built as one tree, which would cost more than the answer is worth.
    std::string raw;
};

Reply refusal(int status, std::string message);

// The back-office's data and sessions. Every public member may be called from
// any worker thread of the server.
class Store
{
public:
    Store(DemoData data, std::string stateFile);

    // Reads the state file when it exists; throws std::runtime_error with a
    // readable reason when it cannot be used.
    void loadState();

    Reply login(const Fields &fields);
    std::optional<Session> session(std::string_view token) const;
    // Every token issued so far stops working.
    void expireSessions();

    // One of the twelve paths after login, already authenticated.
    Reply answer(std::string_view route, const Fields &fields, const Session &session);

    // Drops every booking and customer made through Booking/create.
    void reset();

    Json info() const;
    // A complete, valid Booking/create form for an available unit; empty when
    // no unit is left.
    Fields exampleBooking(std::string_view prjId, std::string_view propId) const;

private:
    Reply paymentMethods(const Fields &fields) const;
    Reply marketing(const Fields &fields) const;
    Reply marketingGroups(const Fields &fields) const;
    Reply customers(const Fields &fields) const;
    Reply tags(const Fields &fields) const;
    Reply units(const Fields &fields) const;
    Reply price(const Fields &fields) const;
    Reply employees(const Fields &fields) const;
    Reply bookingNumber(const Fields &fields) const;
    Reply createBooking(const Fields &fields, const Session &session);
    Reply bookings(const Fields &fields) const;
    Reply bookingDetail(const Fields &fields) const;

    std::string issueToken(const std::string &username) const;
    void saveStateLocked() const;
    void writeState() const;

    mutable std::mutex m_mutex;
    World m_world;
    std::string m_stateFile;
    std::string m_secret;
};

} // namespace sim
