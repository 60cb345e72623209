/*
 * Reads a NOI payroll database and maps its rows onto company tables. It builds connection
 * parameters with a fixed Latin-1 character set, lists the user tables from the Firebird system
 * catalogue, sorts them into import lists by name prefix, and loads a whole table into memory.
 * ImportaDeNOI ties these together: it picks a row filter and an insert hook by import type and
 * hands RegistroNOI to ImportaRegistros as the row mapper. The helpers in the anonymous namespace
 * read a field by name and turn blanks into empty or zero values.
 */
#include "payroll/BaseNOI.h"

#include "db/Consulta.h"
#include "db/ErrorBD.h"

#include <QDateTime>

namespace {

QString texto(const FuenteDeNomina& f, const char* nombre)
{
    return f.campo(QString::fromLatin1(nombre)).toString().trimmed();
}

// A null field, or a string that is blank after trimming, gives 0, or a null Valor when nuloEsCero
// is false. Other values are read as a double and truncated by the int cast: "12.7" gives 12. A
// string that does not parse gives 0.
Valor entero(const FuenteDeNomina& f, const char* nombre, bool nuloEsCero = true)
{
    const QVariant v = f.campo(QString::fromLatin1(nombre));
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return nuloEsCero ? Valor(0) : Valor();
    return Valor(int(v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble()));
}

// Only a valid QDate or QDateTime becomes an instant. Strings and any other type give a null
// Valor.
Valor fecha(const FuenteDeNomina& f, const char* nombre)
{
    const QVariant v = f.campo(QString::fromLatin1(nombre));
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid())
        return Valor(instante(v.toDate()));
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
        return Valor(instante(v.toDateTime().date(), v.toDateTime().time()));
    return Valor();
}

} // namespace

RegistroDeImportacion RegistroNOI(ImportacionNOI tipo, const FuenteDeNomina& f)
{
    switch (tipo) {
    case ImportacionNOI::Faltas:
        // The one-letter flag columns keep only the first character of the NOI text.
        return {QStringLiteral("CatalogoIncidencias"),
                QStringLiteral("ClaveIncidencia"),
                {{QStringLiteral("ClaveIncidencia"), entero(f, "CLAVEFALTA")},
                 {QStringLiteral("DescripcionIncidencia"), texto(f, "DESCRIP")},
                 {QStringLiteral("EsFalta"), 1},
                 {QStringLiteral("Dia7"), texto(f, "AFESEPTDIA").left(1)},
                 {QStringLiteral("PTU"), texto(f, "AFECDIAPTU").left(1)},
                 {QStringLiteral("INFONAVIT"), texto(f, "AFEDIAINFO").left(1)},
                 {QStringLiteral("IMSS"), texto(f, "AFEDIAIMSS").left(1)}}};
    // ImportaDeNOI reads this record by position: column 0 must stay the employee key and column 3
    // the department key.
    case ImportacionNOI::Empleados:
        return {QStringLiteral("Empleados"),
                QStringLiteral("ClaveEmpleado"),
                {{QStringLiteral("ClaveEmpleado"), entero(f, "CLAVE")},
                 {QStringLiteral("Referencia"), texto(f, "CLAVE").left(20)},
                 {QStringLiteral("FechaAlta"), fecha(f, "FECH_ALTA")},
                 {QStringLiteral("ClaveDepartamento"), entero(f, "DEPTO")},
                 {QStringLiteral("ClavePuesto"), entero(f, "PUESTO")},
                 {QStringLiteral("RFC"), texto(f, "R_F_C_")},
                 {QStringLiteral("CURP"), texto(f, "CURP")},
                 {QStringLiteral("SeguroSocial"), texto(f, "IMSS")},
                 {QStringLiteral("Nombre"), texto(f, "NOMBRE")},
                 {QStringLiteral("ApellidoPaterno"), texto(f, "AP_PAT_")},
                 {QStringLiteral("ApellidoMaterno"), texto(f, "AP_MAT_")},
                 {QStringLiteral("Sexo"), texto(f, "SEXO").left(1)},
                 {QStringLiteral("Calle"), texto(f, "CALLE")},
                 {QStringLiteral("Colonia"), texto(f, "COLONIA")},
                 {QStringLiteral("Municipio"), texto(f, "CD_POBLAC")},
                 {QStringLiteral("Localidad"), texto(f, "LOCALI_NOM")},
                 {QStringLiteral("CP"), texto(f, "COD_POST")},
                 {QStringLiteral("TelefonoCasa"), texto(f, "TELEFONO")},
                 {QStringLiteral("TelefonoTrabajo"), texto(f, "TELEFONO2")},
                 {QStringLiteral("EMail"), texto(f, "EMAIL")}}};
    case ImportacionNOI::Departamentos:
        return {QStringLiteral("Departamentos"),
                QStringLiteral("ClaveDepartamento"),
                {{QStringLiteral("ClaveDepartamento"), entero(f, "CLAVE")},
                 {QStringLiteral("DescripcionDepartamento"), texto(f, "NOMBRE")},
                 {QStringLiteral("CuentaContable"), texto(f, "CUENTA_COI")}}};
    case ImportacionNOI::Puestos:
        return {QStringLiteral("Puestos"),
                QStringLiteral("ClavePuesto"),
                {{QStringLiteral("ClavePuesto"), entero(f, "CLAVE")},
                 {QStringLiteral("DescripcionPuesto"), texto(f, "NOMBRE")}}};
    }
    // This is reached only for a value outside the four enumerators, and it gives an empty record.
    return {};
}


