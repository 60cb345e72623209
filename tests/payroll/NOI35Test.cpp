// The NOI 4 / NOI 3.5 window over a company database: its two variants,
// its settings, the movement grid and ".dat" file (the same bytes as
// chelvo-admin's), and the imports from NOI's Paradox tables.

#include "admin/Ordenes.h"
#include "payroll/MovimientosContPAQ.h"
#include "payroll/NOI35.h"
#include "payroll/SeleccionDeEmpleados.h"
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
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

using namespace fixtura;

namespace {

// Monday 4 March 2024. Every period in these tests starts here, and the fixture's attendance sits
// on this day and the two days after it.
const QDate kLunes(2024, 3, 4);

// Reads a whole output file so two files can be compared byte for byte. A file that cannot be
// opened reads as an empty array instead of failing the test at this point.
QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A company with two employees, one incident type and four attendance days. On top of it sits a
// test context that opens windows by option number and runs the command line against the same
// database.
class NOI35 : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        // The base creates the company reached through cx and ruta. Everything below writes into
        // it before the context opens it.
        PruebaConEmpresa::SetUp();
        // Registration comes before abreOpcion, which builds windows by option number.
        registraVentanasDeNomina();
        maestro(cx, 1);
        empleado(cx, {.clave = 10, .nombre = QStringLiteral("Ana")});
        empleado(cx, {.clave = 11, .nombre = QStringLiteral("Beto")});
        // Key minus 9 gives payroll types 1 and 2 for keys 10 and 11. The references "A-10" and
        // "A-11" are what the grid's reference column and the file's left-aligned records show.
        ejecuta(cx, QStringLiteral("Update Empleados Set Referencia = 'A-' || ClaveEmpleado, "
                                   "TipoNomina = ClaveEmpleado - 9"));  // Ana weekly, Beto fortnightly
        // Incident 20 has movement key "p". That key is what Ana's second day turns into in the
        // grid.
        nomina::incidencia(cx, 20, QStringLiteral("Incap. temporal R.T."), QStringLiteral("p"));
        // Ana's Monday has neither punch. It becomes an absence under the default Ausentismo key
        // "2", valued 1.00.
        nomina::dia(cx, {.empleado = 10, .entrada = instante(kLunes, QTime(8, 0)), .statusEntrada = "N",
                         .statusSalida = "N"});
        // Tuesday is also unpunched but carries incident 20, so it yields a "p" movement instead
        // of an absence.
        nomina::dia(cx, {.empleado = 10, .entrada = instante(kLunes.addDays(1), QTime(8, 0)), .statusEntrada = "N",
                         .statusSalida = "N", .incidencia = 20});
        // Wednesday has 660 authorised overtime minutes, which is 11 hours. The grid splits them
        // into 9.00 double hours (P003) and 2.00 triple hours (P005).
        nomina::dia(cx, {.empleado = 10, .entrada = instante(kLunes.addDays(2), QTime(8, 0)), .extra = 660});
        // Beto's only day is an unpunched Monday. It shows up only while the payroll filter admits
        // fortnightly employees, as in the 5-row calculation.
        nomina::dia(cx, {.empleado = 11, .entrada = instante(kLunes, QTime(8, 0)), .statusEntrada = "N",
                         .statusSalida = "N"});
        // The context is created last so it opens the finished data.
        ctx = std::make_unique<ContextoDePrueba>(ruta);
    }
    void TearDown() override
    {
        // The context is released before the base class tears down the company it was opened on.
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    // Opens option 41 or 42 and fixes its clock and period. This makes the window compute the same
    // week the command is given with --hoy 2024-03-13 and --desde/--hasta 4 to 10 March.
    std::unique_ptr<TfrmNOI35> abre(int opcion)
    {
        // abreOpcion returns a generic window. The cast holds because options 41 and 42 both build
        // a TfrmNOI35.
        std::unique_ptr<TfrmNOI35> w(static_cast<TfrmNOI35*>(ctx->abreOpcion(opcion)));
        if (w) {
            // Detaching from the Qt parent leaves the unique_ptr as the only owner, so the window
            // is deleted exactly once, when the pointer goes out of scope.
            w->setParent(nullptr);
            // kLunes plus 9 is 13 March, the same date the commands receive as --hoy. The whole
            // first week therefore lies before "today".
            w->fijaHoy(kLunes.addDays(9));
            w->findChild<QDateEdit*>(QStringLiteral("dtFechaINI"))->setDate(kLunes);
            w->findChild<QDateEdit*>(QStringLiteral("dtFechaFIN"))->setDate(kLunes.addDays(6));
        }
        // Messages raised while opening are dropped, so each later check sees only what its own
        // action said.
        mensajes.limpia();
        return w;
    }
    // Runs the command line in-process. It returns stderr trimmed, which is empty on success, and
    // keeps the exit code in ultimoCodigo for the next EXPECT.
    QString orden(const QStringList& args)
    {
        QString o, e;
        QTextStream out(&o), err(&e);
        ultimoCodigo = ejecutaOrden(args, out, err);
        return e.trimmed();
    }
    // Captures message boxes instead of showing them. ultimo() is the latest message, mensajes()
    // is all of them and limpia() empties the log.
    RegistroDeMensajes mensajes;
    // Stands in for the save dialog. responde() sets the next answer, and peticiones() records
    // each request with its extension, initial name and filter.
    SimuladorDeArchivos archivos;
    // The .dat outputs go here and are removed along with the directory when the fixture is
    // destroyed.
    QTemporaryDir dir;
    std::unique_ptr<ContextoDePrueba> ctx;
    // Stays -1 until orden has run once.
    int ultimoCodigo = -1;
};

} // namespace

