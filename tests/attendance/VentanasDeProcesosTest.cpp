// The apply-incidents, reprocessing and day-board windows over the shared
// runners: what each shows, asks and refuses.

#include "attendance/AplicarIncidencias.h"
#include "attendance/AsistenciaDelDia.h"
#include "attendance/GenerarCalendarios.h"
#include "attendance/ListaConHerramientas.h"
#include "attendance/VentanasDeAsistencia.h"
#include "engine/Fixtura.h"
#include "masterdata/Catalogos.h"
#include "masterdata/ReglasDeIncidencia.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace fixtura;

namespace {

// Drives the apply incidents, reprocessing and day board windows opened from the context by option
// number, checking what each window shows, which messages it raises and what it refuses. SetUp
// prepares two employees in department 1 with their days and two incidents: 5, an absence with a
// weekly limit of 3, and 6, a permit to arrive late. Each test reads the result back from the
// window's widgets, from its last process or result record, from the message log or with SQL
// against the company tables.
const QDate kLunes(2024, 2, 26);
const QDate kViernes(2024, 3, 1);

class VentanasDeProcesos : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        registraVentanasDeAsistencia();
        calendario(cx, 1);
        // Both employees share department 1 and the same default data, so a name search for "ana"
        // later lists both.
        for (int clave : {1, 2}) {
            empleado(cx, {.clave = clave, .puntero = kLunes, .departamento = 1});
            initDia(cx, clave, 30);
        }
        // MaxSemanal 3 lets incident 5 fall on at most three days of one week, which
        // AplicarIndividualYPorGrupo relies on.
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, EsFalta, MaxSemanal) "
                                   "Values (5, 'Falta justificada', 'FJ', 0, 1, 1, 3)"));
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, EntrarTarde) "
                                   "Values (6, 'Permiso de llegar tarde', 'PLT', 0, 0, 1)"));
        // Only the context is created here; each test opens its own window through abre.
        ctx = std::make_unique<ContextoDePrueba>(ruta);
    }
    void TearDown() override
    {
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    // Uses EXPECT_NE instead of ASSERT_NE because gtest's ASSERT macros only work in functions
    // returning void; on failure the null pointer is still returned.
    template <class T>
    T* abre(int opcion)
    {
        auto* w = static_cast<T*>(ctx->abreOpcion(opcion));
        EXPECT_NE(w, nullptr);
        // Messages raised while opening are cleared so checks see only the test's own actions.
        mensajes.limpia();
        return w;
    }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
};

TEST_F(VentanasDeProcesos, IncidenciaYSusPermisos)
{
    auto* w = abre<TfrmAplicarIncidencias>(6);
    EXPECT_FALSE(w->TraeIncidencia(77));
    // An unknown incident raises two messages: one naming the key and then kClaveNoRegistrada.
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("La clave de la Incidencia 77 no ha sido registrada"));
    EXPECT_EQ(mensajes.mensajes()[1].texto, kClaveNoRegistrada);

    ASSERT_TRUE(w->TraeIncidencia(6));
    EXPECT_FALSE(w->gbAplicar()->isHidden());
    EXPECT_TRUE(w->cbEntrarTarde()->isChecked());
    // 1 hour and 30 minutes of late arrival become 90 minutes in the request, and unchecking the
    // box drops them to 0.
    w->seHorasTarde()->setValue(1);
    w->seMinutosTarde()->setValue(30);
    EXPECT_EQ(w->peticion().minutosEntrarTarde, 90);
    w->cbEntrarTarde()->setChecked(false);
    EXPECT_EQ(w->peticion().minutosEntrarTarde, 0);
    // A sanction covers the whole day: no permits, no pay.
    w->cbSancion()->setChecked(true);
    EXPECT_TRUE(w->cbAfectarDia()->isChecked());
    EXPECT_FALSE(w->cbConGoceDeSueldo()->isChecked());
    EXPECT_TRUE(w->gbAplicar()->isHidden());

    // The payroll group belongs to NOI 5 companies' absences.
    ASSERT_TRUE(w->TraeIncidencia(5));
    EXPECT_TRUE(w->gbAplicar()->isHidden());
    // The payroll group's visibility follows TipoNominaActual: shown only when it is 0.
    EXPECT_EQ(w->gbNomina()->isHidden(), ctx->sesion().TipoNominaActual != 0);
    ctx->sesion().TipoNominaActual = 0;
    w->TraeIncidencia(5);
    EXPECT_FALSE(w->gbNomina()->isHidden());
    // While the payroll group is shown the request carries a payroll part; switching to incident 6
    // hides the group and empties that part.
    EXPECT_TRUE(w->peticion().nomina.has_value());
    w->TraeIncidencia(6);
    EXPECT_TRUE(w->gbNomina()->isHidden());
    EXPECT_FALSE(w->peticion().nomina.has_value());
}

