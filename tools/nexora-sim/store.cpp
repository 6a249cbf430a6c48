/*
 * Answers the simulated back office's requests from data held in memory, made up of a generated
 * base plus the customers and bookings added while it runs. A request starts at login, which hands
 * out a signed token; session turns that token back into an account, and answer picks the handler
 * by route. The list handlers filter m_world by index and shape the hits into a Reply. m_world and
 * m_secret are shared between threads under m_mutex: answer holds it for the handlers it calls,
 * except createBooking, which takes it itself. Additions go out through saveStateLocked and come
 * back through loadState, which appends to the world and so belongs once at the start, on a fresh
 * Store.
 */
#include "store.h"

#include "booking_create.h"
#include "records.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sim {

namespace {

// Seven days in seconds, 604800. session() measures a token's age against it and login() reports
// the same span as the expiry, so both move together when it changes.
constexpr std::time_t kTokenLifetime = 7 * 24 * 3600;

// Wraps a finished list in the envelope shared by the list routes. An empty list still answers
// status true with jumlah 0; the message alone tells the difference.
Reply listReply(const char *key, Json list)
{
    Reply r;
    r.body["status"] = true;
    // The message and the count have to be read before the list is moved into the body below,
    // because a moved-from list no longer tells its size.
    r.body["message"] = list.empty() ? "Data tidak ditemukan" : "Data ditemukan";
    r.body["jumlah"] = list.size();
    r.body[key] = std::move(list);
    return r;
}

// Builds the same envelope as text for lists that can grow long. Each item is turned into JSON,
// dumped and dropped before the next one, so the whole list does not exist as a Json tree at once.
// The key is pasted in without escaping and must therefore be a plain literal.
template<typename ItemJson> Reply listReply(const char *key, const std::vector<std::size_t> &items, ItemJson &&itemJson)
{
    Reply r;
    r.raw = R"({"status":true,"message":")" + std::string(items.empty() ? "Data tidak ditemukan" : "Data ditemukan")
        + R"(","jumlah":)" + std::to_string(items.size()) + R"(,")" + key + R"(":[)";
    // Reserves 600 characters per item up front, so 1000 items ask for about 600000 and the string
    // seldom has to grow and copy itself. A longer item costs only a reallocation.
    r.raw.reserve(items.size() * 600 + r.raw.size());
    bool first = true;
    for (std::size_t i : items) {
        // The comma goes before every item but the first, so three items get two commas and an
        // empty list closes as a bare pair of brackets.
        if (!first)
            r.raw += ',';
        first = false;
        r.raw += itemJson(i).dump();
    }
    r.raw += "]}";
    return r;
}

// Reads a form value with the surrounding blanks removed. A value of blanks alone becomes empty,
// which the filters below take as not given.
std::string field(const Fields &fields, std::string_view name)
{
    return trim(fieldOr(fields, name));
}

// Turns a created booking into its state file record. References are written as ids, not as vector
// indexes, and loadState looks them up again. It reads these keys with at(), so a key renamed or
// dropped here makes the file unreadable there.
Json bookingState(const Booking &b, const DemoData &d)
{
    const BookingFigures &f = b.fig;
    Json j;
    j["book_id"] = b.id;
    j["book_no"] = b.nomor;
    j["prj_id"] = d.projects[b.project].id;
    j["prop_id"] = d.units[b.unit].id;
    j["cus_id"] = d.customers[b.customer].id;
    // A booking without a marketing entry is stored with an empty id, since kNone is not an index
    // that could be followed to an employee.
    j["mrk_id"] = b.marketing != kNone ? d.employees[d.marketing[b.marketing].employee].id : "";
    j["kry_id2"] = b.koordinatorId;
    j["cr_byr"] = d.methods[b.method].id;
    j["book_tgl"] = ymd(b.tanggal);
    j["book_jthtempo"] = ymd(b.jatuhTempo);
    j["book_cancel"] = b.cancel;
    j["book_nom_jual"] = f.harga;
    j["book_nom_tb"] = f.tambahan;
    j["book_disc"] = f.diskon;
    j["book_ppn"] = f.ppn;
    j["ppn_persen"] = f.ppnPersen;
    j["book_nom_disc2"] = f.biayaLain;
    j["nom_um"] = f.uangMuka;
    j["disc_um"] = f.diskonUm;
    j["book_nom"] = f.bookingFee;
    j["fee_termasuk"] = f.feeTermasuk;
    j["termin_um"] = f.terminUm;
    j["termin_angsuran"] = f.terminAngsuran;
    j["book_ket"] = b.ket;
    j["usr_nm"] = b.usrNm;
    j["created_at"] = b.createdAt;
    j["cicilan"] = b.cicilan;
    j["titipan"] = b.titipan;
    j["hadiah"] = b.hadiah;
    return j;
}

// Writes to a neighbouring .tmp file and renames it over the target, so a reader finds either the
// old content or the complete new one. The temporary name is fixed, so two writers must not run at
// once; the callers here hold m_mutex. Throws when opening, writing or renaming fails.
void writeAtomically(const std::string &path, const std::string &content)
{
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + tmp + ": " + std::strerror(errno));
    std::size_t done = 0;
    // write() may take fewer bytes than offered. If 4096 of 10000 go out, the next round starts at
    // offset 4096 with 5904 left.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            // A signal that arrives before anything was written is no failure, so the same piece
            // is tried again.
            if (errno == EINTR)
                continue;
            // Kept before close(), which may overwrite errno and with it the reason for the
            // message.
            const int err = errno;
            ::close(fd);
            throw std::runtime_error("cannot write " + tmp + ": " + std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    // The rename comes last, after the content was synced and the descriptor closed, so the real
    // name does not point at a half-written file.
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot replace " + path + ": " + std::strerror(errno));
}

} // namespace

