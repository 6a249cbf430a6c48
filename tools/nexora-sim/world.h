#pragma once

#include "demo_data.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace sim {

// The demo data with the look-ups every answer needs. Bookings and customers
// made through Booking/create are appended after the generated ones.
class World
{
public:
    explicit World(DemoData data);

    const DemoData &data() const { return m_data; }
    std::size_t baseBookings() const { return m_baseBookings; }
    std::size_t baseCustomers() const { return m_baseCustomers; }

    std::size_t projectById(std::string_view id) const { return find(m_projects, id); }
    std::size_t unitById(std::string_view id) const { return find(m_units, id); }
    std::size_t methodById(std::string_view id) const { return find(m_methods, id); }
    std::size_t employeeById(std::string_view id) const { return find(m_employees, id); }
    std::size_t customerById(std::string_view id) const { return find(m_customers, id); }
    std::size_t bookingById(std::string_view id) const { return find(m_bookings, id); }
    std::size_t bookingByNumber(std::string_view nomor) const { return find(m_numbers, nomor); }
    // A marketing entry of the project for this employee, else any of the employee's.
    std::size_t marketingOf(std::string_view employeeId, std::size_t project) const;

    // The booking that holds the unit (any state but cancelled), or kNone.
    std::size_t activeBooking(std::size_t unit) const { return m_active[unit]; }
    bool methodInProject(std::size_t method, std::size_t project) const;

    std::string nextBookingNumber(std::size_t project, Date date) const;
    std::string nextBookingId() const;
    std::string nextCustomerId() const;
    std::string nextCustomerCode(std::size_t project) const;

    void addCustomer(Customer customer);
    void addBooking(Booking booking);
    // Back to the generated data only.
    void dropCreated();

private:
    using Index = std::unordered_map<std::string, std::size_t>;
    static std::size_t find(const Index &index, std::string_view key);
    void indexBooking(std::size_t i);

    DemoData m_data;
    std::size_t m_baseBookings = 0;
    std::size_t m_baseCustomers = 0;
    Index m_projects;
    Index m_units;
    Index m_methods;
    Index m_employees;
    Index m_customers;
    Index m_bookings;
    Index m_numbers;
    std::unordered_map<std::string, int> m_lastNumber; // "GHR/2503/" -> highest counter used
    std::vector<std::size_t> m_active;
};

} // namespace sim
