// The imports of payroll employees and catalogues: from a CONTPAQi Nóminas
// database (here an SQLite file reached through its ODBC driver, with the
// payroll tables' layout) and from NomiPAQ's Paradox files.

#include "admin/Ordenes.h"
#include "payroll/FuentesDeNomina.h"
#include "support/BaseDePrueba.h"
#include "engine/Fixtura.h"
#include "Paradox.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

using namespace fixtura;

// With no driver set, CadenaOdbc uses FreeTDS and appends TDS_Version=7.4, and it wraps a password
// holding ';' and '=' in braces; with another driver no TDS_Version is written, and values with a
// leading or trailing space or a '{' are braced too, as "u " becomes {u }.
TEST(CadenaOdbc, valoresEntreLlavesYLlaveRechazada)
{
    DatosOdbc d;
    d.servidor = QStringLiteral("10.0.0.5\\COMPAC");
    d.baseDeDatos = QStringLiteral("ctEmpresa1");
    d.usuario = QStringLiteral("sa");
    d.clave = QStringLiteral("a;b=c");
    EXPECT_EQ(CadenaOdbc(d), QStringLiteral("DRIVER=FreeTDS;SERVER=10.0.0.5\\COMPAC;DATABASE=ctEmpresa1;UID=sa;"
                                            "PWD={a;b=c};TDS_Version=7.4"));
    d.driver = QStringLiteral("ODBC Driver 18 for SQL Server");
    d.clave = QStringLiteral(" x{");
    d.usuario = QStringLiteral("u ");
    EXPECT_EQ(CadenaOdbc(d), QStringLiteral("DRIVER=ODBC Driver 18 for SQL Server;SERVER=10.0.0.5\\COMPAC;"
                                            "DATABASE=ctEmpresa1;UID={u };PWD={ x{}"));
    // A '}' in the password, server or user makes CadenaOdbc throw ErrorBD with kCaracterLlave
    // instead of returning a string; ADD_FAILURE fires if any of the three slips through.
    for (QString DatosOdbc::*campo : {&DatosOdbc::clave, &DatosOdbc::servidor, &DatosOdbc::usuario}) {
        DatosOdbc m = d;
        m.*campo = QStringLiteral("a}b");
        try {
            CadenaOdbc(m);
            ADD_FAILURE() << "una llave pasó";
        } catch (const ErrorBD& e) {
            EXPECT_EQ(e.mensaje(), kCaracterLlave);
        }
    }
    // FaltaDatoOdbc names the missing field, counts a blank " " database as missing, and returns a
    // null QString when server, database and user are all present.
    struct Caso {
        DatosOdbc d;
        QString falta;
    };
    const Caso casos[] = {{{.servidor = "", .baseDeDatos = "b", .usuario = "u"}, kFaltaServidor},
                          {{.servidor = "s", .baseDeDatos = " ", .usuario = "u"}, kFaltaBaseDeDatos},
                          {{.servidor = "s", .baseDeDatos = "b", .usuario = ""}, kFaltaUsuario},
                          {{.servidor = "s", .baseDeDatos = "b", .usuario = "u"}, QString()}};
    for (const Caso& c : casos)
        EXPECT_EQ(FaltaDatoOdbc(c.d), c.falta);
}

