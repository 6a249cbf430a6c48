/*
 * Reads fault rules, hands them out by route key and shapes HTTP answers to match. Rules come from
 * JSON or from PATH=KIND text, and both parsers finish in validate. FaultTable keeps them in order
 * behind one mutex; take returns a copy of the first match and counts it down. From such a rule
 * faultAnswer builds a whole answer, transformAnswer alters an existing one, and deliveryFor
 * chooses pace, length header and truncation. deliver then hands the answer to httplib, whole or
 * piece by piece.
 */
#include "faults.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sim {

namespace {

struct KindInfo
{
    FaultKind kind;
    const char *name;
};

// The single list behind parsing, printing and the error text. A kind without a row here cannot be
// named in a rule and prints as "?". The names need not follow the enumerators: JsonBody is
// written "json".
constexpr KindInfo kKinds[] = {
    {FaultKind::Delay, "delay"},          {FaultKind::Drop, "drop"},
    {FaultKind::Truncate, "truncate"},    {FaultKind::Html, "html"},
    {FaultKind::Empty, "empty"},          {FaultKind::NotJson, "not_json"},
    {FaultKind::JsonArray, "json_array"}, {FaultKind::StatusFalse, "status_false"},
    {FaultKind::Latin1, "latin1"},        {FaultKind::Refuse, "refuse"},
    {FaultKind::NoLength, "no_length"},   {FaultKind::Slow, "slow"},
    {FaultKind::JsonBody, "json"},        {FaultKind::NoRange, "no_range"},
};

// The match is exact, case included. An unknown name throws, and the message lists the known ones
// in table order.
FaultKind kindFromName(std::string_view name)
{
    for (const KindInfo &k : kKinds) {
        if (name == k.name)
            return k.kind;
    }
    std::string known;
    for (const KindInfo &k : kKinds)
        known += (known.empty() ? "" : ", ") + std::string(k.name);
    throw std::invalid_argument("unknown fault kind \"" + std::string(name) + "\" (known: " + known + ")");
}

// Lets -1 through because it is a valid count; for delay, rate and status validate turns it down
// later.
long long toInteger(std::string_view key, std::string_view value)
{
    // strtoll needs a terminated string, which a string_view does not promise.
    const std::string text(value);
    char *end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    // end rests on the first character that is not part of the number, so 12x is refused at the x.
    // Empty text needs its own test, since end then sits on the terminator just as after a
    // complete number.
    if (text.empty() || *end != '\0' || n < -1)
        throw std::invalid_argument("fault option " + std::string(key) + " needs a whole number, not \"" + text + "\"");
    return n;
}

// An option named without a value, as in ",commit", counts as true. Words not listed here, "no"
// and "0" among them, are false and raise no error.
bool toBool(std::string_view value)
{
    return value.empty() || value == "1" || value == "true" || value == "yes";
}

// Both parsers end here, so the same limits hold for either form. Throws on the first limit
// broken, and may fill in a rate, which is why the rule is not const.
void validate(FaultRule &rule)
{
    if (rule.path.empty())
        throw std::invalid_argument("a fault needs a path");
    // -1 means without limit. A count of 0 would never run out in take either, since only positive
    // counts go down, so it is refused.
    if (rule.count == 0 || rule.count < -1)
        throw std::invalid_argument("fault count must be at least 1");
    if (rule.delayMs < 0 || rule.rate < 0)
        throw std::invalid_argument("fault delay and rate cannot be negative");
    // 0 means that no status was given; the answer then keeps its own or the default of the kind.
    if (rule.status != 0 && (rule.status < 100 || rule.status > 599))
        throw std::invalid_argument("fault status must be an HTTP status code");
    if (rule.kind == FaultKind::Delay && rule.delayMs == 0)
        throw std::invalid_argument("a delay fault needs delay_ms");
    if (rule.kind == FaultKind::JsonBody && rule.body.empty())
        throw std::invalid_argument("a json fault needs a body");
    // deliver treats a rate of 0 as unpaced, which would leave a slow fault without effect, so 64
    // KiB per second steps in.
    if (rule.kind == FaultKind::Slow && rule.rate == 0)
        rule.rate = 64 * 1024;
}

} // namespace

const char *kindName(FaultKind kind)
{
    for (const KindInfo &k : kKinds) {
        if (k.kind == kind)
            return k.name;
    }
    return "?";
}

