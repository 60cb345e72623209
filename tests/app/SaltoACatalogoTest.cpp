// From a row of a catalogue listing or an employee report to its window,
// loaded on the row's key and guarded by the rights of its menu item.

#include "masterdata/Catalogo.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Empleados.h"
#include "masterdata/Festivos.h"
#include "reports/ReporteBitacora.h"
#include "reports/ReporteEmpleados.h"
#include "reports/ReportesDeCatalogos.h"
#include "reports/ReportesDeTiempo.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Fixture on top of PruebaConEmpresa: it seeds two positions, two holidays and employee 8, commits
// them, and registers the catalogue and report windows before any test opens an option.
class SaltoACatalogo : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        Transaccion tr(cx);
        const char* const sql[] = {
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (1, 'Peón', 'PEO', 150.5)",
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
            "Values (2, 'Chofer', 'CHO', 200)",
            "Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2024-12-25', 'Navidad', 'S')",
            "Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values ('2024-01-01', 'Año Nuevo', 'S')",
            "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
            "Values (8, 'Ana', 'López', 'Ruiz', 0)",
        };
        for (const char* s : sql)
            Consulta(tr, QString::fromUtf8(s)).ejecuta();
        tr.commit();
        registraVentanasDeCatalogos();
        registraVentanasDeReportes();
    }

    // Focuses the row whose key text is `clave` and double-clicks it.
    static void dobleClic(TVentanaDeReporte& w, int columna, const QString& clave)
    {
        // Walks the view's rows, skipping group rows, and compares the key text of each row's
        // source row, since the view order can differ from the model's; the index it emits is
        // built on the view row. It emits `doubleClicked` directly instead of sending mouse
        // events, stops at the first match, and records a failure when no row matches.
        QTableView* vista = w.rejilla()->vista();
        ModeloDeRejilla* m = w.rejilla()->modelo();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->esGrupo(r) || m->texto(m->filaFuente(r), columna) != clave)
                continue;
            const QModelIndex i = m->index(r, columna);
            vista->setCurrentIndex(i);
            emit vista->doubleClicked(i);
            return;
        }
        ADD_FAILURE() << "no row " << clave.toStdString();
    }

    // Captures the messages the windows show; `limpia` empties it so that `ultimo` reflects only
    // the action that follows.
    RegistroDeMensajes mensajes;
};

} // namespace

TEST_F(SaltoACatalogo, unPuestoAbrePuestosConLosDerechosDeSuMenu)
{
    // A normal user: the listing, and "Puestos" to open and save only.
    QString accesos(80, u'F');
    accesos[23] = u'A';  // Abrir and Guardar
    ContextoDePrueba ctx(ruta);
    ctx.comoUsuario(QStringLiteral("CAPTURA"), accesos);
    // Option 32 is the positions listing window.
    auto* w = dynamic_cast<TfrmReporteCatalogo*>(ctx.abreOpcion(32));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    dobleClic(*w, 0, QStringLiteral("2"));
    // The Puestos window for option 24 must already show the key of the row that was
    // double-clicked.
    auto* puestos = dynamic_cast<TfrmCatalogo*>(ctx.abreOpcion(24));
    ASSERT_NE(puestos, nullptr);
    EXPECT_EQ(puestos->objectName(), QStringLiteral("TfrmPuestos"));
    EXPECT_EQ(puestos->edClave()->text(), QStringLiteral("2"));
    // "Nuevo" and "Suprimir" only say the user has no right.
    mensajes.limpia();
    puestos->findChild<QAbstractButton*>(QStringLiteral("btnSuprimir"))->click();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    mensajes.limpia();
    puestos->findChild<QAbstractButton*>(QStringLiteral("btnNuevo"))->click();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));

    // Enter on the focused row does the same.
    w->rejilla()->vista()->setCurrentIndex(w->rejilla()->modelo()->index(1, 0));
    QTest::keyClick(w->rejilla()->vista(), Qt::Key_Return);
    EXPECT_EQ(puestos->edClave()->text(),
              w->rejilla()->modelo()->texto(w->rejilla()->modelo()->filaFuente(1), 0));
}

// With '0' in that position the double-click shows only the no-rights message; `opcionesPedidas`
// is cleared first so that the empty check counts only what the click asked for.
TEST_F(SaltoACatalogo, sinDerechoDeAbrirSoloElMensaje)
{
    QString accesos(80, u'F');
    accesos[23] = u'0';
    ContextoDePrueba ctx(ruta);
    ctx.comoUsuario(QStringLiteral("CAPTURA"), accesos);
    auto* w = dynamic_cast<TfrmReporteCatalogo*>(ctx.abreOpcion(32));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    mensajes.limpia();
    ctx.opcionesPedidas.clear();
    dobleClic(*w, 0, QStringLiteral("1"));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    EXPECT_TRUE(ctx.opcionesPedidas.empty());
}

