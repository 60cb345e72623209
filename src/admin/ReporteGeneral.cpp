/*
 * Runs the general attendance report from the command line and writes one of its files. It parses
 * the arguments into a fixed set of valued options and two flags, then opens the connection and
 * reads the user's department and project. Next it runs the attendance query, copies the result
 * into column names and value rows, and turns those into attendance lines. The chosen format
 * writes the file from those lines, from the raw rows, or from an offscreen grid built over the
 * query model. Argument errors return 2 with the help text. Failed file conditions, write errors
 * and database errors return 1; success prints the line count and the path and returns 0.
 */
#include "admin/ReporteGeneral.h"

#include "admin/Ordenes.h"
#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "db/ModeloConsulta.h"
#include "platform/Rutas.h"
#include "reports/ArchivosDeAsistencia.h"
#include "reports/Exportar.h"
#include "reports/ReporteAsistencia.h"
#include "ui/ContextoDeVentana.h"
#include "ui/DialogoArchivo.h"
#include "ui/RejillaDeDatos.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {

// Text shown for --help and after every argument error, so its option list has to match the names
// the parser accepts.
const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin reporte-general RUTA --desde AAAA-MM-DD --hasta AAAA-MM-DD\n"
    "                                  --formato F --salida ARCHIVO [opciones]\n"
    "\n"
    "Ejecuta la consulta del reporte general de asistencia, como la ventana, y\n"
    "escribe uno de sus archivos. El periodo va de las 00:00:00.001 del primer\n"
    "día a las 23:59:59.999 del último.\n"
    "\n"
    "Formatos:\n"
    "  durod            incidencias DUROD/Libra (Windows-1252, CR LF)\n"
    "  dizi-almendral   DIZI «GRUPO ALMENDRAL»\n"
    "  dizi-renva       DIZI «PLASTICOS RENVA» y su tabla dBASE de tickets (.dbf)\n"
    "  prenomina        libro de prenómina semanal (.xlsx)\n"
    "  txt, html, xml, xlsx\n"
    "                   las exportaciones de la rejilla de la ventana\n"
    "  lista            una línea de nombres de columna y una por renglón, con «|»\n"
    "                   entre valores, instantes AAAA-MM-DD HH:MM:SS, nulos vacíos,\n"
    "                   UTF-8 y LF\n"
    "\n"
    "Opciones:\n"
    "  --salida ARCHIVO      archivo a escribir; si es una carpeta, el formato durod\n"
    "                        usa el nombre que propone la ventana\n"
    "  --nomina C|S|Q|M      tipo de nómina del archivo DUROD (Q si se omite)\n"
    "  --claves-durod F,D,FE,V,P\n"
    "                        claves de falta, descanso, festivo y vacaciones\n"
    "                        trabajados y prima dominical; sin ellas se leen de\n"
    "                        «Durod.ini» (1, 2, 3, 4 y 0 por omisión), que esta\n"
    "                        orden nunca escribe\n"
    "  --estatus 0|1|2       Alta, Baja Temporal o Baja (0 si se omite)\n"
    "  --nombre T            nombres que empiezan con T\n"
    "  --claves A-B          empleados de la clave A a la B\n"
    "  --incluir-dias-varios incluye días de descanso, festivos y vacaciones\n"
    "  --descontar-retardos  horas trabajadas descontando retardos\n"
    "  --servidor S          servidor Firebird; sin servidor, motor embebido\n"
    "  --usuario U           usuario (SYSDBA si se omite); su departamento o\n"
    "                        proyecto limita los renglones como en la ventana\n"
    "  --clave C             contraseña; también en la variable CHELVO_CLAVE\n"
    "\n"
    "Si una condición del archivo no se cumple muestra el mensaje de la ventana,\n"
    "no escribe nada y termina con 1.\n");

