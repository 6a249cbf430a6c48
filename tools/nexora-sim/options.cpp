/*
 * Turns the command line into one checked Options value. parseOptions walks the arguments once,
 * hands numbers and path prefixes to the helpers above it, and leaves the rules that join two
 * options until the walk is over. Every rejected value leaves as std::invalid_argument with a text
 * naming the option, and no partly filled Options reaches the caller.
 */
#include "options.h"

#include <arpa/inet.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace sim {

namespace {

// Both limits are inclusive. The whole text must be consumed, so "80x" fails because end stops at
// the x; an empty text needs its own test because end then already points at the terminator. On
// overflow strtoll returns the largest or smallest long long, which the range check rejects as
// long as the caller's limits lie inside those extremes.
long long integer(const std::string &option, const std::string &value, long long min, long long max)
{
    char *end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || n < min || n > max)
        throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to "
                                    + std::to_string(max) + ", not \"" + value + "\"");
    return n;
}

// Gives every prefix one form, with a leading slash and no trailing one, so that prefixes can be
// compared as plain text. "api/" and "/api//" both become "/api", while "/" becomes empty, which
// the caller must accept or refuse itself.
std::string normalisedPrefix(const std::string &option, std::string prefix)
{
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    if (!prefix.empty() && prefix.front() != '/')
        prefix.insert(prefix.begin(), '/');
    // The second test includes the slash so that only whole path segments count: "/_sim/x" is
    // refused, but "/_simple" is allowed.
    if (prefix == "/_sim" || prefix.rfind("/_sim/", 0) == 0)
        throw std::invalid_argument(option + " cannot lie under /_sim, which belongs to the control endpoints");
    for (char c : prefix) {
        // The cast matters for bytes above 127, which may be negative as char and are then
        // undefined input for isalnum.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' || c == '_' || c == '.'))
            throw std::invalid_argument(option + " may hold only letters, digits and / - _ .");
    }
    return prefix;
}

} // namespace

bool isLoopback(const std::string &address)
{
    in_addr v4 {};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// The defaults quoted in this text are typed by hand and repeat the initialisers in Options, so a
// changed default has to be changed in both places.
std::string usage()
{
    return R"(Usage: nexora-sim [options]

A substitute for the Nexora back-office API and the Salvaro update host, for
the demo, the tests and the benchmarks. Listens on loopback only.

Server
  --listen ADDR           loopback address to bind (default 127.0.0.1; ::1 works too)
  --port N                port (default 8480); 0 picks a free one. The port is always
                          printed alone on the first line of standard output.
  --prefix PATH           path prefix of the back-office API (default /api)
  --threads N             worker threads (default 32)
  --tls-cert FILE         serve HTTPS with this certificate (PEM); needs --tls-key
  --tls-key FILE          the certificate's private key (PEM)
  --exit-with-parent      stop when the process that started this one ends
                          (tests use it so that a crashed test leaves nothing behind)

Demo data
  --seed N                seed of the generated data (default 1)
  --scale X               size factor (default 1: about 3 200 units, 4 000 customers,
                          3 000 bookings); 25 gives 100 000 customers and 75 000 bookings
  --today YYYY-MM-DD      the day the booking history ends on (default: today)
  --state FILE            keep bookings made through Booking/create in FILE across
                          restarts (written atomically after every change)
  --kasir-password P      password of the cashier "kasir" (default kasir123)
  --admin-password P      password of the administrator "admin" (default admin123)
  --marketing-password P  password of the marketing user "marketing" (default marketing123)

Fault injection (also settable at run time under /_sim/faults)
  --fault RULE            PATH=KIND[,option=value...], or the rule as a JSON object;
                          may be repeated. Kinds: delay drop truncate html empty not_json
                          json_array status_false latin1 refuse no_length slow json. Options:
                          count, delay_ms, status, rate, no_length, commit, content_type,
                          member, message or body (each runs to the end of RULE). Example:
                          --fault 'Booking/create=html,status=500,count=2'

Update host
  --update-dir DIR        serve version.json and the archives from DIR by GET
  --update-prefix PATH    path prefix of the update host (default /update)
  --update-max-age SEC    Cache-Control max-age of the update files (default 300)
  --update-no-length      send update files without a Content-Length (chunked)
  --update-rate BYTES     send update files at BYTES per second (default: full speed)

Request log
  --log-limit N           requests kept for GET /_sim/requests (default 5000)
  --log-secrets           show tokens and password hashes in /_sim/requests (tests only)
  --verbose               one line per request on standard error (never with secrets)

  --help                  show this text
)";
}

