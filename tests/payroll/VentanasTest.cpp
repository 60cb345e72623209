// The CONTPAQi Nóminas and NomiPAQ windows over a company database, driven
// as a person would: the movement and vacation grids and files, the
// connection checks, the imports and the user's right to import.

#include "admin/Ordenes.h"
#include "payroll/ContPAQiNominas.h"
#include "payroll/NomiPAQ.h"
#include "payroll/VentanasDeNomina.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeRegistros.h"
#include "ui/RejillaEditable.h"
#include "Dias.h"
#include "Paradox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace fixtura;

namespace {

// Every date here is counted from this day; abre sets both periods to this day through six days
// later.
const QDate kLunes(2024, 3, 4);

// A file that cannot be opened reads as an empty array.
QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a company with employee 10, "Ana", reference A-10, three days in the week of
// kLunes and incidence 15 with code FINJ, plus a context that opens the option windows.
class Ventanas : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // The payroll windows are registered before the context is created and any window is
        // opened.
        registraVentanasDeNomina();
        maestro(cx, 1);
        empleado(cx, {.clave = 10, .nombre = QStringLiteral("Ana")});
        ejecuta(cx, QStringLiteral("Update Empleados Set Referencia = 'A-10'"));
        // The Monday entry at midnight with type 3 is the vacation day that later fills the
        // vacation grid.
        nomina::dia(cx, {.empleado = 10, .entrada = instante(kLunes), .tipo = 3, .statusEntrada = "N", .statusSalida = "N"});
        nomina::dia(cx, {.empleado = 10, .entrada = instante(kLunes.addDays(1), QTime(8, 0)), .statusEntrada = "N",
                         .statusSalida = "N"});
        // The Wednesday extra of 270 and late arrival of 95 appear in the grid as 4.30 and 1.35,
        // that is 4 h 30 and 1 h 35.
        nomina::dia(cx, {.empleado = 10, .entrada = instante(kLunes.addDays(2), QTime(8, 0)), .extra = 270, .retardo = 95});
        nomina::incidencia(cx, 15, QStringLiteral("Faltas injustificadas"), QStringLiteral("FINJ"));
        ctx = std::make_unique<ContextoDePrueba>(ruta);
    }
    void TearDown() override
    {
        // The context is released before the base fixture tears down the company database it was
        // built on.
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    // Opens the option as a window of type W, returning null if the option gives none. A window
    // that opens is detached from its parent so the unique_ptr alone owns it, "today" is fixed at
    // the Wednesday, and both periods are set to the week from kLunes. Messages are cleared so
    // each test sees only its own.
    template <class W>
    std::unique_ptr<W> abre(int opcion)
    {
        std::unique_ptr<W> w(static_cast<W*>(ctx->abreOpcion(opcion)));
        if (w) {
            w->setParent(nullptr);
            w->fijaHoy(kLunes.addDays(2));
            QWidget* q = w.get();
            q->findChild<QDateEdit*>(QStringLiteral("dtFechaINI"))->setDate(kLunes);
            q->findChild<QDateEdit*>(QStringLiteral("dtFechaFIN"))->setDate(kLunes.addDays(6));
            q->findChild<QDateEdit*>(QStringLiteral("dtFechaINIVacaciones"))->setDate(kLunes);
            q->findChild<QDateEdit*>(QStringLiteral("dtFechaFINVacaciones"))->setDate(kLunes.addDays(6));
        }
        mensajes.limpia();
        return w;
    }
    // mensajes records every message shown, archivos answers the file dialogs, and dir holds the
    // files written, removed with the fixture.
    RegistroDeMensajes mensajes;
    SimuladorDeArchivos archivos;
    QTemporaryDir dir;
    std::unique_ptr<ContextoDePrueba> ctx;
};

} // namespace

