#include "db/Consulta.h"
#include "db/Servicios.h"
#include "support/BaseDePrueba.h"
#include "support/ServidorPrueba.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

ServidorPrueba& servidor()
{
    return ServidorPrueba::instancia();
}

TEST(Servidor, versionPorElAdministradorDeServicios)
{
    Servicios s(servidor().servidor(), QStringLiteral("SYSDBA"), servidor().clave());
    const QString version = s.versionServidor();
    EXPECT_TRUE(version.contains(QStringLiteral("Firebird 3.0"))) << version.toStdString();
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

    auto leido = s.usuario(QStringLiteral("capturista"));
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->nombre, QStringLiteral("Juana"));
    EXPECT_EQ(leido->apellido, QStringLiteral("Pérez Núñez"));
    EXPECT_TRUE(s.usuario(QStringLiteral("SYSDBA")).has_value());

    // The new login really opens the server with its password.
    auto conecta = [&](const QString& clave) {
        Servicios(servidor().servidor(), QStringLiteral("CAPTURISTA"), clave).versionServidor();
    };
    EXPECT_NO_THROW(conecta(QStringLiteral("primera1")));

    u.clave = QStringLiteral("segunda2");
    u.apellido = QStringLiteral("Lopez");
    s.modificaUsuario(u);
    EXPECT_EQ(s.usuario(QStringLiteral("CAPTURISTA"))->apellido, QStringLiteral("Lopez"));
    EXPECT_THROW(conecta(QStringLiteral("primera1")), ErrorBD);
    EXPECT_NO_THROW(conecta(QStringLiteral("segunda2")));

    s.suprimeUsuario(QStringLiteral("CAPTURISTA"));
    EXPECT_FALSE(s.usuario(QStringLiteral("CAPTURISTA")).has_value());
    EXPECT_THROW(s.suprimeUsuario(QStringLiteral("CAPTURISTA")), ErrorBD);
}

TEST(Servidor, elRolDaLosDerechosQueSeLeConcedieron)
{
    const QString ruta = servidor().carpetaDatos() + QStringLiteral("/roles.fdb");
    QFile::rename(basesDePrueba::copia(QStringLiteral("roles")), ruta);
    {
        Conexion cx = Conexion::abre(servidor().parametros(ruta));
        for (const char* sql : {"Create Table Departamentos (Clave Integer)", "Create Role Normal",
                                "Grant Select On Departamentos To Normal", "Grant Normal To OPERADOR"}) {
            Transaccion tr(cx);
            Consulta(tr, QString::fromLatin1(sql)).ejecuta();
            tr.commit();
        }
    }
    Servicios s(servidor().servidor(), QStringLiteral("SYSDBA"), servidor().clave());
    s.agregaUsuario({QStringLiteral("OPERADOR"), QStringLiteral("clave123"), {}, {}, {}, false});

    auto lee = [&](const QString& rol) {
        Conexion cx = Conexion::abre(servidor().parametros(ruta, QStringLiteral("OPERADOR"), QStringLiteral("clave123"), rol));
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, QStringLiteral("Select Count(*) From Departamentos")).primera().value()[0].toInt();
    };
    EXPECT_EQ(lee(QStringLiteral("Normal")), 0);
    try {
        lee({});
        ADD_FAILURE() << "sin rol leyó la tabla";
    } catch (const ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("no permission"))) << e.mensaje().toStdString();
    }
    EXPECT_THROW(Conexion::abre(servidor().parametros(ruta, QStringLiteral("OPERADOR"), QStringLiteral("mala"))), ErrorBD);
    s.suprimeUsuario(QStringLiteral("OPERADOR"));
}

} // namespace