TEST_F(NOI35, dosOpcionesUnaVentanaConSusValoresIniciales)
{
    // Option 41 opens the variant with the import pages.
    auto w = abre(41);
    ASSERT_NE(w, nullptr);
    // NOI 4 shows the import pages; the main window switches the same tab to NOI 3.5.
    auto visibles = [&] {
        QStringList r;
        for (int i = 0; i < w->paginas()->count(); ++i)
            if (w->paginas()->isTabVisible(i))
                r << w->paginas()->widget(i)->objectName();
        return r.join(u',');
    };
    EXPECT_EQ(visibles(), QStringLiteral("tsSeleccionarEmpleados,tsExportarIncidencias,tsImportaEmpleados,"
                                         "tsImportaDepartamentos,tsImportaPuestos"));
    EXPECT_EQ(w->temaDeAyuda(), QStringLiteral("NOI 4"));
    // The property switches the variant in place. It hides the three import tabs and changes the
    // help topic, and setting it back restores both.
    w->setProperty("paginasDeImportacion", false);
    EXPECT_EQ(visibles(), QStringLiteral("tsSeleccionarEmpleados,tsExportarIncidencias"));
    EXPECT_EQ(w->temaDeAyuda(), QStringLiteral("NOI 3.5"));
    w->setProperty("paginasDeImportacion", true);
    EXPECT_TRUE(w->importacionesVisibles());
    // Option 42 opens the same class with the import pages hidden from the start.
    auto w42 = abre(42);
    EXPECT_FALSE(w42->importacionesVisibles());

    // Initial settings.
    const AjustesNOI35 a = w->ajustes();
    EXPECT_EQ(a.TipoNomina, 0);
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cbTipoNomina"))->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(a.ClaveSueldo, QStringLiteral("P001"));
    EXPECT_EQ(a.ClaveTiempoExtraDoble, QStringLiteral("P003"));
    EXPECT_EQ(a.ClaveTiempoExtraTriple, QStringLiteral("P005"));
    EXPECT_EQ(a.Ausentismo, QStringLiteral("2"));
    EXPECT_EQ(a.redondeo, Redondeo::ParteFraccionaria);
    EXPECT_TRUE(a.ExportarFaltasPorAusentismo && a.ExportarHorasExtrasDobles && a.ExportarHorasExtrasTriples);
    EXPECT_EQ(std::tuple(a.IncapacidadP, a.IncapacidadQ, a.IncapacidadR), std::tuple(100, 50, 100));
    EXPECT_FALSE(a.Desplazar || a.Referencia || a.ReferenciaALaIzquierda || a.AplicaDestajo);

    // Triples imply doubles; no doubles, no triples.
    auto* dobles = w->findChild<QCheckBox*>(QStringLiteral("cbExportarHorasExtrasDobles"));
    auto* triples = w->findChild<QCheckBox*>(QStringLiteral("cbExportarHorasExtrasTriples"));
    // Clearing doubles clears triples immediately, before any calculation.
    dobles->setChecked(false);
    EXPECT_FALSE(triples->isChecked());
    // Checking triples turns doubles back on.
    triples->setChecked(true);
    EXPECT_TRUE(dobles->isChecked());

    // The payroll type filters the employee list: Ana is weekly (1), Beto fortnightly (2).
    w->seleccion()->bbBuscarClick();
    EXPECT_EQ(w->seleccion()->rejillaEmpleados()->registros(), 2);
    // "Quincenal" is type 2, so only Beto, key 11, remains.
    w->findChild<QComboBox*>(QStringLiteral("cbTipoNomina"))->setCurrentText(QStringLiteral("Quincenal"));
    w->seleccion()->bbBuscarClick();
    ASSERT_EQ(w->seleccion()->rejillaEmpleados()->registros(), 1);
    EXPECT_EQ(w->seleccion()->rejillaEmpleados()->textoDeCampo(0, 0), QStringLiteral("11"));
}

