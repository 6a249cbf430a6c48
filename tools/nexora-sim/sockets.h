#pragma once

#include <httplib.h>

namespace sim {

// cpp-httplib does not hand its sockets to handlers, so these find them among
// the process's descriptors by their endpoints.

// Closes the client's connection of this request without an answer.
bool dropConnection(const httplib::Request &req);

// Ends every client connection of the listener on this port, so that workers
// waiting on idle keep-alive connections let the server stop at once.
void closeConnections(int localPort);

} // namespace sim