TEST_F(VentanasDeProcesos, AplicarIndividualYPorGrupo)
{
    auto* w = abre<TfrmAplicarIncidencias>(6);
    w->TraeIncidencia(5);
    w->dtDel()->setDate(kLunes);
    w->dtAl()->setDate(kViernes);
    // Saving before picking a tab is refused with a message asking for one.
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione la ficha \"Individual\" o \"Por Grupo de Empleados\""));

    w->pcIncidencias()->setCurrentIndex(TfrmAplicarIncidencias::kTabIndividual);
    ASSERT_TRUE(w->TraeEmpleado(1));
    w->seAnio()->setValue(2024);
    w->btnBuscarIncidenciasClick();
    // Monday to Friday is five dates; the weekly limit of 3 lets three through and refuses two,
    // and the window stays on the individual tab.
    w->Guardar();
    // Two dates refused by the weekly limit; the engine took the other three.
    EXPECT_EQ(mensajes.ultimo().texto, kReglaSemanal);
    EXPECT_EQ(w->pcIncidencias()->currentIndex(), TfrmAplicarIncidencias::kTabIndividual);
    EXPECT_EQ(w->lstIncidencias()->filas(), 3);
    EXPECT_TRUE(w->mResultados()->toPlainText().startsWith(kEncabezadoDeResultados));

    // A permit twice on one date: the engine refuses the second and the
    // results come forward.
    w->TraeIncidencia(6);
    w->dtAl()->setDate(kLunes);
    // The first save of the permit on Monday succeeds and stays on the individual tab; the
    // repeated save hits the duplicate rule and moves to the results tab.
    w->Guardar();
    EXPECT_EQ(w->pcIncidencias()->currentIndex(), TfrmAplicarIncidencias::kTabIndividual);
    w->Guardar();
    EXPECT_EQ(w->pcIncidencias()->currentIndex(), TfrmAplicarIncidencias::kTabResultados);
    EXPECT_TRUE(w->mResultados()->toPlainText().contains(
        QStringLiteral("No se proceso debido a que ya hay una incidencia igual = > Empleado: 1 Fecha: 26/02/24 "
                       "Incidencia: 6")));

    // The year list's observations.
    w->pcIncidencias()->setCurrentIndex(TfrmAplicarIncidencias::kTabIndividual);
    // The current index selects the first incident of the year list, which GuardarComentario
    // writes to as Observaciones.
    w->lstIncidencias()->cxGrid()->vista()->setCurrentIndex(
        w->lstIncidencias()->cxGrid()->modelo()->index(0, 0));
    w->mComentario()->setPlainText(QStringLiteral("Con receta"));
    w->GuardarComentario();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Incidencias Where Observaciones = 'Con receta'")), 1);

    w->pcIncidencias()->setCurrentIndex(TfrmAplicarIncidencias::kTabGrupo);
    // The group tab with no search done has nobody to apply to.
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kGrupoVacio);
    w->edNombre()->setText(QStringLiteral("ana"));
    w->bbBuscarClick();
    ASSERT_EQ(w->lstEmpleados()->claves(), (std::vector<int>{1, 2}));
    mensajes.limpia();
    // Deleting by group removes every incident 6 row for the listed employees.
    w->Suprimir();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Incidencias Where ClaveIncidencia = 6")), 0);
    EXPECT_EQ(w->ultimoProceso().memo.size(), 3 + 2);
}

