// Lists from another system: the rows written into the company, the keys
// written back into the grid, the refresh of the punch server's users, and
// the window around them.

#include "db/Consulta.h"
#include "masterdata/Catalogos.h"
#include "masterdata/ImportacionDeListas.h"
#include "masterdata/ImportarPavex.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

using Renglones = std::vector<RenglonDeLista>;

// Each test gets a test company and a context; windows are registered only in the test that opens
// one.
class ImportacionDeListas : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        ctx = std::make_unique<ContextoDePrueba>(ruta);
    }
    void TearDown() override
    {
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }

    // Runs one statement with named parameters in a committed transaction; in
    // actualizaChelvoEnroll the parameters carry the photo bytes.
    void ejecuta(const QString& sql, const QList<std::pair<QString, Valor>>& params = {})
    {
        Transaccion tr(cx);
        Consulta q(tr, sql);
        for (const auto& [n, v] : params)
            q.param(n, v);
        q.ejecuta();
        tr.commit();
    }

    // Every row of a query, read in a read-only transaction.
    std::vector<Fila> lee(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, sql).filas();
    }

    // First column of the first row as an int; used with Count(*), which always returns one row.
    int cuenta(const QString& sql) { return lee(sql).front()[0].toInt(); }

    // "clave|larga|corta" per row of a catalogue, by key.
    QStringList catalogo(const char* tabla, const char* clave, const char* larga, const char* corta)
    {
        QStringList r;
        for (const Fila& f : lee(QStringLiteral("Select %2, %3, %4 From %1 Order By %2")
                                     .arg(QLatin1String(tabla), QLatin1String(clave), QLatin1String(larga),
                                          QLatin1String(corta))))
            r << QStringLiteral("%1|%2|%3").arg(f[0].toString(), f[1].toString(), f[2].toString());
        return r;
    }

    // A 22-cell employee row from the cells given, the rest empty.
    static RenglonDeLista empleado(std::initializer_list<std::pair<int, QString>> celdas)
    {
        RenglonDeLista r;
        for (int i = 0; i < 22; ++i)
            r << QString();
        for (const auto& [c, t] : celdas)
            r[c - 1] = t;
        return r;
    }

    // A new importer for each call, so only the database carries over between runs; the keys given
    // to the rows are written back into r.
    ResultadoDeImportacion importa(ListaDeImportacion lista, Renglones& r, NoRepetir modo = NoRepetir::ClaveAlfanumerica)
    {
        TImportadorDeListas imp(*ctx);
        return imp.Importa(lista, r, modo);
    }

    std::unique_ptr<ContextoDePrueba> ctx;
    RegistroDeMensajes mensajes;
};

// Names of each catalogue's table and columns, so one test runs the same paths over the four.
struct Catalogo {
    ListaDeImportacion lista;
    const char* tabla;
    const char* clave;
    const char* larga;
    const char* corta;
};

const Catalogo kCatalogos[] = {
    {ListaDeImportacion::Departamentos, "Departamentos", "ClaveDepartamento", "DescripcionDepartamento",
     "DescripcionDepartamentoCorta"},
    {ListaDeImportacion::Puestos, "Puestos", "ClavePuesto", "DescripcionPuesto", "DescripcionPuestoCorta"},
    {ListaDeImportacion::Proyectos, "Proyectos", "ClaveProyecto", "DescripcionProyecto", "DescripcionProyectoCorta"},
    {ListaDeImportacion::Supervisores, "Supervisores", "ClaveSupervisor", "Nombre", "NombreCorto"},
};

