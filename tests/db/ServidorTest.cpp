/*
 * Runs against the private Firebird 3.0 server that ServidorPrueba provides. Servicios logs in to
 * the services manager with a login and password, and from there reports the version and adds,
 * reads, changes and removes server users. The other tests open Conexion attachments to database
 * copies placed in the server's data folder. They check that a role grants only what was granted
 * to it, and that a failed connection gives an ErrorBD whose message starts with a Spanish
 * sentence, then a carriage return, then the server's own text, with a nonzero code.
 */
#include "db/Consulta.h"
#include "db/Servicios.h"
#include "support/BaseDePrueba.h"
#include "support/ServidorPrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace {

// All tests go through the same instance returned by ServidorPrueba::instancia(), so they share
// its server name, SYSDBA password and data folder.
ServidorPrueba& servidor()
{
    return ServidorPrueba::instancia();
}

TEST(Servidor, versionPorElAdministradorDeServicios)
{
    Servicios s(servidor().servidor(), QStringLiteral("SYSDBA"), servidor().clave());
    const QString version = s.versionServidor();
    EXPECT_TRUE(version.contains(QStringLiteral("Firebird 3.0"))) << version.toStdString();
    // The credentials are checked when Servicios is constructed: a wrong SYSDBA password throws
    // ErrorBD before any method is called.
    EXPECT_THROW(Servicios(servidor().servidor(), QStringLiteral("SYSDBA"), QStringLiteral("incorrecta")), ErrorBD);
}

TEST(Servidor, usuariosSeAgreganCambianListanYSuprimen)
{
    Servicios s(servidor().servidor(), QStringLiteral("SYSDBA"), servidor().clave());
    UsuarioServidor u;
    u.login = QStringLiteral("CAPTURISTA");
    u.clave = QStringLiteral("primera1");
    u.nombre = QStringLiteral("Juana");
    u.apellido = QStringLiteral("Pérez Núñez");
    s.agregaUsuario(u);
    EXPECT_THROW(s.agregaUsuario(u), ErrorBD);  // already there

    // The lookup ignores case: the login was added as CAPTURISTA and is found as capturista.
    auto leido = s.usuario(QStringLiteral("capturista"));
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->nombre, QStringLiteral("Juana"));
    EXPECT_EQ(leido->apellido, QStringLiteral("Pérez Núñez"));
    // SYSDBA is listed as well, so usuario also sees accounts that this test did not create.
    EXPECT_TRUE(s.usuario(QStringLiteral("SYSDBA")).has_value());

    // The new login really opens the server with its password.
    auto conecta = [&](const QString& clave) {
        // Building Servicios with the new login is what proves the password; a rejected one throws
        // from the constructor, and versionServidor is called only if it succeeds.
        Servicios(servidor().servidor(), QStringLiteral("CAPTURISTA"), clave).versionServidor();
    };
    EXPECT_NO_THROW(conecta(QStringLiteral("primera1")));

    u.clave = QStringLiteral("segunda2");
    u.apellido = QStringLiteral("Lopez");
    // modificaUsuario rewrites the password as well as the names, so afterwards the old password
    // must fail and the new one succeed.
    s.modificaUsuario(u);
    EXPECT_EQ(s.usuario(QStringLiteral("CAPTURISTA"))->apellido, QStringLiteral("Lopez"));
    EXPECT_THROW(conecta(QStringLiteral("primera1")), ErrorBD);
    EXPECT_NO_THROW(conecta(QStringLiteral("segunda2")));

    s.suprimeUsuario(QStringLiteral("CAPTURISTA"));
    EXPECT_FALSE(s.usuario(QStringLiteral("CAPTURISTA")).has_value());
    // Removing a login that is already gone throws ErrorBD instead of doing nothing.
    EXPECT_THROW(s.suprimeUsuario(QStringLiteral("CAPTURISTA")), ErrorBD);
}

