/*
 * Lists or replaces the data dictionary through the Diccionario window (option 50), opened
 * offscreen after a login by EntradaPorVentana. Without --cargar it prints grid columns 1 to 4
 * under a fixed header. With --cargar the file is read and checked before any login; its rows are
 * then written into the grid in place of the listed ones, and the window's Guardar button is
 * clicked. Success of the save is judged only by the last message shown being
 * kDiccionarioActualizado.
 */
#include "admin/Diccionario.h"

#include "admin/EntradaPorVentana.h"
#include "admin/LineaDeOrden.h"
#include "admin/Ordenes.h"
#include "app/Diccionario.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kOpcionDiccionario = 50;

const QString kAyuda = QString::fromUtf8(
    "Uso: chelvo-admin diccionario RUTA [--cargar ARCHIVO] [opciones]\n"
    "\n"
    "Entra a la empresa de RUTA como lo hace la ventana de acceso y abre sin\n"
    "pantalla la ventana Diccionario.\n"
    "Sin --cargar escribe sus renglones: Campo, Título, Descripción y Alineación\n"
    "separados por tabuladores, con ese encabezado.\n"
    "Con --cargar pone en la ventana los renglones de ARCHIVO (texto UTF-8 con las\n"
    "mismas cuatro columnas separadas por tabuladores; el encabezado es opcional)\n"
    "y guarda como su botón Guardar: cada renglón fija el título, la descripción\n"
    "y la alineación de su campo en todas las tablas, todo en una transacción.\n"
    "\n"
    "Opciones:\n"
    "  --servidor S     servidor Firebird; sin servidor se abre el archivo con\n"
    "                   el motor embebido\n"
    "  --usuario U      usuario (SYSDBA si se omite); necesita derecho a la opción\n"
    "  --clave C        contraseña del usuario; también en la variable CHELVO_CLAVE\n"
    "\n"
    "Termina con 0 si listó o guardó, 1 si la ventana no guardó (su mensaje queda\n"
    "en la salida de errores) y 2 si la orden o el archivo están mal escritos.\n");

// The file's rows, four cells each; the problem when a line does not read.
QString leeRenglones(const QString& archivo, QList<QStringList>& renglones)
{
    // A missing or unreadable file is reported as a problem, just like a bad line, so it ends the
    // command with 2.
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("No se pudo leer el archivo %1").arg(archivo);
    const QString texto = QString::fromUtf8(f.readAll());
    // The count includes blank lines, so a message points at the file's own line number.
    int numero = 0;
    for (QString linea : texto.split(u'\n')) {
        ++numero;
        // Strips the carriage return of CRLF files, which would otherwise stay in the fourth cell.
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        if (linea.trimmed().isEmpty())
            continue;
        // Cells are not trimmed here. Three tabs give four cells even if some are empty, while
        // four tabs give five cells and are refused.
        const QStringList celdas = linea.split(u'\t');
        if (celdas.size() != 4)
            return QStringLiteral("Renglón %1 de %2: se esperan 4 columnas separadas por tabuladores")
                .arg(numero)
                .arg(archivo);
        // A header is only skipped on the file's first line; Campo appearing later is kept as a
        // row. The header line still had to have four cells.
        if (renglones.isEmpty() && numero == 1 && celdas[0].trimmed() == u"Campo")
            continue;
        renglones << celdas;
    }
    return {};
}

// Returns empty text for a cell with no item, so the listing never dereferences a null item.
QString celda(const QTableWidget* t, int fila, int columna)
{
    const QTableWidgetItem* i = t->item(fila, columna);
    return i ? i->text() : QString();
}

} // namespace

int diccionario(const QStringList& args, QTextStream& out, QTextStream& err)
{
    LineaDeOrden linea;
    // All four options take values; --clave is the user's password and reaches entra unchanged
    // inside linea.v.
    QString problema = LeeLineaDeOrden(args, {}, {"cargar", "servidor", "usuario", "clave"}, linea);
    if (linea.ayuda && problema.isEmpty()) {
        out << kAyuda;
        return 0;
    }
    if (problema.isEmpty() && linea.posicionales.size() != 1)
        problema = linea.posicionales.isEmpty() ? QStringLiteral("Falta la ruta de la base de datos")
                                                : QStringLiteral("Sobra el argumento «%1»").arg(linea.posicionales[1]);
    QList<QStringList> renglones;
    const bool cargar = linea.v.contains(QStringLiteral("cargar"));
    if (problema.isEmpty() && cargar)
        problema = leeRenglones(linea.v.value(QStringLiteral("cargar")), renglones);
    if (!problema.isEmpty()) {
        err << problema << "\n\n" << kAyuda;
        return 2;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "El diccionario necesita la biblioteca de ventanas de Qt\n";
        return 1;
    }

    EntradaPorVentana entrada;
    if (!entrada.entra(linea.posicionales[0], linea.v, err))
        return 1;
    // Clears the login's messages. When listing, any message left after opening the window is
    // treated as failure.
    entrada.mensajes().limpia();
    auto* ventana = dynamic_cast<TfrmDiccionario*>(entrada.main().abreOpcion(kOpcionDiccionario));
    if (!ventana) {
        entrada.imprimeMensajes(err);
        err << "No se pudo abrir la opción " << kOpcionDiccionario << "\n";
        return 1;
    }
    QTableWidget* rejilla = ventana->sgDiccionario();

    if (!cargar) {
        if (!entrada.mensajes().mensajes().empty()) {
            entrada.imprimeMensajes(err);
            return 1;
        }
        out << QString::fromUtf8("Campo\tTítulo\tDescripción\tAlineación\n");
        // Grid column 0 is left out; columns 1 to 4 are printed in the order of the header line
        // above.
        for (int f = 0; f < rejilla->rowCount(); ++f)
            out << celda(rejilla, f, 1) << u'\t' << celda(rejilla, f, 2) << u'\t' << celda(rejilla, f, 3) << u'\t'
                << celda(rejilla, f, 4) << u'\n';
        return 0;
    }

    // The file's rows take the place of the listed ones, as if typed in.
    entrada.mensajes().limpia();
    // Setting the row count to the file's size discards the listed rows; a file with no rows
    // leaves the grid empty before the save.
    rejilla->setRowCount(static_cast<int>(renglones.size()));
    for (int f = 0; f < static_cast<int>(renglones.size()); ++f) {
        // Column 0 takes a 1-based row number; the file's cells go, trimmed, into columns 1 to 4.
        rejilla->setItem(f, 0, new QTableWidgetItem(QString::number(f + 1)));
        for (int c = 0; c < 4; ++c)
            rejilla->setItem(f, c + 1, new QTableWidgetItem(renglones[f][c].trimmed()));
    }
    // Through the button, so the option's rights act as in the window.
    ventana->btnGuardar()->click();
    const auto& mensajes = entrada.mensajes().mensajes();
    // Earlier messages do not matter as long as the last one shown is the success text. An empty
    // log or any other last message is reported as failure, with every message on err.
    if (mensajes.empty() || mensajes.back().texto != kDiccionarioActualizado) {
        entrada.imprimeMensajes(err);
        return 1;
    }
    out << enLineas(kDiccionarioActualizado) << "\n";
    out << "Renglones: " << renglones.size() << "\n";
    return 0;
}
