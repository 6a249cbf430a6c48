#pragma once

#include "stopper.h"
#include "util.h"

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class FaultKind {
    Delay,
    Drop,
    Truncate,
    Html,
    Empty,
    NotJson,
    JsonArray,
    StatusFalse,
    Latin1,
    Refuse,
    NoLength,
    Slow,
    JsonBody,
    NoRange, // an update file served whole whatever range is asked for
};

struct FaultRule
{
    int id = 0;
    // A route ("Booking/create"), "*" for every back-office route, an update
    // file ("update/version.json"), or a prefix ending in "*" ("update/*").
    std::string path;
    FaultKind kind = FaultKind::Delay;
    int count = -1; // uses left; -1 until removed
    int delayMs = 0;
    int status = 0; // 0: the kind's usual status
    std::optional<std::string> message;
    // For status_false and refuse: a member sent as an empty text, as PHP controllers leave the
    // list member of a refusal ("data": "").
    std::string member;
    // For json: the answer's body, as given.
    std::string body;
    std::string contentType;
    std::int64_t rate = 0; // bytes per second; 0 full speed
    bool noLength = false;
    // Handle the request first (a booking is stored), then fail the answer.
    bool commit = false;
};

const char *kindName(FaultKind kind);

// Both throw std::invalid_argument with a readable reason.
FaultRule faultFromJson(const Json &json);
FaultRule faultFromText(std::string_view text);
Json faultToJson(const FaultRule &rule);

bool faultMatches(const FaultRule &rule, std::string_view routeKey);
// Kinds that answer instead of the route; the others change its answer.
bool replacesAnswer(FaultKind kind);

class FaultTable
{
public:
    int add(FaultRule rule);
    void replace(std::vector<FaultRule> rules);
    bool remove(int id);
    void clear();
    Json list() const;
    // The first matching rule, with one of its uses spent.
    std::optional<FaultRule> take(std::string_view routeKey);

private:
    mutable std::mutex m_mutex;
    std::vector<FaultRule> m_rules;
    int m_nextId = 1;
};

// One answer on its way out, before any fault has changed it.
struct Outgoing
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=UTF-8";
    std::vector<std::pair<std::string, std::string>> headers;
};

// The answer a replacing fault gives instead of the route's.
Outgoing faultAnswer(const FaultRule &rule, std::string_view host);

// Writes the answer, throttled, cut short or without a length when the rule
// (or the defaults of the update host) say so.
struct Delivery
{
    std::int64_t rate = 0;
    bool noLength = false;
    bool truncate = false;
};
void deliver(httplib::Response &res, Outgoing out, Delivery how, Stopper &stopper);
Delivery deliveryFor(const std::optional<FaultRule> &rule, Delivery defaults);
// Applies not_json and latin1 to a normal answer.
void transformAnswer(const FaultRule &rule, Outgoing &out);

} // namespace sim