TEST_F(VentanasDeProcesos, ReprocesosSoloAdministrador)
{
    auto* w = abre<TfrmGenerarCalendarios>(54);
    // The default user sees five reprocessing types.
    EXPECT_EQ(w->cbTipo()->count(), 5);
    w->setTipo(TipoDeReproceso::Incidencias);
    // Incident reprocessing needs no period, while overtime needs a period but no calendar.
    EXPECT_TRUE(w->gbPeriodo()->isHidden());
    w->setTipo(TipoDeReproceso::TiempoExtra);
    EXPECT_FALSE(w->gbPeriodo()->isHidden());
    EXPECT_TRUE(w->gbCalendario()->isHidden());

    // Saving before any search is refused because no group is selected.
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneGrupo);
    w->bbBuscarClick();
    w->dtDel()->setDate(kViernes);
    // 1 March 2024 is a Friday, so the day box follows the start date with 5.
    EXPECT_EQ(w->seDia()->value(), 5);
    w->dtAl()->setDate(kLunes);
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kVerifiqueFechas);
    w->dtDel()->setDate(kLunes);
    w->dtAl()->setDate(kViernes);
    // With both employees listed and the dates in order, each of the two gets a result.
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kFin);
    EXPECT_EQ(w->ultimoResultado().hechos.size(), 2u);

    // Another user has only the regenerating choice, and is always asked.
    ctx->comoUsuario(QStringLiteral("CAPTURA"), QString(80, u'F'));
    // A second window built on the same context picks up the CAPTURA user now set on it.
    TfrmGenerarCalendarios otra(*ctx);
    EXPECT_EQ(otra.cbTipo()->count(), 1);
    EXPECT_EQ(otra.tipo(), TipoDeReproceso::ChecadasRecalculando);
    EXPECT_TRUE(otra.cbDesplazados()->isHidden());
    EXPECT_FALSE(otra.gbPeriodo()->isHidden());
    EXPECT_FALSE(otra.gbCalendario()->isHidden());
    otra.bbBuscarClick();
    otra.dtDel()->setDate(kLunes);
    otra.dtAl()->setDate(kViernes);
    // The calendar entry changes to 09:00 so a regenerated day would show it.
    ejecuta(cx, QStringLiteral("Update CalendarioDetalle Set Entrada = '09:00:00' Where ClaveCalendario = 1"));
    mensajes.limpia();
    // Answering "No" to the warning stops the run and the day keeps its 08:00 entry.
    mensajes.responde({QStringLiteral("No")});
    otra.Guardar();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(kTituloCuidado));
    EXPECT_TRUE(mensajes.mensajes()[0].texto.endsWith(QStringLiteral("¿Desea continuar?")));
    EXPECT_EQ(dia(cx, 1, kLunes)["Entrada"].toDateTime(), instante(kLunes, QTime(8, 0)));
    mensajes.limpia();
    // With no answer queued the run goes ahead and the day takes the new 09:00 entry.
    otra.Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kFin);
    EXPECT_EQ(dia(cx, 1, kLunes)["Entrada"].toDateTime(), instante(kLunes, QTime(9, 0)));
}

