/*
 * Takes the simulator from its command line to an orderly exit. The parsed options feed the store,
 * the store feeds the server, and the server runs on a second thread while the main thread waits
 * for a signal. The stop signals are blocked before that thread starts, and saved state is loaded
 * before the port is bound. A bad command line exits with 2, a failed start with 1.
 */
#include "options.h"
#include "server.h"
#include "store.h"

#include <csignal>
#include <cstdio>
#include <future>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

bool isDirectory(const std::string &path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int main(int argc, char **argv)
{
    // Without this, writing to a connection the client has closed could kill the whole process;
    // now the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    sim::Options options;
    try {
        options = sim::parseOptions(argc, argv);
    } catch (const std::invalid_argument &e) {
        std::cerr << "nexora-sim: " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << sim::usage();
        return 0;
    }
    if (!options.updateDir.empty() && !isDirectory(options.updateDir)) {
        std::cerr << "nexora-sim: --update-dir " << options.updateDir << " is not a directory\n";
        return 2;
    }

    // Only the main thread takes SIGINT and SIGTERM; it blocks them before any
    // worker thread exists so that the workers inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    if (options.exitWithParent) {
        const pid_t parent = getppid();
        // SIGTERM is already blocked here, so the parent's death stays pending until sigwait below
        // takes it and stops the server in the usual way.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have gone before the request was made.
        if (getppid() != parent)
            return 0;
    }

    const sim::Date today = options.today.value_or(sim::todayLocal());
    sim::Store store(sim::generateDemoData(options.seed, options.scale, today, options.passwords), options.stateFile);
    try {
        store.loadState();
    } catch (const std::exception &e) {
        std::cerr << "nexora-sim: " << e.what() << "\n";
        return 1;
    }

    // These copies serve the messages below, because options is moved from when the server is
    // built.
    const std::string prefix = options.prefix;
    const std::string updatePrefix = options.updatePrefix;
    const std::string listen = options.listen;
    const int wanted = options.port;
    const std::string tlsCert = options.tlsCert;
    const std::string tlsKey = options.tlsKey;
    sim::SimServer server(std::move(options), store);
    if (!server.valid()) {
        std::cerr << "nexora-sim: cannot load the certificate " << tlsCert << " or its key " << tlsKey << "\n";
        return 1;
    }
    const int port = server.bind();
    if (port < 0) {
        std::cerr << "nexora-sim: cannot listen on " << listen << " port " << wanted << "\n";
        return 1;
    }
    // Standard output is usually buffered when it is a pipe, so without the flush a parent waiting
    // for the port could wait forever.
    std::printf("%d\n", port);
    std::fflush(stdout);

    const sim::Json info = store.info();
    std::cerr << "nexora-sim: API " << server.baseUrl() << prefix << "/, update host " << server.baseUrl()
              << updatePrefix << "/version.json, control " << server.baseUrl() << "/_sim/\n"
              << "nexora-sim: company " << info["company"].get<std::string>() << ", "
              << info["counts"]["units_available"].get<std::size_t>() << " units available, "
              << info["counts"]["customers"].get<std::size_t>() << " customers, "
              << info["counts"]["bookings"].get<std::size_t>() << " bookings\n";

    // A thread's join has no time limit; the future gives the shutdown one.
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::thread listener([&server, &finished] {
        server.listen();
        finished.set_value();
    });

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    // A worker still busy on a connection is not worth waiting for: every
    // change is already on disk.
    if (done.wait_for(std::chrono::milliseconds(1500)) != std::future_status::ready) {
        // _exit skips destructors, including that of the still joinable listener, which would
        // terminate the program. It also skips stdio flushing, hence the fflush first.
        std::fflush(nullptr);
        _exit(0);
    }
    listener.join();
    return 0;
}
