/*
 * Generates a complete set of demo records from a seed, a scale and a date, and derives prices and
 * payment schedules from them. generateDemoData runs the add functions in dependency order:
 * projects, tags, methods, units, people, customers, then bookings. Records refer to each other by
 * position in the DemoData vectors, so those vectors must not be reordered afterwards. One random
 * generator is passed through the steps, so an extra draw in one place changes the data made after
 * it. Schedules are not stored: computeSchedule rebuilds them from a booking's figures, and
 * scheduleRows turns them into JSON.
 */
#include "demo_data.h"

#include "rng.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace sim {

namespace {

// Template for one project and its units. Both lists must be non-empty, because addUnits divides
// by their sizes or picks from them. A type is either "building/land" in numbers, such as "36/72",
// or starts with "Ruko" or "Kavling"; other text would make std::stoll throw.
struct ProjectPlan
{
    const char *id;
    const char *kode;
    const char *nama;
    const char *kota;
    bool ppn;
    std::int64_t bookingFee;
    int tenor;
    int blokStyle; // 0 "A-12", 1 "A 12", 2 "A12", 3 "A/12"
    // Multiplied by 400 and the scale: a share of 1.3 at scale 1 gives 520 units.
    double share; // relative number of units
    std::int64_t perM2Bangunan;
    std::int64_t perM2Tanah;
    std::vector<const char *> clusters;
    std::vector<const char *> types;
};

// Order matters: a plan's position is also its project index. addMethods and addPeople use fixed
// positions, so append new plans at the end rather than inserting them.
const std::vector<ProjectPlan> &projectPlans()
{
    static const std::vector<ProjectPlan> plans = {
        {"7",
         "GHR",
         "Green Hill Residence",
         "Bogor",
         true,
         5'000'000,
         24,
         0,
         1.3,
         4'000'000,
         3'000'000,
         {"Anggrek", "Melati", "Kenanga", "Cempaka"},
         {"36/72", "45/90", "54/120", "70/150"}},
        {"8",
         "TAA",
         "Taman Anggrek Asri",
         "Depok",
         true,
         5'000'000,
         36,
         1,
         1.1,
         3'800'000,
         2'600'000,
         {"Dahlia", "Flamboyan", "Teratai"},
         {"36/72", "45/84", "60/120"}},
        {"11",
         "PCD",
         "Puri Cendana",
         "Tangerang",
         false,
         1'000'000,
         12,
         2,
         1.4,
         2'800'000,
         1'200'000,
         {"Cendana 1", "Cendana 2"},
         {"30/60", "36/60"}},
        {"12",
         "BMP",
         "Bukit Mas Permai",
         "Bekasi",
         true,
         10'000'000,
         36,
         3,
         1.0,
         5'000'000,
         4'000'000,
         {"Emerald", "Ruby", "Safir", "Topaz"},
         {"54/120", "70/150", "90/180", "120/200"}},
        {"15",
         "GSA",
         "Graha Sentosa",
         "Karawang",
         true,
         5'000'000,
         24,
         0,
         0.9,
         3'500'000,
         2'200'000,
         {"Sakura", "Tulip"},
         {"36/72", "45/90"}},
        {"16",
         "CLS",
         "Citra Lestari",
         "Cikarang",
         false,
         2'500'000,
         12,
         1,
         1.2,
         3'000'000,
         1'500'000,
         {"Jati", "Mahoni", "Meranti"},
         {"30/60", "36/72"}},
        {"21",
         "RKS",
         "Ruko Sentra Niaga",
         "Bogor",
         true,
         10'000'000,
         24,
         0,
         0.4,
         6'000'000,
         5'000'000,
         {"Niaga"},
         {"Ruko 2 Lt", "Ruko 3 Lt"}},
        {"23",
         "VBI",
         "Villa Bukit Indah",
         "Cianjur",
         true,
         5'000'000,
         36,
         1,
         0.7,
         4'200'000,
         3'200'000,
         {"Pinus", "Cemara"},
         {"45/120", "60/150", "Kavling 150"}},
    };
    return plans;
}

// Two names contain letters outside ASCII, so text handling meets multi-byte characters;
// addCustomers drops those bytes from mail addresses.
const std::vector<const char *> kFirstNames = {
    "Agus",  "Ahmad",  "Andi",  "Anisa",   "Arif",    "Ayu",    "Bambang", "Bayu",     "Citra", "Dani",
    "Dedi",  "Dewi",   "Dian",  "Eka",     "Endang",  "Fajar",  "Fitri",   "Gita",     "Hadi",  "Hendra",
    "Indah", "Intan",  "Joko",  "Kartika", "Lestari", "Lukman", "Maya",    "Muhammad", "Nanda", "Nur",
    "Putri", "Rahmat", "Rina",  "Rizky",   "Sari",    "Siti",   "Sri",     "Taufik",   "Tri",   "Wahyu",
    "Wulan", "Yudi",   "Yusuf", "Zahra",   "Andréas", "Renée",
};

const std::vector<const char *> kLastNames = {
    "Santoso",   "Wijaya",    "Saputra", "Pratama", "Hidayat", "Kurniawan", "Setiawan",   "Lestari",
    "Rahmawati", "Susanto",   "Nugroho", "Purnomo", "Hakim",   "Siregar",   "Nasution",   "Simanjuntak",
    "Harahap",   "Sihombing", "Gunawan", "Halim",   "Tanjung", "Permana",   "Firmansyah", "Maulana",
    "Syahputra", "Utami",     "Wibowo",  "Putra",   "Suryadi", "Ramadhan",
};

const std::vector<const char *> kStreets = {
    "Merdeka",       "Sudirman",   "Diponegoro", "Ahmad Yani", "Gatot Subroto", "Pahlawan",  "Kenari",  "Mawar",
    "Cempaka Putih", "Raya Bogor", "Veteran",    "Siliwangi",  "Pemuda",        "Hasanudin", "Kartini",
};

const std::vector<const char *> kCities = {
    "Bogor", "Depok", "Jakarta Timur", "Jakarta Selatan", "Bekasi", "Tangerang", "Karawang", "Cianjur", "Sukabumi",
};

// The weight is relative to the sum of all weights. Descriptions are picked evenly, so repeated
// empty strings raise the odds of a blank: two of five for the first entry. The list needs at
// least one element.
struct Profession
{
    const char *name;
    int weight;
    std::vector<const char *> desc;
};

const std::vector<Profession> kProfessions = {
    {"Karyawan Swasta", 34, {"Staf Administrasi", "Supervisor Produksi", "Staf IT", "", ""}},
    {"Wiraswasta", 18, {"Pemilik Toko", "Usaha Katering", "Bengkel Motor", ""}},
    {"PNS", 12, {"Staf Kecamatan", "Guru SD", ""}},
    {"Guru", 7, {"Guru SMP", "Guru Honorer", ""}},
    {"Pedagang", 7, {"Pedagang Pasar", ""}},
    {"Ibu Rumah Tangga", 6, {""}},
    {"TNI/Polri", 5, {""}},
    {"Pegawai BUMN", 5, {"Staf Bank", "Teknisi PLN", ""}},
    {"Perawat", 3, {"Perawat RSUD", ""}},
    {"Dokter", 3, {"Dokter Umum", "Dokter Gigi", ""}},
};

const std::vector<const char *> kPhonePrefixes
    = {"0812", "0813", "0821", "0822", "0852", "0853", "0857", "0877", "0878", "0881", "0895", "0896"};

const std::vector<const char *> kRemarks = {"Promo akhir bulan", "KTP pasangan menyusul",  "Konsumen referensi",
                                            "Pameran mal",       "Minta unit hadap timur", "Slip gaji menyusul"};

std::string digits(Rng &rng, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += static_cast<char>('0' + rng.range(0, 9));
    return out;
}

// The width is a minimum, not a limit: padded(7, 5) gives "00007", while a six-digit value keeps
// all six digits. Widths must stay below the buffer size.
std::string padded(std::int64_t value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(value));
    return buf;
}