ParametrosConexion ParametrosNOI(const DatosNOI& d)
{
    ParametrosConexion p;
    p.servidor = d.servidor.trimmed();
    p.baseDeDatos = d.baseDeDatos.trimmed();
    p.usuario = d.usuario.trimmed();
    // The password is not trimmed, so leading or trailing spaces stay part of it.
    p.clave = d.clave;
    p.juegoDeCaracteres = QStringLiteral("ISO8859_1");
    return p;
}

QStringList TablasDeNOI(const Conexion& noi)
{
    Transaccion tr(noi, ModoTransaccion::SoloLectura);
    // A null or 0 system flag keeps only user relations, and a null view BLR drops views.
    Consulta q(tr, QStringLiteral("Select RDB$RELATION_NAME From RDB$RELATIONS "
                                  "Where Coalesce(RDB$SYSTEM_FLAG, 0) = 0 And RDB$VIEW_BLR Is Null"));
    QStringList r;
    for (const Fila& f : q.filas())
        r << f[0].toString().trimmed();
    tr.commit();
    // The sort is case-sensitive.
    r.sort();
    return r;
}

TablasNOI ClasificaTablasNOI(const QStringList& tablas)
{
    TablasNOI r;
    for (const QString& t : tablas) {
        const QString n = t.toUpper();
        // Matching uses the upper-cased name, but the original spelling is what gets stored. The
        // prefixes exclude one another, so a table lands in at most one list.
        if (n.startsWith(u"FT"))
            r.faltas << t;
        // Any C anywhere in the name rejects the table: "TB01" is kept and "TBC01" is not.
        if (n.startsWith(u"TB") && !n.contains(u"LIBRES") && !n.contains(u'C'))
            r.empleados << t;
        if (n.left(6) == u"DEPTOS")
            r.departamentos << t;
        if (n.left(7) == u"PUESTOS")
            r.puestos << t;
    }
    return r;
}

QString SentenciaDeTablaNOI(const QString& tabla)
{
    QString nombre = tabla;
    // A double quote is doubled inside the delimited identifier. Quoting also keeps the table
    // name's exact case.
    nombre.replace(u'"', QStringLiteral("\"\""));
    return QStringLiteral("Select * From \"%1\"").arg(nombre);
}

std::unique_ptr<FuenteDeNomina> AbreTablaNOI(const Conexion& noi, const QString& tabla)
{
    auto r = std::make_unique<FilasLeidas>();
    Transaccion tr(noi, ModoTransaccion::SoloLectura);
    Consulta q(tr, SentenciaDeTablaNOI(tabla), Consulta::SinParametros);
    q.ejecuta();
    for (const auto& c : q.columnas().lista)
        r->nombres << c.nombre.toUpper();
    while (q.siguiente()) {
        std::vector<QVariant> fila;
        for (const Valor& v : q.fila().valores())
            fila.push_back(v.toVariant());
        r->filas.push_back(std::move(fila));
    }
    // The rows are already copied, so the returned source no longer needs the transaction.
    tr.commit();
    return r;
}

ResultadoDeImportacion ImportaDeNOI(const Conexion& cx, ImportacionNOI tipo, FuenteDeNomina& fuente,
                                    const QString& status,
                                    const std::function<void(int, const QString&, int)>& alInsertarEmpleado,
                                    const std::function<void(int)>& avance)
{
    // The filter stays empty for departments and positions.
    std::function<bool(const FuenteDeNomina&, bool)> acepta;
    if (tipo == ImportacionNOI::Faltas)
        acepta = [](const FuenteDeNomina& f, bool) { return entero(f, "CLAVEFALTA").toInt() > 0; };
    else if (tipo == ImportacionNOI::Empleados)
        acepta = [status](const FuenteDeNomina& f, bool existe) {
            // texto trims the field, so both sides of the comparison are trimmed.
            return existe || texto(f, "STATUS") == status.trimmed();
        };
    std::function<void(const RegistroDeImportacion&)> alInsertar;
    if (tipo == ImportacionNOI::Empleados && alInsertarEmpleado)
        alInsertar = [&alInsertarEmpleado, &fuente](const RegistroDeImportacion& r) {
            const QString nombre =
                texto(fuente, "NOMBRE") + u' ' + texto(fuente, "AP_PAT_") + u' ' + texto(fuente, "AP_MAT_");
            alInsertarEmpleado(r.columnas[0].second.toInt(), nombre, r.columnas[3].second.toInt());
        };
    return ImportaRegistros(
        cx, fuente, [tipo](const FuenteDeNomina& f) { return RegistroNOI(tipo, f); }, acepta, avance, alInsertar);
}