// Only path and kind are required. JSON errors, such as an absent path or a member of the wrong
// type, are rethrown as invalid_argument, so callers have one type to catch.
FaultRule faultFromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("a fault is a JSON object");
    FaultRule rule;
    try {
        rule.path = json.at("path").get<std::string>();
        rule.kind = kindFromName(json.at("kind").get<std::string>());
        rule.count = json.value("count", -1);
        // delay_ms wins over its short form ms when both are given.
        rule.delayMs = json.value("delay_ms", json.value("ms", 0));
        rule.status = json.value("status", 0);
        // Unset and empty differ: without a message, StatusFalse leaves the member out and Refuse
        // uses its default text. A message that is not a string is kept as its JSON text, so 42
        // becomes "42".
        if (json.contains("message") && !json["message"].is_null())
            rule.message = json["message"].is_string() ? json["message"].get<std::string>() : json["message"].dump();
        rule.contentType = json.value("content_type", "");
        rule.member = json.value("member", "");
        rule.body = json.value("body", "");
        // value() returns the type of its default, so the cast makes the rate be read as 64 bits
        // rather than as an int.
        rule.rate = json.value("rate", static_cast<std::int64_t>(0));
        rule.noLength = json.value("no_length", false);
        rule.commit = json.value("commit", false);
    } catch (const Json::exception &e) {
        throw std::invalid_argument(std::string("fault: ") + e.what());
    }
    validate(rule);
    return rule;
}

FaultRule faultFromText(std::string_view text)
{
    if (!text.empty() && text.front() == '{') {
        try {
            return faultFromJson(Json::parse(text));
        } catch (const Json::exception &e) {
            throw std::invalid_argument(std::string("fault: ") + e.what());
        }
    }
    // The first = ends the path, so in this form a path cannot contain one.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        throw std::invalid_argument("fault \"" + std::string(text) + "\" is not PATH=KIND[,option=value...]");
    FaultRule rule;
    rule.path = std::string(text.substr(0, eq));
    std::string_view rest = text.substr(eq + 1);
    const std::size_t comma = rest.find(',');
    // Without a comma the length is npos and substr takes the whole rest, so a kind without
    // options needs no case of its own.
    rule.kind = kindFromName(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // Each pass takes one option off the front of rest. An option given twice keeps its last
    // value.
    while (!rest.empty()) {
        const std::size_t optEq = rest.find('=');
        const std::size_t optEnd = rest.find(',');
        // The key ends at the = or the comma, whichever comes first. npos is the largest value, so
        // std::min also works when one of them is absent.
        const std::string_view key = rest.substr(0, std::min(optEq, optEnd));
        std::string_view value;
        // An = behind the next comma belongs to a later option: in "no_length,rate=5" the = is at
        // 14 and the comma at 9, so no_length is taken with an empty value.
        if (optEq != std::string_view::npos && optEq < optEnd) {
            // A message or a body may hold commas; it runs to the end of the text.
            if (key == "message" || key == "body") {
                value = rest.substr(optEq + 1);
                rest = {};
            } else {
                value = rest.substr(optEq + 1,
                                    optEnd == std::string_view::npos ? std::string_view::npos : optEnd - optEq - 1);
                rest = optEnd == std::string_view::npos ? std::string_view() : rest.substr(optEnd + 1);
            }
        } else {
            rest = optEnd == std::string_view::npos ? std::string_view() : rest.substr(optEnd + 1);
        }
        // Without a value, numeric options are refused by toInteger, text options become empty and
        // flags turn on. Unlike the JSON form, which ignores members it does not know, this one
        // rejects an unknown key.
        if (key == "count")
            rule.count = static_cast<int>(toInteger(key, value));
        else if (key == "delay_ms" || key == "ms")
            rule.delayMs = static_cast<int>(toInteger(key, value));
        else if (key == "status")
            rule.status = static_cast<int>(toInteger(key, value));
        else if (key == "message")
            rule.message = std::string(value);
        else if (key == "content_type")
            rule.contentType = std::string(value);
        else if (key == "member")
            rule.member = std::string(value);
        else if (key == "body")
            rule.body = std::string(value);
        else if (key == "rate")
            rule.rate = toInteger(key, value);
        else if (key == "no_length")
            rule.noLength = toBool(value);
        else if (key == "commit")
            rule.commit = toBool(value);
        else
            throw std::invalid_argument("unknown fault option \"" + std::string(key) + "\"");
    }
    validate(rule);
    return rule;
}

// Uses the keys that faultFromJson reads, so a listed rule can be sent back in. The id is not read
// there, as the table assigns it.
Json faultToJson(const FaultRule &rule)
{
    Json j;
    j["id"] = rule.id;
    j["path"] = rule.path;
    j["kind"] = kindName(rule.kind);
    j["count"] = rule.count;
    j["delay_ms"] = rule.delayMs;
    j["status"] = rule.status;
    if (rule.message)
        j["message"] = *rule.message;
    if (!rule.contentType.empty())
        j["content_type"] = rule.contentType;
    if (!rule.member.empty())
        j["member"] = rule.member;
    if (!rule.body.empty())
        j["body"] = rule.body;
    j["rate"] = rule.rate;
    j["no_length"] = rule.noLength;
    j["commit"] = rule.commit;
    return j;
}

bool faultMatches(const FaultRule &rule, std::string_view routeKey)
{
    const bool updateKey = routeKey.rfind("update/", 0) == 0;
    if (rule.path == "*")
        return !updateKey;
    if (!rule.path.empty() && rule.path.back() == '*') {
        const std::string_view prefix = std::string_view(rule.path).substr(0, rule.path.size() - 1);
        // substr is cut short for a key shorter than the prefix, so the comparison simply fails.
        return routeKey.substr(0, prefix.size()) == prefix;
    }
    return rule.path == routeKey;
}

// True for the kinds faultAnswer builds in full, and for Drop, for which it builds nothing. A kind
// not listed counts as false, so one added to faultAnswer has to be added here as well.
bool replacesAnswer(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Drop:
    case FaultKind::Html:
    case FaultKind::Empty:
    case FaultKind::JsonArray:
    case FaultKind::StatusFalse:
    case FaultKind::Refuse:
    case FaultKind::JsonBody:
        return true;
    default:
        return false;
    }
}

