/*
 * Implements Terminal over a blocking QTcpSocket. ConectaRed opens the socket and sends the
 * connect command; when the terminal answers not-authorized, it sends the scrambled password.
 * Every later operation goes through pide, which writes one frame, reads the prefix and payload
 * through leeBytes, and checks the reply number. sesion_ comes from the connect answer and
 * respuesta_ counts exchanges; cierra resets both whenever the socket is dropped.
 */
#include "terminales/TerminalDeRed.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

TerminalDeRed::TerminalDeRed() = default;

TerminalDeRed::~TerminalDeRed()
{
    // Sends the goodbye first if a session is still connected.
    Desconecta();
}

void TerminalDeRed::FijaClaveDeComunicacion(int clave)
{
    // Stored unsigned, so a negative int keeps its 32-bit pattern. It is used only by the next
    // ConectaRed.
    clave_ = static_cast<quint32>(clave);
}

void TerminalDeRed::cierra()
{
    // abort drops the connection at once, discarding unwritten data.
    if (socket_) {
        socket_->abort();
        socket_.reset();
    }
    sesion_ = 0;
    respuesta_ = 0;
}

bool TerminalDeRed::ConectaRed(const QString& ip, int puerto)
{
    cierra();
    // Every early return below reports no connection unless a later step sets another code.
    error_ = kSinConexion;
    // Only a literal address: a name would ask a name server first.
    QHostAddress direccion;
    // A host name fails setAddress, as does a port outside 1..65535; both return before any socket
    // exists.
    if (!direccion.setAddress(ip.trimmed()) || puerto <= 0 || puerto > 65535)
        return false;
    socket_ = std::make_unique<QTcpSocket>();
    socket_->connectToHost(direccion, static_cast<quint16>(puerto));
    if (!socket_->waitForConnected(kEspera)) {
        cierra();
        return false;
    }
    auto r = pide(zk::Conecta);
    if (!r) {
        cierra();
        return false;
    }
    // The session is taken even from a not-authorized answer, because the password is scrambled
    // with it.
    sesion_ = r->sesion;
    if (r->orden == zk::AckNoAutorizado) {
        r = pide(zk::Autentica, zk::claveDeComunicacion(clave_, sesion_));
        if (!r) {
            cierra();
            return false;
        }
        // When the connect answer is already AckOk, authentication is skipped. Either way, r ends
        // as the last answer, and that answer must be AckOk.
        if (r->orden == zk::AckNoAutorizado || r->orden == zk::AckError) {
            error_ = kClaveRechazada;
            cierra();
            return false;
        }
    }
    if (r->orden != zk::AckOk) {
        error_ = kRespuestaExtrana;
        cierra();
        return false;
    }
    error_ = kSinError;
    return true;
}

bool TerminalDeRed::leeBytes(QByteArray& destino, int cuantos)
{
    // One deadline covers the whole read, so several partial arrivals cannot stretch the wait
    // beyond kEspera.
    QDeadlineTimer plazo(kEspera);
    while (socket_->bytesAvailable() < cuantos) {
        if (plazo.hasExpired() || socket_->state() != QAbstractSocket::ConnectedState)
            return false;
        // Waits for the time left, never less than 1 ms. A failed wait ends the read unless the
        // needed bytes are already buffered.
        if (!socket_->waitForReadyRead(static_cast<int>(std::max<qint64>(1, plazo.remainingTime()))) &&
            socket_->bytesAvailable() < cuantos)
            return false;
    }
    destino = socket_->read(cuantos);
    return destino.size() == cuantos;
}

std::optional<zk::Paquete> TerminalDeRed::pide(quint16 orden, const QByteArray& datos)
{
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
        error_ = kSinConexion;
        return std::nullopt;
    }
    // A lost or garbled exchange leaves the stream out of step: the session
    // ends, so the steps after it fail at once instead of each waiting.
    auto falla = [this](int codigo) -> std::optional<zk::Paquete> {
        cierra();
        error_ = codigo;
        return std::nullopt;
    };
    // The answer must echo this number. respuesta_ advances only after a matching answer; any
    // failure closes the session, which resets it to 0.
    const quint16 numero = respuesta_;
    socket_->write(zk::arma(orden, sesion_, numero, datos));
    if (!socket_->waitForBytesWritten(kEspera))
        return falla(kSinConexion);
    QByteArray prefijo;
    if (!leeBytes(prefijo, zk::kPrefijo)) {
        // Silence is no connection; a few bytes that never make a frame are not.
        return falla(socket_->bytesAvailable() == 0 ? kSinConexion : kRespuestaExtrana);
    }
    const std::optional<int> largo = zk::largoDeCarga(prefijo);
    QByteArray carga;
    // A bad prefix and a short payload both count as a strange answer.
    if (!largo || !leeBytes(carga, *largo))
        return falla(kRespuestaExtrana);
    std::optional<zk::Paquete> p = zk::desarma(carga);
    // A valid frame with another reply number is also rejected, because the stream is out of step.
    if (!p || p->respuesta != numero)
        return falla(kRespuestaExtrana);
    ++respuesta_;
    return p;
}

bool TerminalDeRed::ordena(quint16 orden)
{
    const auto r = pide(orden);
    if (!r)
        return false;
    // Any answer other than AckOk, including AckError, counts as a strange answer.
    if (r->orden != zk::AckOk) {
        error_ = kRespuestaExtrana;
        return false;
    }
    error_ = kSinError;
    return true;
}

bool TerminalDeRed::HabilitaDispositivo(int, bool habilitado)
{
    return ordena(habilitado ? zk::Habilita : zk::Deshabilita);
}

bool TerminalDeRed::RefrescaDatos(int)
{
    return ordena(zk::Refresca);
}

bool TerminalDeRed::leeOpcion(const QByteArray& nombre, QString& valor)
{
    // The option name is sent zero-terminated.
    const auto r = pide(zk::LeeOpcion, nombre + '\0');
    if (!r)
        return false;
    // "name=value", ended by one or more zero bytes.
    QByteArray texto = r->datos;
    const int fin = texto.indexOf('\0');
    if (fin >= 0)
        texto.truncate(fin);
    // The answer must start with the name and '=': "~SerialNumber=X1" yields "X1".
    if (r->orden != zk::AckOk || !texto.startsWith(nombre + '=')) {
        error_ = kRespuestaExtrana;
        return false;
    }
    // Read as Latin-1 and trimmed.
    valor = QString::fromLatin1(texto.mid(nombre.size() + 1)).trimmed();
    error_ = kSinError;
    return true;
}

bool TerminalDeRed::LeeNumeroDeSerie(int, QString& serie)
{
    // The machine number is ignored; the connected terminal answers.
    return leeOpcion(QByteArrayLiteral("~SerialNumber"), serie);
}

bool TerminalDeRed::LeeCodigoDeProducto(int, QString& codigo)
{
    return leeOpcion(QByteArrayLiteral("~DeviceName"), codigo);
}

void TerminalDeRed::Desconecta()
{
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        // A polite goodbye; the session ends when the socket closes anyway.
        const int error = error_;
        pide(zk::Sale);
        error_ = error;
    }
    // Runs even when not connected, so a socket in any other state is dropped too.
    cierra();
}