TEST_F(VentanasDeProcesos, EmpleadoPorClaveRfcCurpOReferencia)
{
    ejecuta(cx, QStringLiteral("Update Empleados Set RFC = 'LORA800101AB1', CURP = 'LORA800101MDFPZN09', "
                               "Referencia = 'R-2' Where ClaveEmpleado = 2"));
    // Employee 1 moves to department 2 with its own RFC, for the reach check at the end.
    ejecuta(cx, QStringLiteral("Update Empleados Set ClaveDepartamento = 2, RFC = 'OTRO900101XX1' "
                               "Where ClaveEmpleado = 1"));
    auto* w = abre<TfrmAplicarIncidencias>(6);
    // The RFC, CURP and reference search buttons must exist by these object names.
    for (const char* boton : {"tbRFC", "tbCURP", "tbRef"})
        EXPECT_NE(w->findChild<QToolButton*>(QString::fromLatin1(boton)), nullptr) << boton;

    const struct {
        BusquedaDeEmpleado por;
        const char* valor;
        int clave;
        const char* mensaje;
    } casos[] = {
        {BusquedaDeEmpleado::RFC, "LORA800101AB1", 2, nullptr},
        {BusquedaDeEmpleado::CURP, "LORA800101MDFPZN09", 2, nullptr},
        {BusquedaDeEmpleado::Referencia, "R-2", 2, nullptr},
        {BusquedaDeEmpleado::Clave, "1", 1, nullptr},
        {BusquedaDeEmpleado::RFC, "XAXX010101000", 0, "El RFC XAXX010101000 no ha sido registrado"},
        {BusquedaDeEmpleado::CURP, "NOHAY", 0, "El CURP NOHAY no ha sido registrado"},
        {BusquedaDeEmpleado::Referencia, "R-9", 0, "La Referencia R-9 no ha sido registrada"},
        {BusquedaDeEmpleado::Clave, "77", 0, "La clave de Empleado 77 no ha sido registrada"},
    };
    // A hit fills the key and name and raises no message; a miss raises a message naming the value
    // and leaves the name empty.
    for (const auto& c : casos) {
        mensajes.limpia();
        EXPECT_EQ(w->TraeEmpleado(c.por, QString::fromLatin1(c.valor)), c.clave != 0) << c.valor;
        if (c.clave != 0) {
            EXPECT_EQ(w->edClaveEmpleado()->text(), QString::number(c.clave)) << c.valor;
            EXPECT_EQ(w->lblNombre()->text(), QStringLiteral("Ana López Ruiz")) << c.valor;
            EXPECT_TRUE(mensajes.mensajes().empty()) << c.valor;
        } else {
            EXPECT_EQ(mensajes.ultimo().texto, QString::fromUtf8(c.mensaje));
            EXPECT_TRUE(w->lblNombre()->text().isEmpty()) << c.valor;
        }
    }

    // A user of department 1 reaches employee 2 by RFC, never employee 1.
    ctx->comoUsuario(QStringLiteral("CAPTURA"), QString(80, u'F'));
    // The department 1 user is refused employee 1 by its RFC and reaches employee 2 by its RFC.
    ctx->sesion().DepartamentoUsuario = 1;
    TfrmAplicarIncidencias otra(*ctx);
    mensajes.limpia();
    EXPECT_FALSE(otra.TraeEmpleado(BusquedaDeEmpleado::RFC, QStringLiteral("OTRO900101XX1")));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("¡Usted no tiene acceso a los datos de este empleado!"));
    EXPECT_TRUE(otra.TraeEmpleado(BusquedaDeEmpleado::RFC, QStringLiteral("LORA800101AB1")));
}

TEST_F(VentanasDeProcesos, GrupoDentroDelRangoDeClaves)
{
    auto* w = abre<TfrmAplicarIncidencias>(6);
    w->pcIncidencias()->setCurrentIndex(TfrmAplicarIncidencias::kTabGrupo);
    const struct {
        int inicial, final;
        std::vector<int> claves;
    } casos[] = {{0, kClaveMaxima, {1, 2}}, {2, 2, {2}}, {0, 1, {1}}, {2, 1, {}}, {0, 0, {}}};
    for (const auto& c : casos) {
        w->seClaveInicial()->setValue(c.inicial);
        w->seClaveFinal()->setValue(c.final);
        w->bbBuscarClick();
        EXPECT_EQ(w->lstEmpleados()->claves(), c.claves) << c.inicial << "-" << c.final;
    }
    // An inverted range lists nobody, so nobody gets the incident.
    ASSERT_TRUE(w->TraeIncidencia(5));
    mensajes.limpia();
    // Saving after the last, empty search is refused with kGrupoVacio.
    w->Guardar();
    EXPECT_EQ(mensajes.ultimo().texto, kGrupoVacio);
}