// A repeated option overwrites its earlier value, except --fault, which adds a rule each time.
// --help merely sets a flag and parsing goes on, so a bad argument after it still throws.
Options parseOptions(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Splitting at the first equals sign leaves later ones in the value:
            // "--fault=Booking/create=html" yields the value "Booking/create=html".
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasValue = true;
            }
        }
        // Gives the value from either spelling, "--port=80" or "--port 80". The second form moves
        // i forward so the loop does not read the value as an option; call it once per option, or
        // it would take a further argument too. The following argument is taken as it is, even
        // when it starts with dashes. An explicit "--state=" counts as a value, though an empty
        // one.
        auto next = [&]() -> std::string {
            if (hasValue)
                return value;
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        // Switches call this before setting their field, so "--verbose=0" is an error instead of
        // quietly turning the switch on.
        auto flag = [&] {
            if (hasValue)
                throw std::invalid_argument(arg + " takes no value");
        };

        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--listen") {
            o.listen = next();
            // The name is replaced before the check because isLoopback would reject it.
            if (o.listen == "localhost")
                o.listen = "127.0.0.1";
            if (!isLoopback(o.listen))
                throw std::invalid_argument("--listen must be a loopback address (127.0.0.0/8 or ::1), not \""
                                            + o.listen + "\"");
        } else if (arg == "--port") {
            o.port = static_cast<int>(integer(arg, next(), 0, 65535));
        } else if (arg == "--prefix") {
            o.prefix = normalisedPrefix(arg, next());
        } else if (arg == "--threads") {
            o.threads = static_cast<int>(integer(arg, next(), 2, 1024));
        } else if (arg == "--tls-cert") {
            o.tlsCert = next();
        } else if (arg == "--tls-key") {
            o.tlsKey = next();
        } else if (arg == "--seed") {
            o.seed = static_cast<std::uint64_t>(integer(arg, next(), 0, 1LL << 53));
        } else if (arg == "--scale") {
            const std::string text = next();
            // The empty result must be tested first, since the comparisons read through it.
            const auto scale = parseNumber(text);
            if (!scale || *scale < 0.01 || *scale > 200)
                throw std::invalid_argument("--scale needs a number from 0.01 to 200, not \"" + text + "\"");
            o.scale = *scale;
        } else if (arg == "--today") {
            const std::string text = next();
            // Without this option today stays empty, and main falls back to the local date.
            o.today = parseYmd(text);
            if (!o.today)
                throw std::invalid_argument("--today needs a date as YYYY-MM-DD, not \"" + text + "\"");
        } else if (arg == "--state") {
            o.stateFile = next();
        } else if (arg == "--kasir-password") {
            o.passwords.kasir = next();
        } else if (arg == "--admin-password") {
            o.passwords.admin = next();
        } else if (arg == "--marketing-password") {
            o.passwords.marketing = next();
        } else if (arg == "--fault") {
            // faultFromText throws the same exception type as this function, so main reports a
            // broken rule like any other bad argument.
            o.faults.push_back(faultFromText(next()));
        } else if (arg == "--update-dir") {
            o.updateDir = next();
        } else if (arg == "--update-prefix") {
            o.updatePrefix = normalisedPrefix(arg, next());
            // Tested after normalising, because "/" only becomes empty there. --prefix has no such
            // test and may be empty.
            if (o.updatePrefix.empty())
                throw std::invalid_argument("--update-prefix cannot be empty");
        } else if (arg == "--update-max-age") {
            o.updateMaxAge = static_cast<int>(integer(arg, next(), 0, 31'536'000));
        } else if (arg == "--update-no-length") {
            flag();
            o.updateNoLength = true;
        } else if (arg == "--update-rate") {
            o.updateRate = integer(arg, next(), 0, 1LL << 40);
        } else if (arg == "--log-limit") {
            o.logLimit = static_cast<std::size_t>(integer(arg, next(), 1, 10'000'000));
        } else if (arg == "--log-secrets") {
            flag();
            o.logSecrets = true;
        } else if (arg == "--verbose") {
            flag();
            o.verbose = true;
        } else if (arg == "--exit-with-parent") {
            flag();
            o.exitWithParent = true;
        } else {
            throw std::invalid_argument("unknown option \"" + arg + "\" (see --help)");
        }
    }
    // Checked after the loop so that the two options may come in either order; the comparison is
    // true when exactly one is set.
    if (o.tlsCert.empty() != o.tlsKey.empty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    // Both sides are in normalised form or defaults, so "--prefix update/" alone is refused: it
    // becomes "/update", the default update prefix. Only equality is refused; one prefix may lie
    // beneath the other.
    if (o.prefix == o.updatePrefix)
        throw std::invalid_argument("--prefix and --update-prefix must differ");
    return o;
}

} // namespace sim