TEST_F(Ventanas, laVentanaYLaOrdenEscribenLosMismosBytes)
{
    auto w = abre<TfrmContPAQiNominas>(39);
    ASSERT_NE(w, nullptr);
    // Empty grids first.
    w->paginas()->setCurrentWidget(w->tabIncidencias());
    // Which complaint an empty save gives depends on the current page: the movements page asks for
    // a calculation, the vacation page for a selection.
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, kCalculePrimero);
    w->paginas()->setCurrentWidget(w->tabVacaciones());
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccionePrimeroVacaciones);

    w->bbCalcularClick();
    // Three rows result, one per movement kind named in the comment.
    ASSERT_EQ(w->pgIncidencias()->rowCount(), 3);  // FINJ, RET, HE1
    EXPECT_EQ(w->pgIncidencias()->texto(0, TfrmInterfazContPAQ::colIncidencia), QStringLiteral("Faltas injustificadas"));
    EXPECT_EQ(w->pgIncidencias()->texto(1, TfrmInterfazContPAQ::colValor), QStringLiteral("1.35"));
    EXPECT_EQ(w->pgIncidencias()->texto(2, TfrmInterfazContPAQ::colValor), QStringLiteral("4.30"));

    const QString archivo = dir.filePath(QStringLiteral("mov.txt"));
    // responde sets the path the next file dialog returns; the dialog still records the suggested
    // name and extension checked below.
    archivos.responde(archivo);
    w->paginas()->setCurrentWidget(w->tabIncidencias());
    w->btnGuardarClick();
    ASSERT_EQ(archivos.peticiones().size(), 1);
    EXPECT_EQ(archivos.peticiones()[0].nombreInicial, QStringLiteral("MovimientoDYH_1.txt"));
    EXPECT_EQ(archivos.peticiones()[0].extension, QStringLiteral("txt"));
    // The success message joins the text and the path with "\n\r", and the label keeps the path.
    EXPECT_EQ(mensajes.ultimo().texto, kSeGeneroArchivo + QStringLiteral("\n\r") + archivo);
    EXPECT_EQ(w->lblArchivo()->text(), archivo);

    const QString deLaOrden = dir.filePath(QStringLiteral("orden.txt"));
    QString o, e;
    QTextStream out(&o), err(&e);
    // The command gets the same period and the same "today" that abre gave the window, so the file
    // it writes must match the window's byte for byte; exit code 0 means success.
    ASSERT_EQ(ejecutaOrden({"nomina", "contpaqi", ruta, "--desde", "2024-03-04", "--hasta", "2024-03-10", "--salida",
                            deLaOrden, "--hoy", "2024-03-06"},
                           out, err),
              0)
        << e.toStdString();
    EXPECT_EQ(lee(archivo), lee(deLaOrden));
    // The file begins with "E" and then reference A-10 padded in a fixed-width field.
    EXPECT_EQ(lee(archivo).left(15), QByteArray("E       A-10   "));

    // An edited value is what the file carries; a bad number leaves the cell.
    EXPECT_FALSE(TRejillaEditable::leeTexto(TRejillaEditable::Tipo::Decimal, QStringLiteral("1,5x")).isValid());
    // setValor takes the parsed QVariant, so a value refused by leeTexto would be invalid; 2.5 is
    // written with two decimals.
    w->pgIncidencias()->setValor(1, TfrmInterfazContPAQ::colValor,
                                 TRejillaEditable::leeTexto(TRejillaEditable::Tipo::Decimal, QStringLiteral("2.5")));
    archivos.responde(archivo);
    w->btnGuardarClick();
    EXPECT_TRUE(lee(archivo).contains("           2.50 06/03/2024"));

    // Vacation file: the 00:00 vacation day of the first day is there.
    w->btnVacacionesClick();
    ASSERT_EQ(w->pgVacaciones()->rowCount(), 1);
    w->paginas()->setCurrentWidget(w->tabVacaciones());
    archivos.responde(archivo);
    w->btnGuardarClick();
    EXPECT_EQ(archivos.peticiones().last().nombreInicial, QStringLiteral("Vacaciones.txt"));
    // The vacation file is a header of "E" and the padded reference, then one pipe-separated "V"
    // record with dd/MM/yyyy dates, each line ending in CRLF.
    EXPECT_EQ(lee(archivo), QByteArray("EA-10   \r\nV2024|1|0.00|04/03/2024|04/03/2024||04/03/2024\r\n"));

    // Nothing in the period.
    w->findChild<QDateEdit*>(QStringLiteral("dtFechaINI"))->setDate(QDate(2025, 1, 1));
    // With no days in the period the window says kNoHayRegistros and empties the grid.
    w->bbCalcularClick();
    EXPECT_EQ(mensajes.ultimo().texto, kNoHayRegistros);
    EXPECT_EQ(w->pgIncidencias()->rowCount(), 0);

    // A period whose only day (the vacation Monday) gives no movement: the
    // grid stays empty and nothing is said; saving then asks for a calculation.
    mensajes.limpia();
    w->findChild<QDateEdit*>(QStringLiteral("dtFechaINI"))->setDate(kLunes);
    w->bbCalcularClick();
    // An empty result with days present gives no message, unlike the case just before.
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(w->pgIncidencias()->rowCount(), 0);
    w->paginas()->setCurrentWidget(w->tabIncidencias());
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, kCalculePrimero);
    QString o2, e2;
    QTextStream out2(&o2), err2(&e2);
    // The command with the Monday alone exits 1, writes kCalculePrimero to its error stream and
    // creates no file.
    EXPECT_EQ(ejecutaOrden({"nomina", "contpaqi", ruta, "--desde", "2024-03-04", "--hasta", "2024-03-04", "--salida",
                            dir.filePath(QStringLiteral("nada.txt")), "--hoy", "2024-03-06"},
                           out2, err2),
              1);
    EXPECT_EQ(e2.trimmed(), kCalculePrimero);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nada.txt"))));
}

