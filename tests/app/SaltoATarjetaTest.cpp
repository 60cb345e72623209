// From a row of the general attendance report to the attendance card of
// that employee and day (double-click or Enter on the row).

#include "attendance/TarjetaDeAsistencia.h"
#include "attendance/VentanasDeAsistencia.h"
#include "reports/ReporteAsistencia.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>

namespace {

// The fixture adds nothing to PruebaConEmpresa; the test sets up its own data.
class SaltoATarjeta : public PruebaConEmpresa {};

// Three attendance days over the week of 2024-01-08; the test finds employee 1's row on the 9th
// and opens its card.
TEST_F(SaltoATarjeta, elRenglonAbreLaTarjetaEnSuDia)
{
    preparaAsistenciaDePrueba(cx);
    diaDePrueba(cx, 1, 1, 8, 1, true, true, 485);
    diaDePrueba(cx, 2, 1, 9, 1, true, true, 500, 20, 10);
    diaDePrueba(cx, 3, 2, 8, 1, true, true, 480);
    registraVentanasDeAsistencia();
    RegistroDeMensajes mensajes;
    ContextoDePrueba ctx(ruta);
    TfrmReporteAsistencia w(ctx);
    w.dtFechaINI()->setDate(QDate(2024, 1, 8));
    w.dtFechaFIN()->setDate(QDate(2024, 1, 14));
    w.Ejecutar();

    // The row of employee 1 on Tuesday the 9th.
    QTableView* vista = w.rejilla()->vista();
    ModeloDeRejilla* m = w.rejilla()->modelo();
    int renglon = -1;
    // The loop stops at the first match; column 0 is read as the employee key and column 3 as a
    // date-time, both through the source row.
    for (int r = 0; r < vista->model()->rowCount() && renglon < 0; ++r) {
        if (m->esGrupo(r))
            continue;
        const int f = m->filaFuente(r);
        if (m->valor(f, 0).toInt() == 1 && m->valor(f, 3).toDateTime().date() == QDate(2024, 1, 9))
            renglon = r;
    }
    ASSERT_GE(renglon, 0);
    vista->setCurrentIndex(vista->model()->index(renglon, 0));
    // Calls `AbreTarjeta` directly on the current row instead of sending a double-click or Enter.
    w.AbreTarjeta();

    // The card for option 4 must show employee 1 and the day of the chosen row, not the report's
    // start date.
    auto* tarjeta = dynamic_cast<TfrmTarjetaDeAsistencia*>(ctx.abreOpcion(4));
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_EQ(tarjeta->edClaveEmpleado()->text(), QStringLiteral("1"));
    EXPECT_EQ(tarjeta->dia().fecha, QDate(2024, 1, 9));
}

} // namespace