// Spreadsheet-style letters with no zero digit, hence the shift by one in each round. Row 0 gives
// "A", 25 gives "Z". Row 26 starts as 27, yields "A" with 1 left over, then another "A", so the
// result is "AA".
std::string rowLetters(std::size_t row)
{
    std::string letters;
    ++row;
    while (row > 0) {
        --row;
        letters.insert(letters.begin(), static_cast<char>('A' + row % 26));
        row /= 26;
    }
    return letters;
}

// Row 1 and number 5 give "B-5", "B 5", "B5" or "B/5" for styles 0 to 3. Unknown styles fall back
// to the dash.
std::string blokName(int style, std::size_t row, std::size_t number)
{
    const std::string letters = rowLetters(row);
    switch (style) {
    case 1:
        return letters + " " + std::to_string(number);
    case 2:
        return letters + std::to_string(number);
    case 3:
        return letters + "/" + std::to_string(number);
    default:
        return letters + "-" + std::to_string(number);
    }
}

// Rounds to the nearest multiple of unit, with halves going away from zero: 2,500,000 to a unit of
// 1,000,000 gives 3,000,000.
std::int64_t roundTo(double value, std::int64_t unit)
{
    return static_cast<std::int64_t>(std::llround(value / static_cast<double>(unit))) * unit;
}

// Picks an index with a probability proportional to its weight. With weights 50, 28, 14 and a roll
// of 60, the first entry takes 50 off, and the remaining 10 is below 28, so index 1 is chosen. The
// weights must not be negative and their sum must be above zero.
std::size_t weighted(Rng &rng, const std::vector<int> &weights)
{
    int sum = 0;
    for (int w : weights)
        sum += w;
    int roll = static_cast<int>(rng.range(0, sum - 1));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (roll < weights[i])
            return i;
        roll -= weights[i];
    }
    return weights.size() - 1;
}

std::string personName(Rng &rng)
{
    const std::string first = rng.pick(kFirstNames);
    if (rng.chance(8))
        return first;
    return first + " " + rng.pick(kLastNames);
}

std::string phone(Rng &rng)
{
    return std::string(rng.pick(kPhonePrefixes)) + digits(rng, rng.chance(70) ? 8 : 7);
}