// Builds an answer whose body says status false. The HTTP status is separate: bookingNumber
// refuses an unknown project with 200, while a wrong login gets 401.
Reply refusal(int status, std::string message)
{
    Reply r;
    r.status = status;
    r.body["status"] = false;
    r.body["message"] = std::move(message);
    return r;
}

// Starts with a random signing secret. loadState replaces it when a state file exists; without
// one, tokens stop verifying once the process ends.
Store::Store(DemoData data, std::string stateFile)
    : m_world(std::move(data))
    , m_stateFile(std::move(stateFile))
    , m_secret(randomHex(32))
{ }

// Restores the secret, customers and bookings of an earlier run. No file name means nothing to do,
// and a file that does not exist yet is created. Anything unreadable, malformed or made for other
// data throws, so the caller learns of it instead of starting with an empty history. Entries added
// before the throw stay in the world, so the Store should not be used after a failure.
void Store::loadState()
{
    if (m_stateFile.empty())
        return;
    // Cleared first, so that the ENOENT test below sees the result of this open and not a value
    // left by an earlier call.
    errno = 0;
    std::ifstream in(m_stateFile, std::ios::binary);
    if (!in) {
        if (errno != ENOENT)
            throw std::runtime_error("state file " + m_stateFile + " cannot be read: " + std::strerror(errno));
        // Written at once, so that a token signed before the first booking outlives a restart too.
        std::lock_guard lock(m_mutex);
        // Calls writeState directly rather than saveStateLocked, so a location that cannot be
        // written fails here at the start instead of being logged and passed over.
        writeState();
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json state;
    try {
        state = Json::parse(buffer.str());
    } catch (const Json::exception &e) {
        throw std::runtime_error("state file " + m_stateFile + " is not valid JSON: " + e.what());
    }
    std::lock_guard lock(m_mutex);
    const DemoData &d = m_world.data();
    try {
        // The stored ids point into data generated from seed and scale, so a file from other
        // options would refer to the wrong units or to none. The scale is a double that went
        // through text, hence the tolerance instead of an exact comparison.
        if (state.at("seed").get<std::uint64_t>() != d.seed
            || std::fabs(state.at("scale").get<double>() - d.scale) > 1e-9)
            throw std::runtime_error("state file " + m_stateFile + " was written with --seed "
                                     + std::to_string(state.at("seed").get<std::uint64_t>()) + " --scale "
                                     + state.at("scale").dump() + "; start with the same options or remove it");
        // Tokens are checked against this secret, so taking it over keeps the ones signed before
        // the restart valid until they run out.
        m_secret = state.at("secret").get<std::string>();
        // Customers come before bookings, because a booking below finds its customer by id and may
        // name one that was itself created at run time.
        for (const Json &cj : state.at("customers")) {
            Customer c;
            c.id = cj.at("cus_id").get<std::string>();
            c.kode = cj.at("cus_kd").get<std::string>();
            c.nama = cj.at("cus_nm").get<std::string>();
            c.identitas = cj.at("cus_identitas").get<std::string>();
            c.hp = cj.at("cus_hp").get<std::string>();
            c.telp = cj.at("cus_telp").get<std::string>();
            c.mail = cj.at("cus_mail").get<std::string>();
            c.alm = cj.at("cus_alm").get<std::string>();
            c.npwp = cj.at("cus_npwp").get<std::string>();
            c.profesi = cj.at("cus_profesi").get<std::string>();
            c.profesiDesc = cj.at("cus_profesi_desc").get<std::string>();
            c.almSurat = cj.at("cus_alm_surat").get<std::string>();
            c.project = m_world.projectById(cj.at("prj_id").get<std::string>());
            if (c.project == kNone)
                throw std::runtime_error("unknown project of customer " + c.id);
            m_world.addCustomer(std::move(c));
        }
        for (const Json &bj : state.at("bookings")) {
            Booking b;
            b.id = bj.at("book_id").get<std::string>();
            b.nomor = bj.at("book_no").get<std::string>();
            b.project = m_world.projectById(bj.at("prj_id").get<std::string>());
            b.unit = m_world.unitById(bj.at("prop_id").get<std::string>());
            b.customer = m_world.customerById(bj.at("cus_id").get<std::string>());
            b.method = m_world.methodById(bj.at("cr_byr").get<std::string>());
            // These four are used as plain vector indexes by the handlers, so a booking with one
            // of them unresolved must not get into the world.
            if (b.project == kNone || b.unit == kNone || b.customer == kNone || b.method == kNone)
                throw std::runtime_error("booking " + b.id + " refers to data this seed does not have");
            // Looked up after the check above, since it needs a valid project. The result is not
            // tested, because a booking may have no marketing entry; readers compare it with kNone
            // before following it.
            b.marketing = m_world.marketingOf(bj.at("mrk_id").get<std::string>(), b.project);
            b.koordinatorId = bj.at("kry_id2").get<std::string>();
            const auto tanggal = parseYmd(bj.at("book_tgl").get<std::string>());
            const auto jatuhTempo = parseYmd(bj.at("book_jthtempo").get<std::string>());
            // parseYmd gives no value for text it cannot read, so this has to come before the two
            // dereferences below.
            if (!tanggal || !jatuhTempo)
                throw std::runtime_error("booking " + b.id + " has an invalid date");
            b.tanggal = *tanggal;
            b.jatuhTempo = *jatuhTempo;
            b.cancel = bj.at("book_cancel").get<int>();
            BookingFigures &f = b.fig;
            f.harga = bj.at("book_nom_jual").get<std::int64_t>();
            f.tambahan = bj.at("book_nom_tb").get<std::int64_t>();
            f.diskon = bj.at("book_disc").get<std::int64_t>();
            f.ppn = bj.at("book_ppn").get<std::int64_t>();
            f.ppnPersen = bj.at("ppn_persen").get<double>();
            f.biayaLain = bj.at("book_nom_disc2").get<std::int64_t>();
            f.uangMuka = bj.at("nom_um").get<std::int64_t>();
            f.diskonUm = bj.at("disc_um").get<std::int64_t>();
            f.bookingFee = bj.at("book_nom").get<std::int64_t>();
            f.feeTermasuk = bj.at("fee_termasuk").get<bool>();
            f.terminUm = bj.at("termin_um").get<int>();
            f.terminAngsuran = bj.at("termin_angsuran").get<int>();
            b.ket = bj.at("book_ket").get<std::string>();
            b.usrNm = bj.at("usr_nm").get<std::string>();
            b.createdAt = bj.at("created_at").get<std::string>();
            b.created = true;
            b.cicilan = bj.at("cicilan");
            b.titipan = bj.at("titipan");
            b.hadiah = bj.at("hadiah");
            m_world.addBooking(std::move(b));
        }
    } catch (const Json::exception &e) {
        // Missing keys and wrong types end up here. The runtime errors thrown inside the block are
        // of another type and pass by with their own message.
        throw std::runtime_error("state file " + m_stateFile + " cannot be read: " + e.what());
    }
}

// Saves after a change; the caller must already hold m_mutex. A failed write is reported on stderr
// and does not reach the caller, so a booking still gets its success answer when the disk is full.
void Store::saveStateLocked() const
{
    if (m_stateFile.empty())
        return;
    try {
        writeState();
    } catch (const std::exception &e) {
        // The change stays in memory; the next one tries the file again.
        std::fprintf(stderr, "nexora-sim: %s\n", e.what());
    }
}

// Writes what cannot be generated again from seed and scale: the secret and the entries added at
// run time. It reads the world and the secret without locking, so the caller must hold m_mutex.
// Throws when the file cannot be written.
void Store::writeState() const
{
    const DemoData &d = m_world.data();
    Json state;
    state["format"] = 1;
    state["seed"] = d.seed;
    state["scale"] = d.scale;
    state["secret"] = m_secret;
    Json customers = Json::array();
    // Generated customers fill the front of the vector and added ones follow. With 500 generated
    // and 503 in all, indexes 500 to 502 are written. loadState depends on the key names
    // customerJson uses.
    for (std::size_t i = m_world.baseCustomers(); i < d.customers.size(); ++i)
        customers.push_back(customerJson(m_world, i)); // the list record; restoring reads its fields back
    Json bookings = Json::array();
    for (std::size_t i = m_world.baseBookings(); i < d.bookings.size(); ++i)
        bookings.push_back(bookingState(d.bookings[i], d));
    state["customers"] = std::move(customers);
    state["bookings"] = std::move(bookings);
    writeAtomically(m_stateFile, state.dump(1) + "\n");
}

// A token is the base64url payload, a dot, and the first 40 hex digits of a SHA-256 over secret
// and payload. The payload carries user, company, issue time and a random part, so tokens need no
// table on the server. It reads m_secret without locking; login calls it with m_mutex held.
std::string Store::issueToken(const std::string &username) const
{
    const std::string payload = base64Url("u=" + username + "&c=" + m_world.data().company
                                          + "&t=" + std::to_string(std::time(nullptr)) + "&n=" + randomHex(6));
    return payload + "." + sha256Hex(m_secret + "." + payload).substr(0, 40);
}

// Checks a token and returns the account it stands for. A missing dot, a wrong signature, an
// unreadable payload, an age over the limit or an unknown user all give an empty result, with no
// hint as to which it was.
std::optional<Session> Store::session(std::string_view token) const
{
    // The base64url alphabet has no dot, so the first one found is the separator.
    const std::size_t dot = token.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string payload(token.substr(0, dot));
    std::lock_guard lock(m_mutex);
    // The signature is recomputed with the current secret before the payload is decoded, so the
    // claims read below are ones this secret signed. The 40 has to match the length used in
    // issueToken.
    if (sha256Hex(m_secret + "." + payload).substr(0, 40) != token.substr(dot + 1))
        return std::nullopt;
    const auto decoded = fromBase64Url(payload);
    if (!decoded)
        return std::nullopt;
    const Fields claims = parseUrlEncoded(*decoded);
    // A payload without an issue time counts as issued in 1970 and fails the age test. A token
    // exactly 604800 seconds old still passes, one second more does not.
    const std::string issued = fieldOr(claims, "t", "0");
    if (std::time(nullptr) - std::atoll(issued.c_str()) > kTokenLifetime)
        return std::nullopt;
    const std::string username = fieldOr(claims, "u");
    const auto &accounts = m_world.data().accounts;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (accounts[i].username == username)
            return Session {username, fieldOr(claims, "c"), i};
    }
    return std::nullopt;
}

