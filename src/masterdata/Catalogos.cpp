/*
 * Fills the option registry at start-up. Each option number is tied to a factory that builds its
 * window from a ContextoDeVentana. The simple catalogues share one factory, creaCatalogo, chosen
 * by window class name, while the other windows construct their own classes. The same call also
 * hands the report dialogs, the catalogue selector and the incidence rule checker to their
 * registries.
 */
#include "masterdata/Catalogos.h"

#include "masterdata/CalendarioDeAsistencia.h"
#include "masterdata/CatalogoDeIncidencias.h"
#include "masterdata/CatalogoMiembros.h"
#include "masterdata/Empleados.h"
#include "masterdata/DialogosDeReportes.h"
#include "masterdata/Festivos.h"
#include "masterdata/ImportarPavex.h"
#include "masterdata/ReglasDeIncidencia.h"
#include "masterdata/Seleccion.h"
#include "masterdata/Vacaciones.h"
#include "ui/ContextoDeVentana.h"

void registraVentanasDeCatalogos()
{
    // Option number and window class name of each simple catalogue. Option 26 is registered
    // further down with its own class.
    const std::pair<int, const char*> ventanas[] = {
        {23, "TfrmDepartamentos"}, {24, "TfrmPuestos"},   {25, "TfrmSucursales"}, {27, "TfrmCentrosDeCosto"},
        {28, "TfrmProyectos"},     {29, "TfrmSupervisores"}, {30, "TfrmTipoTicket"},
    };
    registraDialogosDeReportes();
    for (const auto& [opcion, ventana] : ventanas) {
        const QString nombre = QString::fromLatin1(ventana);
        // The name is captured by value, so each factory keeps its own copy after the loop
        // variable is gone.
        registraVentana(opcion, [nombre](ContextoDeVentana& ctx) { return creaCatalogo(ctx, nombre); });
    }
    registraVentana(1, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmEmpleados(ctx); });
    registraVentana(17, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmCalendarioDeAsistencia(ctx); });
    registraVentana(18, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmVacaciones(ctx); });
    registraVentana(19, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmFestivos(ctx); });
    registraVentana(26, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmCatalogoDeIncidencias(ctx); });
    registraSelectorDeCatalogo(&Selecciona);
    // Adapts ChecaReglasIncidencia to the registry's callback, passing context, incidence,
    // employee and date through unchanged.
    registraChecadorDeReglas(
        [](ContextoDeVentana& ctx, int incidencia, int empleado, const QDate& fecha) {
            return ChecaReglasIncidencia(ctx, incidencia, empleado, fecha);
        });
    registraVentana(43, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmImportarPavex(ctx); });
}