// An id already in the rule is overwritten. None of the methods here turns m_nextId back, so an id
// is not handed out again after remove, replace or clear.
int FaultTable::add(FaultRule rule)
{
    std::lock_guard lock(m_mutex);
    rule.id = m_nextId++;
    m_rules.push_back(std::move(rule));
    return m_rules.back().id;
}

// Clearing and refilling happen under one lock, so take cannot meet an empty or half-filled table
// in between. The given order is kept, as it decides which rule matches first.
void FaultTable::replace(std::vector<FaultRule> rules)
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
    for (FaultRule &rule : rules) {
        rule.id = m_nextId++;
        m_rules.push_back(std::move(rule));
    }
}

// Returns false for an id that is not in the table, which includes a rule that take has already
// used up.
bool FaultTable::remove(int id)
{
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_rules.begin(), m_rules.end(), [id](const FaultRule &r) { return r.id == id; });
    if (it == m_rules.end())
        return false;
    m_rules.erase(it);
    return true;
}

void FaultTable::clear()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

// Built under the lock, so all entries show the same moment. The counts are what is left, not what
// was first asked for.
Json FaultTable::list() const
{
    std::lock_guard lock(m_mutex);
    Json list = Json::array();
    for (const FaultRule &rule : m_rules)
        list.push_back(faultToJson(rule));
    return list;
}

// The oldest matching rule wins, and later ones wait until it is used up or removed. With count 2
// the first call leaves 1 and the second erases the rule; both return it.
std::optional<FaultRule> FaultTable::take(std::string_view routeKey)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (!faultMatches(*it, routeKey))
            continue;
        // Copied before the countdown, so the result outlives the erase below. The erase
        // invalidates it, which is harmless because the function returns right after.
        FaultRule rule = *it;
        // -1 fails the first test and is therefore not decremented, so such a rule stays until it
        // is removed.
        if (it->count > 0 && --it->count == 0)
            m_rules.erase(it);
        return rule;
    }
    return std::nullopt;
}

// The rule's status wins; otherwise each kind has its default: 500 for Html, 502 for Empty, 503
// for Refuse and 200 for the others built here. Kinds without a case get an Outgoing as
// constructed.
Outgoing faultAnswer(const FaultRule &rule, std::string_view host)
{
    Outgoing out;
    switch (rule.kind) {
    case FaultKind::Html:
        out.status = rule.status ? rule.status : 500;
        out.body = htmlErrorPage(out.status, host);
        out.contentType = rule.contentType.empty() ? "text/html; charset=UTF-8" : rule.contentType;
        break;
    case FaultKind::Empty:
        out.status = rule.status ? rule.status : 502;
        out.body.clear();
        out.contentType = rule.contentType;
        break;
    case FaultKind::JsonArray:
        out.status = rule.status ? rule.status : 200;
        out.body = "[]";
        break;
    case FaultKind::StatusFalse: {
        out.status = rule.status ? rule.status : 200;
        Json body;
        body["status"] = false;
        // Without a message in the rule the member is left out altogether, whereas Refuse below
        // sends a default text.
        if (rule.message)
            body["message"] = *rule.message;
        if (!rule.member.empty())
            body[rule.member] = "";
        out.body = body.dump();
        break;
    }
    case FaultKind::JsonBody:
        out.status = rule.status ? rule.status : 200;
        out.body = rule.body;
        break;
    case FaultKind::Refuse: {
        out.status = rule.status ? rule.status : 503;
        Json body;
        body["status"] = false;
        body["message"] = rule.message.value_or("Server sedang sibuk. Silakan coba beberapa saat lagi.");
        if (!rule.member.empty())
            body[rule.member] = "";
        out.body = body.dump();
        out.headers.emplace_back("Retry-After", "5");
        break;
    }
    default:
        break;
    }
    return out;
}

