#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin's commands, callable in-process so tests drive them exactly
// as an operator would. Returns the exit code: 0 done, 1 failed, 2 bad use.
int ejecutaOrden(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);

// The program's messages break lines with "\r" or "\n\r"; a terminal wants "\n".
QString enLineas(QString texto);
