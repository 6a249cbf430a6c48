/*
 * Builds the signed-in user from two JSON shapes, the nested login answer and the flat stored
 * form, and writes the latter back. The keys in toJson and fromJson must stay the same: a key
 * renamed on one side loads as an empty text, without an error.
 */
#include "session.h"

using nilai::anggota;
using nilai::ss;
using nilai::teks;

UserSession UserSession::fromLogin(const Json &jawaban, const QString &company)
{
    const Json &d = anggota(jawaban, "datauser");
    UserSession s;
    s.token = teks(anggota(d, "user_token"));
    s.username = teks(anggota(d, "namauser"));
    s.namaKaryawan = teks(anggota(d, "namakaryawan"));
    s.idKaryawan = teks(anggota(d, "idkaryawan"));
    s.company = company;
    const Json &p = anggota(jawaban, "perusahaan");
    if (p.is_object())
        s.perusahaan = teks(anggota(p, "nama"));
    const Json &role = anggota(d, "myrole");
    // Only the first role is kept; the emptiness test must come first, as front() on an empty
    // array is undefined.
    if (role.is_array() && !role.empty())
        s.role = teks(anggota(role.front(), "rol_nm"));
    return s;
}

UserSession UserSession::fromJson(const Json &j)
{
    auto ambil = [&j](std::string_view key) -> QString {
        const Json &v = anggota(j, key);
        if (v.is_null())
            return {};
        return nilai::qs(v.get<std::string>()); // throws type_error for a non-string
    };
    // Filled by position, so this order must follow the field order of UserSession.
    return {ambil("token"),      ambil("username"),   ambil("namaKaryawan"), ambil("idKaryawan"),
            ambil("company"),    ambil("perusahaan"), ambil("role")};
}

Json UserSession::toJson() const
{
    return {{"token", ss(token)},           {"username", ss(username)}, {"namaKaryawan", ss(namaKaryawan)},
            {"idKaryawan", ss(idKaryawan)}, {"company", ss(company)},   {"perusahaan", ss(perusahaan)},
            {"role", ss(role)}};
}