TEST(Servidor, elRolDaLosDerechosQueSeLeConcedieron)
{
    const QString ruta = servidor().carpetaDatos() + QStringLiteral("/roles.fdb");
    // The fresh copy is moved into the server's data folder, the path that servidor().parametros
    // is then given.
    QFile::rename(basesDePrueba::copia(QStringLiteral("roles")), ruta);
    {
        Conexion cx = Conexion::abre(servidor().parametros(ruta));
        // Each statement runs and commits in its own transaction, so the table and the role exist
        // before the grants that name them. The grant to OPERADOR is committed before that login
        // exists on the server.
        for (const char* sql : {"Create Table Departamentos (Clave Integer)", "Create Role Normal",
                                "Grant Select On Departamentos To Normal", "Grant Normal To OPERADOR"}) {
            Transaccion tr(cx);
            Consulta(tr, QString::fromLatin1(sql)).ejecuta();
            tr.commit();
        }
    }
    Servicios s(servidor().servidor(), QStringLiteral("SYSDBA"), servidor().clave());
    s.agregaUsuario({QStringLiteral("OPERADOR"), QStringLiteral("clave123"), {}, {}, {}, false});

    // Opens a separate read-only attachment as OPERADOR with the given role and counts the rows;
    // the table is empty, so a permitted read gives 0.
    auto lee = [&](const QString& rol) {
        Conexion cx = Conexion::abre(servidor().parametros(ruta, QStringLiteral("OPERADOR"), QStringLiteral("clave123"), rol));
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, QStringLiteral("Select Count(*) From Departamentos")).primera().value()[0].toInt();
    };
    EXPECT_EQ(lee(QStringLiteral("Normal")), 0);
    try {
        // Without a role OPERADOR has no rights on Departamentos, so the read must throw with the
        // server's "no permission" text.
        lee({});
        ADD_FAILURE() << "sin rol leyó la tabla";
    } catch (const ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("no permission"))) << e.mensaje().toStdString();
    }
    EXPECT_THROW(Conexion::abre(servidor().parametros(ruta, QStringLiteral("OPERADOR"), QStringLiteral("mala"))), ErrorBD);
    // The login is removed at the end so a later run can add OPERADOR again; a second
    // agregaUsuario with the same login throws.
    s.suprimeUsuario(QStringLiteral("OPERADOR"));
}

// What a person reads when a company cannot be opened: a Spanish sentence
// for the usual causes, then the server's own text.
TEST(Servidor, fallosDeConexionDicenLaCausaEnEspanol)
{
    const QString abierta = servidor().carpetaDatos() + QStringLiteral("/en-uso.fdb");
    // This copy sits in the server's data folder and stays open through delServidor for the whole
    // test, which is what makes the embedded case below find it in use.
    QFile::rename(basesDePrueba::copia(QStringLiteral("en-uso")), abierta);
    // The server holds this file open while the embedded engine tries it.
    const Conexion delServidor = Conexion::abre(servidor().parametros(abierta));

    ParametrosConexion cerrado = servidor().parametros(abierta);
    cerrado.servidor = QStringLiteral("127.0.0.1/1");  // nothing listens on port 1
    // The missing file is under the local test folder and is tried with embedded parameters; the
    // next case tries a missing file through the server.
    const QString faltante = basesDePrueba::carpeta() + QStringLiteral("/no-existe.fdb");
    struct Caso {
        const char* nombre;
        ParametrosConexion p;
        QString frase;
    } casos[] = {
        {"servidor inalcanzable", cerrado,
         QStringLiteral("No se pudo conectar con el servidor de bases de datos «127.0.0.1/1»: revise el nombre del "
                        "servidor, la red y que el servicio de Firebird esté iniciado.")},
        {"archivo inexistente", basesDePrueba::embebida(faltante),
         QStringLiteral("No se encontró el archivo de la base de datos «%1».").arg(faltante)},
        {"archivo inexistente en el servidor", servidor().parametros(servidor().carpetaDatos() + QStringLiteral("/no.fdb")),
         QStringLiteral("No se encontró el archivo de la base de datos «%1» en el servidor «%2».")
             .arg(servidor().carpetaDatos() + QStringLiteral("/no.fdb"), servidor().servidor())},
        {"contraseña rechazada", servidor().parametros(abierta, QStringLiteral("SYSDBA"), QStringLiteral("incorrecta")),
         QStringLiteral("El servidor rechazó el nombre de usuario o la contraseña.")},
        {"archivo en uso", basesDePrueba::embebida(abierta),
         QStringLiteral("El archivo de la base de datos «%1» está en uso por otro programa: ciérrelo, o conéctese a "
                        "través del servidor que lo tiene abierto.")
             .arg(abierta)},
    };
    // Every case must fail with ErrorBD. The message is split on carriage return: the first piece
    // must equal the Spanish sentence exactly, and the second must not be blank.
    for (const Caso& c : casos) {
        try {
            Conexion::abre(c.p);
            ADD_FAILURE() << c.nombre << ": se abrió";
        } catch (const ErrorBD& e) {
            const QStringList lineas = e.mensaje().split(u'\r');
            ASSERT_GE(lineas.size(), 2) << c.nombre << ": " << e.mensaje().toStdString();
            EXPECT_EQ(lineas[0], c.frase) << c.nombre << ": " << e.mensaje().toStdString();
            // The server's own words follow, for whoever has to look further.
            EXPECT_FALSE(lineas[1].trimmed().isEmpty()) << c.nombre;
            EXPECT_NE(e.codigo(), 0) << c.nombre;
        }
    }
}

} // namespace