// Option 22 is the holiday listing; the key text in column 0 is the date, and the test expects the
// second data row to open Navidad in the option 19 window.
TEST_F(SaltoACatalogo, unFestivoAbreSuFecha)
{
    ContextoDePrueba ctx(ruta);
    auto* w = dynamic_cast<TfrmReporteCatalogo*>(ctx.abreOpcion(22));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    const int f = w->rejilla()->modelo()->filasDeDatos()[1];
    dobleClic(*w, 0, w->rejilla()->modelo()->texto(f, 0));
    auto* festivos = dynamic_cast<TfrmFestivos*>(ctx.abreOpcion(19));
    ASSERT_NE(festivos, nullptr);
    EXPECT_EQ(festivos->edDescripcionFestivo()->text(), QStringLiteral("Navidad"));
}

// Option 2 is the employee report; the row with key 8 must open the option 1 Employees window
// loaded with that key.
TEST_F(SaltoACatalogo, unEmpleadoAbreLaVentanaDeEmpleados)
{
    ContextoDePrueba ctx(ruta);
    auto* w = dynamic_cast<TfrmReporteEmpleados*>(ctx.abreOpcion(2));
    ASSERT_NE(w, nullptr);
    w->Ejecutar();
    dobleClic(*w, 0, QStringLiteral("8"));
    auto* e = dynamic_cast<TfrmEmpleados*>(ctx.abreOpcion(1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->findChild<QLineEdit*>(QStringLiteral("edClaveEmpleado"))->text(), QStringLiteral("8"));
}

// The punch, incident and ticket reports do not begin with the employee's
// key: the row's `ClaveEmpleado` is the one opened, wherever it stands.
TEST_F(SaltoACatalogo, unRenglonDeTiempoAbreASuEmpleado)
{
    // Every time row is dated today, and the reports run with their default filters.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    {
        Transaccion tr(cx);
        // Employees 1 and 3 exist besides 8, but every punch, incident and ticket belongs to 8, so
        // the opened key can only come from the row's `ClaveEmpleado`.
        const QString sql[] = {
            QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
                           "Values (1, 'Beto', 'Ruiz', 'Paz', 0)"),
            QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
                           "Values (3, 'Ciro', 'Mena', 'Sol', 0)"),
            QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
                           "Values (3, 8, '%1 08:00:00', 1, 1, 0)").arg(hoy),
            QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta) "
                           "Values (3, 'Permiso', 'PER')"),
            QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, LoginAplico) "
                           "Values (3, 8, '%1', 'ANA')").arg(hoy),
            QStringLiteral("Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Status, "
                           "LoginAplico) Values (3, 8, '%1', 0, 'ANA')").arg(hoy),
            QStringLiteral("Insert Into Tickets (NumTicket, Status, ClaveTipoTicket, Autorizo, ClaveEmpleado, "
                           "FechaEmisionTicket) Values (3, 0, 1, 1, 8, '%1 13:00:00')").arg(hoy),
        };
        for (const QString& s : sql)
            Consulta(tr, s).ejecuta();
        tr.commit();
    }
    struct Caso { int opcion; bool bitacora; };
    // Options 12, 13 without and with the log checkbox, and 16: each must give exactly one data
    // row, and double-clicking column 0 must open employee 8. Each case uses its own
    // ContextoDePrueba.
    for (const Caso c : {Caso{12, false}, Caso{13, false}, Caso{13, true}, Caso{16, false}}) {
        // Failures are labelled with the option number of the case.
        SCOPED_TRACE(c.opcion);
        ContextoDePrueba ctx(ruta);
        auto* w = dynamic_cast<TfrmReporteDeTiempo*>(ctx.abreOpcion(c.opcion));
        ASSERT_NE(w, nullptr);
        if (c.bitacora)
            w->cbBitacora()->setChecked(true);
        w->Ejecutar();
        ASSERT_EQ(w->rejilla()->modelo()->filasDeDatos().size(), 1u);
        const QModelIndex i = w->rejilla()->modelo()->index(0, 0);
        w->rejilla()->vista()->setCurrentIndex(i);
        emit w->rejilla()->vista()->doubleClicked(i);
        auto* e = dynamic_cast<TfrmEmpleados*>(ctx.abreOpcion(1));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->findChild<QLineEdit*>(QStringLiteral("edClaveEmpleado"))->text(), QStringLiteral("8"));
    }
}