TEST(LecturaDeListas, pegadoFechasYClaves)
{
    // Rows split at CRLF and cells at tabs, and the apostrophe of O'Brien becomes a blank. A short
    // row keeps its own length, the trailing newline adds no row, and an empty text gives none.
    const Renglones pegado = LeePegado(QStringLiteral("1\tO'Brien\t007\r\n\tDos\r\n"));
    ASSERT_EQ(pegado.size(), 2u);
    EXPECT_EQ(pegado[0], (QStringList{"1", "O Brien", "007"}));
    EXPECT_EQ(pegado[1], (QStringList{"", "Dos"}));
    EXPECT_TRUE(LeePegado(QString()).empty());

    // Slash and dash both read as day/month/year, and a trailing time is ignored. Empty text gives
    // 1 January 1910, and an impossible day such as 31 February or day 0 gives a null QDate.
    const struct {
        const char* texto;
        QDate fecha;
    } fechas[] = {
        {"05/03/2020", QDate(2020, 3, 5)}, {"05-03-2020", QDate(2020, 3, 5)}, {"", QDate(1910, 1, 1)},
        {"31/12/1999 10:00", QDate(1999, 12, 31)}, {"31/02/2020", QDate()}, {"00/01/2020", QDate()},
    };
    for (const auto& f : fechas)
        EXPECT_EQ(FechaDeCelda(QString::fromLatin1(f.texto)), f.fecha) << f.texto;

    // A paste past the last row adds rows; cells past the last column are dropped.
    Renglones r;
    // AjustaRenglones(r, 3, 1) gives one row of three empty cells.
    AjustaRenglones(r, 3, 1);
    // Pasting two rows at row 0, column 1 adds the second row. c falls past column 3 and is
    // dropped, and d's row gets an empty third cell.
    PegaRenglones(r, 3, 0, 1, LeePegado(QStringLiteral("a\tb\tc\nd\n")));
    EXPECT_EQ(r, (Renglones{{"", "a", "b"}, {"", "d", ""}}));
    // Three rows numbered 1 to 3 in column 1, with the third row added.
    GeneraClaves(r, 3, 3);
    EXPECT_EQ(r, (Renglones{{"1", "a", "b"}, {"2", "d", ""}, {"3", "", ""}}));
    // Shrinking back to one row cuts the others.
    AjustaRenglones(r, 3, 1);
    EXPECT_EQ(r, (Renglones{{"1", "a", "b"}}));
}

// The catalogue paths, the same for each of the four tables.
TEST_F(ImportacionDeListas, catalogos)
{
    // Each catalogue runs the same steps in turn on its own table.
    for (const Catalogo& c : kCatalogos) {
        SCOPED_TRACE(c.tabla);
        // Empty table, no keys, matched by the alphanumeric key.
        Renglones r = {{"", "Ventas", "VEN"}, {"", "Compras", "COM"}, {"abc", "Almacén", "ALM"}};
        // abc is not a number, so the three rows get 1, 2 and 3 in order, and those keys are
        // written into column 1.
        ASSERT_EQ(importa(c.lista, r).estado, ResultadoDeImportacion::Estado::Terminado);
        EXPECT_EQ(r, (Renglones{{"1", "Ventas", "VEN"}, {"2", "Compras", "COM"}, {"3", "Almacén", "ALM"}}));
        EXPECT_EQ(catalogo(c.tabla, c.clave, c.larga, c.corta),
                  (QStringList{"1|Ventas|VEN", "2|Compras|COM", "3|Almacén|ALM"}));

        // A second run of the same list without keys updates the same rows.
        Renglones otra = {{"", "Ventas y Mercadotecnia", "VEN"}, {"", "Compras", "COM"}};
        // status counts rows done over rows given. Ventas matches row 1 through its short text VEN
        // and only its description changes, so the table still has 3 rows.
        const ResultadoDeImportacion res = importa(c.lista, otra);
        EXPECT_EQ(res.status, QStringLiteral("2/2"));
        EXPECT_EQ(otra[0][0], QStringLiteral("1"));
        EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(c.tabla))), 3);

        // A key in column 1 wins over the option; a row without key nor
        // alphanumeric key is skipped; an empty description always is.
        Renglones conClave = {{"7", "Siete", "VEN"}, {"", "Sin clave", ""}, {"", "  ", "XX"}};
        importa(c.lista, conClave);
        EXPECT_EQ(conClave[1][0], QString());
        EXPECT_EQ(conClave[2][0], QString());
        EXPECT_EQ(catalogo(c.tabla, c.clave, c.larga, c.corta),
                  (QStringList{"1|Ventas y Mercadotecnia|VEN", "2|Compras|COM", "3|Almacén|ALM", "7|Siete|VEN"}));

        // By description: matched by column 2, or added with an empty short text.
        Renglones porDescripcion = {{"", "Sin clave", ""}, {"", "Compras", "C2"}};
        // Sin clave is not found by its description, so it gets the next free number, 8; Compras
        // is found as 2.
        importa(c.lista, porDescripcion, NoRepetir::Descripcion);
        EXPECT_EQ(porDescripcion[0][0], QStringLiteral("8"));
        EXPECT_EQ(porDescripcion[1][0], QStringLiteral("2"));

        // "Generar Claves" over three rows overwrites records 1 to 3.
        Renglones generadas = {{"", "Uno", "U"}, {"", "Dos", "D"}, {"", "Tres", "T"}};
        // Keys 1 to 3 in column 1 make the import overwrite those records, leaving 7 and 8 as they
        // were.
        GeneraClaves(generadas, 3, 3);
        importa(c.lista, generadas);
        EXPECT_EQ(catalogo(c.tabla, c.clave, c.larga, c.corta),
                  (QStringList{"1|Uno|U", "2|Dos|D", "3|Tres|T", "7|Siete|VEN", "8|Sin clave|"}));
    }
}