TEST_F(NOI35, calculaGuardaYLaOrdenEscribeLosMismosBytes)
{
    auto w = abre(41);
    // Nothing calculated yet.
    EXPECT_FALSE(w->btnGuardarClick());
    EXPECT_EQ(mensajes.ultimo().texto, kCalculePrimero);
    EXPECT_TRUE(archivos.peticiones().isEmpty());

    // 29 days are refused, 28 pass.
    auto* fin = w->findChild<QDateEdit*>(QStringLiteral("dtFechaFIN"));
    // kLunes plus 28 is 1 April, an inclusive period of 29 days. That is refused and the grid
    // stays empty.
    fin->setDate(kLunes.addDays(28));
    w->bbCalcularClick();
    EXPECT_EQ(mensajes.ultimo().texto, kPeriodoMayor);
    EXPECT_EQ(w->pgIncidencias()->rowCount(), 0);
    // kLunes plus 27 is 31 March, exactly 28 days. It passes with no message.
    fin->setDate(kLunes.addDays(27));
    mensajes.limpia();
    w->bbCalcularClick();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(w->pgIncidencias()->rowCount(), 5);

    // Only Ana, weekly.
    fin->setDate(kLunes.addDays(6));
    // "Semanal" is type 1, which drops Beto's row.
    w->findChild<QComboBox*>(QStringLiteral("cbTipoNomina"))->setCurrentText(QStringLiteral("Semanal"));
    w->bbCalcularClick();
    ASSERT_EQ(w->pgIncidencias()->rowCount(), 4);
    // Rows follow Ana's days in order: Monday's absence, Tuesday's incident key, then Wednesday's
    // double and triple overtime.
    const QStringList claves = {"2", "p", "P003", "P005"};
    // 660 minutes are 11 hours, so 9 double hours plus 2 triple hours.
    const QStringList valores = {"1.00", "1.00", "9.00", "2.00"};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(w->pgIncidencias()->texto(f, TfrmNOI35::colClaveIncidencia), claves[f]);
        EXPECT_EQ(w->pgIncidencias()->texto(f, TfrmNOI35::colValor), valores[f]);
        // Each row carries Ana's reference even while cbReferencia is off. The checkbox decides
        // only what the file uses for the employee field.
        EXPECT_EQ(w->pgIncidencias()->texto(f, TfrmNOI35::colReferencia), QStringLiteral("A-10"));
    }
    EXPECT_EQ(w->pgIncidencias()->texto(0, TfrmNOI35::colIncidencia), QStringLiteral("Ausentismo"));
    EXPECT_EQ(w->pgIncidencias()->texto(1, TfrmNOI35::colIncidencia), QStringLiteral("Incap. temporal R.T."));
    // The final date of each row is the period end, 10 March.
    EXPECT_EQ(w->pgIncidencias()->valor(2, TfrmNOI35::colFechaFinal).toDate(), kLunes.addDays(6));

    // A blank name, then the file.
    archivos.responde(QStringLiteral(" "));
    EXPECT_FALSE(w->btnGuardarClick());
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneNombre);
    ASSERT_EQ(archivos.peticiones().size(), 1);
    EXPECT_EQ(archivos.peticiones()[0].extension, QStringLiteral("dat"));
    EXPECT_EQ(archivos.peticiones()[0].nombreInicial, QStringLiteral("*.dat"));
    EXPECT_EQ(archivos.peticiones()[0].filtro, QStringLiteral(" | *.dat"));
    const QString archivo = dir.filePath(QStringLiteral("noi.dat"));
    archivos.responde(archivo);
    ASSERT_TRUE(w->btnGuardarClick());
    // The success message joins its text and the path with "\n\r", in that order.
    EXPECT_EQ(mensajes.ultimo().texto, kSeGeneroArchivo + QStringLiteral("\n\r") + archivo);
    // A run of 22 '0' characters repeated inside each record.
    const QByteArray z(22, '0');
    // Four fixed-width records, one per grid row in the same order, each ended by CRLF.
    EXPECT_EQ(lee(archivo), "   1024040324040324S" + z + "1.00" + QByteArray(26, ' ') + "\r\n" +
                                "   10F0004050324050324p" + z + "1  100" + QByteArray(24, ' ') + "\r\n" +
                                "   10P0034040324040324S" + z + "9.00" + QByteArray(26, ' ') + "\r\n" +
                                "   10P0054040324040324S" + z + "2.00" + QByteArray(26, ' ') + "\r\n");

    const QString deLaOrden = dir.filePath(QStringLiteral("orden.dat"));
    // Same week, same payroll type and same "today" as the window, so the two files must be
    // identical.
    EXPECT_EQ(orden({"nomina", "noi35", ruta, "--desde", "2024-03-04", "--hasta", "2024-03-10", "--salida", deLaOrden,
                     "--tipo-nomina", "semanal", "--hoy", "2024-03-13"}),
              QString());
    // Exit code 0 together with an empty stderr means the file was written.
    EXPECT_EQ(ultimoCodigo, 0);
    EXPECT_EQ(lee(archivo), lee(deLaOrden));

    // An edited value is what the file carries; the reference left-aligned.
    w->pgIncidencias()->setValor(2, TfrmNOI35::colValor,
                                 TRejillaEditable::leeTexto(TRejillaEditable::Tipo::Decimal, QStringLiteral("8.5")));
    w->findChild<QCheckBox*>(QStringLiteral("cbReferencia"))->setChecked(true);
    w->findChild<QCheckBox*>(QStringLiteral("cbReferenciaALaIzquierda"))->setChecked(true);
    archivos.responde(archivo);
    ASSERT_TRUE(w->btnGuardarClick());
    // The third record now opens with the reference padded on the right ("A-10 ") instead of the
    // right-aligned key "   10".
    EXPECT_TRUE(lee(archivo).contains("\r\nA-10 P0034040324040324S" + z + "8.50 "));

    // A key wider than its field stops the file before the dialog.
    w->findChild<QCheckBox*>(QStringLiteral("cbReferencia"))->setChecked(false);
    // Six digits do not fit the record's key field.
    w->pgIncidencias()->setValor(3, TfrmNOI35::colClave, 123456);
    const auto pedidas = archivos.peticiones().size();
    // The width check runs before the save dialog, so the request count stays where it was.
    EXPECT_FALSE(w->btnGuardarClick());
    EXPECT_EQ(mensajes.ultimo().texto, ClaveNoCabe(QStringLiteral("123456")));
    EXPECT_EQ(archivos.peticiones().size(), pedidas);

    // The command's refusals: 29 days, nothing in the period.
    EXPECT_EQ(orden({"nomina", "noi35", ruta, "--desde", "2024-02-01", "--hasta", "2024-02-29", "--salida", deLaOrden}),
              kPeriodoMayor);
    EXPECT_EQ(ultimoCodigo, 1);
    // A valid range with no attendance in it gives kNoHayRegistros, also with exit code 1.
    EXPECT_EQ(orden({"nomina", "noi35", ruta, "--desde", "2025-02-01", "--hasta", "2025-02-02", "--salida", deLaOrden}),
              kNoHayRegistros);
    EXPECT_EQ(ultimoCodigo, 1);
    // From 2025-01-01 no attendance falls in the window's range either. The grid is emptied and
    // the message is shown.
    w->findChild<QDateEdit*>(QStringLiteral("dtFechaINI"))->setDate(QDate(2025, 1, 1));
    w->bbCalcularClick();
    EXPECT_EQ(mensajes.ultimo().texto, kNoHayRegistros);
    EXPECT_EQ(w->pgIncidencias()->rowCount(), 0);

    // Days that give no movement (absences and overtime not exported): the
    // grid stays empty and nothing is said; the command has nothing to save.
    mensajes.limpia();
    w->findChild<QDateEdit*>(QStringLiteral("dtFechaINI"))->setDate(kLunes);
    // Absences off, and doubles off, which also clears triples. None of Ana's three days is a
    // movement any more, her incident day included, as the empty grid shows.
    w->findChild<QCheckBox*>(QStringLiteral("cbExportarFaltasPorAusentismo"))->setChecked(false);
    w->findChild<QCheckBox*>(QStringLiteral("cbExportarHorasExtrasDobles"))->setChecked(false);
    w->bbCalcularClick();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(w->pgIncidencias()->rowCount(), 0);
    // Without --tipo-nomina both employees count, but their Monday absences are not exported. The
    // command then has nothing to save and answers kCalculePrimero with exit code 1, where the
    // window stays silent.
    EXPECT_EQ(orden({"nomina", "noi35", ruta, "--desde", "2024-03-04", "--hasta", "2024-03-04", "--salida", deLaOrden,
                     "--sin-ausentismo", "--sin-dobles", "--hoy", "2024-03-13"}),
              kCalculePrimero);
    EXPECT_EQ(ultimoCodigo, 1);
}