// Keeps the order of the plans, because addUnits stores a plan's position as the unit's project
// index.
void addProjects(DemoData &d)
{
    for (const ProjectPlan &plan : projectPlans()) {
        Project p;
        p.id = plan.id;
        p.kode = plan.kode;
        p.nama = plan.nama;
        p.kota = plan.kota;
        p.ppn = plan.ppn;
        p.bookingFee = plan.bookingFee;
        p.cicilanBertahap = plan.tenor;
        d.projects.push_back(std::move(p));
    }
}

// Each id equals its position in the list, which keeps the bare numbers that addUnits pushes into
// u.tags unambiguous. Tags 0 and 7 share the name "-" and differ in colour.
void addTags(DemoData &d)
{
    d.tags = {
        {"0", "-", "#9E9E9E"},           {"1", "Hook", "#FB8C00"},
        {"2", "Dekat Taman", "#43A047"}, {"3", "Promo Ramadhan", "#E53935"},
        {"4", "Siap Huni", "#1E88E5"},   {"5", "Inden", "#8E24AA"},
        {"6", "View Gunung", "#00897B"}, {"7", "-", "#BDBDBD"},
    };
}

// Must run after addProjects, whose count fills the list of all projects. The first two methods
// cover every project, so addBookings has something to draw from wherever a booking lands.
void addMethods(DemoData &d)
{
    const std::size_t n = d.projects.size();
    std::vector<std::size_t> all(n);
    for (std::size_t i = 0; i < n; ++i)
        all[i] = i;
    auto without = [&](std::size_t skip) {
        std::vector<std::size_t> v;
        for (std::size_t i : all) {
            if (i != skip)
                v.push_back(i);
        }
        return v;
    };
    // The number after the project list is the price factor in thousandths that unitPrice applies:
    // 950 turns 500,000,000 into 475,000,000. The project lists hold positions, not project ids.
    d.methods = {
        {"42", "KPR", "KPR Bank", all, 1000, "120", "Bank BTN"},
        {"6", "Cash Bertahap", "Tunai Bertahap", all, 1050, "", "bulan"},
        {"43", "Cash Keras", "", without(2), 950, "3", ""},
        {"7", "KPR Syariah", "KPR Syariah (BSI)", {0, 1, 3, 5}, 1020, "180", "Bank Syariah Indonesia"},
        {"12", "Inhouse", "", {0, 3}, 1150, "60", "bulan"},
        {"44", "Tukar Tambah", "Tukar Tambah Unit", {3}, 1000, "0", ""},
    };
}

void addUnits(DemoData &d, Rng &rng, double scale)
{
    static const std::vector<const char *> hadap = {"Utara", "Selatan", "Timur", "Barat"};
    // Shared by all projects, so the same type text gets the same tpId wherever it occurs.
    std::map<std::string, std::string> typeIds;
    std::int64_t nextId = 20001;
    const auto &plans = projectPlans();
    for (std::size_t p = 0; p < plans.size(); ++p) {
        const ProjectPlan &plan = plans[p];
        // The minimum of 4 matches the longest cluster list, so each cluster gets a unit even at a
        // tiny scale.
        const auto count = static_cast<std::size_t>(std::max(4.0, std::round(400.0 * scale * plan.share)));
        const std::size_t clusters = plan.clusters.size();
        for (std::size_t i = 0; i < count; ++i) {
            Unit u;
            u.id = std::to_string(nextId++);
            u.project = p;
            u.cluster = plan.clusters[i % clusters];
            const std::size_t inCluster = i / clusters;
            // Units are dealt to the clusters in turn, 20 to a row. In a project with four
            // clusters, unit 85 goes to the second cluster as its number 21 counted from zero,
            // which is row B, number 2. Numbering restarts in each cluster, so a blok is unique
            // only together with its project and cluster.
            u.blok = blokName(plan.blokStyle, inCluster / 20, inCluster % 20 + 1);
            u.type = plan.types[rng.index(plan.types.size())];
            // The candidate id is computed before the insertion, so new types get 1, 2, 3 in order
            // of first appearance. For a known type emplace discards the candidate and returns the
            // existing entry.
            auto [it, inserted] = typeIds.emplace(u.type, std::to_string(typeIds.size() + 1));
            u.tpId = it->second;
            std::int64_t luasB = 0;
            std::int64_t luasT = 0;
            if (u.type.rfind("Ruko", 0) == 0) {
                u.spjnsId = "2";
                u.pjnsNm = "Ruko";
                luasB = u.type == "Ruko 2 Lt" ? 120 : 180;
                luasT = 75;
            } else if (u.type.rfind("Kavling", 0) == 0) {
                // Land without a building: luasB stays 0, so only the land rate counts in the
                // price.
                u.spjnsId = "3";
                u.pjnsNm = "Kavling";
                luasT = 150;
            } else {
                u.spjnsId = "1";
                u.pjnsNm = "Rumah";
                const auto slash = u.type.find('/');
                luasB = std::stoll(u.type.substr(0, slash));
                luasT = std::stoll(u.type.substr(slash + 1));
            }
            // One roll sets the subcategory: below 12 Hook, 12 to 26 "-", 27 to 31 Premium, the
            // rest Standar. A Kavling that rolls below 12 falls through to "-", so it never
            // becomes a Hook.
            const int roll = static_cast<int>(rng.range(0, 99));
            if (roll < 12 && u.spjnsId != "3") {
                u.subkategoriId = "2";
                u.subkategori = "Hook";
                // Adds 8 to 32 to the land area. This has to happen before the price is computed,
                // so that the extra land raises hargaStd; tambahan is a separate surcharge on top.
                luasT += rng.range(1, 4) * 8;
                u.tambahan = rng.chance(50) ? 15'000'000 : 25'000'000;
                u.tags.push_back(1);
            } else if (roll < 27) {
                u.subkategoriId = "0";
                u.subkategori = "-";
            } else if (roll < 32) {
                u.subkategoriId = "3";
                u.subkategori = "Premium";
            } else {
                u.subkategoriId = "1";
                u.subkategori = "Standar";
            }
            u.luasB = std::to_string(luasB);
            u.luasT = std::to_string(luasT);
            if (rng.chance(20))
                u.tags.push_back(2);
            if (rng.chance(10))
                u.tags.push_back(3);
            // Tag 5 is tried only when tag 4 was not given, so a unit never has both.
            if (rng.chance(15))
                u.tags.push_back(4);
            else if (rng.chance(10))
                u.tags.push_back(5);
            if (rng.chance(4))
                u.tags.push_back(6);
            if (rng.chance(3))
                u.tags.push_back(0);
            if (rng.chance(2))
                u.tags.push_back(7);
            u.hadap = rng.pick(hadap);
            // A unit that misses this branch keeps the default hargaStd; figuresFor uses a fixed
            // amount when that is not above zero.
            if (!rng.chance(1)) {
                const double value = static_cast<double>(luasB * plan.perM2Bangunan + luasT * plan.perM2Tanah);
                // Varies the price by up to 5 percent either way. A 36/72 unit at rates of
                // 4,000,000 and 3,000,000 is worth 360,000,000; a factor of 1.02 gives
                // 367,200,000, stored as 367,000,000.
                u.hargaStd = roundTo(value * (0.95 + static_cast<double>(rng.range(0, 10)) / 100.0), 1'000'000);
            }
            d.units.push_back(std::move(u));
        }
    }
}