// Ends all sessions at once by changing the secret: signatures made with the old one no longer
// match. The new secret is saved, so a restart does not bring the old tokens back.
void Store::expireSessions()
{
    std::lock_guard lock(m_mutex);
    m_secret = randomHex(32);
    saveStateLocked();
}

// Checks company, user and password and answers with a token and the user's profile. An unknown
// user and a wrong password get the same message.
Reply Store::login(const Fields &fields)
{
    const std::string company = field(fields, "company");
    const std::string username = field(fields, "uname");
    const std::string passwd = field(fields, "passwd");
    if (company.empty() || username.empty() || passwd.empty())
        return refusal(400, "Kode perusahaan, username dan password wajib diisi.");

    std::lock_guard lock(m_mutex);
    const DemoData &d = m_world.data();
    if (company != d.company)
        return refusal(401, "Kode perusahaan tidak terdaftar.");
    const Account *account = nullptr;
    for (const Account &a : d.accounts) {
        if (a.username == username)
            account = &a;
    }
    // The client sends the MD5 hex digest of the password, so the stored password is hashed before
    // comparing. The null test must stay first, as the other side follows the pointer.
    if (!account || md5Hex(account->password) != passwd)
        return refusal(401, "Username atau password salah.");

    const Employee &e = d.employees[account->employee];
    Reply r;
    r.body["status"] = true;
    r.body["message"] = "Login berhasil.";
    Json user;
    user["usr_id"] = account->usrId;
    user["user_token"] = issueToken(account->username);
    user["namauser"] = account->username;
    user["namakaryawan"] = e.nama;
    // The employee id comes out of an integer column here, unlike elsewhere.
    user["idkaryawan"] = std::stoll(e.id);
    user["email"] = e.email;
    user["kry_hp"] = e.hp;
    Json role;
    role["rol_id"] = account->rolId;
    role["rol_nm"] = account->rolNm;
    user["myrole"] = Json::array({role});
    user["last_login"] = nowText();
    r.body["datauser"] = std::move(user);
    Json perusahaan;
    perusahaan["kode"] = d.company;
    perusahaan["nama"] = d.perusahaan;
    perusahaan["alamat"] = "Jl. Raya Pajajaran No. 88, Bogor";
    perusahaan["telp"] = "0251-8312456";
    r.body["perusahaan"] = std::move(perusahaan);
    r.body["expired"] = nowText(kTokenLifetime);
    return r;
}

