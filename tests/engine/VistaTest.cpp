/*
 * Tests the view V_GENERAL_DE_ASISTENCIA, which instalaVista rebuilds before each test. The
 * fixture seeds one record of each related table, employee 1 and six catalogue incidents. Each
 * test then inserts attendance rows with agrega, dated by offsets from the server's current date,
 * and reads them back through fila or status. The tests pin the view's column order and types, its
 * derived minute columns, its hour text, its status wording and the employee and incident data it
 * joins in.
 */
#include "engine/Instalador.h"

#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>

namespace {

// Catalogue incidents of the fixture, by what they excuse.
enum Incidencia {
    // 0 is stored in a slot that has no incident.
    kNinguna = 0,
    kDiaCompleto = 71,     // AfectarDia
    kSancion = 72,         // Sancion
    kEntrarTarde = 73,     // EntrarTarde
    kSalirTemprano = 74,   // SalirTemprano
    kTardeYTemprano = 75,  // EntrarTarde and SalirTemprano
    kFxr = 76,             // the automatic absence
};

// One attendance row of employee 1: 08:00 to 17:00 with lunch 13:00 to 14:00
// on the day `dias` from today (entry at midnight for today's rows, so it has
// always passed).
struct Dia {
    // NumAsistencia of the row, also the key used to read it back.
    int num;
    // Offset in days from the server's date; 0 puts the entry at midnight today, other values at
    // 08:00.
    int dias;
    int tipoDia = 1;
    // Without a punch, the register stays empty and its status is 'N'.
    bool entrada = false;
    bool salida = false;
    // Minutes added to the entry punch and stored as RetardoEntrada; a negative value is an early
    // entry.
    int retardo = 0;
    // TextoDeStatus shows that 10 late minutes with this tolerance still give "Asistencia" and 11
    // give a late status.
    int tolerancia = 10;
    int incidencia = kNinguna;
    int incidencia2 = kNinguna;
};

class VistaGeneral : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // An existing view is dropped first, so instalaVista always creates it anew.
        if (existeVista(cx, QStringLiteral("V_GENERAL_DE_ASISTENCIA")))
            ejecuta(QStringLiteral("Drop View V_GENERAL_DE_ASISTENCIA"));
        instalaVista(cx);