void addPeople(DemoData &d, Rng &rng, double scale, const Passwords &passwords)
{
    // Appends an employee and returns the position, not the id. Positions stay valid while the
    // vector grows, which references would not. The body reads e.id, e.nama and e.jabatan because
    // the parameters have already been moved from.
    auto employee = [&](std::string id, std::string nama, std::string jabatan) {
        Employee e;
        e.id = std::move(id);
        e.nama = std::move(nama);
        e.jabatan = std::move(jabatan);
        e.kryJbt = e.jabatan;
        e.nik = "EMP" + e.id;
        e.hp = phone(rng);
        std::string mail = lower(e.nama);
        std::replace(mail.begin(), mail.end(), ' ', '.');
        e.email = mail + "@qirana.co.id";
        d.employees.push_back(std::move(e));
        return d.employees.size() - 1;
    };

    const std::size_t kasir = employee("1001", "Siti Rahmawati", "Kasir Proyek");
    const std::size_t admin = employee("1002", "Budi Santoso", "Manajer Operasional");
    const std::size_t marketingUser = employee("1003", "Andi Pratama", "Marketing");
    const std::size_t dewi = employee("1004", "Dewi Lestari", "");
    // An irregular row on purpose of the data: jabatan is empty and flagged as null, and the post
    // appears only in kryJbt, with spaces at both ends.
    d.employees[dewi].jabNull = true;
    d.employees[dewi].kryJbt = "  Kasir  ";
    employee("1005", "Rina Marlina", "Kasir Kantor Pusat");
    employee("1006", "Hendra Wijaya", "Manajer Marketing");
    employee("1007", "Yuni Astuti", "Staf Legal");
    employee("1008", "Agus Salim", "Staf Keuangan");

    // The third value is the position returned by employee(), so the employees must be added
    // first.
    d.accounts = {
        {"kasir", passwords.kasir, kasir, "3", "Kasir", "12"},
        {"admin", passwords.admin, admin, "1", "administrator", "2"},
        {"marketing", passwords.marketing, marketingUser, "5", "Marketing", "31"},
    };

    d.groups = {"Tim Elang", "Tim Rajawali", "Tim Garuda", "Inhouse", "Agen Properti", "Freelance"};

    // Coordinators count up from 1101 and marketing staff from 1201. At two coordinators per
    // project the first block holds 50 projects before the ids would meet.
    std::int64_t nextCoordinator = 1101;
    std::int64_t nextMarketing = 1201;
    // Grows with the square root of the scale: 10 per project at scale 1, 12 at scale 4. The clamp
    // keeps a negative scale out of sqrt.
    const auto perProject = static_cast<std::size_t>(8 + std::lround(2.0 * std::sqrt(std::max(scale, 0.0))));
    for (std::size_t p = 0; p < d.projects.size(); ++p) {
        std::vector<std::size_t> coordinators;
        for (int c = 0; c < 2; ++c)
            coordinators.push_back(
                employee(std::to_string(nextCoordinator++), personName(rng), "Koordinator Marketing"));
        // Adds a marketing row for an existing employee. A superior comes from this project's own
        // two coordinators; rows without one get an atasanForm from 0 to 2 instead.
        auto addMarketing = [&](std::size_t emp) {
            Marketing m;
            m.employee = emp;
            m.project = p;
            m.group = rng.pick(d.groups);
            if (rng.chance(85)) {
                m.atasan = coordinators[rng.index(coordinators.size())];
            } else {
                m.atasanForm = static_cast<int>(rng.range(0, 2));
            }
            d.marketing.push_back(m);
        };
        // The employee behind the marketing login gets a row in each of the first two projects, so
        // one employee can have several marketing rows.
        if (p < 2)
            addMarketing(marketingUser);
        for (std::size_t k = 0; k < perProject; ++k)
            addMarketing(employee(std::to_string(nextMarketing++), personName(rng),
                                  rng.chance(80) ? "Marketing" : "Marketing Freelance"));
    }
}

