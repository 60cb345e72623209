#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// A chelvo-admin command line: its words, "--name value" options and
// "--switch" flags.
struct LineaDeOrden {
    QStringList posicionales;
    QHash<QString, QString> v;
    QStringList banderas;
    bool ayuda = false;  // --help or -h
};

// Reads `args` knowing the switches and the options that take a value;
// "" or the problem ("Opción desconocida: --x", "Falta el valor de --x").
QString LeeLineaDeOrden(const QStringList& args, const QStringList& banderas, const QStringList& conValor,
                        LineaDeOrden& l);

// The option `nombre` as a whole number of 0 or more, or as a date
// AAAA-MM-DD, into `destino` when it was given; false with the problem when
// it does not read.
bool enteroDeOrden(const LineaDeOrden& l, const char* nombre, int& destino, QString& problema);
bool fechaDeOrden(const LineaDeOrden& l, const char* nombre, QDate& destino, QString& problema);
