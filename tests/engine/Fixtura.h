#pragma once

// Small readable fixtures for the engine tests: calendars, employees and the
// calls the client makes, each in its own committed transaction.

#include "db/Consulta.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fixtura {

using Parametros = std::initializer_list<std::pair<const char*, Valor>>;

inline void ejecuta(const Conexion& cx, const QString& sql, Parametros params = {})
{
    Transaccion tr(cx);
    Consulta q(tr, sql);
    for (const auto& [nombre, valor] : params)
        q.param(QString::fromLatin1(nombre), valor);
    q.ejecuta();
    tr.commit();
}

// Every row of a select, read in its own transaction.
inline std::vector<Fila> filas(const Conexion& cx, const QString& sql, Parametros params = {})
{
    Transaccion tr(cx);
    Consulta q(tr, sql);
    for (const auto& [nombre, valor] : params)
        q.param(QString::fromLatin1(nombre), valor);
    std::vector<Fila> r = q.filas();
    tr.commit();
    return r;
}

// Every row of a select as text, column by column, so a difference names the
// column. Columns named in `sin` are left out (keys a rebuild renumbers).
inline std::vector<std::string> foto(const Conexion& cx, const QString& sql, const QStringList& sin = {})
{
    std::vector<std::string> r;
    for (const Fila& f : filas(cx, sql)) {
        QString linea;
        for (int i = 0; i < f.size(); ++i) {
            const QString& nombre = f.columnas().lista[static_cast<size_t>(i)].nombre;
            if (!sin.contains(nombre, Qt::CaseInsensitive))
                linea += nombre + QLatin1Char('=') + f[i].toString() + QLatin1Char(' ');
        }
        r.push_back(linea.toStdString());
    }
    return r;
}

// The lines in which two snapshots differ, for a readable failure.
inline std::string diferencias(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::string r;
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string x = i < a.size() ? a[i] : std::string("(nada)");
        const std::string y = i < b.size() ? b[i] : std::string("(nada)");
        if (x != y)
            r += "\n- " + x + "\n+ " + y;
    }
    return r;
}

inline Fila una(const Conexion& cx, const QString& sql, Parametros params = {})
{
    std::vector<Fila> r = filas(cx, sql, params);
    EXPECT_EQ(r.size(), 1u) << sql.toStdString();
    return r.empty() ? Fila() : r.front();
}

inline int cuenta(const Conexion& cx, const QString& sql, Parametros params = {})
{
    return una(cx, sql, params)[0].toInt();
}

inline QDate hoy(const Conexion& cx)
{
    return una(cx, QStringLiteral("Select Current_Date From Rdb$Database"))[0].toDate();
}

// 1 = Monday … 7 = Sunday.
inline int numDia(const QDate& d) { return d.dayOfWeek(); }

// One detail row of an attendance calendar.
struct Detalle {
    int numDia;
    int semana = 1;
    int tipo = 0;  // 0 working day, 1 rest day
    QTime entrada = QTime(8, 0);
    int minutos = 540;
    QTime comida = QTime(13, 0);
    QTime finComida = QTime(14, 0);
    int minutosComida = 60;
    int difDias = 0;
    int tolEntrada = 11;
    int tolSalida = 12;
    int tolEntradaComida = 13;
    int tolSalidaComida = 14;
};

inline void detalle(const Conexion& cx, int calendario, const Detalle& d)
{
    ejecuta(cx,
            QStringLiteral("Insert Into CalendarioDetalle (ClaveCalendario, NumDia, NumDiaComida, DifDias, Tipo, "
                           "  Semana, Entrada, Salida, EntradaComida, SalidaComida, EntradaTolerancia, "
                           "  SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia, "
                           "  MinutosPorTrabajar, MinutosParaComida) "
                           "Values (:Cal, :Dia, :Dia, :Dif, :Tipo, :Semana, :Entrada, :Entrada, :Comida, :Fin, "
                           "  :TolE, :TolS, :TolEC, :TolSC, :Minutos, :MinutosComida)"),
            {{"Cal", calendario},
             {"Dia", d.numDia},
             {"Dif", d.difDias},
             {"Tipo", d.tipo},
             {"Semana", d.semana},
             {"Entrada", d.entrada},
             {"Comida", d.comida},
             {"Fin", d.finComida},
             {"TolE", d.tolEntrada},
             {"TolS", d.tolSalida},
             {"TolEC", d.tolEntradaComida},
             {"TolSC", d.tolSalidaComida},
             {"Minutos", d.minutos},
             {"MinutosComida", d.minutosComida}});
}

inline void maestro(const Conexion& cx, int calendario)
{
    ejecuta(cx,
            QStringLiteral("Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) "
                           "Values (:Cal, :Descripcion)"),
            {{"Cal", calendario}, {"Descripcion", QStringLiteral("Calendario %1").arg(calendario)}});
}