TEST_F(ImportacionDeListas, unErrorDeLaBaseDetieneEnSuRenglon)
{
    // The short description holds 20 characters; rows before it stay.
    Renglones r = {{"", "Uno", "U"}, {"", "Dos", "123456789012345678901"}, {"", "Tres", "T"}};
    // The second row's short text has 21 characters, one past the limit, so the database refuses
    // it. renglonDelError counts from 1, the message names the row after two carriage returns, and
    // status 2/3 shows the row where the import stopped.
    const ResultadoDeImportacion res = importa(ListaDeImportacion::Departamentos, r);
    EXPECT_EQ(res.estado, ResultadoDeImportacion::Estado::Error);
    EXPECT_EQ(res.renglonDelError, 2);
    EXPECT_TRUE(res.error.startsWith(QString::fromUtf8("Error al actualizar los datos.\r\rRenglón 2: "))) << res.error.toStdString();
    EXPECT_EQ(res.status, QStringLiteral("2/3"));
    // Row 1 stays written and row 3 is never tried.
    EXPECT_EQ(catalogo("Departamentos", "ClaveDepartamento", "DescripcionDepartamento", "DescripcionDepartamentoCorta"),
              QStringList{"1|Uno|U"});
}

TEST_F(ImportacionDeListas, empleados)
{
    // The log is on, to show that the employee import still writes no log rows.
    ejecuta(QStringLiteral("Update Empresa Set Bitacora = 1"));
    ctx->sesion().BitacoraActiva = 1;
    // Column 8 holds x, which is not a number, so puesto becomes 0. $1,500.00 becomes 1500 at four
    // decimals, that is 15000000 / 10^4, and the leading zeros of columns 20 and 21 are kept as
    // text. In row 2, (200) becomes -200.
    Renglones r = {
        empleado({{2, "ROBO800101AB1"}, {3, "ROBO800101HJCXXX01"}, {4, "O Brien"}, {5, "Ruiz"}, {6, "Paz"},
                  {7, "3"}, {8, "x"}, {15, "05/03/2020"}, {16, "05-03-1980"}, {17, "M"}, {19, "$1,500.00"},
                  {20, "0012"}, {21, "00123456789"}, {22, "1"}}),
        empleado({{2, "LOPA900101XY2"}, {4, "Ana"}, {19, "(200)"}}),
        empleado({{2, "SINN000101AA1"}, {4, "   "}}),  // no name: skipped
        empleado({{4, "Sin RFC"}}),                    // no RFC to match by: skipped
        empleado({{1, "50"}, {4, "Con clave"}}),
    };
    const ResultadoDeImportacion res = importa(ListaDeImportacion::Empleados, r);
    ASSERT_EQ(res.estado, ResultadoDeImportacion::Estado::Terminado) << res.error.toStdString();
    // status counts all five rows, the skipped ones included.
    EXPECT_EQ(res.status, QStringLiteral("5/5"));
    // Keys are written back into column 1: 1 and 2 from the empty table, nothing for the skipped
    // rows, and 50 as given.
    EXPECT_EQ(r[0][0], QStringLiteral("1"));
    EXPECT_EQ(r[1][0], QStringLiteral("2"));
    // A salary cell keeps its text, while an empty one is rewritten to 0.
    EXPECT_EQ(r[1][18], QStringLiteral("(200)"));
    EXPECT_EQ(r[2][0], QString());
    EXPECT_EQ(r[3][0], QString());
    EXPECT_EQ(r[3][18], QStringLiteral("0"));  // an empty salary becomes 0 in its cell
    EXPECT_EQ(r[4][0], QStringLiteral("50"));

    const std::vector<Fila> e = lee(QStringLiteral(
        "Select ClaveEmpleado, Nombre, ApellidoPaterno, ClaveDepartamento, ClavePuesto, FechaDeContratacion, "
        "FechaDeNacimiento, Salario, Referencia, SeguroSocial, TipoRelacion, Status, TipoSalario, RFC, Sexo "
        "From Empleados Order By ClaveEmpleado"));
    // Three employees: the two new ones and number 50.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0][1].toString(), QStringLiteral("O Brien"));
    EXPECT_EQ(e[0][3].toInt(), 3);
    EXPECT_EQ(e[0][4].toInt(), 0);
    EXPECT_EQ(e[0][5].toDateTime().date(), QDate(2020, 3, 5));
    EXPECT_EQ(e[0][6].toDateTime().date(), QDate(1980, 3, 5));
    // Decimal(15000000, 4) is 1500.0000, and -2000000 at the same scale is -200.
    EXPECT_EQ(e[0][7].toDecimal(), Decimal(15000000, 4));
    EXPECT_EQ(e[0][8].toString(), QStringLiteral("0012"));
    EXPECT_EQ(e[0][9].toString(), QStringLiteral("00123456789"));
    EXPECT_EQ(e[0][10].toInt(), 1);
    // Ana's empty hire date is stored as 1 January 1910.
    EXPECT_EQ(e[1][5].toDateTime().date(), QDate(1910, 1, 1));
    EXPECT_EQ(e[1][7].toDecimal(), Decimal(-2000000, 4));
    EXPECT_EQ(e[2][0].toInt(), 50);
    // Every imported employee gets Status 0 and TipoSalario 4.
    for (const Fila& f : e) {
        EXPECT_EQ(f[11].toInt(), 0);
        EXPECT_EQ(f[12].toInt(), 4);
    }
    // Nothing else: no days, no activity log, no terminal users.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Asistencia")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Bitacora")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From ASUsuarios")), 0);

    // A second run matches by RFC; an update keeps the status.
    ejecuta(QStringLiteral("Update Empleados Set Status = 2 Where ClaveEmpleado = 2"));
    Renglones otra = {empleado({{2, "LOPA900101XY2"}, {4, "Ana María"}})};
    importa(ListaDeImportacion::Empleados, otra);
    // LOPA900101XY2 matches employee 2, so key 2 is written back and no new row is added.
    EXPECT_EQ(otra[0][0], QStringLiteral("2"));
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados")), 3);
    const Fila ana = lee(QStringLiteral("Select Nombre, Status From Empleados Where ClaveEmpleado = 2")).front();
    EXPECT_EQ(ana[0].toString(), QStringLiteral("Ana María"));
    EXPECT_EQ(ana[1].toInt(), 2);
}

