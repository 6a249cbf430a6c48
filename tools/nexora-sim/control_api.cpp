/*
 * Registers the control endpoints that let a test inspect and change the simulator's state while
 * it runs. Each handler captures one shared context, calls the store, fault table, request log or
 * update host through it, and answers in JSON. Fault uploads pass through rulesFromBody before the
 * table is touched, and the fault handlers answer with the table as it stands after the change.
 * Catch-all routes are registered last, so unmatched control paths get a JSON 404.
 */
#include "control_api.h"

#include <cstdlib>

namespace sim {

namespace {

void sendJson(httplib::Response &res, const Json &body, int status = 200)
{
    res.status = status;
    // The request log shows fields as sent, bytes that are not UTF-8 included.
    res.set_content(body.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", "application/json; charset=UTF-8");
}

void sendError(httplib::Response &res, int status, const std::string &error)
{
    Json body;
    body["error"] = error;
    sendJson(res, body, status);
}

// Accepts three shapes: an object with a "faults" member, a bare array, or one rule object. Parse
// errors are rethrown as std::invalid_argument, the type the POST and PUT handlers turn into a
// 400. An empty array gives an empty list, so a PUT with it leaves no rules.
std::vector<FaultRule> rulesFromBody(const std::string &text)
{
    Json body;
    try {
        body = Json::parse(text);
    } catch (const Json::exception &e) {
        throw std::invalid_argument(std::string("body is not JSON: ") + e.what());
    }
    if (body.is_object() && body.contains("faults"))
        body = body["faults"];
    std::vector<FaultRule> rules;
    if (body.is_array()) {
        for (const Json &rule : body)
            rules.push_back(faultFromJson(rule));
    } else {
        rules.push_back(faultFromJson(body));
    }
    return rules;
}

Json faultsAnswer(const FaultTable &faults)
{
    Json body;
    body["faults"] = faults.list();
    return body;
}

} // namespace

void addControlRoutes(httplib::Server &http, ControlContext context)
{
    // Every handler copies this pointer, so the context outlives this function. Its members are
    // references, so the store, table, log and update host must outlive the server.
    auto ctx = std::make_shared<ControlContext>(std::move(context));

    http.Get("/_sim/info", [ctx](const httplib::Request &, httplib::Response &res) {
        // Works on a copy, so one request's values do not stay in the shared about object. Store
        // values win where a key exists in both.
        Json body = ctx->about;
        const Json info = ctx->store.info();
        for (const auto &[key, value] : info.items())
            body[key] = value;
        sendJson(res, body);
    });

    http.Get("/_sim/requests", [ctx](const httplib::Request &req, httplib::Response &res) {
        const std::string since = req.get_param_value("since");
        Json body;
        // A missing or non-numeric "since" becomes 0.
        body["requests"] = ctx->log.list(req.get_param_value("route"), std::strtoull(since.c_str(), nullptr, 10));
        sendJson(res, body);
    });
    http.Delete("/_sim/requests", [ctx](const httplib::Request &, httplib::Response &res) {
        ctx->log.clear();
        sendJson(res, Json {{"ok", true}});
    });

    http.Get("/_sim/faults",
             [ctx](const httplib::Request &, httplib::Response &res) { sendJson(res, faultsAnswer(ctx->faults)); });
    http.Post("/_sim/faults", [ctx](const httplib::Request &req, httplib::Response &res) {
        try {
            // The whole body is converted before the first add, so a rule that fails conversion
            // leaves the table as it was.
            for (FaultRule &rule : rulesFromBody(req.body))
                ctx->faults.add(std::move(rule));
        } catch (const std::invalid_argument &e) {
            sendError(res, 400, e.what());
            return;
        }
        sendJson(res, faultsAnswer(ctx->faults), 201);
    });
    http.Put("/_sim/faults", [ctx](const httplib::Request &req, httplib::Response &res) {
        try {
            ctx->faults.replace(rulesFromBody(req.body));
        } catch (const std::invalid_argument &e) {
            sendError(res, 400, e.what());
            return;
        }
        sendJson(res, faultsAnswer(ctx->faults));
    });
    http.Delete("/_sim/faults", [ctx](const httplib::Request &, httplib::Response &res) {
        ctx->faults.clear();
        sendJson(res, faultsAnswer(ctx->faults));
    });
    http.Delete(R"(/_sim/faults/(\d+))", [ctx](const httplib::Request &req, httplib::Response &res) {
        // The route pattern admits digits only, so atoi never sees a sign or letters here.
        if (!ctx->faults.remove(std::atoi(req.matches[1].str().c_str()))) {
            sendError(res, 404, "no fault with id " + req.matches[1].str());
            return;
        }
        sendJson(res, faultsAnswer(ctx->faults));
    });

    http.Post("/_sim/reset", [ctx](const httplib::Request &, httplib::Response &res) {
        ctx->store.reset();
        ctx->faults.clear();
        ctx->log.clear();
        ctx->update.forget();
        sendJson(res, Json {{"ok", true}});
    });
    http.Post("/_sim/sessions/expire", [ctx](const httplib::Request &, httplib::Response &res) {
        ctx->store.expireSessions();
        sendJson(res, Json {{"ok", true}});
    });

    http.Get("/_sim/example-booking", [ctx](const httplib::Request &req, httplib::Response &res) {
        const Fields fields = ctx->store.exampleBooking(req.get_param_value("prj_id"), req.get_param_value("prop_id"));
        if (fields.empty()) {
            sendError(res, 404, "no available unit matches");
            return;
        }
        // Pairs in an array keep the field order and any repeated name, which an object keyed by
        // name could not hold.
        Json list = Json::array();
        for (const auto &[name, value] : fields)
            list.push_back(Json::array({name, value}));
        Json body;
        body["fields"] = std::move(list);
        sendJson(res, body);
    });

    auto unknown = [](const httplib::Request &req, httplib::Response &res) {
        sendError(res, 404, "unknown control endpoint " + req.method + " " + req.path);
    };
    // httplib tries handlers in the order they were registered, so these patterns must stay below
    // the real endpoints or they would swallow them.
    http.Get("/_sim/.*", unknown);
    http.Post("/_sim/.*", unknown);
    http.Put("/_sim/.*", unknown);
    http.Delete("/_sim/.*", unknown);
}

} // namespace sim
