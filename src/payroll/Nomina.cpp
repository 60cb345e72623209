/*
 * Turns the employee filters into parameterised SQL conditions, builds the sortable employee list
 * statement, reads a period's attendance days and converts minutes into payroll hours.
 * condicionDeFiltros yields the condition text and its parameters together. The caller appends the
 * text to its statement and then calls aplica on that query, as TraeAsistenciaDeNomina does. Each
 * attendance row gets its day status from EstadoDelDia, while MinutosRedondeados and
 * HorasDeMinutos are plain arithmetic.
 */
#include "payroll/Nomina.h"

#include "db/ErrorBD.h"

#include <algorithm>

void CondicionDeFiltros::aplica(Consulta& q) const
{
    for (const auto& [nombre, valor] : parametros)
        q.param(nombre, valor);
}

CondicionDeFiltros condicionDeFiltros(const FiltrosDeEmpleados& f)
{
    CondicionDeFiltros c;
    // An equality is added only for a non-zero key, and the parameter is named after its column:
    // ClaveDepartamento 3 gives " And E.ClaveDepartamento = :ClaveDepartamento" bound to 3.
    auto igual = [&c](int valor, const char* columna) {
        if (valor == 0)
            return;
        const QString nombre = QString::fromLatin1(columna);
        c.sql += QStringLiteral(" And E.%1 = :%1").arg(nombre);
        c.parametros.emplace_back(nombre, valor);
    };
    igual(f.ClaveDepartamento, "ClaveDepartamento");
    igual(f.ClaveCalendario, "ClaveCalendario");
    igual(f.ClavePuesto, "ClavePuesto");
    igual(f.ClaveSucursal, "ClaveSucursal");
    igual(f.TipoNomina, "TipoNomina");
    if (!f.Nombre.trimmed().isEmpty()) {
        // Coalesce keeps a null surname from making the whole joined name null. The value is
        // trimmed and upper-cased, so "gar" matches names that begin with "Gar", as a prefix only.
        c.sql += QStringLiteral(" And Upper(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
                                "Coalesce(E.ApellidoMaterno, '')) Starting With :Nombre");
        c.parametros.emplace_back(QStringLiteral("Nombre"), f.Nombre.trimmed().toUpper());
    }
    // A half-given or reversed range is dropped entirely rather than used as a single bound, so 10
    // to 5 or 10 to 0 filters nothing.
    if (f.ClaveEmpleadoINI > 0 && f.ClaveEmpleadoFIN > 0 && f.ClaveEmpleadoFIN >= f.ClaveEmpleadoINI) {
        c.sql += QStringLiteral(" And E.ClaveEmpleado Between :ClaveEmpleadoINI And :ClaveEmpleadoFIN");
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoINI"), f.ClaveEmpleadoINI);
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoFIN"), f.ClaveEmpleadoFIN);
    }
    return c;
}

QString sentenciaDeSeleccion(const CondicionDeFiltros& c, const QString& orden)
{
    QStringList partes;
    for (const QString& parte : orden.split(u',', Qt::SkipEmptyParts)) {
        const QStringList palabras = parte.simplified().split(u' ');
        // A column by name, or by its 1-based position as the sort dialog gives it.
        bool esNumero = false;
        // A leading number is taken as a position, so "2 desc" becomes "Nombre Desc". Zero, or a
        // number beyond the list's 14 columns, is refused like an unknown name.
        const int posicion = palabras.value(0).toInt(&esNumero);
        const auto columna =
            esNumero ? (posicion >= 1 && posicion <= kColumnasDeSeleccion.size() ? kColumnasDeSeleccion.begin() + (posicion - 1)
                                                                                   : kColumnasDeSeleccion.end())
                     : std::find_if(kColumnasDeSeleccion.begin(), kColumnasDeSeleccion.end(), [&](const QString& n) {
                           return n.compare(palabras.value(0), Qt::CaseInsensitive) == 0;
                       });
        const QString sentido = palabras.value(1).toLower();
        // Refuses an unknown column, a third word, or a direction other than asc or desc in any
        // case. A blank part, as in "Nombre, ,RFC", also fails here because its first word is
        // empty.
        if (columna == kColumnasDeSeleccion.end() || palabras.size() > 2 ||
            (palabras.size() == 2 && sentido != u"asc" && sentido != u"desc"))
            throw ErrorBD(QStringLiteral("Orden no válido: %1").arg(parte.simplified()));
        // Only the list's own spelling of the column and a fixed " Asc" or " Desc" reach the
        // statement, never the caller's text.
        partes << *columna + (palabras.size() == 2 ? (sentido == u"asc" ? QStringLiteral(" Asc") : QStringLiteral(" Desc"))
                                                   : QString());
    }
    // An empty or all-comma order sorts by Nombre.
    if (partes.isEmpty())
        partes << QStringLiteral("Nombre");
    return QStringLiteral(
               "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.Referencia, E.RFC, "
               "E.ClavePuesto, P.DescripcionPuesto, E.ClaveDepartamento, D.DescripcionDepartamento, "
               "E.ClaveCalendario, CM.DescripcionCalendario, E.ClaveSucursal, S.DescripcionSucursal From Empleados E "
               "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
               "Left Join CalendarioMaestro CM On CM.ClaveCalendario = E.ClaveCalendario "
               "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
               "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
               "Where E.Status = 0") +
           c.sql + QStringLiteral(" Order By ") + partes.join(QStringLiteral(", "));
}