namespace {

// Builds an SQLite file in a temporary directory, reached through the "SQLite3" ODBC driver, with
// the four payroll tables. Employee 7 is active with a 28-character code, and employee 8 carries
// causabaja 'R'. There are two incidence types, 'D' without pay and 'H' with pay, plus department
// 3 and position 4.
class ImportacionOdbc : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so cx, the company connection the imports write into, is
        // ready.
        PruebaConEmpresa::SetUp();
        DatosOdbc d;
        d.driver = QStringLiteral("SQLite3");
        d.servidor = QStringLiteral("local");
        d.baseDeDatos = dir.filePath(QStringLiteral("nomina.sqlite"));
        d.usuario = QStringLiteral("sa");
        odbc.abre(CadenaOdbc(d));
        odbc.ejecuta(QStringLiteral(
            "Create Table NOM10001 (IdEmpleado integer, CodigoEmpleado varchar(30), IdDepartamento integer, "
            "IdPuesto integer, RFC varchar(20), CURPI varchar(20), NumeroSeguroSocial varchar(20), FechaAlta text, "
            "FechaNacimiento text, Nombre varchar(60), ApellidoPaterno varchar(30), ApellidoMaterno varchar(30), "
            "Sexo varchar(1), Direccion varchar(100), CodigoPostal varchar(10), Telefono varchar(20), "
            "causabaja varchar(5))"));
        odbc.ejecuta(QStringLiteral("Create Table NOM10003 (IDDepartamento integer, Descripcion varchar(60), CuentaCW varchar(30))"));
        odbc.ejecuta(QStringLiteral("Create Table NOM10006 (IDPuesto integer, Descripcion varchar(60))"));
        odbc.ejecuta(QStringLiteral("Create Table NOM10022 (IdTipoIncidencia integer, Descripcion varchar(60), "
                                    "Mnemonico varchar(10), TipoIncidencia varchar(1), DerechoSueldo integer)"));
        odbc.ejecuta(QStringLiteral(
            "Insert Into NOM10001 Values (7, 'EMP-0007-CON-UN-CODIGO-LARGO', 3, 4, 'LORA800101', 'LORA800101HJCRZN09', "
            "'12345678901', '2020-01-15', '1980-01-01', 'Ana', 'López', 'Ruiz', 'F', 'Hidalgo 12', '44100', '3312345678', '')"));
        odbc.ejecuta(QStringLiteral(
            "Insert Into NOM10001 Values (8, 'E8', 3, 4, '', '', '', '2021-03-01', '1990-05-05', 'Baja', 'B', 'B', "
            "'M', '', '', '', 'R')"));
        odbc.ejecuta(QStringLiteral("Insert Into NOM10022 Values (1, 'Castigo', 'CAST', 'D', 0)"));
        odbc.ejecuta(QStringLiteral("Insert Into NOM10022 Values (2, 'Permiso por horas', 'PH', 'H', 1)"));
        odbc.ejecuta(QStringLiteral("Insert Into NOM10003 Values (3, 'Ventas', '510-01')"));
        odbc.ejecuta(QStringLiteral("Insert Into NOM10006 Values (4, 'Vendedor')"));
    }
    // Runs the query SentenciaDeTabla gives for the type on the ODBC source and hands the
    // resulting cursor to ImportaDeNomina, which copies the rows into cx.
    ResultadoDeImportacion importa(TipoDeImportacion t)
    {
        auto f = odbc.consulta(SentenciaDeTabla(t));
        return ImportaDeNomina(cx, t, *f);
    }
    // Declared before odbc so the connection is destroyed before the temporary directory holding
    // its file is removed.
    QTemporaryDir dir;
    ConexionOdbc odbc;
};

} // namespace

