/*
 * Exercises the new-company wizard end to end. It covers the creaEmpresaConAsistente call that
 * builds a database file with its company row, seed catalogs and administrator, and the helpers
 * that set aside an old file and fill in the INI file. It also drives the crear and usuario
 * commands through ejecutaOrden and the TfrmNuevaEmpresa window page by page. The Asistente
 * fixture gives each test a fresh temporary folder and a message log that records, and can
 * pre-answer, the dialogs the code shows. Embedded databases get SYSDBA's password from
 * embebidaConClave; the last test uses the shared test server instead.
 */
#include "Acceso.h"
#include "admin/Ordenes.h"
#include "app/Accesos.h"
#include "app/NuevaEmpresa.h"
#include "db/Consulta.h"
#include "db/Servicios.h"
#include "platform/ArchivoIni.h"
#include "platform/Preferencias.h"
#include "schema/ClavesDeUsuario.h"
#include "support/BaseDePrueba.h"
#include "support/ServidorPrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Runs a single-value query in its own read-only transaction and returns the first column of the
// first row as an int. It serves both Count(*) queries and plain selects of one key or a Max, and
// each call sees only what is committed at that moment.
int cuenta(const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    return Consulta(tr, sql).primera().value()[0].toInt();
}

// Counts rights granted to PUBLIC on non-system relations, skipping names that start with RDB$,
// MON$ or SEC$. Every caller expects zero, so that no object of a new company is open to all
// logins.
int concesionesAPublic(const Conexion& cx)
{
    return cuenta(cx, QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'PUBLIC' "
                                     "And Rdb$Relation_Name Not Starting With 'RDB$' And Rdb$Relation_Name Not Starting With 'MON$' "
                                     "And Rdb$Relation_Name Not Starting With 'SEC$'"));
}

// SYSDBA password for every embedded database these tests create. Several checks assert it never
// appears inside a stored hash or in command output, and that it never works as the
// administrator's password.
const QString kClaveSysdba = QStringLiteral("Llave.Maestra7");

// An embedded file with the SYSDBA password the wizard asks for.
ParametrosConexion embebidaConClave(const QString& ruta)
{
    ParametrosConexion p = basesDePrueba::embebida(ruta);
    // Without a password the wizard refuses with kFaltaClaveSysdba, as the blank and all-space
    // cases further down show.
    p.clave = kClaveSysdba;
    return p;
}

// Company data used throughout: a business name, the value later read back from the CURP column,
// and the payroll type given as tipo, which defaults to 0.
EmpresaNueva empresa(int tipo = 0)
{
    return {QStringLiteral("Comercial del Bajío, S.A."), QStringLiteral("CBA010101AB1"), tipo};
}

// Fixture shared by every test here; the temporary folder and the message log are new for each
// test.
class Asistente : public ::testing::Test {
protected:
    // Every file a test creates lives here, so a failed creation can be checked by asserting the
    // folder has no files, hidden ones included.
    QTemporaryDir carpeta;
    // Captures each dialog the window shows with its title, text and buttons; responde pre-loads
    // the answers and limpia empties the record.
    RegistroDeMensajes mensajes;
    // Absolute path of a file name inside the temporary folder.
    QString ruta(const QString& n) const { return carpeta.filePath(n); }
};

