/*
 * Runs ejecutaOrden with its output and error streams written into strings, and returns them
 * together with the exit code.
 */
#pragma once

#include "admin/Ordenes.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// Runs one chelvo-admin command in-process, as the operator would.
struct ResultadoDeOrden {
    int codigo;
    QString salida;
    QString errores;
};

inline ResultadoDeOrden corre(const QStringList& args)
{
    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    const int codigo = ejecutaOrden(args, out, err);
    // Both streams are flushed first, so any text still buffered reaches the strings before they
    // are copied into the result.
    out.flush();
    err.flush();
    return {codigo, salida, errores};
}
