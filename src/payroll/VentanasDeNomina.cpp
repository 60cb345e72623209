#include "payroll/VentanasDeNomina.h"

#include "payroll/ContPAQiNominas.h"
#include "payroll/NomiPAQ.h"

void registraVentanasDeNomina()
{
    registraVentana(39, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmContPAQiNominas(ctx); });
    registraVentana(40, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmNomiPAQ(ctx); });
}