TEST_F(Asistente, creaLaEmpresaConSuAdministradorEmbebido)
{
    // Default options for a fixed date, so the holiday rows are predictable; the payroll type is
    // then forced to 1 and checked in the Empresa row.
    OpcionesDeAsistente o = OpcionesDeAsistente::porOmision(QDate(2025, 5, 1));
    o.tipoNomina = 1;
    ParametrosConexion p = embebidaConClave(ruta(QStringLiteral("nueva.fdb")));
    // The login did not exist before, so a fresh password of at least 12 characters is generated
    // and returned once, and yaExistia stays false.
    const AdministradorNuevo a = creaEmpresaConAsistente(p, empresa(1), o, QStringLiteral("maria"));
    EXPECT_EQ(a.login, QStringLiteral("maria"));
    EXPECT_GE(a.clave.size(), 12);
    EXPECT_FALSE(a.yaExistia);

    Conexion cx = Conexion::abre(p);
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        const Fila e = Consulta(tr, QStringLiteral("Select * From Empresa")).primera().value();
        EXPECT_EQ(e["RazonSocial"].toString(), QStringLiteral("Comercial del Bajío, S.A."));
        EXPECT_EQ(e["CURP"].toString(), QStringLiteral("CBA010101AB1"));
        // Defaults the wizard writes into Empresa, checked one column at a time so a failure names
        // the column that differs; TipoNomina reflects the option set above.
        for (const auto& [columna, valor] : std::vector<std::pair<QString, int>>{
                 {"ControlDeRetardos", 1}, {"MinutosRetardo", 40}, {"MinutosHorarioAbierto", 50}, {"Retardos", 3},
                 {"PeriodoRetardos", 7}, {"ToleranciaEntrada", 40}, {"ToleranciaSalida", 840},
                 {"ToleranciaEntradaComida", 15}, {"ToleranciaSalidaComida", 15}, {"TipoEngine", 2},
                 {"NivelSeguridad", 5}, {"TipoNomina", 1}})
            EXPECT_EQ(e[columna].toInt(), valor) << columna.toStdString();
        EXPECT_EQ(e["EntradaComida"].toTime(), QTime(13, 0));
        // The first user row must be the chosen administrator, at level 1 with the administrator
        // access string.
        const Fila u = Consulta(tr, QStringLiteral("Select * From Usuarios")).primera().value();
        EXPECT_EQ(u["Login"].toString(), QStringLiteral("maria"));
        EXPECT_EQ(u["Nivel"].toInt(), 1);
        EXPECT_EQ(u["Accesos"].toString(), AccesosAdministrador());
        // No clear text anywhere in the hash table.
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Hash From ClavesDeUsuario")).filas()) {
            // Neither the generated password nor SYSDBA's may appear as a substring of any stored
            // hash.
            EXPECT_FALSE(f[0].toString().contains(a.clave));
            EXPECT_FALSE(f[0].toString().contains(kClaveSysdba));
        }
    }
    // Seed row counts that the default options dated 2025-05-01 must produce in the incidence
    // catalog, holidays and calendar detail.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CatalogoIncidencias")), 23);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos")), 7 + 14);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CalendarioDetalle")), 56);
    // The administrator must hold at least one privilege row of object type 5 with the grant
    // option set.
    EXPECT_GT(cuenta(cx, QStringLiteral("Select Count(*) From Rdb$User_Privileges Where Rdb$User = 'MARIA' "
                                        "And Rdb$Object_Type = 5 And Rdb$Grant_Option = 1")),
              0);
    EXPECT_EQ(concesionesAPublic(cx), 0);
    // The administrator's generated password is accepted and another one is not; SYSDBA keeps its
    // own password and rejects the administrator's.
    EXPECT_EQ(verificaClaveDeUsuario(cx, QStringLiteral("MARIA"), a.clave), ResultadoDeClave::Correcta);
    EXPECT_EQ(verificaClaveDeUsuario(cx, QStringLiteral("maria"), QStringLiteral("otra")), ResultadoDeClave::Incorrecta);
    EXPECT_EQ(verificaClaveDeUsuario(cx, QStringLiteral("SYSDBA"), kClaveSysdba), ResultadoDeClave::Correcta);
    EXPECT_EQ(verificaClaveDeUsuario(cx, QStringLiteral("SYSDBA"), a.clave), ResultadoDeClave::Incorrecta);
    // Closed before the logins below open the same file again.
    cx.cierra();

    // Its administrator logs in with the password shown once, and only with it.
    TMainForm main;
    // Points the session's program folder at the temporary folder, with a trailing separator.
    main.sesion().DirectorioPrograma = carpeta.path() + u'/';
    entra(main, p.baseDeDatos, QStringLiteral("maria"), QStringLiteral("equivocada"));
    // A wrong password leaves the session without a current user; only the generated password logs
    // in, at level 1.
    EXPECT_TRUE(main.sesion().UsuarioActual.isEmpty());
    entra(main, p.baseDeDatos, QStringLiteral("maria"), a.clave);
    EXPECT_EQ(main.sesion().UsuarioActual, QStringLiteral("maria"));
    EXPECT_EQ(main.sesion().NivelUsuario, 1);
}

