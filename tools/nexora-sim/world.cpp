/*
 * Holds the demo data in vectors and finds rows by position through hash maps, with kNone for a
 * miss. The constructor indexes the fixed lists, then lets dropCreated index customers and
 * bookings. addBooking goes through indexBooking, which also tracks the unit's holder and the
 * highest counter per prefix, read by nextBookingNumber. dropCreated cuts both growing lists back
 * to their starting sizes and rebuilds their indexes.
 */
#include "world.h"

#include <cctype>
#include <cstdio>

namespace sim {

namespace {

std::string numberPrefix(const Project &project, Date date)
{
    return project.kode + "/" + yymm(date) + "/";
}

} // namespace

World::World(DemoData data)
    : m_data(std::move(data))
{
    // Both sizes must be set before dropCreated runs, since it cuts the lists to them; at 0 it
    // would empty both.
    m_baseBookings = m_data.bookings.size();
    m_baseCustomers = m_data.customers.size();
    for (std::size_t i = 0; i < m_data.projects.size(); ++i)
        m_projects.emplace(m_data.projects[i].id, i);
    for (std::size_t i = 0; i < m_data.units.size(); ++i)
        m_units.emplace(m_data.units[i].id, i);
    for (std::size_t i = 0; i < m_data.methods.size(); ++i)
        m_methods.emplace(m_data.methods[i].id, i);
    for (std::size_t i = 0; i < m_data.employees.size(); ++i)
        m_employees.emplace(m_data.employees[i].id, i);
    dropCreated();
}

std::size_t World::find(const Index &index, std::string_view key)
{
    const auto it = index.find(std::string(key));
    return it == index.end() ? kNone : it->second;
}

std::size_t World::marketingOf(std::string_view employeeId, std::size_t project) const
{
    const std::size_t employee = employeeById(employeeId);
    if (employee == kNone)
        return kNone;
    std::size_t any = kNone;
    for (std::size_t i = 0; i < m_data.marketing.size(); ++i) {
        if (m_data.marketing[i].employee != employee)
            continue;
        if (m_data.marketing[i].project == project)
            return i;
        // Only a fallback, so the scan goes on in case a later entry matches the project.
        if (any == kNone)
            any = i;
    }
    return any;
}

bool World::methodInProject(std::size_t method, std::size_t project) const
{
    for (std::size_t p : m_data.methods[method].projects) {
        if (p == project)
            return true;
    }
    return false;
}

// Reserves nothing: two calls with no addBooking between them give the same number. After
// "GHR/2503/0007" comes "GHR/2503/0008", and an unused prefix starts at 0001.
std::string World::nextBookingNumber(std::size_t project, Date date) const
{
    const std::string prefix = numberPrefix(m_data.projects[project], date);
    const auto it = m_lastNumber.find(prefix);
    char counter[16];
    std::snprintf(counter, sizeof counter, "%04d", (it == m_lastNumber.end() ? 0 : it->second) + 1);
    return prefix + counter;
}

std::string World::nextBookingId() const
{
    return std::to_string(100001 + m_data.bookings.size());
}

std::string World::nextCustomerId() const
{
    return std::to_string(50001 + m_data.customers.size());
}

std::string World::nextCustomerCode(std::size_t project) const
{
    const Project &p = m_data.projects[project];
    int count = 0;
    for (const Customer &c : m_data.customers) {
        if (c.project == project)
            ++count;
    }
    char code[32];
    std::snprintf(code, sizeof code, "C%s%05d", p.kode.c_str(), count + 1);
    return code;
}

void World::addCustomer(Customer customer)
{
    // Must come before the push: the size is still the new row's position, and the id has not been
    // moved away yet.
    m_customers.emplace(customer.id, m_data.customers.size());
    m_data.customers.push_back(std::move(customer));
}

void World::addBooking(Booking booking)
{
    m_data.bookings.push_back(std::move(booking));
    indexBooking(m_data.bookings.size() - 1);
}

void World::indexBooking(std::size_t i)
{
    const Booking &b = m_data.bookings[i];
    // A repeated id leads to the latest booking, whereas emplace keeps the first one for a
    // repeated number.
    m_bookings[b.id] = i;
    m_numbers.emplace(b.nomor, i);
    if (b.cancel != 1)
        m_active[b.unit] = i;
    const std::string prefix = numberPrefix(m_data.projects[b.project], b.tanggal);
    if (b.nomor.size() > prefix.size() && b.nomor.compare(0, prefix.size(), prefix) == 0) {
        const std::string rest = b.nomor.substr(prefix.size());
        // At most nine digits, so std::stoi cannot overflow an int; the size test above ensures
        // rest is not empty.
        bool digits = rest.size() <= 9;
        for (char c : rest)
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) {
            int &last = m_lastNumber[prefix];
            last = std::max(last, std::stoi(rest));
        }
    }
}

void World::dropCreated()
{
    m_data.bookings.resize(m_baseBookings);
    m_data.customers.resize(m_baseCustomers);
    m_customers.clear();
    for (std::size_t i = 0; i < m_data.customers.size(); ++i)
        m_customers.emplace(m_data.customers[i].id, i);
    m_bookings.clear();
    m_numbers.clear();
    m_lastNumber.clear();
    // Must precede the loop, because indexBooking writes to m_active by unit position.
    m_active.assign(m_data.units.size(), kNone);
    for (std::size_t i = 0; i < m_data.bookings.size(); ++i)
        indexBooking(i);
}

} // namespace sim