// Creates at least 20 customers, 4000 at scale 1. Projects are drawn by their unit counts, and the
// number in kode runs separately for each project, starting at 00001.
void addCustomers(DemoData &d, Rng &rng, double scale, const std::vector<int> &projectWeights)
{
    static const std::vector<const char *> regions = {"3201", "3271", "3276", "3603", "3216", "3175", "3174"};
    const auto count = static_cast<std::size_t>(std::max(20.0, std::round(4000.0 * scale)));
    std::vector<int> professionWeights;
    for (const Profession &p : kProfessions)
        professionWeights.push_back(p.weight);
    std::vector<std::int64_t> perProject(d.projects.size(), 0);
    d.customers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Customer c;
        c.id = std::to_string(50001 + i);
        c.project = weighted(rng, projectWeights);
        c.kode = "C" + d.projects[c.project].kode + padded(++perProject[c.project], 5);
        c.nama = personName(rng);
        // Stopping at day 28 keeps the date valid in every month.
        const int day = static_cast<int>(rng.range(1, 28));
        const int month = static_cast<int>(rng.range(1, 12));
        const int year = static_cast<int>(rng.range(1962, 2001));
        const bool female = rng.chance(50);
        // Builds 16 digits: region, two-digit subregion, day, month, two-digit year and a serial.
        // Women have 40 added to the day, so region 3201, subregion 05, born 17 August 1990,
        // serial 12 gives 3201055708900012.
        c.identitas = std::string(rng.pick(regions)) + padded(rng.range(1, 40), 2) + padded(day + (female ? 40 : 0), 2)
            + padded(month, 2) + padded(year % 100, 2) + padded(rng.range(1, 9999), 4);
        c.tglLahir = padded(year, 4) + "-" + padded(month, 2) + "-" + padded(day, 2);
        // Either branch sets at least one number: a landline alone, or a mobile with an occasional
        // landline.
        if (rng.chance(8)) {
            c.telp = "021-" + digits(rng, 7);
        } else {
            c.hp = phone(rng);
            if (rng.chance(20))
                c.telp = "021-" + digits(rng, 7);
        }
        if (rng.chance(70)) {
            std::string mail = lower(c.nama);
            std::replace(mail.begin(), mail.end(), ' ', '.');
            // Drops every byte of a multi-byte UTF-8 character, since all of them have the high
            // bit set. "Andréas" thus ends up as "andras".
            mail.erase(std::remove_if(mail.begin(), mail.end(), [](char ch) { return (ch & 0x80) != 0; }), mail.end());
            c.mail = mail + std::to_string(rng.range(1, 99)) + (rng.chance(70) ? "@gmail.com" : "@yahoo.co.id");
        }
        c.alm = "Jl. " + std::string(rng.pick(kStreets)) + " No. " + std::to_string(rng.range(1, 180)) + ", "
            + rng.pick(kCities);
        // Of ten rolls, six repeat the home address, three leave the postal address empty and one
        // makes up a different one.
        const int surat = static_cast<int>(rng.range(0, 9));
        c.almSurat = surat < 6 ? c.alm
            : surat < 9        ? std::string()
                        : "Jl. " + std::string(rng.pick(kStreets)) + " No. " + std::to_string(rng.range(1, 90)) + ", "
                + rng.pick(kCities);
        if (rng.chance(50))
            c.npwp = digits(rng, 2) + "." + digits(rng, 3) + "." + digits(rng, 3) + "." + digits(rng, 1) + "-"
                + digits(rng, 3) + "." + digits(rng, 3);
        const Profession &prof = kProfessions[weighted(rng, professionWeights)];
        c.profesi = prof.name;
        c.profesiDesc = prof.desc[rng.index(prof.desc.size())];
        d.customers.push_back(std::move(c));
    }
}