// Hands a request to the handler of its route; an unknown route gets a 404. The session matters to
// createBooking alone, which records the user name.
Reply Store::answer(std::string_view route, const Fields &fields, const Session &session)
{
    // Dispatched before the lock is taken, because createBooking locks the same mutex itself.
    if (route == "Booking/create")
        return createBooking(fields, session);
    // Held until the handler has built its whole reply, so the indexes and references it uses stay
    // valid while other threads add bookings.
    std::lock_guard lock(m_mutex);
    if (route == "Ctrl_237_set_cara_pembayaran/get_list_setting")
        return paymentMethods(fields);
    if (route == "Ctrl_11800_list/list_marketing")
        return marketing(fields);
    if (route == "Ctrl_20302_marketing/listMarkGroup")
        return marketingGroups(fields);
    if (route == "Ctrl_11800_list/list_customer")
        return customers(fields);
    if (route == "Tag/getAll")
        return tags(fields);
    if (route == "Ctrl_11800_list/list_unit_persediaan_tersedia")
        return units(fields);
    if (route == "Ctrl_11000_master/hargaunit")
        return price(fields);
    if (route == "Karyawan/getAll")
        return employees(fields);
    if (route == "Booking/getBooking_nomor")
        return bookingNumber(fields);
    if (route == "Booking/getAll")
        return bookings(fields);
    if (route == "Booking/getById")
        return bookingDetail(fields);
    return refusal(404, "Halaman tidak ditemukan.");
}

// Without prj_id all methods are listed, with it those the project offers.
Reply Store::paymentMethods(const Fields &fields) const
{
    const std::string prjId = field(fields, "prj_id");
    const std::size_t project = prjId.empty() ? kNone : m_world.projectById(prjId);
    Json list = Json::array();
    for (std::size_t i = 0; i < m_world.data().methods.size(); ++i) {
        // An unknown project id also resolves to kNone, so prjId itself is tested to tell it from
        // no filter; an unknown project yields an empty list.
        if (prjId.empty() || (project != kNone && m_world.methodInProject(i, project)))
            list.push_back(methodJson(m_world, i));
    }
    return listReply("data", std::move(list));
}

// Filters by project, part of the employee's name and exact group. An empty field switches its
// filter off.
Reply Store::marketing(const Fields &fields) const
{
    const DemoData &d = m_world.data();
    const std::string prjId = field(fields, "prj_id");
    const std::string nama = field(fields, "nama");
    const std::string group = field(fields, "group");
    Json list = Json::array();
    for (std::size_t i = 0; i < d.marketing.size(); ++i) {
        const Marketing &m = d.marketing[i];
        if (!prjId.empty() && d.projects[m.project].id != prjId)
            continue;
        if (!nama.empty() && !containsIgnoreCase(d.employees[m.employee].nama, nama))
            continue;
        if (!group.empty() && m.group != group)
            continue;
        list.push_back(marketingJson(m_world, i));
    }
    return listReply("daftarMarketing", std::move(list));
}

