#pragma once

#include "faults.h"
#include "options.h"
#include "request_log.h"
#include "stopper.h"
#include "store.h"
#include "update_host.h"

#include <httplib.h>

#include <memory>
#include <string>

namespace sim {

// The thirteen back-office paths, the update host and the control endpoints
// on one loopback listener.
class SimServer
{
public:
    SimServer(Options options, Store &store);

    // False when the TLS certificate or key could not be loaded.
    bool valid() const;
    // The bound port, or -1.
    int bind();
    void listen();
    void stop();

    std::string baseUrl() const;

private:
    void handleNexora(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader,
                      const std::string &route);
    void handleUpdate(const httplib::Request &req, httplib::Response &res, const std::string &file);
    Reply process(const std::string &route, const Fields &fields, const httplib::Request &req, Json &checks);
    void report(const httplib::Request &req, int status, const std::string &fault,
                std::chrono::steady_clock::time_point started) const;

    Options m_options;
    Store &m_store;
    FaultTable m_faults;
    RequestLog m_log;
    UpdateHost m_update;
    Stopper m_stopper;
    // An httplib::SSLServer when a certificate was given.
    std::unique_ptr<httplib::Server> m_http;
    int m_port = -1;
};

} // namespace sim