        Transaccion tr(cx);
        // Today comes from the server so row dates agree with the date the view itself reads.
        hoy = (*Consulta(tr, QStringLiteral("Select Current_Date From Rdb$Database")).primera())[0].toDate();
        // Keys 3 to 9 link employee 1 to one record of each table so their descriptions can be
        // checked. Keys 71 to 76 match the Incidencia enum.
        const char* const sql[] = {
            "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta) "
            "Values (3, 'Acabados', 'ACA')",
            "Insert Into Puestos (ClavePuesto, DescripcionPuesto) Values (4, 'Barnizador')",
            "Insert Into Sucursales (ClaveSucursal, DescripcionSucursal) Values (5, 'Zapopan')",
            "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto) Values (6, 'Taller')",
            "Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) Values (7, 'Oficina')",
            "Insert Into Proyectos (ClaveProyecto, DescripcionProyecto) Values (8, 'Comedores')",
            "Insert Into Supervisores (ClaveSupervisor, Nombre) Values (9, 'Rosa Medina')",
            "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, DescontarComida, "
            "  ClaveDepartamento, ClavePuesto, ClaveSucursal, ClaveCentroDeCosto, ClaveCalendario, ClaveProyecto, "
            "  ClaveEmpleadoSupervisor, Referencia) "
            "Values (1, 'Ana', 'López', 'Ruiz', 1, 3, 4, 5, 6, 7, 8, 9, 'R-1')",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, AfectarDia) "
            "Values (71, 'Falta con permiso', 'FCP', 1)",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, Sancion) "
            "Values (72, 'Suspensión', 'SUS', 1)",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, EntrarTarde) "
            "Values (73, 'Permiso para entrar tarde', 'PET', 1)",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, SalirTemprano) "
            "Values (74, 'Permiso para salir temprano', 'PST', 1)",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, EntrarTarde, "
            "  SalirTemprano) Values (75, 'Permiso de entrada y salida', 'PES', 1, 1)",
            "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, Sancion, "
            "  AfectarDia) Values (76, 'Falta automática por acumulación de retardos', 'FXR', 1, 1)",
        };
        // All seed inserts run in one transaction, committed once at the end.
        for (const char* s : sql)
            Consulta(tr, QString::fromUtf8(s)).ejecuta();
        tr.commit();
    }

    // Runs one statement in its own committed transaction.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }

    QDateTime a(int dias, int hora, int minuto = 0) const { return instante(hoy.addDays(dias), QTime(hora, minuto)); }

    void agrega(const Dia& d)
    {
        // For today the whole schedule shifts to 00:00 to 09:00, with lunch 05:00 to 06:00.
        const QDateTime e = d.dias == 0 ? a(0, 0) : a(d.dias, 8);
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral(
            "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, NumDia, TipoDia, Entrada, Salida, "
            "  EntradaComida, SalidaComida, RegistroEntrada, RegistroSalida, RegistroEntradaComida, "
            "  RegistroSalidaComida, StatusEntrada, StatusSalida, RetardoEntrada, EntradaTolerancia, "
            "  MinutosPorTrabajar, MinutosParaComida, ClaveIncidencia, ClaveIncidencia_2) "
            "Values (:Num, 1, 1, :TipoDia, :Entrada, :Salida, :EntradaComida, :SalidaComida, :RegistroEntrada, "
            "  :RegistroSalida, :Vacio, :Vacio, :StatusEntrada, :StatusSalida, :Retardo, :Tolerancia, 540, 60, "
            "  :Incidencia, :Incidencia2)"));
        // The entry register is e plus retardo minutes; for example, retardo -7 on yesterday gives
        // 07:53. Lunch registers are always empty, MinutosPorTrabajar is 540 and MinutosParaComida
        // is 60.
        q.param(QStringLiteral("Num"), d.num)
            .param(QStringLiteral("TipoDia"), d.tipoDia)
            .param(QStringLiteral("Entrada"), e)
            .param(QStringLiteral("Salida"), e.addSecs(9 * 3600))
            .param(QStringLiteral("EntradaComida"), e.addSecs(5 * 3600))
            .param(QStringLiteral("SalidaComida"), e.addSecs(6 * 3600))
            .param(QStringLiteral("RegistroEntrada"), d.entrada ? e.addSecs(d.retardo * 60) : instanteVacio())
            .param(QStringLiteral("RegistroSalida"), d.salida ? e.addSecs(9 * 3600) : instanteVacio())
            .param(QStringLiteral("Vacio"), instanteVacio())
            .param(QStringLiteral("StatusEntrada"), d.entrada ? "S" : "N")
            .param(QStringLiteral("StatusSalida"), d.salida ? "S" : "N")
            .param(QStringLiteral("Retardo"), d.retardo)
            .param(QStringLiteral("Tolerancia"), d.tolerancia)
            .param(QStringLiteral("Incidencia"), d.incidencia)
            .param(QStringLiteral("Incidencia2"), d.incidencia2)
            .ejecuta();
        tr.commit();
    }

    // Expects exactly one view row for num. If there is none, it records a failure and returns an
    // empty Fila so the caller can go on.
    Fila fila(int num)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From V_GENERAL_DE_ASISTENCIA Where NumAsistencia = :Num"));
        q.param(QStringLiteral("Num"), num);
        std::vector<Fila> filas = q.filas();
        EXPECT_EQ(filas.size(), 1u) << "NumAsistencia " << num;
        return filas.empty() ? Fila() : filas.front();
    }

    // Text of STATUSASISTENCIA for the row num.
    QString status(int num) { return fila(num)[QStringLiteral("STATUSASISTENCIA")].toString(); }

    // Server date read in SetUp; every offset in Dia and a() counts from it.
    QDate hoy;
};

} // namespace

