#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin importar-listas RUTA LISTA ARCHIVO [--no-repetir clave|descripcion]
// [--generar-claves] [--servidor S] [--usuario U] [--clave C]: logs in as the
// login window does, takes the file's lines as rows pasted into the import
// window's grid of that list, imports them as its "Importar" button, and
// prints the grid rows and the status text. Needs a QApplication.
int importarListas(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);