// Traces the field mapping. The code "EMP-0007-CON-UN-CODIGO-LARGO" is cut to its first 20
// characters, FechaAlta fills both hire dates, and Telefono fills both phones. Employee 8, who has
// a causabaja, is not copied. Type 'D' with no pay becomes a sanction that affects the day, and
// type 'H' with pay becomes a late entry with pay.
TEST_F(ImportacionOdbc, copiaYLuegoActualiza)
{
    for (auto t : {TipoDeImportacion::Empleados, TipoDeImportacion::Departamentos, TipoDeImportacion::Puestos,
                   TipoDeImportacion::Incidencias}) {
        const auto r = importa(t);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    }
    const Fila e = una(cx, QStringLiteral("Select * From Empleados Where ClaveEmpleado = 7"));
    EXPECT_EQ(e["Referencia"].toString(), QStringLiteral("EMP-0007-CON-UN-CODI"));
    EXPECT_EQ(e["ClaveDepartamento"].toInt(), 3);
    EXPECT_EQ(e["ClavePuesto"].toInt(), 4);
    EXPECT_EQ(e["CURP"].toString(), QStringLiteral("LORA800101HJCRZN09"));
    EXPECT_EQ(e["SeguroSocial"].toString(), QStringLiteral("12345678901"));
    EXPECT_EQ(e["FechaAlta"].toDate(), QDate(2020, 1, 15));
    EXPECT_EQ(e["FechaDeContratacion"].toDate(), QDate(2020, 1, 15));
    EXPECT_EQ(e["FechaDeNacimiento"].toDate(), QDate(1980, 1, 1));
    EXPECT_EQ(e["ApellidoPaterno"].toString(), QStringLiteral("López"));
    EXPECT_EQ(e["Calle"].toString(), QStringLiteral("Hidalgo 12"));
    EXPECT_EQ(e["TelefonoCasa"].toString(), QStringLiteral("3312345678"));
    EXPECT_EQ(e["TelefonoTrabajo"].toString(), QStringLiteral("3312345678"));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Empleados Where ClaveEmpleado = 8")), 0);  // dado de baja
    EXPECT_EQ(una(cx, QStringLiteral("Select CuentaContable From Departamentos Where ClaveDepartamento = 3"))[0].toString(),
              QStringLiteral("510-01"));
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionPuesto From Puestos Where ClavePuesto = 4"))[0].toString(),
              QStringLiteral("Vendedor"));
    EXPECT_EQ(foto(cx, QStringLiteral("Select ClaveIncidencia, DescripcionCorta, Sancion, AfectarDia, ConGoceDeSueldo, "
                                      "EntrarTarde, SalirTemprano From CatalogoIncidencias Order By 1")),
              (std::vector<std::string>{
                  "CLAVEINCIDENCIA=1 DESCRIPCIONCORTA=CAST SANCION=1 AFECTARDIA=1 CONGOCEDESUELDO=0 ENTRARTARDE=0 SALIRTEMPRANO=0 ",
                  "CLAVEINCIDENCIA=2 DESCRIPCIONCORTA=PH SANCION=0 AFECTARDIA=0 CONGOCEDESUELDO=1 ENTRARTARDE=1 SALIRTEMPRANO=0 "}));

    // A second run updates what the first inserted.
    odbc.ejecuta(QStringLiteral("Update NOM10003 Set Descripcion = 'Ventas Norte'"));
    odbc.ejecuta(QStringLiteral("Update NOM10001 Set Nombre = 'Ana María' Where IdEmpleado = 7"));
    // Each count is 1: the department and employee 7 are updated rather than inserted again, and
    // employee 8 is still left out.
    EXPECT_EQ(importa(TipoDeImportacion::Departamentos).registros, 1);
    EXPECT_EQ(importa(TipoDeImportacion::Empleados).registros, 1);
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionDepartamento From Departamentos Where ClaveDepartamento = 3"))[0]
                  .toString(),
              QStringLiteral("Ventas Norte"));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Empleados Where Nombre = 'Ana María'")), 1);
}

// Department 4 gets a 150-character description that the company table rejects. Department 3 from
// SetUp is imported before it, so registros is 1, and department 5 after the failing row is never
// reached. The error starts with a fixed heading and two CRs.
TEST_F(ImportacionOdbc, unaFilaQueFallaDetieneYLasAnterioresQuedan)
{
    odbc.ejecuta(QStringLiteral("Insert Into NOM10003 Values (4, '%1', '')").arg(QString(150, u'x')));
    odbc.ejecuta(QStringLiteral("Insert Into NOM10003 Values (5, 'Nunca', '')"));
    const auto r = importa(TipoDeImportacion::Departamentos);
    EXPECT_EQ(r.registros, 1);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Error al actualizar los datos.\r\r"))) << r.error.toStdString();
    // More than 40 characters means the database's own message follows the heading.
    EXPECT_GT(r.error.size(), 40);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Departamentos Where ClaveDepartamento In (3, 4, 5)")), 1);
}