TEST_F(ImportacionDeListas, empleadosPorCurpYFechasImposibles)
{
    // An employee without CURP is never matched by an empty one.
    ejecuta(QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, CURP) Values (10, 'Previo', '')"));
    // Matching is by the CURP in column 3. The first row is new and gets 11, after 10. The row
    // without CURP is skipped rather than matched to employee 10's empty one. The third row stops
    // the import at its impossible date, so the fourth is never written and the table holds 2
    // employees.
    Renglones r = {
        empleado({{3, "AAAA800101HJCXXX01"}, {4, "Nuevo"}}),
        empleado({{4, "Sin CURP"}}),
        empleado({{3, "BBBB800101HJCXXX01"}, {4, "Fecha mala"}, {15, "31/02/2020"}}),
        empleado({{3, "CCCC800101HJCXXX01"}, {4, "Nunca"}}),
    };
    const ResultadoDeImportacion res = importa(ListaDeImportacion::Empleados, r, NoRepetir::Descripcion);
    EXPECT_EQ(res.estado, ResultadoDeImportacion::Estado::Error);
    EXPECT_EQ(res.error, QString::fromUtf8("Error al actualizar los datos.\r\rRenglón 3: FechaDeContratacion "
                                           "«31/02/2020» no es una fecha válida"));
    EXPECT_EQ(r[0][0], QStringLiteral("11"));
    EXPECT_EQ(r[1][0], QString());
    EXPECT_EQ(lee(QStringLiteral("Select Nombre From Empleados Where ClaveEmpleado = 10")).front()[0].toString(),
              QStringLiteral("Previo"));
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados")), 2);
}

