#pragma once

#include <QStringList>
#include <QTextStream>

// chelvo-admin crear … --asistente: the new-company wizard without a screen.
int crearConAsistente(const QStringList& args, QTextStream& out, QTextStream& err);

// chelvo-admin usuario: the users window's save or delete.
int usuario(const QStringList& args, QTextStream& out, QTextStream& err);
