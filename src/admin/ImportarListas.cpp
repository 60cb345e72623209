/*
 * Imports one list from another system the way the Importar Datos window's button does. Before any
 * login, the file is read and pasted into an in-memory grid of RenglonDeLista rows, and optionally
 * numbered by GeneraClaves. Only then does EntradaPorVentana log in and TImportadorDeListas import
 * the rows. The grid is printed after the import, so it shows whatever the import left in it,
 * followed by the status text.
 */
#include "admin/ImportarListas.h"

#include "admin/EntradaPorVentana.h"
#include "admin/LineaDeOrden.h"
#include "admin/Ordenes.h"
#include "attendance/RegistroDeChecadas.h"
#include "masterdata/ImportacionDeListas.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin importar-listas RUTA LISTA ARCHIVO [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso e importa una\n"
    "lista de otro sistema como el botón «Importar» de la ventana Importar Datos.\n"
    "LISTA es empleados, departamentos, puestos, proyectos o supervisores.\n"
    "ARCHIVO es texto UTF-8 sin encabezado: cada línea es un renglón de la\n"
    "rejilla y sus celdas van separadas por tabuladores, como al pegarlas desde\n"
    "una hoja de cálculo (los apóstrofos se vuelven espacios). Las columnas son\n"
    "las de la rejilla de la lista, desde la clave numérica.\n"
    "Al terminar muestra los renglones de la rejilla (la columna 1 con la clave\n"
    "usada) separados por tabuladores y el texto de avance.\n"
    "\n"
    "Opciones:\n"
    "  --no-repetir M       clave (si se omite): un renglón sin clave numérica se\n"
    "                       busca por su clave alfanumérica (el RFC en empleados);\n"
    "                       descripcion: por su descripción (la CURP en empleados)\n"
    "  --generar-claves     numera antes los renglones 1 … N, como «Generar Claves»\n"
    "  --servidor S         servidor Firebird; sin servidor se abre el archivo con\n"
    "                       el motor embebido\n"
    "  --usuario U          usuario (SYSDBA si se omite)\n"
    "  --clave C            contraseña; también puede darse en la variable CHELVO_CLAVE\n"
    "\n"
    "Termina con 0 si importó todos los renglones, 1 si no pudo (archivo ilegible,\n"
    "base de datos, sin derechos o un renglón rechazado; los anteriores quedan\n"
    "guardados) y 2 si la orden está mal escrita.\n");

// Command-line names for the five lists. The names are distinct, so the lookup loop below, which
// has no break, matches at most one entry.
const std::pair<const char*, ListaDeImportacion> kListas[] = {
    {"empleados", ListaDeImportacion::Empleados},   {"departamentos", ListaDeImportacion::Departamentos},
    {"puestos", ListaDeImportacion::Puestos},       {"proyectos", ListaDeImportacion::Proyectos},
    {"supervisores", ListaDeImportacion::Supervisores},
};

} // namespace

int importarListas(const QStringList& args, QTextStream& out, QTextStream& err)
{
    LineaDeOrden linea;
    // generar-claves is the only flag; the other four names take a value.
    QString problema = LeeLineaDeOrden(args, {QStringLiteral("generar-claves")},
                                       {QStringLiteral("servidor"), QStringLiteral("usuario"), QStringLiteral("clave"),
                                        QStringLiteral("no-repetir")},
                                       linea);
    if (linea.ayuda && problema.isEmpty()) {
        out << kAyuda;
        return 0;
    }
    const QStringList& pos = linea.posicionales;
    // Exactly three positionals are accepted: path, list and file. With four or more, the fourth
    // is named as the extra argument.
    if (problema.isEmpty() && pos.size() != 3)
        problema = pos.size() < 3 ? QStringLiteral("Faltan la ruta, la lista o el archivo")
                                  : QString::fromUtf8("Sobra el argumento «%1»").arg(pos[3]);
    ListaDeImportacion lista = ListaDeImportacion::Empleados;
    if (problema.isEmpty()) {
        bool conocida = false;
        for (const auto& [nombre, l] : kListas)
            if (pos[1] == QLatin1String(nombre)) {
                lista = l;
                conocida = true;
            }
        if (!conocida)
            problema = QString::fromUtf8("Lista desconocida: «%1»; use empleados, departamentos, puestos, proyectos o "
                                         "supervisores")
                           .arg(pos[1]);
    }
    NoRepetir modo = NoRepetir::ClaveAlfanumerica;
    // Defaults to clave when absent. An invalid mode is reported only if nothing earlier was, so
    // the first problem found is the one shown.
    const QString m = linea.v.value(QStringLiteral("no-repetir"), QStringLiteral("clave"));
    if (m == u"descripcion")
        modo = NoRepetir::Descripcion;
    else if (m != u"clave" && problema.isEmpty())
        problema = QStringLiteral("--no-repetir debe ser clave o descripcion");
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }

    const QString archivo = pos[2];
    if (!QFileInfo::exists(archivo)) {
        err << MensajeArchivoNoExiste(archivo) << "\n";
        return 1;
    }
    QFile f(archivo);
    // A folder passes the exists check above but cannot be read as a file, so it is reported as a
    // folder rather than with errorString.
    if (QFileInfo(archivo).isDir() || !f.open(QIODevice::ReadOnly)) {
        err << "No se pudo leer el archivo " << archivo << ": "
            << (QFileInfo(archivo).isDir() ? QStringLiteral("es una carpeta") : f.errorString()) << "\n";
        return 1;
    }
    QString texto = QString::fromUtf8(f.readAll());
    // Drops a UTF-8 byte order mark, which fromUtf8 keeps as U+FEFF and which would otherwise end
    // up in the first cell.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "La importación necesita la biblioteca de ventanas de Qt\n";
        return 1;
    }

    // The file arrives as a paste on the first cell of a one-row grid.
    const int columnas = int(TitulosDeLista(lista).size());
    std::vector<RenglonDeLista> renglones;
    AjustaRenglones(renglones, columnas, 1);
    PegaRenglones(renglones, columnas, 0, 0, LeePegado(texto));
    // Runs after the paste over every pasted row; for example, three file lines are numbered 1 to
    // 3.
    if (linea.banderas.contains(QStringLiteral("generar-claves")))
        GeneraClaves(renglones, columnas, int(renglones.size()));

    EntradaPorVentana entrada;
    // Login comes after all file work, so a bad file never opens the database.
    if (!entrada.entra(pos[0], linea.v, err))
        return 1;
    entrada.mensajes().limpia();
    TImportadorDeListas importador(entrada.main());
    const ResultadoDeImportacion r = importador.Importa(lista, renglones, modo);
    // Without rights nothing goes to out. Every other outcome prints the grid and the status
    // first.
    if (r.estado == ResultadoDeImportacion::Estado::SinDerechos) {
        err << kSinAcceso << "\n";
        return 1;
    }
    for (const RenglonDeLista& renglon : renglones)
        out << renglon.join(u'\t') << "\n";
    out << r.status << "\n";
    entrada.imprimeMensajes(err);
    // An error still ends with 1 after the grid and status were printed, so the output shows how
    // far the import got.
    if (r.estado == ResultadoDeImportacion::Estado::Error) {
        err << enLineas(r.error) << "\n";
        return 1;
    }
    return 0;
}