// The view's columns must match this list in position order, and a few of them must have the
// listed field type and length.
TEST_F(VistaGeneral, TieneSusColumnasEnOrden)
{
    const QStringList esperadas = QStringLiteral(
        "CLAVEEMPLEADO NOMBRE STATUSASISTENCIA ENTRADA MINUTOSDESCONTANDORETARDOS MINUTOSSINDESCONTARRETARDOS "
        "HORASDECOMIDA HORASEXTRA REGISTROENTRADA REGISTROSALIDA REGISTROENTRADACOMIDA REGISTROSALIDACOMIDA "
        "RETARDOENTRADA DESCRIPCIONTIPODIA CLAVEINCIDENCIA DESCRIPCIONINCIDENCIA AFECTARDIA ENTRARTARDE "
        "SALIRTEMPRANO DESCRIPCIONCORTA CLAVEINCIDENCIA_2 DESCRIPCIONINCIDENCIA_2 AFECTARDIA_2 ENTRARTARDE_2 "
        "SALIRTEMPRANO_2 DESCRIPCIONCORTA_2 SALIDA MINUTOSTRABAJADOS ENTRADACOMIDA SALIDACOMIDA HORARIOABIERTO "
        "MINUTOSDECOMIDA MINUTOSPORTRABAJAR MINUTOSPARACOMIDA MINUTOSTRABAJADOSSINCOMIDA MINUTOSDERECESO "
        "INICIORECESO FINRECESO REFERENCIA CLAVEPUESTO DESCRIPCIONPUESTO CLAVEDEPARTAMENTO "
        "DESCRIPCIONDEPARTAMENTOCORTA DESCRIPCIONDEPARTAMENTO CLAVECALENDARIO DESCRIPCIONCALENDARIO CLAVESUCURSAL "
        "DESCRIPCIONSUCURSAL CLAVECENTRODECOSTO DESCRIPCIONCENTRODECOSTO ORIGENENTRADA ORIGENSALIDA "
        "ORIGENENTRADACOMIDA ORIGENSALIDACOMIDA STATUSENTRADA STATUSSALIDA STATUSENTRADACOMIDA STATUSSALIDACOMIDA "
        "ENTRADATOLERANCIA SALIDATOLERANCIA ENTRADACOMIDATOLERANCIA SALIDACOMIDATOLERANCIA NUMASISTENCIA "
        "TIEMPOEXTRAANTES TIEMPOEXTRADESPUES TIEMPOEXTRAAUTORIZADO MINUTOSEXTRA TIEMPOEXTRAAUTOMATICO TIPODIA "
        "NUMDIA TIPONOMINA CLAVEPROYECTO DESCRIPCIONPROYECTO ESSUPERVISOR CLAVESUPERVISOR NOMBRESUPERVISOR "
        "MINUTOSENTRECHECADAS STATUS STATUSVALUE FECHADECONTRATACION FECHADEINICIODELABORES FECHADEFINDELABORES "
        "SALARIO LOGINAPLICO FOLIO TIPONOMINAENLETRA DESCONTARCOMIDA NUMRETARDO LIMITEPARACHECAR "
        "HORARIOGENERALCOMIDA MINUTOSENTRARTARDE MINUTOSSALIRTEMPRANO CONTROLDEASISTENCIA CONGOCEDESUELDO SANCION "
        "CONGOCEDESUELDO_2 SANCION_2 OBSERVACIONES RFC CURP SEGUROSOCIAL FOTOEMPLEADO")
        .split(u' ');

    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    QStringList columnas;
    QMap<QString, QString> tipos;
    // System table names are padded, hence the Trim. Each column maps to "type/length" for the
    // checks below.
    for (const Fila& f : Consulta(tr, QStringLiteral(
             "Select Trim(RF.Rdb$Field_Name), F.Rdb$Field_Type, F.Rdb$Character_Length "
             "From Rdb$Relation_Fields RF Join Rdb$Fields F On F.Rdb$Field_Name = RF.Rdb$Field_Source "
             "Where RF.Rdb$Relation_Name = 'V_GENERAL_DE_ASISTENCIA' Order By RF.Rdb$Field_Position"))
             .filas()) {
        columnas << f[0].toString();
        tipos[f[0].toString()] = QStringLiteral("%1/%2").arg(f[1].toInt()).arg(f[2].toInt());
    }
    EXPECT_EQ(columnas, esperadas);

    // Field types: 8 integer, 12 date, 35 timestamp, 37 varchar(length).
    struct Tipo {
        const char* columna;
        const char* tipo;
    };
    const Tipo casos[] = {
        {"MINUTOSDESCONTANDORETARDOS", "8/0"}, {"MINUTOSENTRECHECADAS", "8/0"}, {"HORASDECOMIDA", "37/13"},
        {"HORASEXTRA", "37/13"},               {"REGISTROENTRADA", "35/0"},      {"ENTRADACOMIDA", "35/0"},
        {"INICIORECESO", "35/0"},              {"FECHADEFINDELABORES", "12/0"},  {"ORIGENENTRADA", "37/11"},
    };
    for (const Tipo& c : casos)
        EXPECT_EQ(tipos.value(QString::fromLatin1(c.columna)), QString::fromLatin1(c.tipo)) << c.columna;
}

