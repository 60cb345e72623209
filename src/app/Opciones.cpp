/*
 * Holds the fixed table of main-window options and looks entries up by number or by menu name.
 * Each entry ties one number to its menu item (whose name also names its access right), its tree
 * node and parent path, its tab, its window class, the letters of the buttons its rights guard and
 * the payroll type that shows it. The table is a namespace-scope constant that nothing changes, so
 * the reference and pointers the three lookups hand out stay valid for the whole program. Both
 * searches scan from the first entry and return the first match, or null when none matches.
 */
#include "app/Opciones.h"

namespace {

// Entries run in number order from 1 to 55 with 7 left out, 54 in all. An entry with an empty tab
// and caption, as 55 has, is modal by esModal. A tipoNomina of -1 shows the option under any
// payroll; 38 needs type 0, 39 and 40 type 2, and 41 and 42 type 1. Options 41 and 42 share the
// tab "tsNOI35" and the window "TfrmNOI35", so a tab or window name alone does not single out one
// entry.
const std::vector<Opcion> kOpciones = {
    {1, "mnuEmpleados", "Empleados", "Empleados", "tsEmpleados", "Empleados", "TfrmEmpleados", "NGS", -1},
    {2, "mnuEmpleadosReporteGeneral", "General", "Empleados / Reportes", "tsReporteEmpleados", "Reporte de Empleados", "TfrmReporteEmpleados", "", -1},
    {3, "mnuEmpleadosReporteAbreviado", "Abreviado", "Empleados / Reportes", "tsReporteEmpleadosAbreviado", "Reporte Empleados (Abreviado)", "TfrmReporteEmpleadosAbreviado", "", -1},
    {4, "mnuTarjetaDeAsistencia", "Tarjeta de Asistencia", "Control de Asistencia", "tsTarjetaDeAsistencia", "Tarjeta de Asistencia", "TfrmTarjetaDeAsistencia", "G", -1},
    {5, "mnuRegistroManualDeAsistencia", "Registro Manual", "Control de Asistencia", "tsChecadaManual", "Registro Manual", "TfrmChecadaManual", "NG", -1},
    {6, "mnuAplicarIncidencias", "Aplicar Incidencias", "Control de Asistencia", "tsAplicarIncidencias", "Aplicar Incidencias", "TfrmAplicarIncidencias", "NGS", -1},
    {8, "mnuReporteDeAsistenciasEnGeneral", "Asistencia", "Control de Asistencia / Reportes", "tsReporteAsistencia", "Reporte Asistencia", "TfrmReporteAsistencia", "", -1},
    {9, "mnuReporteDePuntualidad", "Puntualidad", "Control de Asistencia / Reportes", "tsReportePuntualidad", "Reporte de Puntualidad", "TfrmReportePuntualidad", "", -1},
    {10, "mnuReporteDeTiempoExtra", "Tiempo Extra", "Control de Asistencia / Reportes", "tsReporteTiempoExtra", "Reporte de Tiempo Extra", "TfrmReporteTiempoExtra", "", -1},
    {11, "mnuReporteDeTiempoLaborado", "Tiempo Laborado", "Control de Asistencia / Reportes", "tsReporteTiempoLaborado", "Reporte de Tiempo Laborado", "TfrmReporteTiempoLaborado", "", -1},
    {12, "mnuReporteChecadas", "Checadas", "Control de Asistencia / Reportes", "tsReporteChecadas", "Reporte de Checadas", "TfrmReporteChecadas", "", -1},
    {13, "mnuReporteIncidencias", "Incidencias", "Control de Asistencia / Reportes", "tsReporteIncidencias", "Reporte de Incidencias", "TfrmReporteIncidencias", "", -1},
    {14, "mnuAsistenciaDelDia", "Asistencia del Día", "Control de Asistencia / Reportes", "tsAsistenciaDelDia", "Asistencia del Día", "TfrmAsistenciaDelDia", "", -1},
    {15, "mnuDiasIncompletos", "Días Incompletos", "Control de Asistencia / Reportes", "tsReporteDiasIncompletos", "Reporte de Días Incompletos", "TfrmReporteDiasIncompletos", "", -1},
    {16, "mnuTickets", "Tickets", "Control de Asistencia / Reportes", "tsReporteTickets", "Reporte de Tickets", "TfrmReporteTickets", "", -1},
    {17, "mnuCalendarioDeAsistencia", "Asistencia", "Calendarios", "tsCalendarioDeAsistencia", "Calendario de Asistencia", "TfrmCalendarioDeAsistencia", "NGS", -1},
    {18, "mnuCalendarioDeVacaciones", "Vacaciones", "Calendarios", "tsVacaciones", "Calendario de Vacaciones", "TfrmVacaciones", "NGS", -1},
    {19, "mnuCalendarioDeDiasFestivos", "Días Festivos", "Calendarios", "tsFestivos", "Calendario de Días Festivos", "TfrmFestivos", "NGS", -1},
    {20, "mnuReporteCalendarioDeAsistencia", "Asistencia", "Calendarios / Reportes", "tsReporteCalendarioDeAsistencia", "Reporte Calendario de Asistencia", "TfrmReporteCalendarioDeAsistencia", "", -1},
    {21, "mnuReporteCalendarioDeVacaciones", "Vacaciones", "Calendarios / Reportes", "tsReporteCalendarioVacaciones", "Reporte Calendario de Vacaciones", "TfrmReporteCalendarioVacaciones", "", -1},
    {22, "mnuReporteCalendarioFestivos", "Días Festivos", "Calendarios / Reportes", "tsReporteCalendarioFestivos", "Reporte Calendario de días Festivos", "TfrmReporteCalendarioFestivos", "", -1},
    {23, "mnuCatalogoDeDepartamentos", "Departamentos", "Catálogos", "tsDepartamentos", "Departamentos", "TfrmDepartamentos", "NGS", -1},
    {24, "mnuCatalogoDePuestos", "Puestos", "Catálogos", "tsPuestos", "Puestos", "TfrmPuestos", "NGS", -1},
    {25, "mnuCatalogoDeSucursales", "Sucursales", "Catálogos", "tsSucursales", "Sucursales", "TfrmSucursales", "NGS", -1},
    {26, "mnuCatalogoDeIncidencias", "Incidencias", "Catálogos", "tsCatalogoDeIncidencias", "Catálogo de Incidencias", "TfrmCatalogoDeIncidencias", "NGS", -1},
    {27, "mnuCatalogoCentrosDeCostos", "Centros de Costos", "Catálogos", "tsCentrosDeCosto", "Centros de Costo", "TfrmCentrosDeCosto", "NGS", -1},
    {28, "mnuCatalogoDeProyectos", "Proyectos", "Catálogos", "tsProyectos", "Proyectos", "TfrmProyectos", "NGS", -1},
    {29, "mnuCatalogoDeSupervisores", "Supervisores", "Catálogos", "tsSupervisores", "Supervisores", "TfrmSupervisores", "NGS", -1},
    {30, "mnuTipoTicket", "Tipo Ticket", "Catálogos", "tsTipoTicket", "Tipo Ticket", "TfrmTipoTicket", "NGS", -1},
    {31, "mnuReporteCatalogoDepartamentos", "Departamentos", "Catálogos / Reportes", "tsReporteDepartamentos", "Reporte de Departamentos", "TfrmReporteDepartamentos", "", -1},
    {32, "mnuReporteCatalogoDePuestos", "Puestos", "Catálogos / Reportes", "tsReportePuestos", "Reporte de Puestos", "TfrmReportePuestos", "", -1},
    {33, "mnuReporteCatalogoDeSucursales", "Sucursales", "Catálogos / Reportes", "tsReporteSucursales", "Reporte de Sucursales", "TfrmReporteSucursales", "", -1},
    {34, "mnuReporteCatalogoDeIncidencias", "Incidencias", "Catálogos / Reportes", "tsReporteCatalogoDeIncidencias", "Reporte Catálogo de Incidencias", "TfrmReporteCatalogoDeIncidencias", "", -1},
    {35, "mnuReporteCatalogoCentrosDeCosto", "Centros de Costos", "Catálogos / Reportes", "tsReporteCentrosDeCosto", "Reporte Centros de Costo", "TfrmReporteCentrosDeCosto", "", -1},
    {36, "mnuReporteCatalogoDeProyectos", "Proyectos", "Catálogos / Reportes", "tsReporteProyectos", "Reporte Catálogo de Proyectos", "TfrmReporteProyectos", "", -1},
    {37, "mnuReporteCatalogoDeSupervisores", "Supervisores", "Catálogos / Reportes", "tsReporteSupervisores", "Catálogo de Supervisores", "TfrmReporteSupervisores", "", -1},
    {38, "mnuNOI5", "NOI 5", "Interfaces", "tsNOI5", "NOI 5.0", "TfrmNOI5", "", 0},
    {39, "mnuContpaqINominas", "CONTPAQ I NÓMINAS", "Interfaces", "tsContPAQiNominas", "ContPAQ iNominas", "TfrmContPAQiNominas", "", 2},
    {40, "mnuNomiPAQ", "NomiPAQ", "Interfaces", "tsNomiPAQ", "NomiPAQ", "TfrmNomiPAQ", "", 2},
    {41, "mnuNOI4", "NOI 4", "Interfaces", "tsNOI35", "NOI 4.0 y 4.5", "TfrmNOI35", "", 1},
    {42, "mnuNOI35", "NOI 3.5", "Interfaces", "tsNOI35", "NOI 3.5", "TfrmNOI35", "", 1},
    {43, "mnuImportarPavex", "Importar de otros sistemas", "Interfaces", "tsImportarPavex", "Importar Datos", "TfrmImportarPavex", "", -1},
    {44, "mnuResumenDePuntualidad", "Resumen de Puntualidad", "Gerencial", "tsReporteResumenPuntualidad", "Resumen de Puntualidad", "TfrmReporteResumenPuntualidad", "", -1},
    {45, "mnuResumenDeTiempoExtra", "Resumen de Tiempo Extra", "Gerencial", "tsReporteResumenTiempoExtra", "Resumen de Tiempo Extra", "TfrmReporteResumenTiempoExtra", "", -1},
    {46, "mnuResumenDeTiempoLaborado", "Resumen de Tiempo Laborado", "Gerencial", "tsReporteResumenTiempoLaborado", "Resumen de Tiempo Laborado", "TfrmReporteResumenTiempoLaborado", "", -1},
    {47, "mnuResumenDeIncidencias", "Resumen de Incidencias", "Gerencial", "tsReporteResumenIncidencias", "Reporte Resumen de Incidencias", "TfrmReporteResumenIncidencias", "", -1},
    {48, "mnuEstadisticas", "Estadísticas", "Gerencial", "tsEstadisticas", "Estadísticas", "TfrmEstadisticas", "", -1},
    {49, "mnuBitacora", "Bitácora", "Gerencial", "tsReporteBitacora", "Reporte Bitacora", "TfrmReporteBitacora", "", -1},
    {50, "mnuDiccionario", "Diccionario", "Gerencial", "tsDiccionario", "Diccionario", "TfrmDiccionario", "G", -1},
    {51, "mnuConsultas", "Consultas Personalizadas", "Gerencial", "tsConsultasPersonalizadas", "Consultas Personalizadas", "TfrmConsultasPersonalizadas", "NGS", -1},
    {52, "mnuUsuarios", "Usuarios", "Gerencial", "tsUsuarios", "Usuarios", "TfrmUsuarios", "", -1},
    {53, "mnuAccesos", "Accesos", "Gerencial", "tsAccesos", "Accesos", "TfrmAccesos", "NG", -1},
    {54, "mnuGenerarCalendarios", "Reprocesos", "Gerencial", "tsGenerarCalendarios", "Reprocesos", "TfrmGenerarCalendarios", "G", -1},
    {55, "mnuConfiguracion", "Configuración", "Gerencial", "", "", "TfrmConfiguracion", "", -1},
};

} // namespace

// Hands out the table itself by reference, in number order and without copying; callers may keep
// the reference as long as the program runs.
const std::vector<Opcion>& opciones()
{
    return kOpciones;
}

// Linear search over the 54 entries by number; the first equal numero wins. Numbers without an
// entry, such as 7, 0 or 56, give null, so callers must check the result before using it. A
// non-null pointer addresses the constant table and never dangles.
const Opcion* opcion(int numero)
{
    for (const Opcion& o : kOpciones)
        if (o.numero == numero)
            return &o;
    return nullptr;
}

// Finds the option whose menu name equals the given text ignoring case, decoding the stored UTF-8
// name on each comparison. For example "MNUEMPLEADOS" and "mnuEmpleados" both return option 1.
const Opcion* opcionPorMenu(const QString& menu)
{
    for (const Opcion& o : kOpciones)
        if (menu.compare(QString::fromUtf8(o.menu), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}
