/*
 * Tests the user catalogue: saving and deleting users, the check messages for each refused input,
 * the login and grants that saving creates on a server, and the password records kept for embedded
 * use. UsuariosEnServidor places a fresh company copy in the private server's data folder and logs
 * its context in as SYSDBA over TCP. Its helpers read the result straight from the database:
 * `Rdb$User_Privileges`, `Usuarios` and the server's own user list. Teardown removes the three
 * logins the tests may create. UsuariosEmbebidos works on an embedded company, where the program
 * checks passwords against the hashes it stored itself.
 */
#include "Acceso.h"
#include "app/Accesos.h"
#include "app/Usuarios.h"
#include "db/Consulta.h"
#include "db/Servicios.h"
#include "schema/ClavesDeUsuario.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "support/ServidorPrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

ServidorPrueba& servidor()
{
    return ServidorPrueba::instancia();
}

// Opens service access as SYSDBA with the server's password, apart from the context's connection,
// so tests see the server's real user list and not what the code under test reports.
Servicios servicios()
{
    return Servicios(servidor().servidor(), QStringLiteral("SYSDBA"), servidor().clave());
}

// Repeats the password in `repeticion`, so a case fails only on the login, level or password it
// varies. For example, `datos("pedro", 0, {})` gives a blank password and a blank repetition.
DatosDeUsuario datos(const QString& login, int nivel = 0, const QString& clave = QStringLiteral("secreta1"))
{
    DatosDeUsuario d;
    d.login = login;
    d.clave = clave;
    d.repeticion = clave;
    d.nombre = QStringLiteral("Ana");
    d.paterno = QStringLiteral("Ruiz");
    d.materno = QStringLiteral("Gómez");
    d.nivel = nivel;
    return d;
}

// A company on the private server, its context logged in as SYSDBA over TCP.
class UsuariosEnServidor : public ::testing::Test {
protected:
    // The static counter gives each test in the run its own file (`usuarios1.fdb`,
    // `usuarios2.fdb`, …), so no test opens a path another test already used.
    void SetUp() override
    {
        static int n = 0;
        ruta = servidor().carpetaDatos() + QStringLiteral("/usuarios%1.fdb").arg(++n);
        // Moves the fresh copy into the folder the server serves, so the server can open it by
        // path.
        QFile::rename(basesDePrueba::copiaEmpresa(QStringLiteral("usuarios")), ruta);
        ctx = std::make_unique<ContextoDePrueba>(ruta);
        Sesion& s = ctx->sesion();
        // Replaces the context's default connection with one made through the server as SYSDBA. It
        // also records that server and its password in the session, so code under test that
        // reaches for server services uses this same server.
        s.cx.cierra();
        s.cx = Conexion::abre(servidor().parametros(ruta, QStringLiteral("SYSDBA"), {}, QStringLiteral("Administrador")));
        s.ServidorActual = servidor().servidor();
        s.ClaveActual = servidor().clave();
        // Gives the company one procedure, so the test for a new user can check the execute grant
        // (`X`) on a routine as well as the table grants.
        ejecuta(QStringLiteral("Create Procedure P_PRUEBA As Begin End"));
    }
    // The context goes first so its connection closes before the logins are removed. `ErrorBD` is
    // swallowed so a login that a test never created, or already deleted, does not fail teardown.
    void TearDown() override
    {
        ctx.reset();
        for (const char* l : {"ANALUISA", "PEDRO", "MARTA"})
            try {
                servicios().suprimeUsuario(QString::fromLatin1(l));
            } catch (const ErrorBD&) {
            }
    }
    void ejecuta(const QString& sql)
    {
        Transaccion tr(ctx->conexion());
        Consulta(tr, sql, Consulta::SinParametros).ejecuta();
        tr.commit();
    }
    // "S" or "SIUDR" and the grant option flag of a login on one object.
    std::pair<QString, int> privilegios(const QString& login, const QString& objeto)
    {
        // The inner `Order By` makes `List` join the privileges in letter order, so level 1 reads
        // `DIRSU`. `Max` of the grant flag is 1 if any privilege can be passed on. Both names are
        // uppercased because the system table holds them that way.
        Transaccion tr(ctx->conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select List(Trim(Rdb$Privilege), ''), Max(Coalesce(Rdb$Grant_Option, 0)) From "
                                      "(Select Rdb$Privilege, Rdb$Grant_Option From Rdb$User_Privileges Where Rdb$User = :U "
                                      "And Rdb$Relation_Name = :O Order By Rdb$Privilege)"));
        q.param(QStringLiteral("U"), login.toUpper()).param(QStringLiteral("O"), objeto.toUpper());
        // An aggregate always returns one row, so `value()` holds. With no privileges the list is
        // null, and it comes back as an empty string with flag 0.
        const auto f = q.primera().value();
        return {f[0].toString(), f[1].toInt()};
    }
    // Matches on `Upper(Login)`, so the check holds whatever case `GuardaUsuario` stored ("Pedro"
    // or "pedro").
    std::optional<Fila> fila(const QString& login)
    {
        Transaccion tr(ctx->conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From Usuarios Where Upper(Login) = :L"));
        q.param(QStringLiteral("L"), login.toUpper());
        return q.primera();
    }
    // Counts grants to PUBLIC on the company's own objects, leaving out the `RDB$`, `MON$` and
    // `SEC$` system objects. The tests expect 0, meaning saving a user opens nothing to everyone.
    int aPublic()
    {
        Transaccion tr(ctx->conexion(), ModoTransaccion::SoloLectura);
        return Consulta(tr, QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'PUBLIC' "
                                           "And Rdb$Relation_Name Not Starting With 'RDB$' "
                                           "And Rdb$Relation_Name Not Starting With 'MON$' "
                                           "And Rdb$Relation_Name Not Starting With 'SEC$'"))
            .primera()
            .value()[0]
            .toInt();
    }

    QString ruta;
    std::unique_ptr<ContextoDePrueba> ctx;
    // Collects each message the code under test shows and supplies scripted answers to its
    // questions (`responde`).
    RegistroDeMensajes mensajes;
};

