/*
 * Registers five attendance windows, each under its own number, with a lambda that returns a new
 * window built on the context it receives; registering calls none of the lambdas, so no window is
 * built here.
 */
#include "attendance/VentanasDeAsistencia.h"

#include "attendance/ChecadaManual.h"
#include "attendance/AplicarIncidencias.h"
#include "attendance/AsistenciaDelDia.h"
#include "attendance/GenerarCalendarios.h"
#include "attendance/TarjetaDeAsistencia.h"
#include "ui/ContextoDeVentana.h"

void registraVentanasDeAsistencia()
{
    registraVentana(4, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmTarjetaDeAsistencia(ctx); });
    registraVentana(5, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmChecadaManual(ctx); });
    registraVentana(6, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmAplicarIncidencias(ctx); });
    registraVentana(14, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmAsistenciaDelDia(ctx); });
    registraVentana(54, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmGenerarCalendarios(ctx); });
}
