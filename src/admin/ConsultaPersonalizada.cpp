/*
 * Runs the custom query option from the command line. After checking the arguments, it logs in
 * through EntradaPorVentana and opens option 51 offscreen as TfrmConsultasPersonalizadas. It loads
 * either a stored query by number or the given SQL into the window's editor, then runs it with the
 * window's own Ejecutar. The message log, cleared after login, decides success: any message shown
 * while loading or running is printed to err and ends the command with 1. The result is then
 * printed as tab-separated text from the result model, or the window's grid goes to the export
 * writer that matches the output file's extension.
 */
#include "admin/ConsultaPersonalizada.h"

#include "admin/EntradaPorVentana.h"
#include "admin/LineaDeOrden.h"
#include "admin/Ordenes.h"
#include "app/ConsultasPersonalizadas.h"
#include "db/ModeloConsulta.h"
#include "reports/Exportar.h"
#include "ui/DialogoArchivo.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Option number that abreOpcion turns into the custom query window; the dynamic_cast below checks
// that it really does.
constexpr int kOpcionConsultas = 51;

const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin consulta RUTA (--sql TEXTO | --clave N) [--salida ARCHIVO] [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso, abre sin\n"
    "pantalla la ventana Consultas Personalizadas y ejecuta la consulta dada\n"
    "(--sql) o la guardada con el número N (--clave), con las mismas revisiones:\n"
    "sólo consultas que leen, en una transacción de sólo lectura.\n"
    "Sin --salida escribe los nombres de los campos y cada renglón, separados por\n"
    "tabuladores. Con --salida escribe la exportación de la ventana según la\n"
    "extensión (.html, .xml, .txt o .xlsx), titulada con la descripción de la\n"
    "consulta («Consulta» con --sql).\n"
    "\n"
    "Opciones:\n"
    "  --servidor S     servidor Firebird; sin servidor se abre el archivo con\n"
    "                   el motor embebido\n"
    "  --usuario U      usuario (SYSDBA si se omite); necesita derecho a la opción\n"
    "  --contrasena C   contraseña del usuario (aquí --clave es el número de la\n"
    "                   consulta); también en la variable CHELVO_CLAVE\n"
    "\n"
    "Termina con 0 si ejecutó la consulta, 1 si la ventana la rechazó (su mensaje\n"
    "queda en la salida de errores) o no pudo escribir el archivo, y 2 si la\n"
    "orden está mal escrita.\n");

} // namespace

