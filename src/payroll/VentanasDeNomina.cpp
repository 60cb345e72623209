#include "payroll/VentanasDeNomina.h"

#include "payroll/ContPAQiNominas.h"
#include "payroll/NomiPAQ.h"
#include "payroll/NOI35.h"
#include "payroll/NOI5.h"

void registraVentanasDeNomina()
{
    registraVentana(39, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmContPAQiNominas(ctx); });
    registraVentana(40, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmNomiPAQ(ctx); });
    // NOI 4 and NOI 3.5 share one window; the main window tells it which pages to show.
    registraVentana(41, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmNOI35(ctx); });
    registraVentana(42, [](ContextoDeVentana& ctx) -> QWidget* {
        auto* w = new TfrmNOI35(ctx);
        w->muestraImportaciones(false);
        return w;
    });
    // NOI 5
    registraVentana(38, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmNOI5(ctx); });
}