// A calendar of `semanas` weeks, each with its 7 detail rows: Monday to
// Friday 08:00 for 540 minutes, weekends rest. Week w enters at 08:00 + w-1
// hours, so the rows tell which week made them.
inline void calendario(const Conexion& cx, int clave, int semanas = 1, int diasLabor = 5)
{
    maestro(cx, clave);
    for (int s = 1; s <= semanas; ++s)
        for (int dia = 1; dia <= 7; ++dia) {
            Detalle d{.numDia = dia, .semana = s, .tipo = dia <= diasLabor ? 0 : 1};
            d.entrada = QTime(7 + s, 0);
            detalle(cx, clave, d);
        }
}

struct Empleado {
    int clave = 1;
    int calendario = 1;
    QDate puntero = {};  // none: never generated (1899)
    int numDia = 1;
    int semana = 1;
    int status = 0;
    int departamento = 0;
    int horarioAbierto = 0;
    int controlDeAsistencia = 0;
    int vacaciones = 0;
    Valor nombre = QStringLiteral("Ana");
    Valor paterno = QStringLiteral("López");
    Valor materno = QStringLiteral("Ruiz");
};

inline void empleado(const Conexion& cx, const Empleado& e)
{
    ejecuta(cx,
            QStringLiteral("Insert Into Empleados (ClaveEmpleado, Status, Nombre, ApellidoPaterno, ApellidoMaterno, "
                           "  ClaveDepartamento, ClaveCalendario, ClaveVacaciones, HorarioAbierto, "
                           "  ControlDeAsistencia, FechaCalendario, NumDia, Semana) "
                           "Values (:Clave, :Status, :Nombre, :Paterno, :Materno, :Depto, :Cal, :Vac, :Abierto, "
                           "  :Control, :Puntero, :NumDia, :Semana)"),
            {{"Clave", e.clave},
             {"Status", e.status},
             {"Nombre", e.nombre},
             {"Paterno", e.paterno},
             {"Materno", e.materno},
             {"Depto", e.departamento},
             {"Cal", e.calendario},
             {"Vac", e.vacaciones},
             {"Abierto", e.horarioAbierto},
             {"Control", e.controlDeAsistencia},
             {"Puntero", e.puntero.isValid() ? instante(e.puntero) : instanteVacio()},
             {"NumDia", e.numDia},
             {"Semana", e.semana}});
}

struct Generacion {
    int dias;
    QString aviso;
};

// As the master-data windows call it.
inline Generacion initDia(const Conexion& cx, int empleado, int dias)
{
    const Fila f = una(cx, QStringLiteral("Select DIASAGREGADOS, AVISO From P_INIT_DIA(:Empleado, :Dias)"),
                       {{"Empleado", empleado}, {"Dias", dias}});
    return {f[0].toInt(), f[1].toString()};
}

// The generation pointer of an employee.
struct Puntero {
    QDate fecha;
    int numDia;
    int semana;
    int calendario;
};

inline Puntero puntero(const Conexion& cx, int empleado)
{
    const Fila f = una(cx,
                       QStringLiteral("Select FechaCalendario, NumDia, Semana, ClaveCalendario From Empleados "
                                      "Where ClaveEmpleado = :Empleado"),
                       {{"Empleado", empleado}});
    return {f[0].toDateTime().date(), f[1].toInt(), f[2].toInt(), f[3].toInt()};
}

// What a punch registration answers, and the type its punch was stored with.
struct Checada {
    int tipo;
    int mensaje;
    int retardos;
    int minutos;
};

// As the manual-punch window registers a punch (origin 1), or again by its
// number as reprocessing does.
inline Checada checa(const Conexion& cx, int empleado, const QDateTime& hora, int numChecada = 0)
{
    const Fila f = una(cx,
                       QStringLiteral("Select MENSAJE, RETARDOS, MINUTOS From P_REGISTRA_ASISTENCIA(:Empleado, :Hora, "
                                      ":Hora, :Hora, 1, 0, :Num)"),
                       {{"Empleado", empleado}, {"Hora", hora}, {"Num", numChecada}});
    const int tipo = cuenta(cx,
                            QStringLiteral("Select TipoChecada From Checadas "
                                           "Where ClaveEmpleado = :Empleado And Fecha = :Hora"),
                            {{"Empleado", empleado}, {"Hora", hora}});
    return {tipo, f[0].toInt(), f[1].toInt(), f[2].toInt()};
}

// The employee's attendance row whose scheduled entry falls on `fecha`.
inline Fila dia(const Conexion& cx, int empleado, const QDate& fecha)
{
    return una(cx,
               QStringLiteral("Select * From Asistencia Where ClaveEmpleado = :Empleado "
                              "And Entrada >= :Desde And Entrada < :Hasta"),
               {{"Empleado", empleado}, {"Desde", instante(fecha)}, {"Hasta", instante(fecha.addDays(1))}});
}

} // namespace fixtura