TEST_F(Ventanas, calendarioYConexion)
{
    TCalendario c;
    // Key 0 returns false without a message, an unregistered key returns false and says so, and
    // key 1 fills the description.
    EXPECT_FALSE(ctx->TraeCalendario(0, c));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_FALSE(ctx->TraeCalendario(9, c));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave 9 no ha sido registrada"));
    EXPECT_TRUE(ctx->TraeCalendario(1, c));
    EXPECT_EQ(c.DescripcionCalendario, QStringLiteral("Calendario 1"));

    auto w = abre<TfrmContPAQiNominas>(39);
    auto* servidor = w->findChild<QLineEdit*>(QStringLiteral("edServidor"));
    auto* base = w->findChild<QLineEdit*>(QStringLiteral("edDataBase"));
    auto* usuario = w->findChild<QLineEdit*>(QStringLiteral("edUsuario"));
    // Conectar checks server, database and user in that order, and each failure names only the
    // first field missing.
    EXPECT_FALSE(w->Conectar());
    EXPECT_EQ(mensajes.ultimo().texto, kFaltaServidor);
    servidor->setText(QStringLiteral("local"));
    EXPECT_FALSE(w->Conectar());
    EXPECT_EQ(mensajes.ultimo().texto, kFaltaBaseDeDatos);
    base->setText(dir.filePath(QStringLiteral("n.sqlite")));
    EXPECT_FALSE(w->Conectar());
    EXPECT_EQ(mensajes.ultimo().texto, kFaltaUsuario);
    // Opening a table before connecting is refused with kSinConexion.
    EXPECT_FALSE(w->AbreTabla(TipoDeImportacion::Puestos));
    EXPECT_EQ(mensajes.ultimo().texto, kSinConexion);

    usuario->setText(QStringLiteral("sa"));
    // The SQLite3 driver lets the test connect to a file in the temporary directory and build the
    // source table through odbc().
    w->findChild<QLineEdit*>(QStringLiteral("edDriver"))->setText(QStringLiteral("SQLite3"));
    ASSERT_TRUE(w->Conectar());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblConexion"))->text(), QStringLiteral("Conectado"));
    w->odbc().ejecuta(QStringLiteral("Create Table NOM10006 (IDPuesto integer, Descripcion varchar(60))"));
    w->odbc().ejecuta(QStringLiteral("Insert Into NOM10006 Values (4, 'Vendedor')"));
    ASSERT_TRUE(w->AbreTabla(TipoDeImportacion::Puestos));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblNOM10006"))->text(), QStringLiteral("Tabla NOM10006"));
    // Importing copies source row 4 into Puestos with ClavePuesto 4.
    ASSERT_TRUE(w->Importa(TipoDeImportacion::Puestos));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Puestos Where ClavePuesto = 4")), 1);

    // A user whose right on the option lacks "Guardar" may export, not import.
    QString accesos(80, u'F');
    accesos[38] = u'8';  // Abrir only
    // The window is already open and its table already read, yet Importa is refused, so the right
    // is checked at import time for the current user.
    ctx->comoUsuario(QStringLiteral("ANA"), accesos);
    EXPECT_FALSE(w->Importa(TipoDeImportacion::Puestos));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
}