TEST_F(UsuariosEnServidor, lasNegativasVanEnOrdenYNoCambianNada)
{
    struct Caso {
        DatosDeUsuario d;
        QString texto;
    };
    DatosDeUsuario distinta = datos(QStringLiteral("pedro"));
    distinta.repeticion = QStringLiteral("otra");
    // Each case breaks one rule. The blank login also has a blank password, yet it yields
    // `kFaltaLogin`, so the login is checked before the password. Digits, spaces and accented
    // letters all count as signs. Reserved names are refused in any case. A 21-letter login is too
    // long.
    const Caso casos[] = {
        {datos(QStringLiteral("  "), 0, {}), kFaltaLogin},
        {datos(QStringLiteral("pedro"), 0, {}), kClaveEnBlanco},
        {distinta, kErrorEnPassword},
        {datos(QStringLiteral("pedro2")), kLoginConSignos},
        {datos(QStringLiteral("pe dro")), kLoginConSignos},
        {datos(QStringLiteral("josé")), kLoginConSignos},
        {datos(QStringLiteral("Admin")), kLoginReservado},
        {datos(QStringLiteral("SUPERVISOR")), kLoginReservado},
        {datos(QStringLiteral("abcdefghijklmnopqrstu")), kLoginLargo},
    };
    for (const Caso& c : casos) {
        // Clears the record so `ultimo()` is this case's own message.
        mensajes.limpia();
        EXPECT_FALSE(GuardaUsuario(*ctx, c.d)) << c.d.login.toStdString();
        EXPECT_EQ(mensajes.ultimo().texto, c.texto) << c.d.login.toStdString();
    }
    // After all the refusals, neither a server login nor a `Usuarios` row exists for pedro.
    EXPECT_FALSE(servicios().usuario(QStringLiteral("pedro")).has_value());
    EXPECT_FALSE(fila(QStringLiteral("pedro")).has_value());
}