// Draws the money side of a booking. The order counts: the discount is taken from price plus
// surcharge, ppn from the discounted sum, and the down payment from the total after all of these
// are set.
BookingFigures figuresFor(Rng &rng, const Unit &unit, const Project &project, const PaymentMethod &method)
{
    BookingFigures f;
    f.harga = unit.hargaStd > 0 ? unitPrice(unit, method) : 350'000'000;
    f.tambahan = unit.tambahan;
    if (rng.chance(40))
        f.diskon = roundTo(static_cast<double>(f.harga + f.tambahan) * static_cast<double>(rng.range(1, 5)) / 100.0,
                           100'000);
    f.ppnPersen = project.ppn ? 11 : 0;
    // 400,000,000 plus 15,000,000 surcharge minus 15,000,000 discount leaves 400,000,000, so 11
    // percent gives 44,000,000.
    f.ppn = std::llround(static_cast<double>(f.harga + f.tambahan - f.diskon) * f.ppnPersen / 100.0);
    if (rng.chance(10))
        f.biayaLain = 2'500'000;
    f.bookingFee = project.bookingFee;
    f.feeTermasuk = rng.chance(85);
    const double total = static_cast<double>(f.total());
    // The same two ids as in isKpr; keep both places in step, because computeSchedule relies on
    // isKpr to give these methods a single credit row.
    if (method.id == "42" || method.id == "7") {
        f.uangMuka = roundTo(total * static_cast<double>(rng.range(10, 30)) / 100.0, 1'000'000);
        f.terminUm = static_cast<int>(rng.range(1, 3));
        f.terminAngsuran = 1;
    } else if (method.id == "43" || method.id == "44") {
        f.uangMuka = roundTo(total * static_cast<double>(rng.range(30, 50)) / 100.0, 1'000'000);
        f.terminUm = 1;
        f.terminAngsuran = 3;
    } else {
        f.uangMuka = roundTo(total * static_cast<double>(rng.range(20, 30)) / 100.0, 1'000'000);
        f.terminUm = static_cast<int>(rng.range(1, 4));
        f.terminAngsuran = method.id == "12" ? 60 : project.cicilanBertahap;
    }
    if (rng.chance(10))
        f.diskonUm = rng.range(1, 5) * 1'000'000;
    // A fee can count towards the down payment only if enough of it is left. With 14,000,000 down,
    // 5,000,000 off and a fee of 10,000,000 the rest would be -1,000,000, so the fee is kept out
    // and the schedule splits 9,000,000. This needs diskonUm to be final.
    if (f.feeTermasuk && f.uangMuka - f.diskonUm - f.bookingFee < 0)
        f.feeTermasuk = false;
    return f;
}

// Groups units, customers, marketing rows and methods by project first, so that each booking is
// drawn from lists of one project. pool holds the units that can still be booked and shrinks as
// bookings take them.
void addBookings(DemoData &d, Rng &rng, double scale, const std::vector<int> &projectWeights)
{
    const auto count = static_cast<std::size_t>(std::max(10.0, std::round(3000.0 * scale)));
    std::vector<std::vector<std::size_t>> pool(d.projects.size());
    for (std::size_t i = 0; i < d.units.size(); ++i)
        pool[d.units[i].project].push_back(i);
    std::vector<std::vector<std::size_t>> customersOf(d.projects.size());
    for (std::size_t i = 0; i < d.customers.size(); ++i)
        customersOf[d.customers[i].project].push_back(i);
    std::vector<std::vector<std::size_t>> marketingOf(d.projects.size());
    for (std::size_t i = 0; i < d.marketing.size(); ++i)
        marketingOf[d.marketing[i].project].push_back(i);
    std::vector<std::vector<std::size_t>> methodsOf(d.projects.size());
    std::vector<std::vector<int>> methodWeights(d.projects.size());
    for (std::size_t m = 0; m < d.methods.size(); ++m) {
        // Relative weights that need not add up to 100, because a project offers only some of the
        // methods. methodsOf and methodWeights are filled together, so an index drawn from one
        // fits the other.
        const int weight = d.methods[m].id == "42" ? 50
            : d.methods[m].id == "6"               ? 28
            : d.methods[m].id == "43"              ? 14
                                                   : 3;
        for (std::size_t p : d.methods[m].projects) {
            methodsOf[p].push_back(m);
            methodWeights[p].push_back(weight);
        }
    }

    std::vector<int> ages(count);
    for (int &age : ages)
        age = static_cast<int>(rng.range(0, 1095));
    // Oldest first, so booking ids and the monthly numbers rise with the booking date.
    std::sort(ages.begin(), ages.end(), std::greater<>());

    // Repeating a name raises its share: three of the six entries are the same user. Two of the
    // names have no entry in d.accounts.
    static const std::vector<const char *> users = {"kasir", "kasir", "kasir", "rina.marlina", "dewi.kasir", "admin"};
    std::map<std::pair<std::size_t, std::string>, int> counters;
    d.bookings.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t p = weighted(rng, projectWeights);
        // When a project has no units left, the next one is tried, wrapping round at the end. If a
        // full round finds none, the loop ends early with fewer bookings than count.
        for (std::size_t tries = 0; pool[p].empty() && tries < d.projects.size(); ++tries)
            p = (p + 1) % d.projects.size();
        if (pool[p].empty())
            break;
        Booking b;
        b.id = std::to_string(100001 + k);
        b.project = p;
        const std::size_t slot = rng.index(pool[p].size());
        b.unit = pool[p][slot];
        const int age = ages[k];
        b.tanggal = d.today - std::chrono::days {age};
        b.jatuhTempo = b.tanggal + std::chrono::days {14};
        // The mix of cancel codes depends on age. Past 120 days code 2 dominates with 64 of 100
        // rolls, at 30 days or less code 0 does with 80, and code 3 does not occur in that
        // youngest group.
        const int roll = static_cast<int>(rng.range(0, 99));
        if (age > 120)
            b.cancel = roll < 8 ? 0 : roll < 28 ? 1 : roll < 92 ? 2 : 3;
        else if (age > 30)
            b.cancel = roll < 45 ? 0 : roll < 65 ? 1 : roll < 97 ? 2 : 3;
        else
            b.cancel = roll < 80 ? 0 : roll < 92 ? 1 : 2;
        // Code 1 leaves the unit in the pool, so it can be booked again. Otherwise the last entry
        // overwrites the used slot and the tail is dropped, which avoids shifting the list; the
        // pool's order carries no meaning.
        if (b.cancel != 1) {
            pool[p][slot] = pool[p].back();
            pool[p].pop_back();
        }
        // A project without customers borrows those of the first project.
        const auto &customers = customersOf[p].empty() ? customersOf[0] : customersOf[p];
        b.customer = customers.empty() ? 0 : customers[rng.index(customers.size())];
        if (!marketingOf[p].empty()) {
            b.marketing = marketingOf[p][rng.index(marketingOf[p].size())];
            const std::size_t atasan = d.marketing[b.marketing].atasan;
            if (atasan != kNone)
                b.koordinatorId = d.employees[atasan].id;
        }
        b.method = methodsOf[p][weighted(rng, methodWeights[p])];
        b.fig = figuresFor(rng, d.units[b.unit], d.projects[p], d.methods[b.method]);
        const std::string month = yymm(b.tanggal);
        // Counts per project and month, so the third booking of a project in a month ends in 0003.
        const int seq = ++counters[{p, month}];
        b.nomor = d.projects[p].kode + "/" + month + "/" + padded(seq, 4);
        if (rng.chance(20))
            b.ket = rng.pick(kRemarks);
        b.usrNm = rng.pick(users);
        b.createdAt = ymd(b.tanggal) + " " + padded(rng.range(8, 16), 2) + ":" + padded(rng.range(0, 59), 2) + ":"
            + padded(rng.range(0, 59), 2);
        d.bookings.push_back(std::move(b));
    }
}

} // namespace