// Lists the groups with ids counted up in order, followed by three fixed extras. With four groups
// the extras get 5, 6 and 7, so a group added to the data shifts their ids.
Reply Store::marketingGroups(const Fields &) const
{
    Json list = Json::array();
    int id = 1;
    auto add = [&](Json name) {
        Json g;
        g["mg_id"] = std::to_string(id++);
        g["market_grp"] = std::move(name);
        g["prj_id"] = "0";
        list.push_back(std::move(g));
    };
    for (const std::string &group : m_world.data().groups)
        add(group);
    // Groups that were renamed or emptied over time stay in the table.
    add(" ");
    // Goes out as a JSON null name, which a client has to cope with alongside the blank one above.
    add(nullptr);
    add("Inhouse");
    return listReply("list_data", std::move(list));
}

Reply Store::customers(const Fields &fields) const
{
    const DemoData &d = m_world.data();
    const std::string prjId = field(fields, "prj_id");
    const std::size_t project = prjId.empty() ? kNone : m_world.projectById(prjId);
    const std::string nama = field(fields, "nama");
    const std::string alamat = field(fields, "alamat");
    std::vector<std::size_t> hits;
    // An unknown project has to leave here. In the loop kNone means no project filter, so going on
    // would list the customers of every project.
    if (!prjId.empty() && project == kNone)
        return listReply("daftarcustomer", Json::array());
    for (std::size_t i = 0; i < d.customers.size(); ++i) {
        const Customer &c = d.customers[i];
        if (project != kNone && c.project != project)
            continue;
        if (!nama.empty() && !containsIgnoreCase(c.nama, nama))
            continue;
        if (!alamat.empty() && !containsIgnoreCase(c.alm, alamat))
            continue;
        hits.push_back(i);
    }
    return listReply("daftarcustomer", hits, [this](std::size_t i) { return customerJson(m_world, i); });
}

// Tags exist for the module unit_stock alone; another module name gets an empty list.
Reply Store::tags(const Fields &fields) const
{
    const std::string tagId = field(fields, "tag_id");
    const std::string title = field(fields, "tag_title");
    const std::string modul = field(fields, "modul");
    Json list = Json::array();
    if (modul.empty() || modul == "unit_stock") {
        for (const Tag &tag : m_world.data().tags) {
            if (!tagId.empty() && tag.id != tagId)
                continue;
            if (!title.empty() && !containsIgnoreCase(tag.title, title))
                continue;
            list.push_back(tagJson(tag));
        }
    }
    return listReply("tag", std::move(list));
}

// Lists the units without an active booking, so a unit disappears from the answer once it is
// booked. The remaining filters must all hold, and an empty one is skipped.
Reply Store::units(const Fields &fields) const
{
    const DemoData &d = m_world.data();
    const std::string prjId = field(fields, "idprj");
    const std::string jenis = field(fields, "idpjns");
    const std::string tipe = field(fields, "tipe");
    const std::string cluster = field(fields, "cluster");
    const std::string nomor = field(fields, "nomor");
    const std::string subkategori = field(fields, "subkategori_id");
    const std::string tag = field(fields, "tag");
    std::vector<std::size_t> hits;
    for (std::size_t i = 0; i < d.units.size(); ++i) {
        const Unit &u = d.units[i];
        if (m_world.activeBooking(i) != kNone)
            continue;
        if (!prjId.empty() && d.projects[u.project].id != prjId)
            continue;
        if (!jenis.empty() && u.spjnsId != jenis)
            continue;
        // The field may hold a type id, which must match exactly, or part of a type name in either
        // case.
        if (!tipe.empty() && u.tpId != tipe && !containsIgnoreCase(u.type, tipe))
            continue;
        if (!cluster.empty() && !containsIgnoreCase(u.cluster, cluster))
            continue;
        if (!nomor.empty() && !containsIgnoreCase(u.blok, nomor))
            continue;
        if (!subkategori.empty() && u.subkategoriId != subkategori)
            continue;
        if (!tag.empty()) {
            // One matching tag is enough; a unit without tags fails as soon as a tag is asked for.
            bool found = false;
            for (std::size_t t : u.tags)
                found = found || d.tags[t].id == tag;
            if (!found)
                continue;
        }
        hits.push_back(i);
    }
    return listReply("daftarView", hits, [this](std::size_t i) { return unitJson(m_world, i); });
}

// Answers with a list of one price or none. No price is not an error: status stays true and the
// message changes.
Reply Store::price(const Fields &fields) const
{
    const DemoData &d = m_world.data();
    const std::size_t project = m_world.projectById(field(fields, "prjid"));
    const std::size_t unit = m_world.unitById(field(fields, "propid"));
    const std::size_t method = m_world.methodById(field(fields, "consid"));
    Json list = Json::array();
    // The kNone tests come first because the later conditions use the values as indexes. The unit
    // must belong to the project given and the project must offer the method.
    if (project != kNone && unit != kNone && method != kNone && d.units[unit].project == project
        && m_world.methodInProject(method, project) && hasPrice(d.seed, d.units[unit], d.methods[method]))
        list.push_back(priceJson(m_world, unit, method));
    Reply r;
    r.body["status"] = true;
    r.body["message"] = list.empty() ? "Harga belum diatur" : "Data ditemukan";
    r.body["harga"] = std::move(list);
    return r;
}

