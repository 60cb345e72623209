#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The size a window asks for, cut down to the room the screen leaves it
// (task bars and docks excluded), and placed inside that room.
QSize medidaEnPantalla(const QSize& deseada, const QRect& disponible);

// Sizes a top-level window to `deseada` or to its screen's available area,
// whichever is smaller, and centres it there.
void ajustaALaPantalla(QWidget& ventana, const QSize& deseada);
