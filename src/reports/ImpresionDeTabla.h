#pragma once

#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"

class QWidget;
class TRejillaDeDatos;

// The plain table print of a grid listing: the page frame with the export
// title, the visible columns' captions under it, one line per row as the
// grid shows it (filter, order and formats), landscape when wide.
Plantilla PlantillaDeTabla(const TRejillaDeDatos& vista, const QString& titulo);
DatosDeReporte DatosDeTabla(TRejillaDeDatos& vista, const QHash<QString, QString>& usuario);

// Prepares the table print and shows it in the preview.
ReportePreparado ImprimeTabla(TRejillaDeDatos& vista, const QString& titulo,
                              const QHash<QString, QString>& usuario, QWidget* padre = nullptr);