class ContextoDeReporte : public ContextoDeVentana {
public:
    ContextoDeReporte(Conexion cx, const QString& usuario)
    {
        sesion_.cx = std::move(cx);
        sesion_.UsuarioActual = usuario;
    }
    // Every menu name gets the same fixed rights; the last field is passed as -1 as it stands.
    TAcceso TraeAcceso(const QString& menu) const override { return {menu, false, true, true, true, true, -1}; }
    void CalculaPeriodos(const QDateTime&) override {}
    QWidget* abreOpcion(int) override { return nullptr; }
    void Ayuda(const QString&) override {}
};

} // namespace

int reporteGeneral(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Flags take no value, so they are removed from the list before the value loop; left in, they
    // would be reported as unknown options. removeAll also drops repeated flags.
    const QStringList banderas = {QStringLiteral("incluir-dias-varios"), QStringLiteral("descontar-retardos")};
    const QStringList validas = {"desde", "hasta", "formato", "salida", "nomina", "claves-durod", "estatus", "nombre",
                                 "claves", "servidor", "usuario", "clave"};
    QStringList resto = args, puestas, posicionales;
    for (const QString& b : banderas)
        if (resto.removeAll(QStringLiteral("--") + b) > 0)
            puestas << b;
    QHash<QString, QString> o;
    QString problema;
    // The loop stops at the first problem, so --help returns 0 only if it comes before any bad
    // argument.
    for (int i = 0; i < resto.size() && problema.isEmpty(); ++i) {
        const QString& x = resto[i];
        if (x == u"--help" || x == u"-h") {
            out << kAyuda;
            return 0;
        }
        // A known option always takes the next word as its value, even one starting with "--". A
        // repeated option keeps its last value because insert replaces.
        if (x.startsWith(u"--")) {
            const QString n = x.mid(2);
            if (!validas.contains(n))
                problema = QStringLiteral("Opción desconocida: %1").arg(x);
            else if (i + 1 >= resto.size())
                problema = QStringLiteral("Falta el valor de %1").arg(x);
            else
                o.insert(n, resto[++i]);
        } else {
            posicionales << x;
        }
    }
    // Exactly one positional argument, the database path; with more than one, the second is named
    // in the message.
    if (problema.isEmpty() && posicionales.size() != 1)
        problema = posicionales.isEmpty() ? QStringLiteral("Falta la ruta de la base de datos")
                                          : QStringLiteral("Sobra el argumento «%1»").arg(posicionales[1]);
    // Only the first missing required option is reported, because each check runs only while no
    // problem has been found.
    for (const char* n : {"desde", "hasta", "formato", "salida"})
        if (problema.isEmpty() && !o.contains(QString::fromLatin1(n)))
            problema = QStringLiteral("Falta la opción --%1").arg(QString::fromLatin1(n));
    QDate desde, hasta;
    if (problema.isEmpty()) {
        desde = QDate::fromString(o.value(QStringLiteral("desde")), QStringLiteral("yyyy-MM-dd"));
        hasta = QDate::fromString(o.value(QStringLiteral("hasta")), QStringLiteral("yyyy-MM-dd"));
        if (!desde.isValid() || !hasta.isValid())
            problema = QStringLiteral("Fecha inválida; use AAAA-MM-DD");
    }
    const QString formato = o.value(QStringLiteral("formato"));
    const QStringList formatos = {"durod", "dizi-almendral", "dizi-renva", "prenomina", "txt", "html", "xml", "xlsx", "lista"};
    if (problema.isEmpty() && !formatos.contains(formato))
        problema = QStringLiteral("Formato desconocido: «%1»").arg(formato);
    // The payroll type defaults to Q. The value is upper-cased, so "s" becomes S, and the size
    // check rejects values like "CS" even though "CSQM" contains them.
    QChar tipo = u'Q';
    if (problema.isEmpty() && o.contains(QStringLiteral("nomina"))) {
        const QString t = o.value(QStringLiteral("nomina")).toUpper();
        if (t.size() != 1 || !QStringLiteral("CSQM").contains(t))
            problema = QStringLiteral("El tipo de nómina debe ser C, S, Q o M");
        else
            tipo = t[0];
    }
    std::optional<ClavesDurod> clavesDadas;
    if (problema.isEmpty() && o.contains(QStringLiteral("claves-durod"))) {
        // Any piece that is not a number clears the vector, so the single size check covers bad
        // numbers and wrong counts. "1,2,3,4,0" gives keys 1, 2, 3, 4 and 0; "1,x,3,4,0" leaves
        // the vector empty and fails.
        const QStringList partes = o.value(QStringLiteral("claves-durod")).split(u',');
        std::vector<int> v;
        for (const QString& p : partes) {
            bool ok = false;
            v.push_back(p.trimmed().toInt(&ok));
            if (!ok)
                v.clear();
            if (!ok)
                break;
        }
        if (v.size() != 5)
            problema = QStringLiteral("--claves-durod necesita cinco números separados por comas");
        else
            clavesDadas = ClavesDurod{v[0], v[1], v[2], v[3], v[4]};
    }
    // The period runs from 00:00:00.001 of the first day to 23:59:59.999 of the last. These fields
    // are filled even after a problem, but they are used only once every check has passed.
    ParametrosDeAsistencia p;
    p.desde = instante(desde, QTime(0, 0, 0, 1));
    p.hasta = instante(hasta, QTime(23, 59, 59, 999));
    p.nombre = o.value(QStringLiteral("nombre")).trimmed();
    p.incluirDiasVarios = puestas.contains(banderas[0]);
    p.descontarRetardos = puestas.contains(banderas[1]);
    if (problema.isEmpty() && o.contains(QStringLiteral("estatus"))) {
        bool ok = false;
        p.estatus = o.value(QStringLiteral("estatus")).toInt(&ok);
        if (!ok || p.estatus < 0 || p.estatus > 2)
            problema = QStringLiteral("El estatus debe ser 0, 1 o 2");
    }
    if (problema.isEmpty() && o.contains(QStringLiteral("claves"))) {
        // "--claves 10-20" gives claveINI 10 and claveFIN 20. Anything that does not split into
        // exactly two parts, such as a negative key with its extra dash, leaves both ok flags
        // false and fails.
        const QStringList ab = o.value(QStringLiteral("claves")).split(u'-');
        bool ok1 = false, ok2 = false;
        if (ab.size() == 2) {
            p.claveINI = ab[0].trimmed().toInt(&ok1);
            p.claveFIN = ab[1].trimmed().toInt(&ok2);
        }
        if (!ok1 || !ok2)
            problema = QStringLiteral("--claves debe ser A-B, dos claves de empleado");
    }
    // Every argument error ends here with 2, before any connection is opened.
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }

    QString salida = o.value(QStringLiteral("salida"));
    try {
        ParametrosConexion pc;
        pc.servidor = o.value(QStringLiteral("servidor"));
        pc.baseDeDatos = posicionales[0];
        pc.usuario = o.value(QStringLiteral("usuario"), QStringLiteral("SYSDBA"));
        // The password comes from --clave when given and otherwise from the CHELVO_CLAVE
        // environment variable.
        pc.clave = o.contains(QStringLiteral("clave")) ? o.value(QStringLiteral("clave")) : qEnvironmentVariable("CHELVO_CLAVE");
        // From opening the connection onward, any ErrorBD is caught at the end, reported line by
        // line and returns 1.
        ContextoDeReporte ctx(Conexion::abre(pc), pc.usuario);
        {
            // The login lookup compares upper-cased values, so it ignores case. If no user row
            // matches, the department and project in p stay as they were.
            Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
            Consulta q(tr, QStringLiteral("Select ClaveDepartamento, ClaveProyecto From Usuarios Where Upper(Login) = :Login"));
            q.param(QStringLiteral("Login"), pc.usuario.toUpper());
            if (const auto f = q.primera()) {
                p.departamentoUsuario = (*f)[0].toInt();
                p.proyectoUsuario = (*f)[1].toInt();
            }
        }
        // The model is read completely, then copied into names and rows. Those copies feed the
        // attendance lines and the "lista" format, while the grid exports use the model itself.
        const ConsultaArmada c = ConsultaDeAsistencia(p);
        ModeloConsulta modelo(ctx.conexion(), c.sql, c.parametros);
        modelo.leeTodo();
        QStringList campos;
        for (const Columna& col : modelo.columnas().lista)
            campos << col.nombre;
        std::vector<std::vector<Valor>> filas;
        for (int i = 0; i < modelo.rowCount(); ++i)
            filas.push_back(modelo.fila(i).valores());
        const std::vector<RenglonAsistencia> renglones = RenglonesDeAsistencia(campos, filas);

        QString error;
        // DUROD first checks the period against the payroll type and, on a message, returns 1
        // without writing. If --salida is a folder, the file name comes from the end date, the
        // first line's branch description (empty when there are no lines) and the type. Keys come
        // from the option or else from the Durod.ini file in the program folder.
        if (formato == u"durod") {
            const QString mensaje = ValidaPeriodoDurod(tipo, desde, hasta);
            if (!mensaje.isEmpty()) {
                err << enLineas(mensaje) << "\n";
                return 1;
            }
            if (QFileInfo(salida).isDir())
                salida = QDir(salida).filePath(
                    NombreDurod(hasta, renglones.empty() ? QString() : renglones.front().DescripcionSucursal, tipo));
            const ClavesDurod claves = clavesDadas ? *clavesDadas : LeeClavesDurod(DirectorioPrograma() + kArchivoDurod);
            error = GuardaBytes(salida, EscribeDurod(renglones, desde, hasta, tipo, claves));
        } else if (formato == u"dizi-almendral") {
            error = GuardaBytes(salida, EscribeDiziAlmendral(renglones));
        } else if (formato == u"dizi-renva") {
            error = GuardaBytes(salida, EscribeDiziRenva(renglones));
            if (error.isEmpty())
                error = EscribeDbfDeTickets(RutaDbfDeDizi(salida), TicketsDelPeriodo(ctx.conexion(), desde, hasta));
        } else if (formato == u"prenomina") {
            // The pre-payroll book is validated before writing; its title uses the first line's
            // branch description, trimmed.
            const QString mensaje = ValidaPrenomina(renglones, desde, hasta);
            if (!mensaje.isEmpty()) {
                err << enLineas(mensaje) << "\n";
                return 1;
            }
            error = EscribePrenomina(salida, renglones, desde, hasta,
                                     renglones.front().DescripcionSucursal.trimmed());
        } else if (formato == u"lista") {
            error = GuardaBytes(salida, TextoDeLista(campos, filas).toUtf8());
        } else {
            // The grid exports, from the grid the window shows, built offscreen.
            if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
                err << "Error: las exportaciones de la rejilla necesitan QApplication\n";
                return 1;
            }
            ctx.TraeDiccionario();
            TRejillaDeDatos rejilla;
            rejilla.setConsulta(&modelo);
            ctx.diccionario().AplicaAVista(rejilla);
            for (const auto& [columna, titulo] : TitulosDeAsistencia())
                rejilla.modelo()->setTitulo(columna, titulo);
            const QDateTime ahora = Ahora();
            if (formato == u"txt")
                error = EscribeTXT(rejilla, kTituloReporteAsistencia, salida, ahora);
            else if (formato == u"html")
                error = EscribeHTML(rejilla, kTituloReporteAsistencia, salida, ahora);
            else if (formato == u"xml")
                error = EscribeXML(rejilla, kTituloReporteAsistencia, salida);
            else
                error = EscribeExcel(rejilla, kTituloReporteAsistencia, salida);
        }
        // A non-empty error from any format ends with 1 after the file step.
        if (!error.isEmpty()) {
            err << "Error: " << enLineas(error) << "\n";
            return 1;
        }
        // The path printed is the final one, which for DUROD into a folder is the generated file
        // name.
        out << "Renglones: " << renglones.size() << "\n" << "Archivo: " << salida << "\n";
        return 0;
    } catch (const ErrorBD& e) {
        err << "Error: " << enLineas(e.mensaje()) << "\n";
        return 1;
    }
}