TEST_F(ImportacionDeListas, derechos)
{
    // Option 43 with every bit but Guardar.
    QString accesos(80, u'F');
    // accesos holds one character per option, and index 42, counting from 0, is option 43. Importa
    // and ActualizaChelvoEnroll both return SinDerechos and write nothing.
    accesos[42] = u'D';
    ctx->comoUsuario(QStringLiteral("LUIS"), accesos);
    Renglones r = {{"", "Ventas", "VEN"}};
    TImportadorDeListas imp(*ctx);
    EXPECT_EQ(imp.Importa(ListaDeImportacion::Departamentos, r, NoRepetir::ClaveAlfanumerica).estado,
              ResultadoDeImportacion::Estado::SinDerechos);
    EXPECT_EQ(imp.ActualizaChelvoEnroll().estado, ResultadoDeImportacion::Estado::SinDerechos);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Departamentos")), 0);

    // The importer is reused, yet the new character lets the same import through, so the rights
    // are looked up at each call.
    accesos[42] = u'2';
    ctx->comoUsuario(QStringLiteral("LUIS"), accesos);
    EXPECT_EQ(imp.Importa(ListaDeImportacion::Departamentos, r, NoRepetir::ClaveAlfanumerica).estado,
              ResultadoDeImportacion::Estado::Terminado);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Departamentos")), 1);
}

// An 8 by 6 image encoded as JPEG in memory, so the test can check that the photo reaches
// ASUsuarios still decodable at its size.
QByteArray jpeg()
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return b;
}

