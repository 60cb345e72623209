/*
 * Builds one company database for the whole suite, then uses the server's service manager to add
 * two logins. CAPTURA is granted the role Normal and registered in Usuarios; AJENO gets nothing on
 * this database. Each test connects as one of these logins and runs statements through intenta,
 * which turns a refusal into the server's message text. The tests then check which statements go
 * through and which are refused. TearDownTestSuite removes both logins again, while the database
 * file stays in the data folder.
 */
#include "db/Consulta.h"
#include "db/Servicios.h"
#include "schema/Creacion.h"
#include "support/ImprimeQt.h"
#include "support/ServidorPrueba.h"

#include <gtest/gtest.h>

namespace {

// A company on the private server, with two more server logins: one that
// holds the role "Normal" and one with nothing on this database.
class Derechos : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ServidorPrueba& s = ServidorPrueba::instancia();
        // The path is kept in the static ruta so that como, used by every test, opens the same
        // file that SetUpTestSuite created.
        ruta = s.carpetaDatos() + QStringLiteral("/derechos.fdb");
        creaEmpresa(s.parametros(ruta), {QStringLiteral("Derechos"), {}, 0});
        Servicios svc(s.servidor(), QStringLiteral("SYSDBA"), s.clave());
        svc.agregaUsuario({QStringLiteral("CAPTURA"), QStringLiteral("clave1"), {}, {}, {}, false});
        svc.agregaUsuario({QStringLiteral("AJENO"), QStringLiteral("clave2"), {}, {}, {}, false});
        Conexion cx = Conexion::abre(s.parametros(ruta));
        Transaccion tr(cx);
        // The grant and the Usuarios row share one transaction and take effect together at the
        // commit below.
        Consulta(tr, QStringLiteral("Grant Normal To CAPTURA")).ejecuta();
        Consulta(tr, QStringLiteral("Insert Into Usuarios (Login, Nivel) Values ('CAPTURA', 0)")).ejecuta();
        tr.commit();
    }

    static void TearDownTestSuite()
    {
        ServidorPrueba& s = ServidorPrueba::instancia();
        Servicios svc(s.servidor(), QStringLiteral("SYSDBA"), s.clave());
        svc.suprimeUsuario(QStringLiteral("CAPTURA"));
        svc.suprimeUsuario(QStringLiteral("AJENO"));
    }

    static Conexion como(const QString& login, const QString& clave, const QString& rol)
    {
        // The role is handed to the connection parameters as given, so the second test can connect
        // with an empty role and also with Normal.
        return Conexion::abre(ServidorPrueba::instancia().parametros(ruta, login, clave, rol));
    }

    // Runs one statement in its own transaction; the server's refusal text, or "" when allowed.
    static QString intenta(const Conexion& cx, const QString& sql)
    {
        try {
            Transaccion tr(cx);
            Consulta q(tr, sql);
            q.ejecuta();
            // Every row is read and discarded, so a Select runs fully before the commit, just as a
            // write statement does.
            while (q.siguiente()) {
            }
            tr.commit();
            return {};
        } catch (const ErrorBD& e) {
            // Only ErrorBD is turned into text; any other exception still leaves the test.
            return e.mensaje();
        }
    }

    static QString ruta;
};

QString Derechos::ruta;

TEST_F(Derechos, elRolNormalEscribeLaBitacoraPeroNoLaCambia)
{
    Conexion cx = como(QStringLiteral("CAPTURA"), QStringLiteral("clave1"), QStringLiteral("Normal"));
    // For this to pass, the role must be allowed both to insert into Bitacora and to advance the
    // NumBitacora generator through Gen_Id.
    EXPECT_EQ(intenta(cx, QStringLiteral("Insert Into Bitacora (NumBitacora, UserName, Referencia, Opcion) "
                                         "Values (Gen_Id(NumBitacora, 1), 'CAPTURA', 'Departamentos. Añadió: 1', 3)")),
              QString());
    EXPECT_EQ(intenta(cx, QStringLiteral("Select * From Bitacora")), QString());
    EXPECT_EQ(intenta(cx, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) "
                                         "Values (1, 'Ventas')")),
              QString());
    EXPECT_EQ(intenta(cx, QStringLiteral("Select * From Usuarios")), QString());

    // Each statement must come back with a message that contains "no permission". A statement that
    // is allowed returns an empty string, so the check fails for it.
    for (const char* prohibido : {"Update Bitacora Set Referencia = 'borrado'", "Delete From Bitacora",
                                  "Update Usuarios Set Nivel = 1 Where Login = 'CAPTURA'",
                                  "Delete From Usuarios", "Insert Into Usuarios (Login, Nivel) Values ('OTRO', 1)"}) {
        const QString error = intenta(cx, QString::fromLatin1(prohibido));
        EXPECT_TRUE(error.contains(QStringLiteral("no permission"))) << prohibido << ": " << error.toStdString();
    }
}

TEST_F(Derechos, unLoginSinDerechosNoLeeNada)
{
    // AJENO was never granted Normal. Asking for that role must leave it as unable to read as
    // connecting with no role.
    for (const QString& rol : {QString(), QStringLiteral("Normal")}) {
        Conexion cx = como(QStringLiteral("AJENO"), QStringLiteral("clave2"), rol);
        for (const char* sql : {"Select * From Empleados", "Select * From Bitacora", "Select * From Empresa",
                                "Select * From ASUsuarios", "Select * From Checadas"}) {
            const QString error = intenta(cx, QString::fromLatin1(sql));
            EXPECT_TRUE(error.contains(QStringLiteral("no permission"))) << sql << " rol " << rol.toStdString();
        }
    }
}

} // namespace