Reply Store::employees(const Fields &) const
{
    Json list = Json::array();
    for (std::size_t i = 0; i < m_world.data().employees.size(); ++i)
        list.push_back(employeeJson(m_world, i));
    return listReply("list_data", std::move(list));
}

// Proposes the next number for a project and date without reserving it, so two clients asking in
// turn may be told the same one.
Reply Store::bookingNumber(const Fields &fields) const
{
    const std::size_t project = m_world.projectById(field(fields, "prj_id"));
    if (project == kNone)
        return refusal(200, "Proyek tidak ditemukan.");
    const auto tanggal = parseYmd(field(fields, "book_tgl"));
    if (!tanggal)
        return refusal(400, "Tanggal booking tidak valid.");
    Reply r;
    r.body["status"] = true;
    r.body["message"] = "Nomor booking berikutnya";
    const std::string nomor = m_world.nextBookingNumber(project, *tanggal);
    r.body["new_book_nomor"] = nomor;
    // Splits at the last slash. For a number ending in /0012 the prefix runs up to and including
    // that slash and urut is 12; the part after it must be numeric, or stoi throws.
    r.body["prefix"] = nomor.substr(0, nomor.rfind('/') + 1);
    r.body["urut"] = std::stoi(nomor.substr(nomor.rfind('/') + 1));
    return r;
}

// Checks and stores a booking under one lock, so the data the check relied on cannot change before
// the booking is added. A refusal leaves the world untouched.
Reply Store::createBooking(const Fields &fields, const Session &session)
{
    std::lock_guard lock(m_mutex);
    CreateOutcome outcome = checkBooking(m_world, fields, session.username, nowText());
    if (!outcome.ok) {
        Reply r = refusal(outcome.httpStatus, outcome.message);
        if (!outcome.errMessage.empty())
            r.body["err_message"] = outcome.errMessage;
        return r;
    }
    // The customer goes in before the booking, the same order in which loadState restores them.
    if (outcome.newCustomer)
        m_world.addCustomer(std::move(*outcome.newCustomer));
    // Copied for the answer, because the booking is moved into the world two lines below.
    const std::string id = outcome.booking.id;
    const std::string nomor = outcome.booking.nomor;
    m_world.addBooking(std::move(outcome.booking));
    saveStateLocked();
    Reply r;
    r.body["status"] = true;
    r.body["message"] = outcome.message;
    r.body["book_id"] = id;
    r.body["book_no"] = nomor;
    return r;
}

// Lists the bookings that pass all given filters, cancelled ones included unless book_cancel says
// otherwise.
Reply Store::bookings(const Fields &fields) const
{
    const DemoData &d = m_world.data();
    const std::string prjId = field(fields, "prj_id");
    std::optional<Date> from;
    std::optional<Date> to;
    // The two dates count only when is_periode is 1. Then both must be readable, so from being set
    // below implies that to is set as well.
    if (field(fields, "is_periode") == "1") {
        from = parseYmd(field(fields, "tanggal_awal"));
        to = parseYmd(field(fields, "tanggal_akhir"));
        if (!from || !to)
            return refusal(400, "Tanggal periode tidak valid.");
    }
    const std::string bookNo = field(fields, "book_no");
    const std::string cusNm = field(fields, "cus_nm");
    const std::string mrkNm = field(fields, "mrk_nm");
    const std::string blok = field(fields, "sprop_blok");
    const std::string cluster = field(fields, "sprop_cluster");
    const std::string crByr = field(fields, "cr_byr");
    const std::string cancel = field(fields, "book_cancel");
    const std::string bookId = field(fields, "book_id");
    const std::string jenis = field(fields, "spjns_id");
    const std::string subkategori = field(fields, "subkategori_id");

    std::vector<std::size_t> hits;
    for (std::size_t i = 0; i < d.bookings.size(); ++i) {
        const Booking &b = d.bookings[i];
        const Unit &u = d.units[b.unit];
        if (!prjId.empty() && d.projects[b.project].id != prjId)
            continue;
        // Both ends belong to the period: a range from the 1st to the 31st includes bookings of
        // either day.
        if (from && (b.tanggal < *from || b.tanggal > *to))
            continue;
        if (!bookNo.empty() && !containsIgnoreCase(b.nomor, bookNo))
            continue;
        if (!cusNm.empty() && !containsIgnoreCase(d.customers[b.customer].nama, cusNm))
            continue;
        // A booking without a marketing entry cannot match a name; testing kNone first also keeps
        // it from being used as an index.
        if (!mrkNm.empty()
            && (b.marketing == kNone
                || !containsIgnoreCase(d.employees[d.marketing[b.marketing].employee].nama, mrkNm)))
            continue;
        if (!blok.empty() && !containsIgnoreCase(u.blok, blok))
            continue;
        if (!cluster.empty() && !containsIgnoreCase(u.cluster, cluster))
            continue;
        if (!crByr.empty() && d.methods[b.method].id != crByr)
            continue;
        if (!cancel.empty() && std::to_string(b.cancel) != cancel)
            continue;
        if (!bookId.empty() && b.id != bookId)
            continue;
        if (!jenis.empty() && u.spjnsId != jenis)
            continue;
        if (!subkategori.empty() && u.subkategoriId != subkategori)
            continue;
        hits.push_back(i);
    }
    // Newest first, as the back-office's own list orders them.
    std::stable_sort(hits.begin(), hits.end(), [&](std::size_t a, std::size_t b) {
        if (d.bookings[a].tanggal != d.bookings[b].tanggal)
            return d.bookings[a].tanggal > d.bookings[b].tanggal;
        // On the same day the higher index, the booking added later, comes first.
        return a > b;
    });
    return listReply("list_booking", hits, [this](std::size_t i) { return bookingSummaryJson(m_world, i); });
}