TEST_F(Ventanas, nomiPAQImportaSoloEmpleadosActivos)
{
    const QString tabla = dir.filePath(QStringLiteral("NOM10001.db"));
    paradox::escribe(tabla,
                     {{"IdEmpleado", paradox::Entero}, {"CodigoEmpleado", paradox::Texto}, {"Nombre", paradox::Texto},
                      {"ApellidoPaterno", paradox::Texto}, {"ApellidoMaterno", paradox::Texto},
                      {"FechaAlta", paradox::Fecha}, {"EstadoEmpleado", paradox::Texto}},
                     {{20, "N-20", "Nuevo", "Pérez", "Gómez", QDate(2019, 7, 1), "A"},
                      {21, "N-21", "Inactivo", "X", "Y", QDate(2019, 7, 1), "B"},
                      // employee 10 exists: an inactive row does not touch him
                      {10, "CAMBIO", "Cambio", "X", "Y", QDate(2019, 7, 1), "B"}});
    auto w = abre<TfrmNomiPAQ>(40);
    ASSERT_NE(w, nullptr);
    QString respuesta;
    QString pedido, filtro;
    // The dialog is replaced: the lambda records the suggested name and filter and returns
    // respuesta, which is empty at first and stands for a cancelled dialog.
    w->pideArchivo = [&](const QString& nombre, const QString& f) {
        pedido = nombre;
        filtro = f;
        return respuesta;
    };
    // Nothing open: nothing happens.
    EXPECT_FALSE(w->Importa(TipoDeImportacion::Empleados));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    // A cancelled dialog leaves the label empty.
    auto* etiqueta = w->findChild<QLabel*>(QStringLiteral("lblNOM10001"));
    etiqueta->setText(QStringLiteral("antes"));
    // A cancelled dialog makes AbreTabla return false, clears the label and leaves the table
    // closed.
    EXPECT_FALSE(w->AbreTabla(TipoDeImportacion::Empleados));
    EXPECT_EQ(pedido, QStringLiteral("NOM10001.db"));
    // The dialog lists the table's file: its name is the filter's pattern.
    EXPECT_EQ(filtro, QStringLiteral("NOM10001.db"));
    // FiltroDeArchivoDeTabla repeats the pattern in parentheses after it as the filter's text.
    EXPECT_EQ(FiltroDeArchivoDeTabla(filtro), QStringLiteral("NOM10001.db (NOM10001.db)"));
    EXPECT_TRUE(etiqueta->text().isEmpty());
    EXPECT_FALSE(w->tabla(TipoDeImportacion::Empleados).abierta());

    respuesta = tabla;
    ASSERT_TRUE(w->AbreTabla(TipoDeImportacion::Empleados));
    EXPECT_EQ(etiqueta->text(), tabla);
    ASSERT_TRUE(w->Importa(TipoDeImportacion::Empleados));
    // Only the row with state "A" becomes employee 20; row 21 is not added, and the inactive row
    // for 10 leaves Ana's reference, name and surname unchanged.
    EXPECT_EQ(foto(cx, QStringLiteral("Select ClaveEmpleado, Referencia, Nombre, ApellidoPaterno From Empleados "
                                      "Order By 1")),
              (std::vector<std::string>{"CLAVEEMPLEADO=10 REFERENCIA=A-10 NOMBRE=Ana APELLIDOPATERNO=L\xC3\xB3pez ",
                                        "CLAVEEMPLEADO=20 REFERENCIA=N-20 NOMBRE=Nuevo APELLIDOPATERNO=P\xC3\xA9rez "}));
    // The hire date returns as 1 July 2019 after going through the Paradox date field and the
    // import.
    EXPECT_EQ(una(cx, QStringLiteral("Select FechaAlta From Empleados Where ClaveEmpleado = 20"))[0].toDate(),
              QDate(2019, 7, 1));
}