TEST_F(ImportacionDeListas, actualizaChelvoEnroll)
{
    // Employees 1 to 3 are active, with a good photo, bytes that are not an image, and no photo.
    // Employee 4 has Status 2 and is left out, so progress counts 3.
    ejecuta(QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                           "ClaveDepartamento, Status, FotoEmpleado) Values (1, 'Ana', 'Ruiz', 'Paz', 4, 0, :Foto)"),
            {{QStringLiteral("Foto"), jpeg()}});
    ejecuta(QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                           "ClaveDepartamento, Status, FotoEmpleado) Values (2, 'Luis', 'Gil', 'Ochoa', 5, 0, :Foto)"),
            {{QStringLiteral("Foto"), QByteArray("no es una imagen")}});
    ejecuta(QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                           "ClaveDepartamento, Status) Values (3, 'Eva', 'Sol', 'Mar', 6, 0)"));
    ejecuta(QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, Status) Values (4, 'Baja', 2)"));
    // The broken photo's user already has one: it is left as it was.
    ejecuta(QStringLiteral("Insert Into ASUsuarios (ID, Nombre, ClaveDepartamento, Foto1) Values (2, 'Viejo', 1, :F)"),
            {{QStringLiteral("F"), QByteArray("anterior")}});

    QStringList avance;
    TImportadorDeListas imp(*ctx);
    // Each progress text is collected so the whole sequence can be checked.
    const ResultadoDeImportacion res = imp.ActualizaChelvoEnroll([&](const QString& s) { avance << s; });
    EXPECT_EQ(res.estado, ResultadoDeImportacion::Estado::Terminado);
    // One line per employee, then the summary counting the one photo that could not be read; the
    // summary is also the status.
    EXPECT_EQ(avance, (QStringList{"Actualizando registro 1 de 3", "Actualizando registro 2 de 3",
                                   "Actualizando registro 3 de 3", "Fin del proceso, fotos incompatibles: 1"}));
    EXPECT_EQ(res.status, QStringLiteral("Fin del proceso, fotos incompatibles: 1"));

    const std::vector<Fila> u = lee(QStringLiteral("Select ID, Nombre, ClaveDepartamento, Foto1 From ASUsuarios Order By ID"));
    ASSERT_EQ(u.size(), 3u);
    // The name joins the first name and both surnames with blanks, and the department is copied.
    EXPECT_EQ(u[0][1].toString(), QStringLiteral("Ana Ruiz Paz"));
    EXPECT_EQ(u[0][2].toInt(), 4);
    QImage foto;
    EXPECT_TRUE(foto.loadFromData(u[0][3].toByteArray(), "JPEG"));
    EXPECT_EQ(foto.size(), QSize(8, 6));
    EXPECT_EQ(u[1][1].toString(), QStringLiteral("Luis Gil Ochoa"));
    EXPECT_EQ(u[1][2].toInt(), 5);
    EXPECT_EQ(u[1][3].toByteArray(), QByteArray("anterior"));
    EXPECT_EQ(u[2][1].toString(), QStringLiteral("Eva Sol Mar"));
    // No photo gives a null Foto1.
    EXPECT_TRUE(u[2][3].isNull());
    // Nothing is left in the program folder.
    EXPECT_TRUE(QDir(ctx->sesion().DirectorioPrograma).entryList({QStringLiteral("ftmp*")}).isEmpty());
}

