#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TRejillaDeDatos;
class TRejillaDeRegistros;
class Valor;

// The four exports of what a grid shows. Each asks for the file name,
// writes the file (HTML and text in Windows-1252 with CR LF, XML in UTF-8,
// Excel as an .xlsx workbook) and opens it with its default application.
// Long exports show progress and keep the window responsive.

// Data grids: every list window.
void ExportaHTML(TRejillaDeDatos& vista, const QString& titulo);
void ExportaXML(TRejillaDeDatos& vista, const QString& titulo);
void ExportaTXT(TRejillaDeDatos& vista, const QString& titulo);
void ExportaExcel(TRejillaDeDatos& vista, const QString& titulo);

// Record grids: the payroll windows. The grid goes back to its first record.
void ExportaGridHTML(TRejillaDeRegistros& grid, const QString& titulo);
void ExportaGridXML(TRejillaDeRegistros& grid, const QString& titulo);
void ExportaGridTXT(TRejillaDeRegistros& grid, const QString& titulo);
void ExportaGridExcel(TRejillaDeRegistros& grid, const QString& titulo);

// The writers alone, without dialogs: "" on success, otherwise the error.
QString EscribeHTML(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta, const QDateTime& ahora);
QString EscribeXML(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta);
QString EscribeTXT(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta, const QDateTime& ahora);
QString EscribeExcel(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta);
QString EscribeGridHTML(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta, const QDateTime& ahora);
QString EscribeGridXML(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta);
QString EscribeGridTXT(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta, const QDateTime& ahora);
QString EscribeGridExcel(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta, const QDateTime& ahora);

// The plain list of a result: a line of column names, then one line per row,
// `separador` ("|" unless given) between values; text as stored, instants
// "AAAA-MM-DD HH:MM:SS", nulls empty, LF line ends.
QString TextoDeLista(const QStringList& campos, const std::vector<std::vector<Valor>>& filas,
                     QChar separador = u'|');

// & < > " as entities, so no title or value can break the page.
QString EscapaHTML(const QString& texto);

// Width in a workbook of a grid column (pixels): 0.18 per pixel, at most 40.
int AnchoEnExcel(int pixeles);

inline const QString kSeleccioneArchivo = QStringLiteral("Seleccione un Nombre de Archivo");
