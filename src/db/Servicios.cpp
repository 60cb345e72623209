/*
 * Drives the Firebird services manager through its object API. The constructor attaches with a
 * parameter block built by fbx::Bloque. Each user action builds a start block; inicia starts it,
 * retrying while the service is busy, and esperaFin polls output until it is empty, so the caller
 * returns only after the action has ended. usuarios instead reads the display action's output in
 * pieces and parses the tagged items into UsuarioServidor records. Impl holds the single IService
 * handle and detaches it when destroyed.
 */
#include "db/Servicios.h"

#include "db/Firebird.h"

#include <ibase.h>

#include <QFile>
#include <QThread>

using namespace Firebird;
using fbx::llama;

struct Servicios::Impl {
    IService* svc = nullptr;

    ~Impl()
    {
        // svc stays null if the attach threw; in that case there is nothing to detach.
        if (svc)
            fbx::termina(svc, [](auto* s, auto* st) { s->detach(st); });
    }

    // An action that failed part-way (adding a user that exists) may leave
    // the service finishing it for a moment: the next one waits for it.
    void inicia(fbx::Bloque& spb)
    {
        // Makes up to 51 attempts 20 ms apart, about one second in total, while the error carries
        // isc_svc_in_use. Any other error, or the last busy one, is rethrown.
        for (int intento = 0;; ++intento) {
            try {
                llama([&](auto* st) { svc->start(st, spb.longitud(), spb.datos()); });
                return;
            } catch (const ErrorBD& e) {
                if (!e.tieneCodigo(isc_svc_in_use) || intento >= 50)
                    throw;
                QThread::msleep(20);
            }
        }
    }

    // Waits for the running action to finish; its errors surface here.
    void esperaFin()
    {
        const unsigned char pide[] = {isc_info_svc_line};
        for (;;) {
            unsigned char buf[1024] = {};
            llama([&](auto* st) { svc->query(st, 0, nullptr, sizeof pide, pide, sizeof buf, buf); });
            // A reply whose first byte is not a line item ends the wait.
            if (buf[0] != isc_info_svc_line)
                return;
            // The item tag is followed by a two-byte length; a line of length 0 means the service
            // has no more output.
            if (fbx::leeEntero(buf + 1, 2) == 0)
                return;
        }
    }

    QByteArray consulta(unsigned char item, unsigned tamano)
    {
        // The buffer starts zero-filled, so bytes the server does not write read as zeros.
        QByteArray buf(static_cast<int>(tamano), '\0');
        const unsigned char pide[] = {item};
        llama([&](auto* st) {
            svc->query(st, 0, nullptr, sizeof pide, pide, tamano, reinterpret_cast<unsigned char*>(buf.data()));
        });
        return buf;
    }
};

Servicios::Servicios(const QString& servidor, const QString& usuario, const QString& clave)
    : d(std::make_unique<Impl>())
{
    const QString s = servidor.trimmed();
    // A blank server gives "service_mgr"; otherwise, e.g., "db1" becomes "db1:service_mgr".
    const QByteArray nombre = QFile::encodeName(s.isEmpty() ? QStringLiteral("service_mgr") : s + QStringLiteral(":service_mgr"));
    fbx::Bloque spb(IXpbBuilder::SPB_ATTACH);
    // Our strings are UTF-8 whatever the locale of this process.
    spb.marca(isc_spb_utf8_filename);
    spb.texto(isc_spb_user_name, usuario.toUtf8());
    // Without a password, only the user name is sent.
    if (!clave.isEmpty())
        spb.texto(isc_spb_password, clave.toUtf8());
    d->svc = llama([&](auto* st) {
        return fbx::proveedor()->attachServiceManager(st, nombre.constData(), spb.longitud(), spb.datos());
    });
}

Servicios::~Servicios() = default;

QString Servicios::versionServidor()
{
    const QByteArray r = d->consulta(isc_info_svc_server_version, 1024);
    const auto* p = reinterpret_cast<const unsigned char*>(r.constData());
    // The reply is the tag, a two-byte length, then that many bytes of text starting at offset 3.
    if (p[0] != isc_info_svc_server_version)
        throw ErrorBD(QStringLiteral("El servidor no informó su versión"));
    const int n = static_cast<int>(fbx::leeEntero(p + 1, 2));
    return QString::fromLatin1(r.constData() + 3, n);
}

namespace {

// The server keeps its users' names in UTF-8.
void agregaNombres(fbx::Bloque& spb, const UsuarioServidor& u)
{
    // All three names are sent even when blank.
    spb.texto(isc_spb_sec_firstname, u.nombre.toUtf8());
    spb.texto(isc_spb_sec_middlename, u.segundoNombre.toUtf8());
    spb.texto(isc_spb_sec_lastname, u.apellido.toUtf8());
}

void validaLogin(const QString& login)
{
    if (login.trimmed().isEmpty())
        throw ErrorBD(QStringLiteral("Falta el nombre del usuario"));
}

} // namespace