TEST_F(UsuariosEnServidor, unNormalNuevoEntraConSusDerechosYSinOpcionDeConceder)
{
    ASSERT_TRUE(GuardaUsuario(*ctx, datos(QStringLiteral("Pedro"))));
    EXPECT_EQ(mensajes.ultimo().texto, kTransaccionCompletada);
    // The server holds the login uppercased. Its `apellido` field carries the maternal surname
    // that `datos()` sets.
    const auto u = servicios().usuario(QStringLiteral("PEDRO"));
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->nombre, QStringLiteral("Ana"));
    EXPECT_EQ(u->apellido, QStringLiteral("Gómez"));
    const auto f = fila(QStringLiteral("pedro"));
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)["Nivel"].toInt(), 0);
    EXPECT_EQ((*f)["Accesos"].toString(), AccesosNormal());

    // A level-0 user gets select only on `Usuarios`, no grant option on `Empleados`, and execute
    // on the procedure made in SetUp. Nothing can be passed on.
    EXPECT_EQ(privilegios(QStringLiteral("PEDRO"), QStringLiteral("Usuarios")), std::make_pair(QStringLiteral("S"), 0));
    EXPECT_EQ(privilegios(QStringLiteral("PEDRO"), QStringLiteral("Empleados")).second, 0);
    EXPECT_EQ(privilegios(QStringLiteral("PEDRO"), QStringLiteral("P_PRUEBA")), std::make_pair(QStringLiteral("X"), 0));
    EXPECT_EQ(aPublic(), 0);

    // The new login opens the company with its password and reads, but
    // cannot write `Usuarios`.
    Conexion suya = Conexion::abre(servidor().parametros(ruta, QStringLiteral("PEDRO"), QStringLiteral("secreta1")));
    // On pedro's own connection the select succeeds, but the update fails because `Usuarios`
    // carries only `S` for him.
    Transaccion tr(suya);
    EXPECT_NO_THROW(Consulta(tr, QStringLiteral("Select Count(*) From Empleados")).primera());
    EXPECT_THROW(Consulta(tr, QStringLiteral("Update Usuarios Set Nivel = 1")).ejecuta(), ErrorBD);
}

TEST_F(UsuariosEnServidor, cambiarElNivelConservaSuCadenaYDaOQuitaUsuarios)
{
    ASSERT_TRUE(GuardaUsuario(*ctx, datos(QStringLiteral("marta"))));
    // An 80-character access string unlike either preset is written directly. This shows that a
    // later save keeps the stored string instead of resetting it for the new level.
    const QString propia = QString(80, u'8');
    ejecuta(QStringLiteral("Update Usuarios Set Accesos = '%1' Where Login = 'marta'").arg(propia));

    // Saving an existing login with level 1 and a new password updates the user; it does not
    // create a second one.
    ASSERT_TRUE(GuardaUsuario(*ctx, datos(QStringLiteral("marta"), 1, QStringLiteral("nueva22"))));
    EXPECT_EQ((*fila(QStringLiteral("marta")))["Accesos"].toString(), propia);
    EXPECT_EQ((*fila(QStringLiteral("marta")))["Nivel"].toInt(), 1);
    // Level 1 holds delete, insert, references, select and update on `Usuarios`, all with grant
    // option.
    EXPECT_EQ(privilegios(QStringLiteral("MARTA"), QStringLiteral("Usuarios")),
              std::make_pair(QStringLiteral("DIRSU"), 1));
    // The new password is the one that opens.
    EXPECT_NO_THROW(Conexion::abre(servidor().parametros(ruta, QStringLiteral("MARTA"), QStringLiteral("nueva22"))));
    // The old password no longer opens the company.
    EXPECT_THROW(Conexion::abre(servidor().parametros(ruta, QStringLiteral("MARTA"), QStringLiteral("secreta1"))), ErrorBD);

    // Back to Normal: the write on `Usuarios` goes.
    ASSERT_TRUE(GuardaUsuario(*ctx, datos(QStringLiteral("marta"), 0, QStringLiteral("nueva22"))));
    EXPECT_EQ(privilegios(QStringLiteral("MARTA"), QStringLiteral("Usuarios")), std::make_pair(QStringLiteral("S"), 0));
    EXPECT_EQ((*fila(QStringLiteral("marta")))["Accesos"].toString(), propia);
}