TEST_F(ImportacionOdbc, laOrdenImportaDeLaBaseYDeLaTabla)
{
    // Runs the command line with "nomina" prepended as the program name, capturing both streams
    // into strings, and returns the exit code; stderr is copied out only when a pointer is given.
    auto corre = [&](const QStringList& args, QString* error = nullptr) {
        QString o, e;
        QTextStream out(&o), err(&e);
        const int r = ejecutaOrden(QStringList{QStringLiteral("nomina")} + args, out, err);
        if (error)
            *error = e;
        return r;
    };
    QString error;
    // Without --base-nomina the command stops with exit code 1 and prints the same
    // kFaltaBaseDeDatos message that FaltaDatoOdbc returns.
    EXPECT_EQ(corre({"contpaqi", ruta, "--importar", "puestos", "--servidor-nomina", "local", "--usuario-nomina", "sa"},
                    &error),
              1);
    EXPECT_EQ(error.trimmed(), kFaltaBaseDeDatos);
    EXPECT_EQ(corre({"contpaqi", ruta, "--importar", "puestos", "--odbc-driver", "SQLite3", "--servidor-nomina",
                     "local", "--base-nomina", dir.filePath(QStringLiteral("nomina.sqlite")), "--usuario-nomina", "sa"},
                    &error),
              0)
        << error.toStdString();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Puestos Where ClavePuesto = 4")), 1);

    // The nomipaq path reads a Paradox file written here with department 9, so no ODBC source is
    // involved.
    const QString tabla = dir.filePath(QStringLiteral("NOM10003.db"));
    paradox::escribe(tabla, {{"IDDepartamento", paradox::Entero}, {"Descripcion", paradox::Texto}, {"CuentaCW", paradox::Texto}},
                     {{9, "Almacén", "600"}});
    EXPECT_EQ(corre({"nomipaq", ruta, "--importar", "departamentos", "--tabla", tabla}, &error), 0) << error.toStdString();
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionDepartamento From Departamentos Where ClaveDepartamento = 9"))[0]
                  .toString(),
              QStringLiteral("Almacén"));
    // An unknown import name exits with 2, which keeps it apart from the 1 given for missing
    // connection data.
    EXPECT_EQ(corre({"nomipaq", ruta, "--importar", "nada", "--tabla", tabla}), 2);
}

// Opening a missing file throws ErrorBD. Field names match regardless of case, as "iddepartamento"
// shows, and a null field reads as an empty string. An unknown name gives an invalid QVariant, and
// siguiente returns false after the second and last record.
TEST(TablaParadox, leeCamposPorNombre)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("NOM10003.db"));
    paradox::escribe(ruta, {{"IDDepartamento", paradox::Entero}, {"Descripcion", paradox::Texto}, {"CuentaCW", paradox::Texto}},
                     {{3, "Producción", "510"}, {4, "Ventas", QVariant()}});
    TablaParadox t;
    EXPECT_THROW(t.abre(dir.filePath(QStringLiteral("no-existe.db"))), ErrorBD);
    t.abre(ruta);
    EXPECT_EQ(t.registros(), 2);
    ASSERT_TRUE(t.siguiente());
    EXPECT_EQ(t.campo(QStringLiteral("iddepartamento")).toInt(), 3);
    EXPECT_EQ(t.campo(QStringLiteral("Descripcion")).toString(), QStringLiteral("Producción"));
    ASSERT_TRUE(t.siguiente());
    EXPECT_TRUE(t.campo(QStringLiteral("CuentaCW")).toString().isEmpty());
    EXPECT_FALSE(t.campo(QStringLiteral("NoHay")).isValid());
    EXPECT_FALSE(t.siguiente());
}
