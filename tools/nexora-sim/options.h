#pragma once

#include "demo_data.h"
#include "faults.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Options
{
    std::string listen = "127.0.0.1";
    int port = 8480;
    std::string prefix = "/api";
    std::uint64_t seed = 1;
    double scale = 1;
    std::optional<Date> today;
    std::string stateFile;
    Passwords passwords;
    std::vector<FaultRule> faults;
    std::string updateDir;
    std::string updatePrefix = "/update";
    int updateMaxAge = 300;
    bool updateNoLength = false;
    std::int64_t updateRate = 0;
    std::size_t logLimit = 5000;
    bool logSecrets = false;
    bool verbose = false;
    bool exitWithParent = false;
    int threads = 32;
    // Both set: HTTPS with this certificate and key (PEM) instead of HTTP.
    std::string tlsCert;
    std::string tlsKey;
    bool help = false;
};

// Throws std::invalid_argument with a message meant for the terminal.
Options parseOptions(int argc, char **argv);
std::string usage();

bool isLoopback(const std::string &address);

} // namespace sim
