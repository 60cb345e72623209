#include "payroll/VentanasDeNomina.h"

#include "payroll/ContPAQiNominas.h"
#include "payroll/NomiPAQ.h"
#include "payroll/NOI5.h"

void registraVentanasDeNomina()
{
    registraVentana(39, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmContPAQiNominas(ctx); });
    registraVentana(40, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmNomiPAQ(ctx); });
    // NOI 5
    registraVentana(38, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmNOI5(ctx); });
}