// The steps must keep this order, since each reads vectors filled by earlier ones.
DemoData generateDemoData(std::uint64_t seed, double scale, Date today, const Passwords &passwords)
{
    DemoData d;
    d.seed = seed;
    d.scale = scale;
    d.today = today;
    Rng rng(mixSeed(seed, 0x5a17));
    addProjects(d);
    addTags(d);
    addMethods(d);
    addUnits(d, rng, scale);
    addPeople(d, rng, scale, passwords);
    // Weights come from the units actually created, so customers and bookings spread over the
    // projects in proportion to their size.
    std::vector<int> projectWeights(d.projects.size(), 0);
    for (const Unit &u : d.units)
        ++projectWeights[u.project];
    addCustomers(d, rng, scale, projectWeights);
    addBookings(d, rng, scale, projectWeights);
    return d;
}

// Applies the method's factor and rounds to 100,000. A standard price of 367,000,000 at 1050 gives
// 385,350,000, which rounds up to 385,400,000.
std::int64_t unitPrice(const Unit &unit, const PaymentMethod &method)
{
    return roundTo(static_cast<double>(unit.hargaStd) * method.hargaPermil / 1000.0, 100'000);
}

// Nothing is stored: the answer is hashed from the seed, unit id and method id, so it repeats for
// the same inputs. The generator does not consult it, so a booking can exist for a pair that has
// no price here.
bool hasPrice(std::uint64_t seed, const Unit &unit, const PaymentMethod &method)
{
    // Mortgage prices are always set up; the others miss a few units.
    return method.id == "42" || mixSeed(seed, hashText(unit.id + "/" + method.id)) % 100 >= 3;
}

bool isKpr(const PaymentMethod &method)
{
    return method.id == "42" || method.id == "7";
}

// Lists the payments in order: booking fee, down payment parts, then instalments or one credit
// row. Amounts include ppn, and each row's share of it is worked out in a second pass, once the
// last row is known.
std::vector<ScheduleRow> computeSchedule(const BookingFigures &f, Date tanggal, Date jatuhTempo, bool kpr)
{
    std::vector<ScheduleRow> rows;
    if (f.feeTermasuk && f.bookingFee > 0)
        rows.push_back({0, "Booking Fee", "71", tanggal, f.bookingFee, 0, 0});
    // Splits an amount without losing the remainder: 10,000,000 in 3 parts gives 3,333,333 twice
    // and 3,333,334 last. Raising n to at least 1 avoids a division by zero.
    auto split = [](std::int64_t amount, int n) {
        n = std::max(n, 1);
        std::vector<std::int64_t> parts(static_cast<std::size_t>(n), amount / n);
        parts.back() = amount - amount / n * (n - 1);
        return parts;
    };
    // Carried through both loops, so instalments start one month after the last down payment part,
    // or on jatuhTempo if there is none.
    Date due = jatuhTempo;
    // A fee that counts towards the down payment already has its own row, so it is taken off here:
    // 50,000,000 minus 2,000,000 discount minus 5,000,000 fee leaves 43,000,000.
    const std::int64_t sisaUm = f.uangMuka - f.diskonUm - (f.feeTermasuk ? f.bookingFee : 0);
    if (sisaUm > 0) {
        for (std::int64_t part : split(sisaUm, f.terminUm)) {
            rows.push_back({0, "Uang Muka", "83", due, part, 0, 0});
            due = addMonths(due, 1);
        }
    }
    if (f.sisaAngsuran() > 0) {
        for (std::int64_t part : split(f.sisaAngsuran(), kpr ? 1 : f.terminAngsuran)) {
            rows.push_back({0, kpr ? "Plafon Kredit" : "Angsuran", kpr ? "80" : "69", due, part, 0, 0});
            due = addMonths(due, 1);
        }
    }
    const std::int64_t total = f.total();
    // Rounded shares may not add up, so the last row takes what is left and the sum equals f.ppn
    // exactly. For a total of 444,000,000 with 44,000,000 ppn, a row of 111,000,000 that is not
    // last gets 11,000,000.
    std::int64_t ppnLeft = f.ppn;
    int counter = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ScheduleRow &r = rows[i];
        // The fee row is number 0; the rest count on across both kinds, so a fee, two down payment
        // parts and one credit row become 0, 1, 2, 3.
        r.termin = r.kode == "71" ? 0 : ++counter;
        if (i + 1 == rows.size())
            r.ppn = ppnLeft;
        else if (total != 0)
            r.ppn
                = std::llround(static_cast<double>(r.jumlah) * static_cast<double>(f.ppn) / static_cast<double>(total));
        ppnLeft -= r.ppn;
        r.persen = total != 0 ? static_cast<double>(r.jumlah) * 100.0 / static_cast<double>(total) : 0.0;
    }
    return rows;
}