// For each case, the minutes with and without lateness are compared to the numbers a row with
// these stored values should give.
TEST_F(VistaGeneral, DescuentaComidaExtraRecesoYRetardo)
{
    // 540 worked, lunch taken 50 of 60, 20 overtime, 15 break, 10 late.
    struct Caso {
        int descontarComida;
        bool comidaChecada;
        int retardo;
        int descontandoRetardos;
        int sinDescontarRetardos;
    };
    // 445 = 540 - 20 - 50 - 15 - 10 and 455 is the same without the 10. Without lunch punches, the
    // scheduled 60 replaces the 50, giving 435 and 445. With DescontarComida 0, lunch is not
    // subtracted, giving 495 and 505. An early entry subtracts nothing.
    const Caso casos[] = {
        {1, true, 10, 445, 455},
        {1, false, 10, 435, 445},  // no lunch punches: the scheduled lunch
        {0, true, 10, 495, 505},
        {1, true, -5, 455, 455},   // early is not late
    };
    int num = 0;
    for (const Caso& c : casos) {
        ++num;
        // The tables are emptied per case, so each row is read alone with its own break.
        ejecuta(QStringLiteral("Update Empleados Set DescontarComida = %1 Where ClaveEmpleado = 1").arg(c.descontarComida));
        ejecuta(QStringLiteral("Delete From Asistencia"));
        ejecuta(QStringLiteral("Delete From Recesos"));
        agrega({.num = num, .dias = -1, .entrada = true, .salida = true, .retardo = c.retardo});
        ejecuta(QStringLiteral("Update Asistencia Set MinutosTrabajados = 540, MinutosDeComida = 50, TiempoExtra = 20, "
                               "StatusEntradaComida = '%1', StatusSalidaComida = '%1' Where NumAsistencia = %2")
                    .arg(c.comidaChecada ? QStringLiteral("S") : QStringLiteral("N"))
                    .arg(num));
        Transaccion tr(cx);
        // A 15-minute break yesterday at 10:00, both ends punched.
        Consulta(tr, QStringLiteral("Insert Into Recesos (ClaveEmpleado, Fecha, FechaINI, FechaFIN, StatusINI, "
                                    "StatusFIN, MinutosReceso) Values (1, :Fecha, :Fecha, :Fecha, 'S', 'S', 15)"))
            .param(QStringLiteral("Fecha"), a(-1, 10))
            .ejecuta();
        tr.commit();

        const Fila f = fila(num);
        EXPECT_EQ(f[QStringLiteral("MINUTOSDESCONTANDORETARDOS")].toInt(), c.descontandoRetardos) << num;
        EXPECT_EQ(f[QStringLiteral("MINUTOSSINDESCONTARRETARDOS")].toInt(), c.sinDescontarRetardos) << num;
        // This column is 455 in every case, whatever the lunch flag or lunch punches.
        EXPECT_EQ(f[QStringLiteral("MINUTOSTRABAJADOSSINCOMIDA")].toInt(), 540 - 20 - 50 - 15) << num;
        EXPECT_EQ(f[QStringLiteral("MINUTOSDERECESO")].toInt(), 15) << num;
        // The view reports negative lateness as 0.
        EXPECT_EQ(f[QStringLiteral("RETARDOENTRADA")].toInt(), std::max(c.retardo, 0)) << num;
    }
}

