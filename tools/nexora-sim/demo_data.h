#pragma once

#include "util.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Project
{
    std::string id;
    std::string kode; // prefix of the booking numbers
    std::string nama;
    std::string kota;
    bool ppn = true; // subsidised housing carries no VAT
    std::int64_t bookingFee = 0;
    int cicilanBertahap = 24;
};

struct Tag
{
    std::string id;
    std::string title;
    std::string color;
};

struct Unit
{
    std::string id;
    std::size_t project = 0;
    std::string spjnsId;
    std::string pjnsNm;
    std::string tpId;
    std::string type;
    std::string cluster;
    std::string blok;
    std::string luasB;
    std::string luasT;
    std::string subkategoriId;
    std::string subkategori;
    std::string hadap;
    std::vector<std::size_t> tags;
    std::int64_t hargaStd = 0;
    std::int64_t tambahan = 0;
};

struct PaymentMethod
{
    std::string id;
    std::string nama;
    std::string label; // empty: the member is left out, as for older settings
    std::vector<std::size_t> projects;
    int hargaPermil = 1000; // price relative to the unit's standard price
    std::string tenor; // cons_add3
    std::string keterangan; // cons_add4
};

struct Employee
{
    std::string id;
    std::string nama;
    std::string nik;
    std::string jabatan; // jab_nm; empty with jabNull for records that only have kry_jbt
    bool jabNull = false;
    std::string kryJbt;
    std::string hp;
    std::string email;
};

struct Marketing
{
    std::size_t employee = 0;
    std::size_t project = 0;
    std::string group;
    std::size_t atasan = kNone; // employee index of the coordinator
    int atasanForm = 0; // how a missing coordinator is written: 0 "", 1 "0", 2 null
};

struct Customer
{
    std::string id;
    std::string kode;
    std::string nama;
    std::string identitas;
    std::string hp;
    std::string telp;
    std::string mail;
    std::string alm;
    std::string npwp;
    std::string profesi;
    std::string profesiDesc;
    std::string almSurat;
    std::string tglLahir;
    std::size_t project = 0;
};

// Money figures of a booking, named as in the booking request.
struct BookingFigures
{
    std::int64_t harga = 0; // book_nom_jual
    std::int64_t tambahan = 0; // book_nom_tb
    std::int64_t diskon = 0; // book_disc
    std::int64_t ppn = 0; // book_ppn
    double ppnPersen = 0; // ppn_persen
    std::int64_t biayaLain = 0; // book_nom_disc2
    std::int64_t uangMuka = 0; // nom_um
    std::int64_t diskonUm = 0; // disc_um
    std::int64_t bookingFee = 0; // book_nom
    bool feeTermasuk = true; // book_exclude "0"
    int terminUm = 1;
    int terminAngsuran = 1;

    std::int64_t total() const { return harga + tambahan + ppn - diskon + biayaLain; }
    std::int64_t sisaAngsuran() const { return total() - uangMuka; }
};

struct Booking
{
    std::string id;
    std::string nomor;
    std::size_t project = 0;
    std::size_t unit = 0;
    std::size_t customer = 0;
    std::size_t marketing = kNone; // index into DemoData::marketing
    std::string koordinatorId;
    std::size_t method = 0;
    Date tanggal {};
    Date jatuhTempo {};
    int cancel = 0; // book_cancel: 0 booking, 1 batal, 2 kontrak, 3 peralihan
    BookingFigures fig;
    std::string ket;
    std::string usrNm;
    std::string createdAt;
    // Only bookings made through Booking/create carry these; the history's
    // schedules are derived from the figures when asked for.
    bool created = false;
    Json cicilan;
    Json titipan;
    Json hadiah;
};

struct Account
{
    std::string username;
    std::string password;
    std::size_t employee = 0;
    std::string rolId;
    std::string rolNm;
    std::string usrId;
};

struct DemoData
{
    std::string company = "QTN";
    std::string perusahaan = "PT Qirana Tata Nusantara";
    Date today {};
    std::uint64_t seed = 1;
    double scale = 1;
    std::vector<Project> projects;
    std::vector<Tag> tags;
    std::vector<Unit> units;
    std::vector<PaymentMethod> methods;
    std::vector<Employee> employees;
    std::vector<Marketing> marketing;
    std::vector<std::string> groups;
    std::vector<Customer> customers;
    std::vector<Booking> bookings;
    std::vector<Account> accounts;
};

struct Passwords
{
    std::string kasir = "kasir123";
    std::string admin = "admin123";
    std::string marketing = "marketing123";
};

DemoData generateDemoData(std::uint64_t seed, double scale, Date today, const Passwords &passwords);

// Price of a unit under a payment method, and whether one is set up at all
// (some combinations have none, as in a real price list).
std::int64_t unitPrice(const Unit &unit, const PaymentMethod &method);
bool hasPrice(std::uint64_t seed, const Unit &unit, const PaymentMethod &method);

struct ScheduleRow
{
    int termin = 0;
    std::string jenis;
    std::string kode;
    Date due {};
    std::int64_t jumlah = 0;
    std::int64_t ppn = 0;
    double persen = 0;
};

// Booking fee, down payment instalments, then instalments or one mortgage
// amount; VAT spread over the rows with the remainder on the last one.
std::vector<ScheduleRow> computeSchedule(const BookingFigures &figures, Date tanggal, Date jatuhTempo, bool kpr);
bool isKpr(const PaymentMethod &method);

// The payment schedule of a history booking as Nexora stores it: booking fee,
// down payment instalments, then instalments or one mortgage amount.
Json scheduleRows(const Booking &booking, const Unit &unit, const Project &project, const PaymentMethod &method,
                  Date today);

} // namespace sim