Json scheduleRows(const Booking &b, const Unit &unit, const Project &project, const PaymentMethod &method, Date today)
{
    const std::vector<ScheduleRow> rows = computeSchedule(b.fig, b.tanggal, b.jatuhTempo, isKpr(method));
    const std::string unitText = upper(project.nama + " " + unit.type + " " + unit.cluster + " " + unit.blok);
    // Irregularities hang on a hash of the booking id instead of a random draw, so the same
    // booking shows the same ones on every call.
    const std::uint64_t quirk = hashText(b.id);
    Json out = Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScheduleRow &r = rows[i];
        char persenText[32];
        std::snprintf(persenText, sizeof persenText, "%.4f", r.persen);
        std::string ket = upper(r.jenis);
        if (r.termin > 0)
            ket += " " + std::to_string(r.termin);
        ket += " " + unitText;
        // A row counts as paid once it is due, except for roughly one in ten picked by the hash.
        // Code 1 bookings have no paid rows. A later today can turn more rows to paid without any
        // stored change.
        const bool paid = b.cancel != 1 && r.due <= today && (mixSeed(quirk, i) % 10) != 0;
        Json row;
        // Two digits are set aside for the row: booking 100001 starts at 10000101. Generated
        // bookings need at most 65 rows: the fee, 4 down payment parts and 60 instalments.
        row["bookd_id"] = std::to_string(std::stoll(b.id) * 100 + static_cast<long long>(i) + 1);
        row["book_id"] = b.id;
        row["bookd_termin"] = std::to_string(r.termin);
        row["bookd_jns"] = r.jenis;
        row["bookd_jnsID"] = r.kode;
        row["bookd_tgl_Tempo"] = ymd(r.due);
        row["bookd_persen"] = persenText;
        // The amount without ppn; bookd_ppn holds the rest, and together they give r.jumlah.
        row["bookd_nom"] = fixed2(r.jumlah - r.ppn);
        row["bookd_disc"] = "0.00";
        row["bookd_ppn"] = fixed2(r.ppn);
        // Records migrated from the old system carry the total under another spelling.
        if (quirk % 20 == 3) {
            // Both spellings are sent, the usual one holding zero. The test uses only the
            // booking's hash, so it affects all rows of a booking alike, and it never coincides
            // with the reversal below, which needs a different last digit.
            row["bookd_subtotal"] = "0.00";
            row["bookd_subTotal"] = fixed2(r.jumlah);
        } else {
            row["bookd_subtotal"] = fixed2(r.jumlah);
        }
        row["bookd_ket"] = ket;
        row["mtu_id"] = "1";
        row["bookd_status"] = paid ? "Lunas" : "Belum Lunas";
        out.push_back(std::move(row));
    }
    // Rows edited after entry come back in id order, not in instalment order.
    if (quirk % 10 == 7 && out.size() > 2)
        std::reverse(out.begin(), out.end());
    return out;
}

} // namespace sim