// An unknown booking id is answered with status true and an empty booking list rather than with a
// refusal.
Reply Store::bookingDetail(const Fields &fields) const
{
    const std::size_t index = m_world.bookingById(field(fields, "book_id"));
    if (index == kNone) {
        Reply r;
        r.body["status"] = true;
        r.body["message"] = "Data tidak ditemukan";
        r.body["booking"] = Json::array();
        return r;
    }
    Reply r;
    r.body = bookingDetailJson(m_world, index);
    return r;
}

// Drops what was created at run time and saves the result, so a restart does not bring it back.
// The secret stays, so sessions carry on.
void Store::reset()
{
    std::lock_guard lock(m_mutex);
    m_world.dropCreated();
    saveStateLocked();
}

// Describes the running data set: its options, the accounts one can log in with and the counts.
Json Store::info() const
{
    std::lock_guard lock(m_mutex);
    const DemoData &d = m_world.data();
    Json j;
    j["company"] = d.company;
    j["perusahaan"] = d.perusahaan;
    j["seed"] = d.seed;
    j["scale"] = d.scale;
    j["today"] = ymd(d.today);
    Json accounts = Json::array();
    for (const Account &a : d.accounts) {
        const Employee &e = d.employees[a.employee];
        Json aj;
        aj["username"] = a.username;
        aj["role"] = a.rolNm;
        aj["jabatan"] = e.jabNull ? e.kryJbt : e.jabatan;
        aj["namakaryawan"] = e.nama;
        aj["idkaryawan"] = e.id;
        accounts.push_back(std::move(aj));
    }
    j["accounts"] = std::move(accounts);
    std::size_t available = 0;
    // Uses the same test as units(), so this equals the length of that list without filters.
    for (std::size_t i = 0; i < d.units.size(); ++i)
        available += m_world.activeBooking(i) == kNone ? 1 : 0;
    Json counts;
    counts["projects"] = d.projects.size();
    counts["units"] = d.units.size();
    counts["units_available"] = available;
    counts["customers"] = d.customers.size();
    counts["marketing"] = d.marketing.size();
    counts["employees"] = d.employees.size();
    counts["bookings"] = d.bookings.size();
    counts["bookings_created"] = d.bookings.size() - m_world.baseBookings();
    j["counts"] = std::move(counts);
    return j;
}

