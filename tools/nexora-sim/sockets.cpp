/*
 * Finds the process's connected TCP sockets by walking its open descriptors and reading both
 * endpoints of each. One function uses this to cut off a single request's connection, the other to
 * end the connections on a local port. The descriptors belong to httplib, so they are shut down
 * here but not closed.
 */
#include "sockets.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace sim {

namespace {

struct Endpoints
{
    std::string peerHost;
    int peerPort = -1;
    int localPort = -1;
};

// The list is complete before a descriptor is examined. Without /proc the numbers 3 to 4095 are
// tried instead; those that are not open fail the calls in forEachConnection and are passed over.
std::vector<int> openDescriptors()
{
    std::vector<int> fds;
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                fds.push_back(std::atoi(entry->d_name));
        }
        closedir(dir);
    } else {
        for (int fd = 3; fd < 4096; ++fd)
            fds.push_back(fd);
    }
    return fds;
}

// Calls `visit` for every connected TCP socket until it returns true.
bool forEachConnection(const std::function<bool(int, const Endpoints &)> &visit)
{
    for (int fd : openDescriptors()) {
        sockaddr_storage local {};
        sockaddr_storage peer {};
        socklen_t localLen = sizeof local;
        socklen_t peerLen = sizeof peer;
        // A listening socket has no peer, so getpeername fails for it and the listener itself is
        // left alone. Files and pipes drop out here as well.
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLen) != 0
            || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0)
            continue;
        char host[INET6_ADDRSTRLEN] = {};
        Endpoints e;
        if (peer.ss_family == AF_INET) {
            const auto *p = reinterpret_cast<const sockaddr_in *>(&peer);
            inet_ntop(AF_INET, &p->sin_addr, host, sizeof host);
            e.peerPort = ntohs(p->sin_port);
            e.localPort = ntohs(reinterpret_cast<const sockaddr_in *>(&local)->sin_port);
        } else if (peer.ss_family == AF_INET6) {
            const auto *p = reinterpret_cast<const sockaddr_in6 *>(&peer);
            inet_ntop(AF_INET6, &p->sin6_addr, host, sizeof host);
            e.peerPort = ntohs(p->sin6_port);
            e.localPort = ntohs(reinterpret_cast<const sockaddr_in6 *>(&local)->sin6_port);
        } else {
            continue;
        }
        e.peerHost = host;
        if (visit(fd, e))
            return true;
    }
    return false;
}

} // namespace

bool dropConnection(const httplib::Request &req)
{
    return forEachConnection([&req](int fd, const Endpoints &e) {
        // Client address, client port and local port together pick out the connection.
        if (e.peerPort != req.remote_port || e.localPort != req.local_port || e.peerHost != req.remote_addr)
            return false;
        // Nothing of an answer reaches the client; linger 0 makes httplib's own close a reset.
        const linger hard {1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        // Closing here would free the number for reuse while httplib still holds it.
        shutdown(fd, SHUT_RDWR);
        return true;
    });
}

void closeConnections(int localPort)
{
    forEachConnection([localPort](int fd, const Endpoints &e) {
        if (e.localPort == localPort)
            shutdown(fd, SHUT_RDWR);
        // False keeps the walk going, so that it reaches the remaining connections too.
        return false;
    });
}

} // namespace sim
