#pragma once

#include <QString>

// Where the program keeps its own files, always ending in "/". The Windows
// program used its own folder; we do the same when that folder is writable
// (a copy unpacked in the user's home) and otherwise fall back to the
// per-user data folder (an install under /usr).
// Call it after the QApplication exists: the program's folder comes from it.
QString DirectorioPrograma();

// The choice above, apart so it can be checked with any pair of folders:
// `preferido` when it is a writable folder, else `alterno`, created if missing.
QString DirectorioEscribible(const QString& preferido, const QString& alterno);

// The operating system's login name (not the Chelvo user).
QString NombreUsuarioSistema();

QString NombreEquipo();

// Opens the file with the desktop's default application, without a shell.
// False when the file does not exist or nothing could open it.
bool AbrirArchivo(const QString& ruta);
