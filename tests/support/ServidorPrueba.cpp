/*
 * Runs a private Firebird server for the tests through an external script. The singleton
 * constructor picks a free loopback port, runs the script's "inicia" step with the folder, the
 * port and this process's id, waits for it, then reads the SYSDBA password the script left in the
 * folder. The destructor runs "detiene" on the same folder when the static instance is destroyed
 * at process exit.
 */
#include "support/ServidorPrueba.h"

#include "support/BaseDePrueba.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// A port nobody listens on right now, chosen by the kernel.
int puertoLibre()
{
    // Binding to port 0 makes the kernel assign a free port, which getsockname reads back; the
    // socket is closed before returning, so the port is free only as of this call.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        throw std::runtime_error("no hay puerto libre para el servidor de pruebas");
    ::close(s);
    return ntohs(a.sin_port);
}

QString script()
{
    // The macro is pasted in front of the literal by the preprocessor, so the path is fixed at
    // build time.
    return QStringLiteral(CHELVO_SCRIPTS_DIR "/servidor-prueba");
}

} // namespace

ServidorPrueba& ServidorPrueba::instancia()
{
    // Built on the first call, which starts the server, and destroyed at normal exit, which stops
    // it; if the constructor throws, the next call tries again.
    static ServidorPrueba s;
    return s;
}

ServidorPrueba::ServidorPrueba()
{
    carpeta_ = basesDePrueba::carpeta() + QStringLiteral("/servidor");
    puerto_ = puertoLibre();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(script(), {QStringLiteral("inicia"), carpeta_, QString::number(puerto_),
                       QString::number(::getpid())});
    // A timeout after two minutes, a crash or a nonzero exit all throw, so instancia() never hands
    // out a server that failed to start.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("no arrancó el servidor Firebird de pruebas");
    QFile f(carpeta_ + QStringLiteral("/SYSDBA.password"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("falta la contraseña del servidor de pruebas");
    // trimmed drops the line break the file may end with.
    clave_ = QString::fromLatin1(f.readAll()).trimmed();
}

ServidorPrueba::~ServidorPrueba()
{
    QProcess::execute(script(), {QStringLiteral("detiene"), carpeta_});
}

QString ServidorPrueba::servidor() const
{
    return QStringLiteral("localhost/%1").arg(puerto_);
}

QString ServidorPrueba::carpetaDatos() const
{
    return carpeta_ + QStringLiteral("/datos");
}

ParametrosConexion ServidorPrueba::parametros(const QString& ruta, const QString& usuario, const QString& clave,
                                              const QString& rol) const
{
    ParametrosConexion p;
    p.servidor = servidor();
    p.baseDeDatos = ruta;
    p.usuario = usuario;
    // Only SYSDBA, in any case, with an empty password gets the server's own; any other user keeps
    // the password given, even an empty one.
    p.clave = clave.isEmpty() && usuario.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 ? clave_ : clave;
    p.rol = rol;
    return p;
}