// Minutes become "hours:minutes", with a one-digit part followed by a space; for example, 65 gives
// "1 :5 ". Zero authorised overtime is the one case written "00:00". Hours of three digits widen
// the text, as in 6000 giving "100:0 ".
TEST_F(VistaGeneral, MuestraHorasComoTexto)
{
    struct Caso {
        int minutos;
        const char* horas;
        const char* extra;  // the same minutes as authorised overtime
    };
    const Caso casos[] = {
        {65, "1 :5 ", "1 :5 "},
        {0, "0 :0 ", "00:00"},
        {59, "0 :59", "0 :59"},
        {600, "10:0 ", "10:0 "},
        {6000, "100:0 ", "100:0 "},  // would not fit two characters
        {6065, "101:5 ", "101:5 "},
    };
    int num = 0;
    for (const Caso& c : casos) {
        // Rows get keys 1, 2, 3 and so on in case order, which the update and the ordered read
        // below rely on.
        agrega({.num = ++num, .dias = -1});
        ejecuta(QStringLiteral("Update Asistencia Set MinutosDeComida = %1, TiempoExtraAutorizado = %1 "
                               "Where NumAsistencia = %2")
                    .arg(c.minutos)
                    .arg(num));
    }
    // Each row read in the same query as the others: one wide text must not
    // fail the whole result.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    const std::vector<Fila> filas = Consulta(tr, QStringLiteral("Select HORASDECOMIDA, HORASEXTRA "
                                                                "From V_GENERAL_DE_ASISTENCIA Order By NumAsistencia"))
                                        .filas();
    // ASSERT stops the test before the loop indexes casos past its end.
    ASSERT_EQ(filas.size(), std::size(casos));
    for (size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i][0].toString(), QString::fromLatin1(casos[i].horas)) << casos[i].minutos;
        EXPECT_EQ(filas[i][1].toString(), QString::fromLatin1(casos[i].extra)) << casos[i].minutos;
    }
}

// Today's row without an entry punch shows "Labor"; marking the entry as punched at its scheduled
// time turns it into "Laborando".
TEST_F(VistaGeneral, HoyPasaDeLaborALaborandoAlChecarLaEntrada)
{
    agrega({.num = 1, .dias = 0});
    EXPECT_EQ(status(1), QStringLiteral("Labor"));
    ejecuta(QStringLiteral("Update Asistencia Set StatusEntrada = 'S', RegistroEntrada = Entrada Where NumAsistencia = 1"));
    EXPECT_EQ(status(1), QStringLiteral("Laborando"));
}

// Yesterday with no punches and a full-day incident in slot 1 shows "Falta Justificada".
TEST_F(VistaGeneral, FaltaJustificadaSinChecadasConIncidenciaDeDiaCompleto)
{
    agrega({.num = 1, .dias = -1, .incidencia = kDiaCompleto});
    EXPECT_EQ(status(1), QStringLiteral("Falta Justificada"));
}

// Rows are grouped by offset: tomorrow, today, yesterday, two days ago and, three days ago, days
// with a single punch. Each expected text is paired with its row by position.
TEST_F(VistaGeneral, TextoDeStatus)
{
    const Dia dias[] = {
        {.num = 1, .dias = 1},
        {.num = 2, .dias = 1, .tipoDia = 2},
        {.num = 3, .dias = 0, .salida = true},
        {.num = 4, .dias = 0, .entrada = true, .salida = true, .retardo = 11},
        {.num = 5, .dias = 0, .entrada = true, .salida = true, .retardo = 10},
        {.num = 6, .dias = 0, .tipoDia = 4},
        {.num = 7, .dias = -1, .tipoDia = 2},
        {.num = 8, .dias = -1, .tipoDia = 2, .entrada = true, .salida = true},
        {.num = 9, .dias = -1, .tipoDia = 3, .entrada = true, .salida = true},
        {.num = 10, .dias = -1, .tipoDia = 4, .entrada = true, .salida = true},
        {.num = 11, .dias = -1, .tipoDia = 100, .entrada = true, .salida = true},
        {.num = 12, .dias = -1, .tipoDia = 2, .entrada = true},
        {.num = 13, .dias = -1, .tipoDia = 2, .salida = true},
        {.num = 14, .dias = -1, .entrada = true, .salida = true, .incidencia = kFxr},
        {.num = 15, .dias = -1, .entrada = true, .salida = true, .incidencia2 = kSancion},
        {.num = 16, .dias = -2, .entrada = true, .salida = true, .retardo = 11},
        {.num = 17, .dias = -2, .entrada = true, .salida = true, .retardo = 10},
        {.num = 18, .dias = -2},
        {.num = 19, .dias = -2, .incidencia2 = kTardeYTemprano},
        {.num = 20, .dias = -2, .incidencia = kEntrarTarde},
        {.num = 21, .dias = -3, .entrada = true},
        {.num = 22, .dias = -3, .entrada = true, .incidencia = kSalirTemprano},
        {.num = 23, .dias = -3, .entrada = true, .incidencia2 = kDiaCompleto},
        {.num = 24, .dias = -3, .salida = true},
        {.num = 25, .dias = -3, .salida = true, .incidencia2 = kEntrarTarde},
        {.num = 26, .dias = -3, .salida = true, .incidencia = kSalirTemprano},
    };
    // The texts must match the view's output exactly, accents and spelling included.
    const char* const esperados[] = {
        "Próximo",
        "Descanso",
        "Aun no ha checado",
        "Asistencia con Retrardo",
        "Asistencia",
        "Festivo",
        "Descanso",
        "Descanso trabajado",
        "Vacaciones trabajadas",
        "Festivo trabajado",
        "Tiempo extra discontinuo",
        "Sin salida",
        "?",
        "Falta por Retardos",
        "Sanción",
        "Asistencia con Retardo",
        "Asistencia",
        "Falta",
        "Falta Justificada",
        "Falta",
        "Sin Salida",
        "Salida Justificada",
        "Salida Justificada",
        "Sin Entrada",
        "Entrada Justificada",
        "Sin Entrada",
    };
    // Keeps the two arrays the same length so the pairing by index cannot shift.
    static_assert(std::size(dias) == std::size(esperados));
    for (const Dia& d : dias)
        agrega(d);
    for (size_t i = 0; i < std::size(dias); ++i)
        EXPECT_EQ(status(dias[i].num), QString::fromUtf8(esperados[i])) << "NumAsistencia " << dias[i].num;
}