TEST_F(UsuariosEnServidor, suprimirPreguntaYQuitaLoginYRegistro)
{
    ASSERT_TRUE(GuardaUsuario(*ctx, datos(QStringLiteral("analuisa"))));
    mensajes.limpia();
    // An empty login is refused with its own message before any confirmation is asked.
    EXPECT_FALSE(SuprimeUsuario(*ctx, QString()));
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneUnUsuario);

    // The scripted "No" answers the confirmation, so the user survives.
    mensajes.responde({QStringLiteral("No")});
    EXPECT_FALSE(SuprimeUsuario(*ctx, QStringLiteral("analuisa")));
    EXPECT_TRUE(servicios().usuario(QStringLiteral("analuisa")).has_value());

    mensajes.limpia();
    EXPECT_TRUE(SuprimeUsuario(*ctx, QStringLiteral("analuisa")));
    // The first recorded message is the confirmation question and the last is the success notice.
    EXPECT_EQ(mensajes.mensajes().first().texto, QStringLiteral("¿Esta seguro de suprimir este registro?"));
    EXPECT_EQ(mensajes.ultimo().texto, kUsuarioSuprimido);
    EXPECT_FALSE(servicios().usuario(QStringLiteral("analuisa")).has_value());
    EXPECT_FALSE(fila(QStringLiteral("analuisa")).has_value());
}

TEST_F(UsuariosEnServidor, sinElBitDeGuardarNoSeEscribe)
{
    // Logs the context in as a normal-access user. With that string, both save and delete stop at
    // `kSinAcceso` before touching the server.
    ctx->comoUsuario(QStringLiteral("CAPTURA"), AccesosNormal());
    EXPECT_FALSE(GuardaUsuario(*ctx, datos(QStringLiteral("pedro"))));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
    EXPECT_FALSE(SuprimeUsuario(*ctx, QStringLiteral("pedro")));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
    EXPECT_FALSE(servicios().usuario(QStringLiteral("pedro")).has_value());
}

// Embedded: the program checks the passwords it stored.
class UsuariosEmbebidos : public PruebaConEmpresa {
protected:
    RegistroDeMensajes mensajes;
};

TEST_F(UsuariosEmbebidos, laContrasenaGuardadaEsLaQueEntra)
{
    {
        ContextoDePrueba ctx(ruta);
        cx.cierra();
        ASSERT_TRUE(GuardaUsuario(ctx, datos(QStringLiteral("pedro"), 0, QStringLiteral("primera1"))));
        ASSERT_TRUE(GuardaUsuario(ctx, datos(QStringLiteral("marta"), 1, QStringLiteral("suya1234"))));
        Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
        // No stored hash may contain either plain password as text.
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Login, Hash From ClavesDeUsuario")).filas()) {
            EXPECT_FALSE(f[1].toString().contains(QStringLiteral("primera1")));
            EXPECT_FALSE(f[1].toString().contains(QStringLiteral("suya1234")));
        }
    }
    QTemporaryDir carpeta;
    // Each attempt uses a new main form whose program folder is a temporary directory. It returns
    // `UsuarioActual`, which stays empty when the login is refused.
    auto intenta = [&](const QString& login, const QString& clave) {
        TMainForm main;
        main.sesion().DirectorioPrograma = carpeta.path() + u'/';
        mensajes.limpia();
        entra(main, ruta, login, clave);
        return main.sesion().UsuarioActual;
    };
    EXPECT_EQ(intenta(QStringLiteral("pedro"), QStringLiteral("primera1")), QStringLiteral("pedro"));
    EXPECT_TRUE(intenta(QStringLiteral("pedro"), QStringLiteral("mala")).isEmpty());
    // A wrong password for a known login gets this message.
    EXPECT_TRUE(mensajes.ultimo().texto.contains(QStringLiteral("password are not defined")));
    // A login without a stored password is refused where others have one.
    EXPECT_TRUE(intenta(QStringLiteral("SYSDBA"), QString()).isEmpty());

    {
        // A changed password replaces the old one.
        ContextoDePrueba ctx(ruta);
        // Saving pedro again with a new password replaces his stored hash.
        ASSERT_TRUE(GuardaUsuario(ctx, datos(QStringLiteral("pedro"), 0, QStringLiteral("segunda2"))));
    }
    EXPECT_TRUE(intenta(QStringLiteral("pedro"), QStringLiteral("primera1")).isEmpty());
    // The login is matched regardless of case, and `UsuarioActual` keeps the case as typed.
    EXPECT_EQ(intenta(QStringLiteral("PEDRO"), QStringLiteral("segunda2")), QStringLiteral("PEDRO"));
}