TEST_F(Asistente, sinRazonSocialOConLoginMaloNoQuedaNada)
{
    // Every refusal below targets the same path, and none of them may leave a file there or
    // anywhere in the folder.
    const OpcionesDeAsistente o = OpcionesDeAsistente::porOmision(QDate(2025, 5, 1));
    EmpresaNueva e = empresa();
    // A name of only spaces counts as missing and is reported as kFaltaRazonSocial.
    e.razonSocial = QStringLiteral("  ");
    const QString r = ruta(QStringLiteral("nada.fdb"));
    try {
        creaEmpresaConAsistente(basesDePrueba::embebida(r), e, o, QStringLiteral("maria"));
        FAIL();
    } catch (const ErrorBD& error) {
        EXPECT_EQ(error.mensaje(), kFaltaRazonSocial);
    }
    // SYSDBA as the administrator login and the three-character login are both refused with
    // ErrorBD, although the rest of the data is valid.
    EXPECT_THROW(creaEmpresaConAsistente(embebidaConClave(r), empresa(), o, QStringLiteral("sysdba")), ErrorBD);
    EXPECT_THROW(creaEmpresaConAsistente(embebidaConClave(r), empresa(), o, QStringLiteral("jo2")), ErrorBD);
    // Without a server SYSDBA's password is required: blank or only spaces.
    for (const QString& clave : {QString(), QStringLiteral("   ")}) {
        ParametrosConexion p = basesDePrueba::embebida(r);
        p.clave = clave;
        try {
            creaEmpresaConAsistente(p, empresa(), o, QStringLiteral("maria"));
            FAIL();
        } catch (const ErrorBD& error) {
            EXPECT_EQ(error.mensaje(), kFaltaClaveSysdba);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(r));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(Asistente, unArchivoExistenteSeAparta)
{
    const QString r = ruta(QStringLiteral("vieja.fdb"));
    QFile f(r);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("datos de antes");
    f.close();
    // The moment is appended as .yyyyMMdd-HHmmss, so 2025-05-01 09:30 gives the suffix
    // .20250501-093000. The file is renamed with its content intact and nothing remains at the old
    // path.
    const QString apartado = apartaArchivoExistente(r, QDateTime(QDate(2025, 5, 1), QTime(9, 30)));
    EXPECT_EQ(apartado, r + QStringLiteral(".20250501-093000"));
    EXPECT_FALSE(QFileInfo::exists(r));
    QFile g(apartado);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("datos de antes"));
}

TEST_F(Asistente, chelvoIniSoloSiExisteYSoloParaSuDueno)
{
    const QString ini = ruta(QStringLiteral("Chelvo.ini"));
    // When the INI file does not exist, the call returns false and does not create it.
    EXPECT_FALSE(escribeChelvoIni(ini, {}, QStringLiteral("/datos/Chelvo.fdb"), QStringLiteral("maria"), QStringLiteral("x1")));
    EXPECT_FALSE(QFileInfo::exists(ini));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Once an empty file exists it is filled in. The DB section names the connection section, the
    // Enlace_ section holds the user name, and the connection section gets port 3050.
    ASSERT_TRUE(escribeChelvoIni(ini, {}, QStringLiteral("/datos/Chelvo.fdb"), QStringLiteral("maria"), QStringLiteral("x1")));
    ArchivoIni leido(ini);
    EXPECT_EQ(leido.leeCadena(QStringLiteral("DB"), QStringLiteral("DataBase")), QStringLiteral("FireBirdChelvo25"));
    EXPECT_EQ(leido.leeCadena(QStringLiteral("Enlace_FireBirdChelvo25"), QStringLiteral("UserName")), QStringLiteral("maria"));
    EXPECT_EQ(leido.leeCadena(QStringLiteral("FireBirdChelvo25"), QStringLiteral("Port")), QStringLiteral("3050"));
    // After writing, the group and other read bits must be clear.
    EXPECT_EQ(QFileInfo(ini).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(Asistente, ordenCrearConAsistente)
{
    const QString r = ruta(QStringLiteral("orden.fdb"));
    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    // Without a server and without SYSDBA's password nothing is created.
    EXPECT_EQ(ejecutaOrden({QStringLiteral("crear"), r, QStringLiteral("--asistente"), QStringLiteral("--razon-social"),
                            QStringLiteral("Orden, S.A.")},
                           out, err),
              2);
    err.flush();
    EXPECT_TRUE(errores.contains(QStringLiteral("hace falta la contraseña de SYSDBA"))) << errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(r));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    errores.clear();
    // The password from the environment, as plain "crear" takes it.
    qputenv("CHELVO_CLAVE", kClaveSysdba.toUtf8());
    // Two departments and calendar 2 are excluded, with no branches and payroll type 2. The date
    // is fixed at 2024-06-01 with holidays through 2025, and the administrator login is given.
    const int codigo = ejecutaOrden({QStringLiteral("crear"), r, QStringLiteral("--asistente"),
                                     QStringLiteral("--razon-social"), QStringLiteral("Orden, S.A."),
                                     QStringLiteral("--excluir-departamento"), QStringLiteral("Ventas"),
                                     QStringLiteral("--excluir-departamento"), QStringLiteral("Cobranza"),
                                     QStringLiteral("--excluir-calendario"), QStringLiteral("2"),
                                     QStringLiteral("--sin-sucursales"), QStringLiteral("--tipo-nomina"), QStringLiteral("2"),
                                     QStringLiteral("--hoy"), QStringLiteral("2024-06-01"), QStringLiteral("--hasta-anio"),
                                     QStringLiteral("2025"), QStringLiteral("--administrador"), QStringLiteral("Operador")},
                                    out, err);
    qunsetenv("CHELVO_CLAVE");
    out.flush();
    err.flush();
    ASSERT_EQ(codigo, 0) << errores.toStdString();
    // The output names the administrator and prints a password line, but never SYSDBA's password.
    EXPECT_TRUE(salida.contains(QStringLiteral("Usuario administrador: Operador")));
    EXPECT_TRUE(salida.contains(QStringLiteral("Contraseña: ")));
    EXPECT_FALSE(salida.contains(kClaveSysdba));
    Conexion cx = Conexion::abre(basesDePrueba::embebida(r));
    EXPECT_EQ(verificaClaveDeUsuario(cx, QStringLiteral("SYSDBA"), kClaveSysdba), ResultadoDeClave::Correcta);
    // Two excluded departments leave 11 rows, and the Compras row ends with key 2.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Departamentos")), 11);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select ClaveDepartamento From Departamentos Where DescripcionDepartamento = 'Compras'")), 2);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Sucursales")), 0);
    // Excluding calendar 2 still leaves a highest calendar key of 5; official holidays from the
    // fixed date through 2025 come to 15 rows.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Max(ClaveCalendario) From CalendarioMaestro")), 5);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos Where Oficial = 'S'")), 15);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CatalogoIncidencias")), 16);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Usuarios Where Login = 'Operador'")), 1);

    // A bad line says why and writes nothing.
    salida.clear();
    errores.clear();
    // Excluding calendar 7 is rejected with code 2, and no file is written for it.
    EXPECT_EQ(ejecutaOrden({QStringLiteral("crear"), ruta(QStringLiteral("mala.fdb")), QStringLiteral("--asistente"),
                            QStringLiteral("--razon-social"), QStringLiteral("X"), QStringLiteral("--excluir-calendario"),
                            QStringLiteral("7"), QStringLiteral("--clave"), kClaveSysdba},
                           out, err),
              2);
    EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("mala.fdb"))));
}

