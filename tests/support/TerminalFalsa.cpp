/*
 * Fakes a network time clock for tests. The constructor binds a listener on a kernel-chosen
 * loopback port and starts a thread running atiende, which accepts one client at a time and hands
 * it to conversa. conversa reads each frame with lee (the fixed prefix, then the payload length
 * that prefix gives), records the command under mutex_ and answers as the Modo and Ajustes say.
 * The destructor raises fin_, which every poll loop checks at least every 50 ms, then joins the
 * thread. fin_, habilitada_ and conexiones_ are atomics so the test thread can read them
 * meanwhile.
 */
#include "support/TerminalFalsa.h"

#include "terminales/PaqueteZK.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Port 0 lets the kernel choose; listen is called only when escuchar is set, with a backlog of 4,
// and a failed bind or listen closes the socket before throwing.
int abreEscucha(quint16 puerto, bool escuchar)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        throw std::runtime_error("socket");
    sockaddr_in d{};
    d.sin_family = AF_INET;
    d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    d.sin_port = htons(puerto);
    if (::bind(s, reinterpret_cast<sockaddr*>(&d), sizeof d) != 0 || (escuchar && ::listen(s, 4) != 0)) {
        ::close(s);
        throw std::runtime_error("bind");
    }
    return s;
}

quint16 puertoDe(int s)
{
    sockaddr_in d{};
    socklen_t largo = sizeof d;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&d), &largo);
    return ntohs(d.sin_port);
}

// Reads exactly `cuantos` bytes unless the test ends or the peer leaves.
bool lee(int s, QByteArray& b, int cuantos, const std::atomic<bool>& fin)
{
    b.clear();
    // Each recv asks only for the bytes still missing, so the next frame's bytes stay in the
    // socket; a zero cuantos returns true with an empty buffer.
    while (b.size() < cuantos) {
        pollfd p{s, POLLIN, 0};
        const int n = ::poll(&p, 1, 50);
        // Checked after every poll, even one with data waiting, so shutdown is never held up by a
        // talking client.
        if (fin)
            return false;
        if (n <= 0)
            continue;
        char buf[4096];
        const ssize_t r = ::recv(s, buf, std::min<size_t>(sizeof buf, static_cast<size_t>(cuantos - b.size())), 0);
        // Zero means the peer closed; both that and an error end the read with false.
        if (r <= 0)
            return false;
        b.append(buf, static_cast<int>(r));
    }
    return true;
}

} // namespace

TerminalFalsa::TerminalFalsa(Ajustes ajustes) : ajustes_(std::move(ajustes))
{
    escucha_ = abreEscucha(0, true);
    puerto_ = puertoDe(escucha_);
    // Started last because atiende polls escucha_, which must already be bound and listening.
    hilo_ = std::thread([this] { atiende(); });
}

TerminalFalsa::~TerminalFalsa()
{
    // fin_ first, so that lee and atiende leave their loops, and the join before the close, so the
    // thread never polls a closed descriptor.
    fin_ = true;
    hilo_.join();
    ::close(escucha_);
}

quint16 TerminalFalsa::puertoCerrado()
{
    // Bound without listening, so a connection to this port right after the close finds nothing
    // there.
    const int s = abreEscucha(0, false);
    const quint16 p = puertoDe(s);
    ::close(s);
    return p;
}

std::vector<quint16> TerminalFalsa::ordenes() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return ordenes_;
}