void Servicios::agregaUsuario(const UsuarioServidor& u)
{
    validaLogin(u.login);
    // A new user needs a password, whereas modificaUsuario leaves the password out when it is
    // blank.
    if (u.clave.isEmpty())
        throw ErrorBD(QStringLiteral("Falta la contraseña del usuario"));
    fbx::Bloque spb(IXpbBuilder::SPB_START);
    spb.marca(isc_action_svc_add_user);
    spb.texto(isc_spb_sec_username, u.login.toUtf8());
    spb.texto(isc_spb_sec_password, u.clave.toUtf8());
    agregaNombres(spb, u);
    d->inicia(spb);
    d->esperaFin();
}

void Servicios::modificaUsuario(const UsuarioServidor& u)
{
    validaLogin(u.login);
    fbx::Bloque spb(IXpbBuilder::SPB_START);
    spb.marca(isc_action_svc_modify_user);
    spb.texto(isc_spb_sec_username, u.login.toUtf8());
    if (!u.clave.isEmpty())
        spb.texto(isc_spb_sec_password, u.clave.toUtf8());
    agregaNombres(spb, u);
    d->inicia(spb);
    d->esperaFin();
}

void Servicios::suprimeUsuario(const QString& login)
{
    validaLogin(login);
    fbx::Bloque spb(IXpbBuilder::SPB_START);
    spb.marca(isc_action_svc_delete_user);
    spb.texto(isc_spb_sec_username, login.toUtf8());
    d->inicia(spb);
    d->esperaFin();
}

std::vector<UsuarioServidor> Servicios::usuarios()
{
    fbx::Bloque spb(IXpbBuilder::SPB_START);
    spb.marca(isc_action_svc_display_user_adm);
    // esperaFin is not called here, because the loop below reads the action's output until it is
    // exhausted.
    d->inicia(spb);
    // The list may come in several pieces; the service is done after an empty one.
    QByteArray datos;
    for (;;) {
        const QByteArray r = d->consulta(isc_info_svc_get_users, 60000);  // lengths are 16-bit
        const auto* q = reinterpret_cast<const unsigned char*>(r.constData());
        // A truncated reply throws rather than returning part of the list.
        if (*q == isc_info_truncated)
            throw ErrorBD(QStringLiteral("La lista de usuarios del servidor no cupo en la respuesta"));
        // Any other tag, or a piece of length zero, ends the collection.
        if (*q != isc_info_svc_get_users)
            break;
        const long n = fbx::leeEntero(q + 1, 2);
        if (n == 0)
            break;
        // The pieces are joined before parsing, so an item split across two replies is read whole.
        datos.append(r.constData() + 3, static_cast<int>(n));
    }
    const auto* p = reinterpret_cast<const unsigned char*>(datos.constData());
    const unsigned char* fin = p + datos.size();
    std::vector<UsuarioServidor> lista;
    // Reads a two-byte length and then that many UTF-8 bytes, advancing p past both.
    auto texto = [&]() {
        const int n = static_cast<int>(fbx::leeEntero(p, 2));
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n);
        p += 2 + n;
        return s;
    };
    while (p < fin) {
        const unsigned char item = *p++;
        switch (item) {
        case isc_spb_sec_username:
            // Each username item starts a new record, and the items after it fill that record
            // until the next username.
            lista.emplace_back();
            lista.back().login = texto();
            break;
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname: {
            QString s = texto();
            // A name item that comes before any username is read, so that p advances, and then
            // dropped.
            if (lista.empty())
                break;
            UsuarioServidor& u = lista.back();
            (item == isc_spb_sec_firstname ? u.nombre : item == isc_spb_sec_middlename ? u.segundoNombre : u.apellido) = s;
            break;
        }
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
            // User and group ids are four-byte values that are skipped unread.
            p += 4;
            break;
        case isc_spb_sec_admin:
            if (!lista.empty())
                lista.back().administrador = fbx::leeEntero(p, 4) != 0;
            p += 4;
            break;
        default:
            p = fin;  // isc_info_end or something we do not know: stop
            break;
        }
    }
    return lista;
}

std::optional<UsuarioServidor> Servicios::usuario(const QString& login)
{
    // Fetches the whole list and returns the first login that matches without regard to case.
    for (UsuarioServidor& u : usuarios())
        if (u.login.compare(login, Qt::CaseInsensitive) == 0)
            return u;
    return std::nullopt;
}
