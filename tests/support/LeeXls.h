#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Reads an .xls workbook back with python3-xlrd (formatting info on):
//   "hojas": sheet names;
//   "celdas": {"A1": {"valor", "tipo" ("texto"|"numero"), "formato", "negrita"}};
//   "anchos": {"A": width in characters};
//   "pagina": the page setup records of the first sheet ("cuadricula",
//             "centrado", "papel", "escala", "horizontal", margins
//             "izquierdo", "derecho", "superior", "inferior", "encabezado", "pie").
// An empty object (and a test failure) when the file does not read.
QJsonObject LeeXls(const QString& ruta);

// The first sheet as LibreOffice headless saves it to CSV (UTF-8, ","); no
// value when LibreOffice is not installed.
std::optional<QString> XlsACsvConLibreOffice(const QString& ruta);
