/*
 * Sizes top-level windows to fit the available area of their screen and centres them there.
 */
#include "ui/Pantalla.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize medidaEnPantalla(const QSize& deseada, const QRect& disponible)
{
    // An invalid rectangle, as when no screen is known, leaves the wanted size unchanged.
    if (!disponible.isValid())
        return deseada;
    // Each side is clipped on its own: 1200x900 in a room of 1280x680 gives 1200x680.
    return deseada.boundedTo(disponible.size());
}

void ajustaALaPantalla(QWidget& ventana, const QSize& deseada)
{
    const QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect();
    // The frame (title bar, borders) comes on top of the client size.
    const QSize marco = ventana.frameGeometry().size() - ventana.geometry().size();
    // With a 30-pixel title bar and a room 680 high, the client area may be at most 650 high.
    const QSize medida = medidaEnPantalla(deseada, disponible.adjusted(0, 0, -marco.width(), -marco.height()));
    ventana.resize(medida);
    if (disponible.isValid()) {
        QRect r(QPoint(), medida);
        r.moveCenter(disponible.center());
        // Clamped so a window larger than the room never starts left of it or above it.
        ventana.move(r.topLeft().x() < disponible.left() ? disponible.left() : r.left(),
                     r.top() < disponible.top() ? disponible.top() : r.top());
    }
}
