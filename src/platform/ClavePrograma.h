#pragma once

#include <QString>

// The installation's CLAVE_PROGRAMA: a passphrase of 39 hexadecimal
// characters, never written in the code. It lives in a file only its owner
// may read, created on first use with random characters:
//   1. the file given to usaArchivoClavePrograma, when one was given;
//   2. else the file named by the CHELVO_CLAVE_PROGRAMA_ARCHIVO variable;
//   3. else "clave-programa" in the per-user configuration folder
//      (QStandardPaths::AppConfigLocation).
//
// Throws std::runtime_error, with a Spanish message naming the file, when
// the file holds anything but 39 hexadecimal characters (it is left as it
// is: replacing it would lose every password saved with the old value), or
// when it cannot be read, created or made private. A file that others may
// read is made private (mode 0600) and used.
QString clavePrograma();

// Points clavePrograma at another file; an empty path returns to the
// normal place. For tests and for a future setting.
void usaArchivoClavePrograma(const QString& ruta);