QString EstadoDelDia(int tipoDia, const QString& statusEntrada, const QString& statusSalida, const QDate& dia,
                     const QDate& hoy)
{
    // A future day is "Próximo" whatever its type. Of the days up to today, only type 1 gets a
    // punch status, and any other type gives "?".
    if (dia > hoy)
        return kProximo;
    if (tipoDia != 1)
        return QStringLiteral("?");
    const bool entrada = statusEntrada.trimmed() == u"S";
    const bool salida = statusSalida.trimmed() == u"S";
    // Without an entry punch, an earlier day is Falta and today is Aun no ha checado. With entry
    // and exit it is Asistencia, and with entry alone today is Laborando and an earlier day is No
    // ha checado su salida.
    if (!entrada)
        return dia < hoy ? kFalta : kAunNoHaChecado;
    if (salida)
        return kAsistencia;
    return dia == hoy ? kLaborando : kNoHaChecadoSuSalida;
}

std::vector<FilaDeAsistencia> TraeAsistenciaDeNomina(const Conexion& cx, const FiltrosDeEmpleados& filtros,
                                                     const QDate& desde, const QDate& hasta, const QDate& hoy,
                                                     bool soloVacaciones)
{
    const CondicionDeFiltros c = condicionDeFiltros(filtros);
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // Midnight of the first day belongs to the period (vacation and holiday
    // days, shifts that begin at 00:00); the day after the last does not.
    Consulta q(tr, QStringLiteral(
                       "Select E.ClaveEmpleado, E.Referencia, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, "
                       "A.TipoDia, A.StatusEntrada, A.StatusSalida, A.Entrada, "
                       "A.MinutosTrabajados - A.MinutosDeComida As MinutosTrabajados, "
                       "A.MinutosPorTrabajar - A.MinutosParaComida As MinutosPorTrabajar, "
                       "A.TiempoExtra, A.TiempoExtraAutorizado, A.RetardoEntrada, A.EntradaTolerancia, "
                       "A.ClaveIncidencia, C.DescripcionCorta, C.DescripcionIncidencia "
                       "From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado "
                       "Left Join CatalogoIncidencias C On C.ClaveIncidencia = A.ClaveIncidencia "
                       "Where E.Status = 0 And A.Entrada >= :Desde And A.Entrada < :Hasta") +
                       (soloVacaciones ? QStringLiteral(" And A.TipoDia = 3") : QString()) + c.sql +
                       QStringLiteral(" Order By E.ClaveEmpleado, A.Entrada"));
    // The end bound is the midnight after hasta and is exclusive, so a period from day 1 to day 15
    // reads every Entrada up to, but not including, day 16 at 00:00.
    q.param(QStringLiteral("Desde"), instante(desde)).param(QStringLiteral("Hasta"), instante(hasta.addDays(1)));
    // The filter parameters are bound on the same query whose text already holds c.sql.
    c.aplica(q);
    std::vector<FilaDeAsistencia> r;
    q.ejecuta();
    while (q.siguiente()) {
        const Fila& f = q.fila();
        FilaDeAsistencia a;
        a.ClaveEmpleado = f["ClaveEmpleado"].toInt();
        a.Referencia = f["Referencia"].toString();
        a.Nombre = f["Nombre"].toString() + u' ' + f["ApellidoPaterno"].toString() + u' ' +
                   f["ApellidoMaterno"].toString();
        // The day, and so its status, comes from the date part of Entrada.
        a.Dia = f["Entrada"].toDateTime().date();
        a.TipoDia = f["TipoDia"].toInt();
        a.Estado = EstadoDelDia(a.TipoDia, f["StatusEntrada"].toString(), f["StatusSalida"].toString(), a.Dia, hoy);
        a.MinutosTrabajados = f["MinutosTrabajados"].toInt();
        a.MinutosPorTrabajar = f["MinutosPorTrabajar"].toInt();
        a.TiempoExtra = f["TiempoExtra"].toInt();
        a.TiempoExtraAutorizado = f["TiempoExtraAutorizado"].toInt();
        a.RetardoEntrada = f["RetardoEntrada"].toInt();
        a.EntradaTolerancia = f["EntradaTolerancia"].toInt();
        a.ClaveIncidencia = f["ClaveIncidencia"].toInt();
        a.DescripcionCorta = f["DescripcionCorta"].toString();
        a.DescripcionIncidencia = f["DescripcionIncidencia"].toString();
        r.push_back(std::move(a));
    }
    // The commit is reached only after every row has been read into r.
    tr.commit();
    return r;
}

int MinutosRedondeados(int minutos, Redondeo r)
{
    switch (r) {
    case Redondeo::HorasCompletas:
        // Integer division drops the remainder, so 95 minutes keep 60.
        return minutos / 60 * 60;
    case Redondeo::MediasHoras:
        // With 95 minutes, 60 are kept plus 30 because the 35 left are at least 30, giving 90;
        // with 89 minutes the 29 left add nothing, giving 60.
        return minutos / 60 * 60 + (minutos % 60 >= 30 ? 30 : 0);
    case Redondeo::ParteFraccionaria:
        break;
    }
    return minutos;
}

Decimal HorasDeMinutos(int minutos, bool fraccionesDecimales)
{
    if (!fraccionesDecimales)
        return Decimal(qint64(minutos / 60) * 10000 + qint64(minutos % 60) * 100, 4);
    // minutes / 60 to four decimals, half away from zero
    const qint64 n = qint64(minutos) * 10000;
    // Adding or subtracting 30, half of 60, before the truncating division rounds half away from
    // zero: 125 minutes give (1250000 + 30) / 60 = 20833, that is 2.0833.
    const qint64 q = (n >= 0 ? n + 30 : n - 30) / 60;
    return Decimal(q, 4);
}
