#include "server.h"

#include "control_api.h"
#include "sockets.h"

#include <array>
#include <cstdio>
#include <regex>

namespace sim {

namespace {

constexpr std::array<const char *, 13> kRoutes = {
    "Welcome/login",
    "Ctrl_237_set_cara_pembayaran/get_list_setting",
    "Ctrl_11800_list/list_marketing",
    "Ctrl_20302_marketing/listMarkGroup",
    "Ctrl_11800_list/list_customer",
    "Tag/getAll",
    "Ctrl_11800_list/list_unit_persediaan_tersedia",
    "Ctrl_11000_master/hargaunit",
    "Karyawan/getAll",
    "Booking/getBooking_nomor",
    "Booking/create",
    "Booking/getAll",
    "Booking/getById",
};

// The comparison is exact and case-sensitive. A path added to the table also needs a branch in
// process or Store::answer, or it ends in the JSON 404 there instead of the HTML page for unknown
// paths.
bool isRoute(const std::string &route)
{
    for (const char *r : kRoutes) {
        if (route == r)
            return true;
    }
    return false;
}

// httplib reads route patterns as regular expressions, so a configured prefix has to be escaped:
// "/api.v1" becomes "/api\.v1" and no longer matches "/apixv1".
std::string regexEscape(const std::string &text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// The Accept-Encoding the client sent, before brotli was taken out of it; the
// pre-routing handler and the route's handler run on the same worker thread.
thread_local std::string t_acceptEncoding;

Fields requestHeaders(const httplib::Request &req)
{
    Fields headers;
    for (const auto &[name, value] : req.headers) {
        // cpp-httplib files the connection's endpoints among the headers.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        // The request holds the shortened list by now, so the original is put back for the log,
        // which is meant to show what the client sent.
        headers.emplace_back(name, lower(name) == "accept-encoding" ? t_acceptEncoding : value);
    }
    return headers;
}

// Rebuilds the list without the br entry, whatever its quality value: "gzip, br;q=0.9, deflate"
// becomes "gzip, deflate". Empty items vanish too, and an empty header stays empty.
std::string withoutBrotli(const std::string &accepted)
{
    std::string out;
    std::size_t pos = 0;
    while (pos <= accepted.size()) {
        std::size_t end = accepted.find(',', pos);
        if (end == std::string::npos)
            end = accepted.size();
        const std::string token = trim(accepted.substr(pos, end - pos));
        if (!token.empty() && lower(token.substr(0, token.find(';'))) != "br")
            out += (out.empty() ? "" : ", ") + token;
        pos = end + 1;
    }
    return out;
}

// A reply carries its text either ready-made in raw or as a tree in body, and raw wins when it is
// filled. Invalid UTF-8 in the tree is replaced on output, where the default handling would throw.
Outgoing jsonOut(Reply reply)
{
    Outgoing out;
    out.status = reply.status;
    out.body = reply.raw.empty() ? reply.body.dump(-1, ' ', false, Json::error_handler_t::replace) : std::move(reply.raw);
    out.headers.emplace_back("X-Powered-By", "PHP/8.1.27");
    return out;
}

std::unique_ptr<httplib::Server> makeServer(const Options &options)
{
    if (options.tlsCert.empty())
        return std::make_unique<httplib::Server>();
    return std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
}

} // namespace

// The later members are built from m_options, not from the parameter, which has been moved from by
// then. This relies on m_options being declared first in the class, since members are initialised
// in declaration order.
SimServer::SimServer(Options options, Store &store)
    : m_options(std::move(options))
    , m_store(store)
    , m_log(m_options.logLimit, m_options.logSecrets)
    , m_update(m_options.updateDir, m_options.updateMaxAge)
    , m_http(makeServer(m_options))
{
    for (FaultRule &rule : m_options.faults)
        m_faults.add(rule);
    const int threads = m_options.threads;
    // httplib takes ownership of the pool. A connection occupies one worker for its whole
    // keep-alive life, delays included, so the thread count bounds how many clients are served at
    // the same time.
    m_http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    m_http->set_keep_alive_max_count(100);
    m_http->set_tcp_nodelay(true);
    m_http->set_default_headers({{"Server", "Apache/2.4.57 (Debian)"}});
    // The back-office's Apache compresses with mod_deflate only. cpp-httplib
    // would pick brotli at its slowest setting, seconds for a large text answer;
    // its only hook before that choice is this handler, and the request it
    // hands over is a mutable object of its own.
    m_http->set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        auto &headers = const_cast<httplib::Request &>(req).headers;
        t_acceptEncoding.clear();
        const auto it = headers.find("Accept-Encoding");
        if (it != headers.end()) {
            t_acceptEncoding = it->second;
            it->second = withoutBrotli(it->second);
        }
        // Unhandled lets the request go on to the registered routes.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

std::string SimServer::baseUrl() const
{
    const bool v6 = m_options.listen.find(':') != std::string::npos;
    return (m_options.tlsCert.empty() ? "http://" : "https://") + (v6 ? "[" + m_options.listen + "]" : m_options.listen) + ":" + std::to_string(m_port);
}

bool SimServer::valid() const
{
    return m_http->is_valid();
}

int SimServer::bind()
{
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(m_options.listen);
    } else {
        m_port = m_http->bind_to_port(m_options.listen, m_options.port) ? m_options.port : -1;
    }
    // On failure no handler has been registered yet, and the caller must not go on to listen.
    if (m_port <= 0)
        return -1;
    // The address can be announced only now, because with port 0 the system has just chosen the
    // port.
    m_update.setBaseUrl(baseUrl() + m_options.updatePrefix);

    Json about;
    about["listen"] = m_options.listen;
    about["port"] = m_port;
    about["base_url"] = baseUrl();
    about["prefix"] = m_options.prefix;
    about["update_prefix"] = m_options.updatePrefix;
    about["update_dir"] = m_options.updateDir;
    about["state_file"] = m_options.stateFile;
    addControlRoutes(*m_http, ControlContext {m_store, m_faults, m_log, m_update, about});

    // httplib tries POST handlers that read the body themselves before ordinary ones, whatever the
    // order of registration. The lookahead in this pattern therefore has to exclude /_sim/, or an
    // empty prefix would draw control requests into the API.
    const std::string prefix = regexEscape(m_options.prefix);
    // The control endpoints keep /_sim/ even when the API has no prefix.
    m_http->Post(prefix + "/((?!_sim/).+)",
                [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                    handleNexora(req, res, reader, req.matches[1]);
                });
    const std::string updatePattern = regexEscape(m_options.updatePrefix) + "/(.+)";
    m_http->Get(updatePattern,
               [this](const httplib::Request &req, httplib::Response &res) { handleUpdate(req, res, req.matches[1]); });
    // Takes what no other handler matched. A known API path reached by another method gets the
    // JSON 405, anything else the HTML 404. These requests are reported on stderr but do not enter
    // m_log.
    auto notAllowed = [this](const httplib::Request &req, httplib::Response &res) {
        const auto started = std::chrono::steady_clock::now();
        const std::string target = req.path;
        if (target.rfind(m_options.prefix + "/", 0) == 0 && isRoute(target.substr(m_options.prefix.size() + 1))) {
            Outgoing out = jsonOut(refusal(405, "Metode tidak diizinkan."));
            deliver(res, std::move(out), {}, m_stopper);
        } else {
            Outgoing out;
            out.status = 404;
            out.body = htmlErrorPage(404, req.get_header_value("Host"));
            out.contentType = "text/html; charset=UTF-8";
            deliver(res, std::move(out), {}, m_stopper);
        }
        report(req, res.status, "", started);
    };
    // Registered last, since httplib uses the first pattern that matches and ".*" would hide the
    // GET routes above.
    m_http->Get(".*", notAllowed);
    m_http->Post(".*", notAllowed);
    m_http->Put(".*", notAllowed);
    m_http->Delete(".*", notAllowed);
    m_http->Patch(".*", notAllowed);
    return m_port;
}

// Blocks until stop is called from another thread; bind must have succeeded before.
void SimServer::listen()
{
    m_http->listen_after_bind();
}

void SimServer::stop()
{
    // The order matters. First the sleeping handlers are woken, then httplib stops accepting, and
    // last the open connections are shut down; closing them earlier would leave time for new ones
    // to arrive.
    m_stopper.stop();
    m_http->stop();
    closeConnections(m_port);
}

void SimServer::report(const httplib::Request &req, int status, const std::string &fault,
                       std::chrono::steady_clock::time_point started) const
{
    if (!m_options.verbose)
        return;
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%s %s %s %d %lld ms%s%s\n", nowText().c_str(), req.method.c_str(), req.path.c_str(), status,
                 static_cast<long long>(ms), fault.empty() ? "" : " fault=", fault.c_str());
}

// Collects the form in the order sent, logs it, and then either processes it or lets a fault rule
// decide the answer. Each way out finishes the log entry, with status 0 where the client gets no
// answer.
void SimServer::handleNexora(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader,
                             const std::string &route)
{
    const auto started = std::chrono::steady_clock::now();
    LoggedRequest entry;
    entry.time = nowText();
    entry.method = req.method;
    entry.target = req.target;
    entry.route = route;
    entry.headers = requestHeaders(req);
    entry.contentType = req.get_header_value("Content-Type");
    entry.multipart = req.is_multipart_form_data();

    Fields fields;
    if (entry.multipart) {
        // The first callback opens a field for each part, and the second appends to the latest
        // one, possibly several times for a long value. Order and repeated names survive, which
        // process needs for its check of the first field.
        reader(
            [&](const httplib::MultipartFormData &part) {
                fields.emplace_back(part.name, std::string());
                return true;
            },
            [&](const char *data, std::size_t length) {
                fields.back().second.append(data, length);
                return true;
            });
    } else {
        std::string body;
        reader([&](const char *data, std::size_t length) {
            body.append(data, length);
            return true;
        });
        // PHP fills $_POST only from form bodies; anything else arrives empty.
        if (lower(entry.contentType).rfind("application/x-www-form-urlencoded", 0) == 0)
            fields = parseUrlEncoded(body);
    }
    // The log gets a copy because add masks the passwd in it, while login still needs the real
    // value from `fields`.
    entry.fields = fields;
    const std::uint64_t seq = m_log.add(std::move(entry));

    Json checks = Json::object();
    // Unknown paths are answered before the fault table is asked, so no rule is taken for them.
    if (!isRoute(route)) {
        Outgoing out;
        out.status = 404;
        out.body = htmlErrorPage(404, req.get_header_value("Host"));
        out.contentType = "text/html; charset=UTF-8";
        deliver(res, std::move(out), {}, m_stopper);
        m_log.finish(seq, 404, "", checks);
        report(req, 404, "", started);
        return;
    }

    const std::optional<FaultRule> fault = m_faults.take(route);
    const std::string faultName = fault ? kindName(fault->kind) : "";
    // sleepFor returns false only when the server is stopping; the connection is then dropped
    // instead of answered.
    if (fault && fault->delayMs > 0 && !m_stopper.sleepFor(std::chrono::milliseconds(fault->delayMs))) {
        m_log.finish(seq, 0, faultName, checks);
        dropConnection(req);
        return;
    }

    const bool replaces = fault && replacesAnswer(fault->kind);
    Outgoing out;
    // A fault that replaces the answer normally keeps the request from being processed. With
    // commit set the request still takes full effect, so a booking is stored although the client
    // sees an error.
    if (!replaces || fault->commit)
        out = jsonOut(process(route, fields, req, checks));
    if (replaces)
        out = faultAnswer(*fault, req.get_header_value("Host"));
    else if (fault)
        transformAnswer(*fault, out);

    // The log is complete before the client can notice anything.
    if (fault && fault->kind == FaultKind::Drop) {
        m_log.finish(seq, 0, faultName, checks);
        report(req, 0, faultName, started);
        res.status = 500;
        dropConnection(req);
        return;
    }
    // Read before `out` is moved into deliver.
    const int status = out.status;
    deliver(res, std::move(out), deliveryFor(fault, {}), m_stopper);
    m_log.finish(seq, status, faultName, checks);
    report(req, status, faultName, started);
}

// Login is the one route without a token. For the others the checks run in a fixed order: token,
// company header, first form field, and only then the store. What was found about the credentials
// goes into `checks`, so the log can show it although the token itself may be masked.
Reply SimServer::process(const std::string &route, const Fields &fields, const httplib::Request &req, Json &checks)
{
    if (route == "Welcome/login") {
        Reply reply = m_store.login(fields);
        checks["login"] = reply.status == 200 ? "accepted" : "refused";
        return reply;
    }

    const std::string authorization = req.get_header_value("Authorization");
    // "Bearer " has 7 characters, and substr(7) is reached only when that prefix is there, so it
    // cannot run past the end.
    if (authorization.rfind("Bearer ", 0) != 0 || trim(authorization.substr(7)).empty()) {
        checks["token"] = "missing";
        return refusal(401, "Token tidak ditemukan. Silakan login kembali.");
    }
    const std::optional<Session> session = m_store.session(trim(authorization.substr(7)));
    if (!session) {
        checks["token"] = "invalid";
        return refusal(401, "Sesi Anda telah berakhir. Silakan login kembali.");
    }
    checks["token"] = "valid";
    checks["user"] = session->username;
    if (!req.has_header("X-QRV-Company-Code"))
        return refusal(400, "Header X-QRV-Company-Code tidak ditemukan.");
    // The company is compared with the one inside the token, not with the server's own setting.
    if (req.get_header_value("X-QRV-Company-Code") != session->company)
        return refusal(403, "Kode perusahaan tidak sesuai dengan sesi login.");
    // Position counts: a form that has company as its second field is refused with 400 even if the
    // value is right.
    if (fields.empty() || fields.front().first != "company")
        return refusal(400, "Parameter company wajib dikirim sebagai field pertama.");
    if (fields.front().second != session->company)
        return refusal(403, "Kode perusahaan tidak sesuai dengan sesi login.");
    return m_store.answer(route, fields, *session);
}

void SimServer::handleUpdate(const httplib::Request &req, httplib::Response &res, const std::string &file)
{
    const auto started = std::chrono::steady_clock::now();
    LoggedRequest entry;
    entry.time = nowText();
    entry.method = req.method;
    entry.target = req.target;
    entry.route = "update/" + file;
    entry.headers = requestHeaders(req);
    const std::uint64_t seq = m_log.add(std::move(entry));

    const std::optional<FaultRule> fault = m_faults.take("update/" + file);
    const std::string faultName = fault ? kindName(fault->kind) : "";
    if (fault && fault->delayMs > 0 && !m_stopper.sleepFor(std::chrono::milliseconds(fault->delayMs))) {
        m_log.finish(seq, 0, faultName, Json::object());
        dropConnection(req);
        return;
    }
    const bool replaces = fault && replacesAnswer(fault->kind);
    Outgoing out;
    if (!replaces || fault->commit)
        out = m_update.serve(req, file, fault && fault->kind == FaultKind::NoRange);
    // The HTTP layer cuts any answer to the range a request asked for; a host without range
    // support sends the whole file.
    if (fault && fault->kind == FaultKind::NoRange)
        const_cast<httplib::Request &>(req).ranges.clear();
    if (replaces)
        out = faultAnswer(*fault, req.get_header_value("Host"));
    else if (fault)
        transformAnswer(*fault, out);

    if (fault && fault->kind == FaultKind::Drop) {
        m_log.finish(seq, 0, faultName, Json::object());
        report(req, 0, faultName, started);
        res.status = 500;
        dropConnection(req);
        return;
    }
    Delivery defaults;
    if (out.status == 200 || out.status == 206) {
        defaults.rate = m_options.updateRate;
        defaults.noLength = m_options.updateNoLength;
    }
    const int status = out.status;
    deliver(res, std::move(out), deliveryFor(fault, defaults), m_stopper);
    m_log.finish(seq, status, faultName, Json::object());
    report(req, status, faultName, started);
}

} // namespace sim