// Checks the joined employee, organisation, incident and break data on one row, and how the view
// shows empty or placeholder values.
TEST_F(VistaGeneral, DatosDelEmpleadoYHuecosVacios)
{
    // Entry 7 minutes early, with a late-entry permission in slot 1.
    agrega({.num = 1, .dias = -1, .entrada = true, .salida = true, .retardo = -7, .incidencia = kEntrarTarde});
    // Origins 0, 1 and 2 become "Reloj", "Manual" and "Por archivo", while an unset origin gives
    // empty text. An EntradaComida of 1899-12-30 is shown as null.
    ejecuta(QStringLiteral("Update Asistencia Set OrigenEntrada = 0, OrigenSalida = 1, OrigenEntradaComida = 2, "
                           "StatusEntradaComida = 'S', RegistroEntradaComida = SalidaComida, "
                           "EntradaComida = '1899-12-30', HorarioAbierto = 1 Where NumAsistencia = 1"));
    // Status 1 shows "Baja Temporal", TipoNomina 3 "Catorcenal" and the flags "Si". The end date
    // is shown as a date only.
    ejecuta(QStringLiteral("Update Empleados Set Status = 1, TipoNomina = 3, Supervisor = 1, HorarioAbierto = 1, "
                           "FechaDeFinDeLabores = '2024-05-31 18:00' Where ClaveEmpleado = 1"));
    {
        Transaccion tr(cx);
        // The incident row for yesterday supplies LoginAplico, Folio and Observaciones for slot 1.
        Consulta(tr, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, "
                                    "LoginAplico, Folio, Observaciones) Values (73, 1, :Fecha, 1, 'ADMIN', 'F-9', "
                                    "'Cita médica')"))
            .param(QStringLiteral("Fecha"), hoy.addDays(-1))
            .ejecuta();
        // A break with StatusFIN 'N' shows its start at 10:00 and a null end.
        Consulta(tr, QStringLiteral("Insert Into Recesos (ClaveEmpleado, Fecha, FechaINI, FechaFIN, StatusINI, "
                                    "StatusFIN, MinutosReceso) Values (1, :Fecha, :Fecha, :Fecha, 'S', 'N', 0)"))
            .param(QStringLiteral("Fecha"), a(-1, 10))
            .ejecuta();
        tr.commit();
    }

    const Fila f = fila(1);
    auto texto = [&](const char* c) { return f[QString::fromLatin1(c)].toString(); };
    auto nulo = [&](const char* c) { return f[QString::fromLatin1(c)].isNull(); };
    EXPECT_EQ(texto("NOMBRE"), QStringLiteral("Ana López Ruiz"));
    EXPECT_EQ(f[QStringLiteral("REGISTROENTRADA")].toDateTime(), a(-1, 7, 53));
    EXPECT_EQ(f[QStringLiteral("REGISTROSALIDA")].toDateTime(), a(-1, 17));
    EXPECT_TRUE(nulo("REGISTROSALIDACOMIDA"));
    EXPECT_TRUE(nulo("ENTRADACOMIDA"));  // 1899-12-30
    EXPECT_EQ(f[QStringLiteral("SALIDACOMIDA")].toDateTime(), a(-1, 14));
    EXPECT_EQ(f[QStringLiteral("INICIORECESO")].toDateTime(), a(-1, 10));
    EXPECT_TRUE(nulo("FINRECESO"));
    EXPECT_EQ(texto("ORIGENENTRADA"), QStringLiteral("Reloj"));
    EXPECT_EQ(texto("ORIGENSALIDA"), QStringLiteral("Manual"));
    EXPECT_EQ(texto("ORIGENENTRADACOMIDA"), QStringLiteral("Por archivo"));
    EXPECT_EQ(texto("ORIGENSALIDACOMIDA"), QString());
    // 547 is the span from 07:53 to 17:00.
    EXPECT_EQ(f[QStringLiteral("MINUTOSENTRECHECADAS")].toInt(), 547);
    EXPECT_EQ(f[QStringLiteral("RETARDOENTRADA")].toInt(), 0);
    // 480 here, while the row stores 540 to work and 60 for lunch.
    EXPECT_EQ(f[QStringLiteral("MINUTOSPORTRABAJAR")].toInt(), 480);
    EXPECT_EQ(texto("HORARIOABIERTO"), QStringLiteral("Si"));
    EXPECT_EQ(texto("ESSUPERVISOR"), QStringLiteral("Si"));
    EXPECT_EQ(texto("STATUS"), QStringLiteral("Baja Temporal"));
    EXPECT_EQ(f[QStringLiteral("FECHADEFINDELABORES")].toDate(), QDate(2024, 5, 31));
    EXPECT_EQ(texto("TIPONOMINAENLETRA"), QStringLiteral("Catorcenal"));
    EXPECT_EQ(texto("DESCRIPCIONINCIDENCIA"), QStringLiteral("Permiso para entrar tarde"));
    EXPECT_EQ(texto("LOGINAPLICO"), QStringLiteral("ADMIN"));
    EXPECT_EQ(texto("FOLIO"), QStringLiteral("F-9"));
    EXPECT_EQ(texto("OBSERVACIONES"), QStringLiteral("Cita médica"));
    EXPECT_TRUE(nulo("DESCRIPCIONINCIDENCIA_2"));
    EXPECT_EQ(texto("DESCRIPCIONTIPODIA"), QStringLiteral("Labor"));
    const QStringList organizacion = {texto("REFERENCIA"),          texto("DESCRIPCIONPUESTO"),
                                      texto("DESCRIPCIONDEPARTAMENTOCORTA"), texto("DESCRIPCIONDEPARTAMENTO"),
                                      texto("DESCRIPCIONCALENDARIO"), texto("DESCRIPCIONSUCURSAL"),
                                      texto("DESCRIPCIONCENTRODECOSTO"), texto("DESCRIPCIONPROYECTO"),
                                      texto("NOMBRESUPERVISOR")};
    EXPECT_EQ(organizacion, QStringList({"R-1", "Barnizador", "ACA", "Acabados", "Oficina", "Zapopan", "Taller",
                                         "Comedores", "Rosa Medina"}));

    // With Status 0, the view hides the stored end date and shows "Alta". TipoNomina 9 has no
    // text, and both flags show "No".
    ejecuta(QStringLiteral("Update Empleados Set Status = 0, TipoNomina = 9, Supervisor = 0, HorarioAbierto = 0 "
                           "Where ClaveEmpleado = 1"));
    const Fila g = fila(1);
    EXPECT_TRUE(g[QStringLiteral("FECHADEFINDELABORES")].isNull());
    EXPECT_EQ(g[QStringLiteral("STATUS")].toString(), QStringLiteral("Alta"));
    EXPECT_EQ(g[QStringLiteral("TIPONOMINAENLETRA")].toString(), QString());
    EXPECT_EQ(g[QStringLiteral("ESSUPERVISOR")].toString(), QStringLiteral("No"));
    EXPECT_EQ(g[QStringLiteral("HORARIOABIERTO")].toString(), QStringLiteral("No"));
}