int consultaPersonalizada(const QStringList& args, QTextStream& out, QTextStream& err)
{
    LineaDeOrden linea;
    // No flags are accepted, and all six names take a value. A parse problem suppresses help, so
    // --help together with a bad option ends with 2.
    QString problema =
        LeeLineaDeOrden(args, {}, {"sql", "clave", "salida", "servidor", "usuario", "contrasena"}, linea);
    if (linea.ayuda && problema.isEmpty()) {
        out << kAyuda;
        return 0;
    }
    const QHash<QString, QString>& op = linea.v;
    // Exactly one positional, the database path, is accepted; with two or more, the second one is
    // named as the extra argument.
    if (problema.isEmpty() && linea.posicionales.size() != 1)
        problema = linea.posicionales.isEmpty() ? QStringLiteral("Falta la ruta de la base de datos")
                                                : QStringLiteral("Sobra el argumento «%1»").arg(linea.posicionales[1]);
    // Both present and both absent give the same contains() result, so this single comparison
    // rejects either case.
    if (problema.isEmpty() && op.contains(QStringLiteral("sql")) == op.contains(QStringLiteral("clave")))
        problema = QStringLiteral("Dé --sql o --clave, uno de los dos");
    int numero = 0;
    // The range check runs only when enteroDeOrden accepted the value; --clave 0 or --clave -3
    // reads as a number but is refused here.
    if (problema.isEmpty() && op.contains(QStringLiteral("clave")) && enteroDeOrden(linea, "clave", numero, problema) &&
        numero < 1)
        problema = QStringLiteral("El número de consulta debe ser mayor que 0");
    const QString salida = op.value(QStringLiteral("salida"));
    // Computed even without --salida; an empty path gives an empty suffix, which is only tested
    // when --salida was given. Lowercased, so a name like report.XLSX counts as xlsx.
    const QString extension = QFileInfo(salida).suffix().toLower();
    if (problema.isEmpty() && op.contains(QStringLiteral("salida")) &&
        !QStringList{"html", "xml", "txt", "xlsx"}.contains(extension))
        problema = QStringLiteral("Extensión no reconocida: «%1»; use .html, .xml, .txt o .xlsx").arg(salida);
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    // The window needs widgets, so a plain QCoreApplication is turned away with 1, but only after
    // the arguments are known to be good.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "La consulta necesita la biblioteca de ventanas de Qt\n";
        return 1;
    }

    // Here --clave is the query; the user's password comes as --contrasena.
    QHash<QString, QString> conexion;
    for (const char* n : {"servidor", "usuario"})
        if (op.contains(QString::fromLatin1(n)))
            conexion.insert(QString::fromLatin1(n), op.value(QString::fromLatin1(n)));
    // Renamed to clave, the key entra reads the password from; without --contrasena, entra falls
    // back to CHELVO_CLAVE.
    if (op.contains(QStringLiteral("contrasena")))
        conexion.insert(QStringLiteral("clave"), op.value(QStringLiteral("contrasena")));

    EntradaPorVentana entrada;
    if (!entrada.entra(linea.posicionales[0], conexion, err))
        return 1;
    // Drops what the login showed, so the checks below see only messages from opening the window,
    // loading the query and running it.
    entrada.mensajes().limpia();
    auto* ventana = dynamic_cast<TfrmConsultasPersonalizadas*>(entrada.main().abreOpcion(kOpcionConsultas));
    if (!ventana) {
        entrada.imprimeMensajes(err);
        err << "No se pudo abrir la opción " << kOpcionConsultas << "\n";
        return 1;
    }
    if (numero > 0)
        ventana->TraeConsulta(numero);
    else
        ventana->mmSQL()->setPlainText(op.value(QStringLiteral("sql")));
    // Any message from opening the window or loading the query skips Ejecutar, and that message is
    // then reported below as a refusal.
    if (entrada.mensajes().mensajes().empty())
        ventana->Ejecutar();
    const ModeloConsulta* resultado = ventana->resultado();
    // A message from the run and a missing result model both count as refusal, and both end with
    // 1.
    if (!entrada.mensajes().mensajes().empty() || !resultado) {
        entrada.imprimeMensajes(err);
        return 1;
    }

    if (!op.contains(QStringLiteral("salida"))) {
        QStringList campos;
        // The header line comes from the result's column names, followed by each row's values;
        // TextoDeLista joins both with tabs.
        for (const Columna& c : resultado->columnas().lista)
            campos << c.nombre;
        std::vector<std::vector<Valor>> filas;
        for (int i = 0; i < resultado->rowCount(); ++i)
            filas.push_back(resultado->fila(i).valores());
        out << TextoDeLista(campos, filas, u'\t');
        return 0;
    }
    // With --clave, the title is the stored query's description as the window shows it after
    // TraeConsulta.
    const QString titulo = numero > 0 ? ventana->edDescripcionConsulta()->text() : QStringLiteral("Consulta");
    TRejillaDeDatos& rejilla = *ventana->rejilla();
    QString error;
    // The html and txt writers also take the current time. Any other extension reaching here is
    // xlsx, since the list was checked above.
    if (extension == u"html")
        error = EscribeHTML(rejilla, titulo, salida, Ahora());
    else if (extension == u"txt")
        error = EscribeTXT(rejilla, titulo, salida, Ahora());
    else if (extension == u"xml")
        error = EscribeXML(rejilla, titulo, salida);
    else
        error = EscribeExcel(rejilla, titulo, salida);
    if (!error.isEmpty()) {
        err << "Error: " << enLineas(error) << "\n";
        return 1;
    }
    // When the rows went to a file, only their count goes to out.
    out << "Registros: " << resultado->rowCount() << "\n";
    return 0;
}