TEST_F(ImportacionDeListas, ventana)
{
    registraVentanasDeCatalogos();
    // qobject_cast gives null if option 43 opens another class, and the ASSERT stops there.
    auto* w = qobject_cast<TfrmImportarPavex*>(ctx->abreOpcion(43));
    ASSERT_NE(w, nullptr);
    QTabWidget* tabs = w->pcImportar();
    // Six tabs, the first one shown, in the order of the lists.
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QStringList titulos;
    for (int i = 0; i < tabs->count(); ++i)
        titulos << tabs->tabText(i);
    EXPECT_EQ(titulos, (QStringList{"Empleados", "Departamentos", "Puestos", "Proyectos", "Supervisores",
                                    "Chelvo Enrroll"}));
    EXPECT_TRUE(w->lblStatus()->text().isEmpty());
    // The employee grid has the 22 columns of the employee rows.
    EXPECT_EQ(w->rejilla(ListaDeImportacion::Empleados)->columnCount(), 22);

    const auto d = ListaDeImportacion::Departamentos;
    TRejillaDeImportacion* g = w->rejilla(d);
    // The spin box sets the row count: 1 at first, 4 after setValue(4).
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(w->seNumReg(d)->value(), 1);
    w->seNumReg(d)->setValue(4);
    EXPECT_EQ(g->rowCount(), 4);

    // A paste grows the grid and the row count; apostrophes become blanks.
    g->setCurrentCell(2, 0);
    g->pega(QStringLiteral("\tD'Alba\tDAL\n\tCentro\tCEN\n\tNorte\tNOR\n"));
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(w->seNumReg(d)->value(), 5);
    EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("D Alba"));
    g->clearSelection();
    g->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 2), true);
    // The selected range comes back as tab-separated text with a newline after each row.
    EXPECT_EQ(g->textoSeleccionado(), QStringLiteral("D Alba\tDAL\nCentro\tCEN\n"));

    // The keys of a spreadsheet: Delete clears, cut and paste through the clipboard.
    g->clearSelection();
    // Delete empties (4,2). Ctrl+X empties (3,2) and leaves CEN on the clipboard, and Ctrl+V
    // writes it into (4,2) without adding rows.
    g->setCurrentCell(4, 2);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(g->item(4, 2)->text(), QString());
    g->setCurrentCell(3, 2);
    QTest::keyClick(g, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(g->item(3, 2)->text(), QString());
    g->setCurrentCell(4, 2);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->item(4, 2)->text(), QStringLiteral("CEN"));
    EXPECT_EQ(g->rowCount(), 5);
    // Pasted inside a cell's editor, too.
    QApplication::clipboard()->setText(QStringLiteral("O'Brien"));
    const QModelIndex celda = g->model()->index(0, 1);
    g->QAbstractItemView::openPersistentEditor(celda);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(celda));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("O Brien"));
    g->QAbstractItemView::closePersistentEditor(celda);
    // The edited cell is emptied and column 3 set back, so the grid holds two empty rows followed
    // by D Alba, Centro and Norte.
    g->model()->setData(celda, QString());
    g->item(3, 2)->setText(QStringLiteral("CEN"));
    g->item(4, 2)->setText(QStringLiteral("NOR"));

    // The two empty rows are skipped but counted, giving 5/5, and the three others get keys 1 to 3
    // in rows 2 to 4.
    w->btnImportar(d)->click();
    EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("5/5"));
    EXPECT_EQ(g->item(2, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(g->item(4, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(catalogo("Departamentos", "ClaveDepartamento", "DescripcionDepartamento", "DescripcionDepartamentoCorta"),
              (QStringList{"1|D Alba|DAL", "2|Centro|CEN", "3|Norte|NOR"}));

    // "Generar Claves" numbers as many rows as the count says.
    w->seNumReg(d)->setValue(2);
    // With the count set to 2, the grid is cut to two rows, numbered 1 and 2.
    w->btnGenerarClaves(d)->click();
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("2"));

    // A stopped import shows why.
    const auto e = ListaDeImportacion::Empleados;
    // A row named Ana with an impossible hire date; the importer's error reaches the user as a
    // message.
    w->rejilla(e)->pega(QStringLiteral("\t\t\tAna\t\t\t\t\t\t\t\t\t\t\t30/02/2021\n"));
    w->ponNoRepetir(e, NoRepetir::Descripcion);
    mensajes.limpia();
    w->btnImportar(e)->click();
    EXPECT_EQ(mensajes.ultimo().texto, QString::fromUtf8("Error al actualizar los datos.\r\rRenglón 1: "
                                                         "FechaDeContratacion «30/02/2021» no es una fecha válida"));

    // The photo update's summary is shown in lblStatus.
    w->btnActualizarChelvoEnroll()->click();
    EXPECT_EQ(w->lblStatus()->text(), QStringLiteral("Fin del proceso, fotos incompatibles: 0"));

    // Without the Guardar bit the buttons only say so.
    QString accesos(80, u'F');
    accesos[42] = u'8';
    ctx->comoUsuario(QStringLiteral("LUIS"), accesos);
    mensajes.limpia();
    w->btnActualizarChelvoEnroll()->click();
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
    // The help button records its topic in ctx->temas.
    w->btnAyudaClick();
    EXPECT_EQ(ctx->temas.back(), QStringLiteral("Importar de Otros Sistemas"));
}

} // namespace