// Edits an answer in place. A status in the rule applies whatever the kind, so a delay fault can
// change it too; the body changes only for NotJson and Latin1.
void transformAnswer(const FaultRule &rule, Outgoing &out)
{
    if (rule.status != 0)
        out.status = rule.status;
    // The notice goes in front and the JSON stays whole behind it, so a parser fails at the first
    // character.
    if (rule.kind == FaultKind::NotJson) {
        // What a PHP notice does to a JSON answer.
        out.body = "<br />\n<b>Warning</b>:  Undefined array key \"prj_id\" in "
                   "<b>/var/www/nexora/application/controllers/Api.php</b> on line <b>212</b><br />\n"
            + out.body;
        out.contentType = rule.contentType.empty() ? "text/html; charset=UTF-8" : rule.contentType;
    } else if (rule.kind == FaultKind::Latin1) {
        out.body = toLatin1(out.body);
        // The type names no charset, so the header does not tell the client that the bytes are not
        // UTF-8.
        out.contentType = rule.contentType.empty() ? "text/html" : rule.contentType;
    }
}

// Only Slow, NoLength and Truncate alter the delivery; with another kind the defaults stand, even
// if the rule has a rate. For these three the rule's rate replaces the default even when it is 0,
// so a NoLength rule without a rate goes out unpaced.
Delivery deliveryFor(const std::optional<FaultRule> &rule, Delivery defaults)
{
    if (!rule)
        return defaults;
    Delivery how = defaults;
    if (rule->kind == FaultKind::Slow || rule->kind == FaultKind::NoLength) {
        how.rate = rule->rate;
        how.noLength = rule->kind == FaultKind::NoLength || rule->noLength;
    }
    if (rule->kind == FaultKind::Truncate) {
        how.truncate = true;
        how.rate = rule->rate;
        how.noLength = rule->noLength;
    }
    return how;
}

// Sends the body in one of three ways: at once, chunked without a length, or in pieces under a
// declared length. httplib calls the piecewise providers after this function has returned, so they
// own their copies; only stopper is held by reference and must outlive the response.
void deliver(httplib::Response &res, Outgoing out, Delivery how, Stopper &stopper)
{
    res.status = out.status;
    for (auto &[name, value] : out.headers)
        res.set_header(name, value);
    if (!how.noLength && !how.truncate && how.rate == 0) {
        // Bypasses set_content so that no Content-Type is sent for an empty answer without a type.
        if (out.body.empty() && out.contentType.empty()) {
            res.set_header("Content-Length", "0");
            return;
        }
        res.set_content(std::move(out.body), out.contentType);
        return;
    }

    // httplib keeps the provider in a std::function, which copies what it captures; through the
    // shared pointer all copies use one body, freed with the last of them.
    auto body = std::make_shared<std::string>(std::move(out.body));
    // A truncated body stops at half, rounded down: 1001 bytes stop after 500.
    const std::size_t stop = how.truncate ? body->size() / 2 : body->size();
    // A tenth of the rate per piece gives about ten pieces a second: rate 1000 sends 100 bytes,
    // then waits 100 ms. At least one byte goes out, so rates below 10 still advance.
    const std::size_t chunk
        = how.rate > 0 ? static_cast<std::size_t>(std::max<std::int64_t>(how.rate / 10, 1)) : std::size_t {16 * 1024};
    const std::int64_t rate = how.rate;
    // The result becomes the provider's own, where false ends the transfer, so sleepFor can break
    // off a slow answer.
    auto pause = [&stopper, rate](std::size_t bytes) {
        if (rate <= 0)
            return true;
        return stopper.sleepFor(std::chrono::milliseconds(static_cast<std::int64_t>(bytes) * 1000 / rate));
    };
    if (how.noLength) {
        res.set_chunked_content_provider(
            out.contentType,
            [body, stop, chunk, pause, truncate = how.truncate](std::size_t offset, httplib::DataSink &sink) {
                // sink.done() sends the closing chunk that marks a complete body. Returning false
                // instead leaves it out, and the client sees the transfer break off.
                if (offset >= stop) {
                    if (truncate)
                        return false;
                    sink.done();
                    return true;
                }
                const std::size_t n = std::min(chunk, stop - offset);
                if (!sink.write(body->data() + offset, n))
                    return false;
                return pause(n);
            });
    } else {
        // The full size is declared even when truncating: a body of 1001 bytes announces 1001,
        // sends 500 and then fails, so the client is left short of the promised length.
        res.set_content_provider(
            body->size(), out.contentType,
            [body, stop, chunk, pause](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                if (offset >= stop)
                    return false;
                const std::size_t n = std::min({chunk, length, stop - offset});
                if (!sink.write(body->data() + offset, n))
                    return false;
                return pause(n);
            });
    }
}

} // namespace sim