TEST_F(Ventanas, listaDeEmpleadosConSusFiltros)
{
    // Employee 11, in department 2, gives the search a second row to filter.
    empleado(cx, {.clave = 11, .departamento = 2, .nombre = QStringLiteral("Beto")});
    auto w = abre<TfrmNomiPAQ>(40);
    EXPECT_EQ(w->tituloImpresion(), QStringLiteral("Empleados Seleccinados NomiPAQ"));
    // Sort, print and the exports wait for a list with rows.
    const auto barra = [&w] {
        QStringList habilitados;
        for (const char* n : {"bbOrdenar", "bbImprimir", "bbExportaExcel", "bbExportaHTML", "bbExportaXML", "bbExportaTexto"})
            if (w->findChild<QPushButton*>(QString::fromLatin1(n))->isEnabled())
                habilitados << QString::fromLatin1(n);
        return habilitados.size();
    };
    EXPECT_EQ(barra(), 0);
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("bbBuscar"))->isEnabled());
    // With no filter set the search finds both employees.
    w->bbBuscarClick();
    EXPECT_EQ(w->rejillaEmpleados()->registros(), 2);
    EXPECT_EQ(barra(), 6);
    auto* nombre = w->findChild<QLineEdit*>(QStringLiteral("edNombre"));
    // "beto" finds "Beto", so the name filter ignores letter case.
    nombre->setText(QStringLiteral("beto"));
    w->bbBuscarClick();
    ASSERT_EQ(w->rejillaEmpleados()->registros(), 1);
    EXPECT_EQ(w->rejillaEmpleados()->textoDeCampo(0, 0), QStringLiteral("11"));
    EXPECT_EQ(barra(), 6);
    nombre->setText(QStringLiteral("zz"));
    // A search with no rows disables all six buttons again, and the next search with rows enables
    // them.
    w->bbBuscarClick();
    EXPECT_EQ(w->rejillaEmpleados()->registros(), 0);
    EXPECT_EQ(barra(), 0);
    nombre->setText(QStringLiteral("beto"));
    w->bbBuscarClick();
    EXPECT_EQ(barra(), 6);
    // Nuevo empties the list, which disables the six buttons and the selection sidebar.
    w->Nuevo();
    EXPECT_EQ(barra(), 0);
    EXPECT_FALSE(w->seleccion()->barraLateralHabilitada());
    nombre->clear();
    // Enter on the calendar key looks it up; an unknown key says so and filters nothing.
    auto* calendario = w->findChild<QLineEdit*>(QStringLiteral("edClaveCalendario"));
    calendario->setText(QStringLiteral("9"));
    // Enter on the calendar key looks it up; an unregistered key keeps ClaveCalendario at 0, while
    // key 1 sets it and the label shows the key, a space and the description.
    emit calendario->returnPressed();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave 9 no ha sido registrada"));
    EXPECT_EQ(w->filtros().ClaveCalendario, 0);
    calendario->setText(QStringLiteral("1"));
    emit calendario->returnPressed();
    EXPECT_EQ(w->filtros().ClaveCalendario, 1);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblCalendario"))->text(), QStringLiteral("1 Calendario 1"));
}