TEST_F(VentanasDeProcesos, PeriodoAlReves)
{
    auto* w = abre<TfrmAplicarIncidencias>(6);
    ASSERT_TRUE(w->TraeIncidencia(5));
    w->pcIncidencias()->setCurrentIndex(TfrmAplicarIncidencias::kTabIndividual);
    ASSERT_TRUE(w->TraeEmpleado(1));
    w->dtDel()->setDate(kViernes);
    w->dtAl()->setDate(kLunes);
    // Both saving and deleting check the dates before starting, so neither process begins and no
    // row is written.
    for (bool suprimir : {false, true}) {
        mensajes.limpia();
        suprimir ? w->Suprimir() : w->Guardar();
        EXPECT_EQ(mensajes.ultimo().texto, kVerifiqueFechas) << suprimir;
        EXPECT_FALSE(w->ultimoProceso().iniciado) << suprimir;
    }
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Incidencias")), 0);
}

TEST_F(VentanasDeProcesos, ReprocesosConRangoDeClaves)
{
    auto* w = abre<TfrmGenerarCalendarios>(54);
    // Both ends above 0 and in order make a range; a range from 0 does not.
    const struct {
        int inicial, final;
        std::vector<int> claves;
    } casos[] = {{0, 1, {1, 2}}, {1, 1, {1}}, {2, 2, {2}}, {2, 1, {1, 2}}, {0, 0, {1, 2}}};
    for (const auto& c : casos) {
        w->seClaveInicial()->setValue(c.inicial);
        w->seClaveFinal()->setValue(c.final);
        w->bbBuscarClick();
        EXPECT_EQ(w->lista()->claves(), c.claves) << c.inicial << "-" << c.final;
    }
}

TEST_F(VentanasDeProcesos, TableroSeRefrescaSolo)
{
    // Removes the days SetUp made so only the three days built below exist.
    ejecuta(cx, QStringLiteral("Delete From Asistencia"));
    // Status 2 marks employee 3 as inactive, so its day must not count on the board.
    ejecuta(cx, QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, Status) Values (3, 'Inactivo', 2)"));
    const QDate hoy(2024, 1, 8);
    diaDePrueba(cx, 1, 1, 8, 1, false, false, 0);
    diaDePrueba(cx, 2, 2, 8, 2, false, false, 0);  // rest day
    diaDePrueba(cx, 3, 3, 8, 1, false, false, 0);  // inactive
    auto* w = abre<TfrmAsistenciaDelDia>(14);
    QDateTime ahora = instante(hoy, QTime(8, 59));
    // The lambda captures ahora by reference, so changing the variable later changes what the
    // board reads as now.
    w->ahora = [&] { return ahora; };
    w->show();
    EXPECT_TRUE(w->Timer()->isActive());
    // The board refreshes once a minute, 60000 ms.
    EXPECT_EQ(w->Timer()->interval(), 60000);
    // At 08:59 only employee 1 is expected and has not arrived yet; employee 2 rests and employee
    // 3 is inactive.
    EXPECT_EQ(w->lblPorAsistir()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblNoHanLlegado()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblYaNoLlegaron()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lista(GrupoDelDia::YaNoLlegaron)->filas(), 0);

    // The next tick reads the clock again.
    ahora = instante(hoy, QTime(9, 5));
    // An interval of 0 fires the timer on the next event loop pass instead of waiting a minute;
    // qWaitFor spins the loop for up to 10 seconds.
    w->Timer()->setInterval(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->lblYaNoLlegaron()->text() == u"1"; }, 10000));
    EXPECT_EQ(w->lista(GrupoDelDia::YaNoLlegaron)->claves(), std::vector<int>{1});
    // At 09:05 employee 1 is listed as having missed arrival and is still listed as not arrived.
    EXPECT_EQ(w->lista(GrupoDelDia::NoHanLlegado)->claves(), std::vector<int>{1});
    EXPECT_EQ(w->lista(GrupoDelDia::YaLlegaron)->filas(), 0);
}

} // namespace