void TerminalFalsa::atiende()
{
    while (!fin_) {
        pollfd p{escucha_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        // One client at a time: a second connection waits in the backlog until conversa returns.
        const int cliente = ::accept(escucha_, nullptr, nullptr);
        if (cliente < 0)
            continue;
        // Counted on accept, before anything is read, so a client that connects and sends nothing
        // still counts.
        ++conexiones_;
        conversa(cliente);
        ::close(cliente);
    }
}

bool TerminalFalsa::responde(int cliente, quint16 orden, quint16 respuesta, const QByteArray& datos)
{
    const QByteArray marco = zk::arma(orden, sesion_, respuesta, datos);
    // MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE; true only when the whole frame
    // went out in one send.
    return ::send(cliente, marco.constData(), static_cast<size_t>(marco.size()), MSG_NOSIGNAL) == marco.size();
}

void TerminalFalsa::conversa(int cliente)
{
    // Without a clave the session starts authorized; with one, even 0, only a matching Autentica
    // authorizes it.
    bool autorizada = !ajustes_.clave.has_value();
    QByteArray prefijo, carga;
    while (lee(cliente, prefijo, zk::kPrefijo, fin_)) {
        const std::optional<int> largo = zk::largoDeCarga(prefijo);
        // An unreadable length, a short read or a frame desarma rejects ends the conversation, and
        // atiende closes the socket.
        if (!largo || !lee(cliente, carga, *largo, fin_))
            return;
        const std::optional<zk::Paquete> p = zk::desarma(carga);
        if (!p)
            return;
        {
            std::lock_guard<std::mutex> l(mutex_);
            // Recorded before the mode checks, so Muda, Basura and CallaTrasConectar still log
            // every command that arrived.
            ordenes_.push_back(p->orden);
        }
        if (ajustes_.modo == Modo::Muda || (ajustes_.modo == Modo::CallaTrasConectar && p->orden != zk::Conecta))
            continue;
        if (ajustes_.modo == Modo::Basura) {
            const QByteArray basura("HTTP/1.0 400 Bad Request\r\n\r\n");
            ::send(cliente, basura.constData(), static_cast<size_t>(basura.size()), MSG_NOSIGNAL);
            continue;
        }
        const quint16 r = p->respuesta;
        switch (p->orden) {
        case zk::Conecta:
            responde(cliente, autorizada ? zk::AckOk : zk::AckNoAutorizado, r);
            break;
        case zk::Autentica: {
            // The expected bytes come from the configured clave, the fixed session id and the
            // third byte of the client's four-byte data (0 for any other size); a mismatch also
            // revokes an earlier authorization.
            const QByteArray esperada =
                zk::claveDeComunicacion(ajustes_.clave.value_or(0), sesion_, p->datos.size() == 4 ? p->datos[2] : 0);
            autorizada = p->datos == esperada;
            responde(cliente, autorizada ? zk::AckOk : zk::AckNoAutorizado, r);
            break;
        }
        // Sale is answered even when unauthorized and closes the session.
        case zk::Sale:
            responde(cliente, zk::AckOk, r);
            return;
        default:
            if (!autorizada) {
                responde(cliente, zk::AckNoAutorizado, r);
                break;
            }
            if (p->orden == zk::Habilita || p->orden == zk::Deshabilita) {
                habilitada_ = p->orden == zk::Habilita;
                responde(cliente, zk::AckOk, r);
            } else if (p->orden == zk::Refresca) {
                responde(cliente, zk::AckOk, r);
            } else if (p->orden == zk::LeeOpcion) {
                // The option name runs to the first NUL; with no NUL, indexOf gives -1 and
                // left(-1) keeps all the data.
                const QByteArray nombre = p->datos.left(p->datos.indexOf('\0'));
                // The reply is "name=value" plus a NUL; fallaSerial sends the serial read to
                // AckError.
                if (nombre == "~SerialNumber" && !ajustes_.fallaSerial)
                    responde(cliente, zk::AckOk, r, nombre + '=' + ajustes_.serial.toLatin1() + '\0');
                else if (nombre == "~DeviceName")
                    responde(cliente, zk::AckOk, r, nombre + '=' + ajustes_.nombre.toLatin1() + '\0');
                else
                    responde(cliente, zk::AckError, r);
            } else {
                // Every other command is refused with AckError, even when authorized.
                responde(cliente, zk::AckError, r);
            }
        }
    }
}