TEST_F(NOI35, importaTablasDeNOIConSuStatus)
{
    // An employee table in Paradox format with the twenty columns the import reads.
    const QString tb = dir.filePath(QStringLiteral("tb01.db"));
    const std::vector<paradox::Campo> campos = {
        {"CLAVE", paradox::Texto},    {"STATUS", paradox::Texto},   {"FECH_ALTA", paradox::Fecha},
        {"DEPTO", paradox::Entero},   {"PUESTO", paradox::Entero},  {"R_F_C_", paradox::Texto},
        {"CURP", paradox::Texto},     {"IMSS", paradox::Texto},     {"NOMBRE", paradox::Texto},
        {"AP_PAT_", paradox::Texto},  {"AP_MAT_", paradox::Texto},  {"SEXO", paradox::Texto},
        {"CALLE", paradox::Texto},    {"COLONIA", paradox::Texto},  {"CD_POBLAC", paradox::Texto},
        {"LOCALI_NOM", paradox::Texto}, {"COD_POST", paradox::Texto}, {"TELEFONO", paradox::Texto},
        {"TELEFONO2", paradox::Texto}, {"EMAIL", paradox::Texto}};
    // Rows differ only in key, status and name. All share department 3 and a null position.
    auto fila = [](const char* clave, const char* status, const char* nombre) {
        return std::vector<QVariant>{clave, status, QDate(2018, 5, 2), 3, QVariant(), "LOPA800101", "LOPA800101MJCRZN01",
                                     "12345678901", nombre, "Núñez", "Ruiz", "F", "Hidalgo 12", "Centro", "Guadalajara",
                                     "Zapopan", "44100", "3311111111", "3322222222", "ana@ejemplo.mx"};
    };
    // Key "  20" has leading blanks and lands as employee 20. Rows with status A and R are
    // inserted, the B row with key 22 is not, and the B row for existing employee 11 leaves him as
    // he was.
    paradox::escribe(tb, campos,
                     {fila("  20", "A", "Alta"), fila("21", "R", "Reingreso"), fila("22", "B", "Baja"),
                      // employee 11 exists: a discharged row does not touch him
                      fila("11", "B", "Cambiado")});
    const QString deptos = dir.filePath(QStringLiteral("deptos01.db"));
    // Department 3 has an account and department 4 an empty one.
    paradox::escribe(deptos, {{"CLAVE", paradox::Entero}, {"NOMBRE", paradox::Texto}, {"CUENTA_COI", paradox::Texto}},
                     {{3, "Producción", "501-01"}, {4, "Ventas", ""}});
    const QString puestos = dir.filePath(QStringLiteral("puestos01.db"));
    paradox::escribe(puestos, {{"CLAVE", paradox::Entero}, {"NOMBRE", paradox::Texto}}, {{7, "Tornero"}});

    auto w = abre(41);
    QString respuesta, pedido;
    // Replaces the open-file dialog. It records the pattern asked for and returns respuesta, and
    // an empty respuesta acts as a cancelled dialog.
    w->pideArchivo = [&](const QString& nombre, const QString&) {
        pedido = nombre;
        return respuesta;
    };
    // Nothing open: nothing happens; a cancelled dialog leaves the label empty.
    EXPECT_FALSE(w->Importa(TablaNOI::Empleados));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    // respuesta is still empty, so the dialog counts as cancelled and AbreTabla fails. The pattern
    // offered for employee tables is "tb*.db".
    EXPECT_FALSE(w->AbreTabla(TablaNOI::Empleados));
    EXPECT_EQ(pedido, QStringLiteral("tb*.db"));
    respuesta = tb;
    ASSERT_TRUE(w->AbreTabla(TablaNOI::Empleados));
    // The opened table's path is shown in the label.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblTablaEmpleados"))->text(), tb);
    ASSERT_TRUE(w->Importa(TablaNOI::Empleados)) << mensajes.ultimo().texto.toStdString();
    // Employees 10 and 11 keep their references and department 0. Employees 20 and 21 get the
    // trimmed key as reference and department 3, and the null position is stored as 0.
    EXPECT_EQ(foto(cx, QStringLiteral("Select ClaveEmpleado, Referencia, Nombre, ApellidoPaterno, ClaveDepartamento, "
                                      "ClavePuesto From Empleados Order By 1")),
              (std::vector<std::string>{
                  "CLAVEEMPLEADO=10 REFERENCIA=A-10 NOMBRE=Ana APELLIDOPATERNO=L\xC3\xB3pez CLAVEDEPARTAMENTO=0 CLAVEPUESTO=0 ",
                  "CLAVEEMPLEADO=11 REFERENCIA=A-11 NOMBRE=Beto APELLIDOPATERNO=L\xC3\xB3pez CLAVEDEPARTAMENTO=0 CLAVEPUESTO=0 ",
                  "CLAVEEMPLEADO=20 REFERENCIA=20 NOMBRE=Alta APELLIDOPATERNO=N\xC3\xBA\xC3\xB1" "ez CLAVEDEPARTAMENTO=3 CLAVEPUESTO=0 ",
                  "CLAVEEMPLEADO=21 REFERENCIA=21 NOMBRE=Reingreso APELLIDOPATERNO=N\xC3\xBA\xC3\xB1" "ez CLAVEDEPARTAMENTO=3 CLAVEPUESTO=0 "}));
    // The remaining NOI fields map one to one onto Empleados columns. The date is stored with a
    // zero time.
    EXPECT_EQ(foto(cx, QStringLiteral("Select FechaAlta, RFC, CURP, SeguroSocial, ApellidoMaterno, Sexo, Calle, Colonia, "
                                      "Municipio, Localidad, CP, TelefonoCasa, TelefonoTrabajo, EMail From Empleados "
                                      "Where ClaveEmpleado = 20")),
              (std::vector<std::string>{
                  "FECHAALTA=2018-05-02 00:00:00.000 RFC=LOPA800101 CURP=LOPA800101MJCRZN01 SEGUROSOCIAL=12345678901 "
                  "APELLIDOMATERNO=Ruiz SEXO=F CALLE=Hidalgo 12 COLONIA=Centro MUNICIPIO=Guadalajara LOCALIDAD=Zapopan "
                  "CP=44100 TELEFONOCASA=3311111111 TELEFONOTRABAJO=3322222222 EMAIL=ana@ejemplo.mx "}));
    // Imported employees are not terminal users.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From ASUsuarios Where ID In (20, 21)")), 0);

    // Departments and positions by the command; a second run updates.
    EXPECT_EQ(orden({"nomina", "noi35", ruta, "--importar", "departamentos", "--tabla", deptos}), QString());
    EXPECT_EQ(ultimoCodigo, 0);
    // The table is rewritten with only department 3, renamed and with a new account. The second
    // run must update 3 in place and leave 4 from the first run untouched.
    paradox::escribe(deptos, {{"CLAVE", paradox::Entero}, {"NOMBRE", paradox::Texto}, {"CUENTA_COI", paradox::Texto}},
                     {{3, "Producción Norte", "501-02"}});
    EXPECT_EQ(orden({"nomina", "noi35", ruta, "--importar", "departamentos", "--tabla", deptos}), QString());
    EXPECT_EQ(foto(cx, QStringLiteral("Select ClaveDepartamento, DescripcionDepartamento, CuentaContable From "
                                      "Departamentos Where ClaveDepartamento In (3, 4) Order By 1")),
              (std::vector<std::string>{"CLAVEDEPARTAMENTO=3 DESCRIPCIONDEPARTAMENTO=Producci\xC3\xB3n Norte CUENTACONTABLE=501-02 ",
                                        "CLAVEDEPARTAMENTO=4 DESCRIPCIONDEPARTAMENTO=Ventas CUENTACONTABLE= "}));
    // Positions go through the window, with the dialog stub returning the positions table.
    respuesta = puestos;
    ASSERT_TRUE(w->AbreTabla(TablaNOI::Puestos));
    ASSERT_TRUE(w->Importa(TablaNOI::Puestos));
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionPuesto From Puestos Where ClavePuesto = 7"))[0].toString(),
              QStringLiteral("Tornero"));
    // An unknown --importar value prints usage, whose first line names the accepted kinds, and
    // exits with 2.
    EXPECT_EQ(orden({"nomina", "noi35", ruta, "--importar", "nominas", "--tabla", deptos}).section(u'\n', 0, 0),
              QStringLiteral("--importar debe ser empleados, departamentos o puestos"));
    EXPECT_EQ(ultimoCodigo, 2);

    // A failing row stops the import with the window's message; earlier rows stay.
    const QString tb2 = dir.filePath(QStringLiteral("tb02.db"));
    // Row 31's name is 38 characters, more than the name field takes.
    paradox::escribe(tb2, campos, {fila("30", "A", "Uno"), fila("31", "A", "Un nombre que no cabe en treinta letras"),
                                   fila("32", "A", "Tres")});
    respuesta = tb2;
    ASSERT_TRUE(w->AbreTabla(TablaNOI::Empleados));
    // The import stops at row 31. Row 30 is already stored and row 32 is never reached, so the
    // count is 1.
    EXPECT_FALSE(w->Importa(TablaNOI::Empleados));
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error al actualizar los datos.\r\r")));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Empleados Where ClaveEmpleado In (30, 31, 32)")), 1);

    // NOI 3.5 imports need the "Guardar" bit of its own option.
    QString accesos(80, u'F');
    accesos[41] = u'8';
    // Changes the session's user and rights while the window stays open. Importa checks the rights
    // when it is called.
    ctx->comoUsuario(QStringLiteral("ANA"), accesos);
    // Acting as NOI 3.5, the same import is now refused with kSinAcceso.
    w->setProperty("paginasDeImportacion", false);
    EXPECT_FALSE(w->Importa(TablaNOI::Puestos));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
}
