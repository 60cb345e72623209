#include "attendance/VentanasDeAsistencia.h"

#include "attendance/ChecadaManual.h"
#include "ui/ContextoDeVentana.h"

void registraVentanasDeAsistencia()
{
    registraVentana(5, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmChecadaManual(ctx); });
}