TEST_F(Asistente, ordenUsuarioEmbebida)
{
    const QString r = ruta(QStringLiteral("u.fdb"));
    // Works on a copy of a prepared company, so the command's changes stay in the temporary
    // folder.
    QFile::copy(basesDePrueba::copiaEmpresa(QStringLiteral("u")), r);
    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    // The new user's password is read from CHELVO_CLAVE_USUARIO.
    qputenv("CHELVO_CLAVE_USUARIO", "clave123");
    // A reserved login is a runtime refusal with code 1 and an error text, unlike the usage errors
    // elsewhere, which give 2.
    EXPECT_EQ(ejecutaOrden({QStringLiteral("usuario"), r, QStringLiteral("--login"), QStringLiteral("admin"),
                            QStringLiteral("--nivel"), QStringLiteral("0")},
                           out, err),
              1);
    err.flush();
    EXPECT_TRUE(errores.contains(QStringLiteral("Error: Este login esta reservado")));
    // Level 0 creates a normal user whose access string must equal AccesosNormal, and whose
    // password verifies against the hashes.
    EXPECT_EQ(ejecutaOrden({QStringLiteral("usuario"), r, QStringLiteral("--login"), QStringLiteral("rosa"),
                            QStringLiteral("--nivel"), QStringLiteral("0"), QStringLiteral("--nombre"), QStringLiteral("Rosa")},
                           out, err),
              0);
    out.flush();
    EXPECT_TRUE(salida.contains(QStringLiteral("La transacción ha sido completada")));
    qunsetenv("CHELVO_CLAVE_USUARIO");
    {
        Conexion cx = Conexion::abre(basesDePrueba::embebida(r));
        EXPECT_EQ(verificaClaveDeUsuario(cx, QStringLiteral("rosa"), QStringLiteral("clave123")), ResultadoDeClave::Correcta);
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        EXPECT_EQ(Consulta(tr, QStringLiteral("Select Accesos From Usuarios Where Login = 'rosa'")).primera().value()[0].toString(),
                  AccesosNormal());
    }
    // --suprimir removes the user row again.
    EXPECT_EQ(ejecutaOrden({QStringLiteral("usuario"), r, QStringLiteral("--login"), QStringLiteral("rosa"),
                            QStringLiteral("--suprimir")},
                           out, err),
              0);
    Conexion cx = Conexion::abre(basesDePrueba::embebida(r));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Usuarios Where Login = 'rosa'")), 0);
}

