#include "attendance/VentanasDeAsistencia.h"

#include "attendance/ChecadaManual.h"
#include "attendance/TarjetaDeAsistencia.h"
#include "ui/ContextoDeVentana.h"

void registraVentanasDeAsistencia()
{
    registraVentana(4, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmTarjetaDeAsistencia(ctx); });
    registraVentana(5, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmChecadaManual(ctx); });
}