TEST_F(UsuariosEmbebidos, sinContrasenasGuardadasNadaCambia)
{
    cx.cierra();
    QTemporaryDir carpeta;
    TMainForm main;
    main.sesion().DirectorioPrograma = carpeta.path() + u'/';
    // With no hashes stored at all, the embedded login accepts any password.
    entra(main, ruta, QStringLiteral("SYSDBA"), QStringLiteral("cualquiera"));
    EXPECT_EQ(main.sesion().UsuarioActual, QStringLiteral("SYSDBA"));
}

TEST_F(UsuariosEmbebidos, unLoginReservadoNoSeSuprime)
{
    cx.cierra();
    ContextoDePrueba ctx(ruta);
    guardaClaveDeUsuario(ctx.conexion(), QStringLiteral("SYSDBA"), QStringLiteral("Llave.Maestra7"));
    // Reserved names are recognised in any case and with surrounding spaces. Each is refused with
    // a single message, so no confirmation is asked, and SYSDBA's stored password still verifies
    // afterwards.
    for (const char* login : {"sysdba", "SYSDBA", " Admin "}) {
        mensajes.limpia();
        EXPECT_FALSE(SuprimeUsuario(ctx, QString::fromLatin1(login))) << login;
        ASSERT_EQ(mensajes.mensajes().size(), 1) << login;  // refused before the question
        EXPECT_EQ(mensajes.ultimo().texto, kLoginReservado) << login;
    }
    EXPECT_EQ(verificaClaveDeUsuario(ctx.conexion(), QStringLiteral("SYSDBA"), QStringLiteral("Llave.Maestra7")),
              ResultadoDeClave::Correcta);
}

TEST_F(UsuariosEmbebidos, laVentanaCargaGuardaYSuprime)
{
    cx.cierra();
    ContextoDePrueba ctx(ruta);
    TfrmUsuarios w(ctx);
    // The window opens read-only, and an unknown login leaves only `kLoginNoRegistrado`.
    EXPECT_FALSE(w.modificando());
    EXPECT_FALSE(w.TraeUsuario(QStringLiteral("nadie")));
    EXPECT_EQ(mensajes.ultimo().texto, kLoginNoRegistrado);

    w.ponModificar(true);
    w.edLogin()->setText(QStringLiteral("pedro"));
    w.edPassword()->setText(QStringLiteral("uno12345"));
    w.edPassword2()->setText(QStringLiteral("uno12345"));
    w.edNombre()->setText(QStringLiteral("Pedro"));
    // Index 1 of the level box is the administrator level, so the loaded access string after
    // saving is `AccesosAdministrador()`.
    w.cbNivel()->setCurrentIndex(1);
    w.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kTransaccionCompletada);
    // After saving, the label shows the stored login while the login edit is left empty.
    EXPECT_EQ(w.lblLogin()->text(), QStringLiteral("pedro"));
    EXPECT_EQ(w.accesosCargados(), AccesosAdministrador());

    // Enter in another edit with no login typed reads the loaded user again.
    EXPECT_TRUE(w.edLogin()->text().isEmpty());
    // Pressing Enter in another edit with the login edit empty reloads the user named in the
    // label. The reload discards the unsaved "Pedrito" and shows no message.
    w.edNombre()->setText(QStringLiteral("Pedrito"));
    mensajes.limpia();
    emit w.edNombre()->returnPressed();
    EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(w.lblLogin()->text(), QStringLiteral("pedro"));
    EXPECT_EQ(w.edNombre()->text(), QStringLiteral("Pedro"));

    // A department key of zero and an unregistered project key each get their own message.
    w.edDepartamento()->setText(QStringLiteral("0"));
    w.TraeDepartamento();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave no puede ser cero"));
    w.edProyecto()->setText(QStringLiteral("77"));
    w.TraeProyecto();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave del proyecto 77 no ha sido registrada"));

    // After "Si" the user is deleted and the label cleared. The check returns `SinClaves`, so
    // pedro's stored hash went with him and none remain.
    mensajes.responde({QStringLiteral("Si")});
    w.Suprimir();
    EXPECT_EQ(mensajes.ultimo().texto, kUsuarioSuprimido);
    EXPECT_TRUE(w.lblLogin()->text().isEmpty());
    EXPECT_EQ(verificaClaveDeUsuario(ctx.conexion(), QStringLiteral("pedro"), QStringLiteral("uno12345")),
              ResultadoDeClave::SinClaves);
}

} // namespace