TEST_F(Asistente, ventanaDelAsistente)
{
    // Preferences go to a file in the temporary folder; the last line of the test resets the
    // store.
    Preferencias::usaArchivo(carpeta.filePath(QStringLiteral("preferencias.ini")));
    // The window proposes Data/Chelvo.fdb under the given folder and creates the Data folder right
    // away.
    TfrmNuevaEmpresa w(carpeta.path(), QDate(2025, 5, 1));
    EXPECT_EQ(w.edArchivo()->text(), QDir(carpeta.path()).filePath(QStringLiteral("Data/Chelvo.fdb")));
    EXPECT_TRUE(QFileInfo(carpeta.filePath(QStringLiteral("Data"))).isDir());
    TRejillaEditable* deptos = w.rejilla(TfrmNuevaEmpresa::wzDepartamentos);
    // The department grid has 500 rows with the first default in row 0; the position grid and the
    // holiday grids are filled from the start.
    EXPECT_EQ(deptos->rowCount(), 500);
    EXPECT_EQ(deptos->texto(0, 1), QStringLiteral("Dirección"));
    EXPECT_EQ(w.rejilla(TfrmNuevaEmpresa::wzPuestos)->texto(25, 1), QStringLiteral("Vigilante"));
    EXPECT_EQ(w.rejilla(TfrmNuevaEmpresa::wzDiasFestivos)->rowCount(), 7);
    // Raising the official end year to 2026 takes the official grid from 7 to 14 rows.
    w.seHastaOficiales()->setValue(2026);
    EXPECT_EQ(w.rejilla(TfrmNuevaEmpresa::wzDiasFestivos)->rowCount(), 14);
    // An end year of 2024, before the wizard's 2025 date, leaves no non-official rows.
    w.seHastaNoOficiales()->setValue(2024);
    EXPECT_EQ(w.rejillaNoOficiales()->rowCount(), 0);

    // Column 2 of row 1 flips its include flag to No; column 1 holds the name and is not toggled.
    TfrmNuevaEmpresa::alternaIncluir(deptos, 1, 2);
    EXPECT_EQ(deptos->texto(1, 2), QStringLiteral("No"));
    TfrmNuevaEmpresa::alternaIncluir(deptos, 1, 1);  // the name column does not toggle
    TRejillaEditable* cals = w.rejilla(TfrmNuevaEmpresa::wzCalendarios);
    // Selecting a calendar row shows that calendar's description in the label.
    cals->setCurrentCell(5, 1);
    EXPECT_EQ(w.lblCalendario()->text(), QStringLiteral("Horario de 24 por 24"));
    w.rbNomina(2)->setChecked(true);
    // opciones() gathers the grids and radio buttons: the excluded department, payroll type 2 and
    // the 14 holidays.
    const OpcionesDeAsistente o = w.opciones();
    EXPECT_FALSE(o.departamentos[1].incluir);
    EXPECT_EQ(o.tipoNomina, 2);
    EXPECT_EQ(o.festivos.size(), 14u);

    // Without a company name nothing is created.
    w.edArchivo()->setText(carpeta.filePath(QStringLiteral("asistente.fdb")));
    // With no business name CrearBaseDeDatos returns false and reports kFaltaRazonSocial.
    EXPECT_FALSE(w.CrearBaseDeDatos());
    EXPECT_EQ(mensajes.ultimo().texto, kFaltaRazonSocial);
    w.edRazonSocial()->setText(QStringLiteral("Ventana, S.A."));
    w.edAdministrador()->setText(QStringLiteral("maria"));

    // Without a server SYSDBA's password is asked and required: a blank one
    // creates nothing, and a file already there is not even set aside.
    EXPECT_TRUE(w.edClaveSysdba()->isEnabled());
    // A file already at the target shows that the missing-password refusal comes before any
    // set-aside: one message only, and no suffixed copy beside the file.
    QFile previo(w.edArchivo()->text());
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("antes");
    previo.close();
    mensajes.limpia();
    EXPECT_FALSE(w.CrearBaseDeDatos());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.ultimo().texto, kFaltaClaveSysdba);
    EXPECT_EQ(QDir(carpeta.path()).entryList({QStringLiteral("asistente.fdb*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("asistente.fdb")});
    QFile::remove(w.edArchivo()->text());
    // The password field stays enabled whether or not a server name is typed.
    w.edServidor()->setText(QStringLiteral("servidor"));
    EXPECT_TRUE(w.edClaveSysdba()->isEnabled());
    w.edServidor()->clear();
    w.edClaveSysdba()->setText(kClaveSysdba);
    // Walks from the start to the data page; one more next must not leave it, because no database
    // exists yet.
    w.restart();
    while (w.currentId() != TfrmNuevaEmpresa::wzArchivoDeDatos)
        w.next();
    w.next();  // not past the data page before the database exists
    EXPECT_EQ(w.currentId(), TfrmNuevaEmpresa::wzArchivoDeDatos);
    // Success jumps to the final page, shows the login and a password of at least 12 characters,
    // and clears the SYSDBA field. It also stores Init=No and the database path in the
    // preferences.
    ASSERT_TRUE(w.CrearBaseDeDatos()) << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(w.currentId(), TfrmNuevaEmpresa::wzFin);
    EXPECT_EQ(w.lblFinLogin()->text(), QStringLiteral("maria"));
    EXPECT_GE(w.lblFinClave()->text().size(), 12);
    EXPECT_TRUE(w.edClaveSysdba()->text().isEmpty());
    EXPECT_EQ(Preferencias::lee(QStringLiteral("Init")), QStringLiteral("No"));
    EXPECT_EQ(Preferencias::lee(QStringLiteral("DataBase")), carpeta.filePath(QStringLiteral("asistente.fdb")));
    Conexion cx = Conexion::abre(basesDePrueba::embebida(carpeta.filePath(QStringLiteral("asistente.fdb"))));
    // One department was switched off in the grid, leaving 12, and the 14 chosen holidays are
    // stored.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Departamentos")), 12);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Festivos")), 14);
    EXPECT_EQ(concesionesAPublic(cx), 0);
    cx.cierra();

    // Through the login window: SYSDBA with the password given on the data
    // page and only with it, and the administrator with the one shown on Fin.
    const QString base = carpeta.filePath(QStringLiteral("asistente.fdb"));
    // Login, password typed, and the user the session must end with; an empty value means the
    // login must fail.
    struct Caso {
        QString login, clave, entra;
    };
    // SYSDBA enters only with the password from the data page, and the administrator only with the
    // one shown on the final page, not with SYSDBA's.
    for (const Caso& c : {Caso{QStringLiteral("SYSDBA"), QStringLiteral("Llave.Maestra8"), QString()},
                          Caso{QStringLiteral("SYSDBA"), QString(), QString()},
                          Caso{QStringLiteral("SYSDBA"), kClaveSysdba, QStringLiteral("SYSDBA")},
                          Caso{QStringLiteral("maria"), kClaveSysdba, QString()},
                          Caso{QStringLiteral("maria"), w.lblFinClave()->text(), QStringLiteral("maria")}}) {
        TMainForm main;
        main.sesion().DirectorioPrograma = carpeta.path() + u'/';
        entra(main, base, c.login, c.clave);
        EXPECT_EQ(main.sesion().UsuarioActual, c.entra) << c.login.toStdString() << " / " << c.clave.toStdString();
    }
    Preferencias::usaArchivo({});
}

TEST_F(Asistente, ayudaPorPaginaYNadaSinArchivoOSinConfirmar)
{
    Preferencias::usaArchivo(carpeta.filePath(QStringLiteral("preferencias.ini")));
    TfrmNuevaEmpresa w(carpeta.path(), QDate(2025, 5, 1));
    w.edRazonSocial()->setText(QStringLiteral("Ventana, S.A."));
    w.edClaveSysdba()->setText(kClaveSysdba);

    // "Ayuda" opens the page's own help page when there is one, else the index.
    QDir(carpeta.path()).mkpath(QStringLiteral("docs"));
    // An index and one page-specific help file; a page without its own file falls back to the
    // index.
    for (const char* n : {"docs/index.html", "docs/Departamentos.html"}) {
        QFile f(carpeta.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    w.restart();
    // The first page has no help file of its own, so the index is returned; the next page has
    // Departamentos.html.
    EXPECT_EQ(w.paginaDeAyudaActual(), carpeta.filePath(QStringLiteral("docs/index.html")));
    w.next();
    EXPECT_EQ(w.paginaDeAyudaActual(), carpeta.filePath(QStringLiteral("docs/Departamentos.html")));

    // A path of only spaces counts as no file chosen and gives exactly one message.
    w.edArchivo()->setText(QStringLiteral("   "));
    EXPECT_FALSE(w.CrearBaseDeDatos());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un nombre de archivo para la base de datos"));

    // An existing file asks under its own title; "No" leaves it as it was.
    const QString archivo = carpeta.filePath(QStringLiteral("previo.fdb"));
    QFile previo(archivo);
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("antes");
    previo.close();
    w.edArchivo()->setText(archivo);
    mensajes.limpia();
    // Pre-loads No as the answer to the overwrite question.
    mensajes.responde({QStringLiteral("No")});
    EXPECT_FALSE(w.CrearBaseDeDatos());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const RegistroDeMensajes::Registro& pregunta = mensajes.ultimo();
    // The question has its own title and a Si/No pair of buttons.
    EXPECT_EQ(pregunta.titulo, QStringLiteral("¡Este archivo ya existe!"));
    EXPECT_EQ(pregunta.texto, QStringLiteral("¡La información de esta base de datos se perdera!\r\n ¿Esta seguro de proceder?"));
    EXPECT_EQ(pregunta.botones, (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
    // Declining leaves no set-aside copy and the old content unchanged. The create button stays
    // enabled, and Init is not written.
    EXPECT_EQ(QDir(carpeta.path()).entryList({QStringLiteral("previo.fdb*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("previo.fdb")});
    ASSERT_TRUE(previo.open(QIODevice::ReadOnly));
    EXPECT_EQ(previo.readAll(), QByteArray("antes"));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("btnCrearBaseDeDatos"))->isEnabled());
    EXPECT_TRUE(Preferencias::lee(QStringLiteral("Init")).isEmpty());
    Preferencias::usaArchivo({});
}

TEST_F(Asistente, enElServidorUnLoginExistenteNoSeToma)
{
    // Uses the shared test server. The login is removed first, with the error ignored when it is
    // absent, so each run starts from the same state.
    ServidorPrueba& s = ServidorPrueba::instancia();
    Servicios svc(s.servidor(), QStringLiteral("SYSDBA"), s.clave());
    try {
        svc.suprimeUsuario(QStringLiteral("YAESTABA"));
    } catch (const ErrorBD&) {
    }
    // The login exists on the server with its own password before the wizard runs.
    svc.agregaUsuario({QStringLiteral("YAESTABA"), QStringLiteral("suya5678"), {}, {}, {}, false});
    const QString r = s.carpetaDatos() + QStringLiteral("/asistente-servidor.fdb");
    ParametrosConexion p = s.parametros(r);
    // Asking for the existing login in lower case reuses it: yaExistia is true and no password is
    // generated or returned.
    const AdministradorNuevo a =
        creaEmpresaConAsistente(p, empresa(), OpcionesDeAsistente::porOmision(QDate(2025, 1, 1)), QStringLiteral("yaestaba"));
    EXPECT_TRUE(a.yaExistia);
    EXPECT_TRUE(a.clave.isEmpty());
    // Its own password still opens, now with rights on the new company.
    Conexion suya = Conexion::abre(s.parametros(r, QStringLiteral("YAESTABA"), QStringLiteral("suya5678")));
    EXPECT_GT(cuenta(suya, QStringLiteral("Select Count(*) From Departamentos")), 0);
    suya.cierra();
    Conexion cx = Conexion::abre(p);
    EXPECT_EQ(concesionesAPublic(cx), 0);
    cx.cierra();
    // Removed again so other tests find the server as before.
    svc.suprimeUsuario(QStringLiteral("YAESTABA"));
}

} // namespace