// Fills in a complete Booking/create form for a free unit. A given propId decides alone; otherwise
// the first free unit with a standard price is taken, within prjId if that is set. The result is
// empty when no unit fits, the unit named is booked, or its project has no marketing entry with a
// superior. Nothing is stored or reserved, so the form can go stale once another booking is made.
Fields Store::exampleBooking(std::string_view prjId, std::string_view propId) const
{
    std::lock_guard lock(m_mutex);
    const DemoData &d = m_world.data();
    std::size_t unit = kNone;
    if (!propId.empty()) {
        unit = m_world.unitById(propId);
        if (unit != kNone && m_world.activeBooking(unit) != kNone)
            unit = kNone;
    } else {
        const std::size_t project = prjId.empty() ? kNone : m_world.projectById(prjId);
        for (std::size_t i = 0; i < d.units.size() && unit == kNone; ++i) {
            if (m_world.activeBooking(i) == kNone && d.units[i].hargaStd > 0
                && (prjId.empty() || d.units[i].project == project))
                unit = i;
        }
    }
    if (unit == kNone)
        return {};
    const Unit &u = d.units[unit];
    const Project &p = d.projects[u.project];
    // Method 42 is preferred, and 6 takes its place when the project does not offer it.
    std::size_t method = m_world.methodById("42");
    if (!m_world.methodInProject(method, u.project))
        method = m_world.methodById("6");
    const PaymentMethod &m = d.methods[method];
    std::size_t marketing = kNone;
    // Looks for the first entry of the project that has a superior, because the form needs that
    // employee's id for kry_id2.
    for (std::size_t i = 0; i < d.marketing.size() && marketing == kNone; ++i) {
        if (d.marketing[i].project == u.project && d.marketing[i].atasan != kNone)
            marketing = i;
    }
    if (marketing == kNone)
        return {};
    const Marketing &mk = d.marketing[marketing];

    const Date tanggal = d.today;
    BookingFigures f;
    // The fixed amount can come up only for a unit named by propId, since the search above skips
    // units without a standard price.
    f.harga = u.hargaStd > 0 ? unitPrice(u, m) : 350'000'000;
    f.tambahan = u.tambahan;
    f.ppnPersen = p.ppn ? 11 : 0;
    // Tax on price plus surcharge, rounded to a whole amount: 350000000 at 11 percent gives
    // 38500000.
    f.ppn = std::llround(static_cast<double>(f.harga + f.tambahan) * f.ppnPersen / 100.0);
    f.bookingFee = p.bookingFee;
    // A fifth of the total, rounded to whole millions: 388500000 gives 77.7 million and so
    // 78000000. It reads total() and therefore stays below the price, surcharge and tax.
    f.uangMuka = static_cast<std::int64_t>(std::llround(static_cast<double>(f.total()) * 0.2 / 1e6)) * 1'000'000;
    f.terminUm = 2;
    f.terminAngsuran = isKpr(m) ? 1 : p.cicilanBertahap;
    const bool kpr = m.id == "42";
    const std::vector<ScheduleRow> rows = computeSchedule(f, tanggal, tanggal + std::chrono::days {14}, kpr);
    // Whole numbers go out without a fraction, as the client writes them.
    auto numberJson = [](double v) { return v == std::floor(v) ? Json(static_cast<std::int64_t>(v)) : Json(v); };
    // Seventeen significant digits are enough for a double to be read back unchanged.
    auto number = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    Json cicilan = Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScheduleRow &r = rows[i];
        Json row;
        // Row numbers start at 1, while the index starts at 0.
        row["bookd_id"] = i + 1;
        row["bookd_termin"] = r.termin;
        row["bookd_jns"] = r.jenis;
        row["bookd_jnsID"] = r.kode;
        row["bookd_tgl_Tempo"] = ymd(r.due);
        row["bookd_persen"] = numberJson(r.persen);
        // The row's amount without its tax, so that bookd_nom and bookd_ppn add up to
        // bookd_subtotal: 11100000 with 1100000 tax gives 10000000.
        row["bookd_nom"] = fixed2(r.jumlah - r.ppn);
        row["bookd_disc"] = "0";
        row["bookd_ppn"] = fixed2(r.ppn);
        row["bookd_bphtb"] = "0";
        row["bookd_subtotal"] = fixed2(r.jumlah);
        // The number is left out for rows whose termin is 0, so such a text runs straight from the
        // kind of payment to the project and unit.
        row["bookd_ket"] = upper(r.jenis) + (r.termin > 0 ? " " + std::to_string(r.termin) : std::string()) + " "
            + upper(p.nama + " " + u.type + " " + u.cluster + " " + u.blok);
        row["mtu_id"] = 1;
        row["ppn_persen"] = numberJson(f.ppnPersen);
        cicilan.push_back(std::move(row));
    }
    const std::int64_t sb = f.total();
    // Form values are all text, so the schedule travels as dumped JSON inside one field. The
    // amounts come from the same figures the schedule was computed from, which keeps the two in
    // step. persen_um is the down payment's share of the total, about 20.08 for 78000000 of
    // 388500000, and is set to 0 for a zero total to avoid the division.
    Fields form = {
        {"company", d.company},
        {"book_id", ""},
        {"book_tgl", ymd(tanggal)},
        {"book_no", m_world.nextBookingNumber(u.project, tanggal)},
        {"prj_id", p.id},
        {"prop_id", u.id},
        {"type_id", u.tpId},
        {"pjns_id", u.spjnsId},
        {"cus_id", ""},
        {"cr_byr", m.id},
        {"book_nom", std::to_string(f.bookingFee)},
        {"book_nom_jual", std::to_string(f.harga)},
        {"book_disc", "0"},
        {"book_ppn", std::to_string(f.ppn)},
        {"book_sisa", "0"},
        {"book_stat", "1"},
        {"tran_jns", "2"},
        {"book_bphtb", "0"},
        {"book_nom_tb", std::to_string(f.tambahan)},
        {"nom_kpr", fixed2(f.sisaAngsuran())},
        {"nom_um", fixed2(f.uangMuka)},
        {"disc_um", "0"},
        {"persen_um", sb != 0 ? number(static_cast<double>(f.uangMuka) * 100.0 / static_cast<double>(sb)) : "0"},
        {"quot_no", ""},
        {"book_ket", "Contoh dari nexora-sim"},
        {"mrk_id", d.employees[mk.employee].id},
        {"book_nom_tl", "0"},
        {"book_nom_view", "0"},
        {"prospek_id", ""},
        {"book_jthtempo", ymd(tanggal + std::chrono::days {14})},
        {"persen_disc", "0"},
        {"res_id", "0"},
        {"status_dok", "0"},
        {"kry_id2", d.employees[mk.atasan].id},
        {"book_exclude", "0"},
        {"book_va", "0"},
        {"book_nom_disc2", "0"},
        {"ppn_persen", number(f.ppnPersen)},
        {"booking_termin_cicilan", cicilan.dump()},
        {"booking_termin_titipan", "[]"},
        {"booking_item_hadiah", "[]"},
        {"konsumen_berkas", "[]"},
        {"cus_nm", "Rudi Hartono"},
        {"cus_identitas", "3201011205850007"},
        {"cus_npwp", ""},
        {"cus_hp", "081298765432"},
        {"cus_mail", "rudi.hartono@gmail.com"},
        {"cus_alm", "Jl. Pajajaran No. 12, Bogor"},
        {"cus_alm_surat", ""},
        {"cus_profesi", "Karyawan Swasta"},
        {"cusp_id", "0"},
        {"cusp_nm", ""},
        {"cusp_telp", ""},
        {"cusp_email", ""},
        {"cusp_status_hub", ""},
        {"cusp_alamat", ""},
        {"book_cancel", "0"},
        {"cus_profesi_desc", "Staf Administrasi"},
        {"book_bphtb2", "0"},
        {"book_notaris", "0"},
        {"book_by_admin", "0"},
        {"book_nom_lain", "0"},
        {"book_nom_lain2", "0"},
        {"book_nom_lain3", "0"},
        {"oldbook_id", ""},
        {"sims_id", ""},
        {"cus_sumber_id", ""},
        {"booking_item_diskon", "[]"},
    };
    return form;
}

} // namespace sim
