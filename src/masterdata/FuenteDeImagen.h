#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A device that takes pictures (a scanner, a camera): the photo of the
// employee window comes from one of these.
class FuenteDeImagen {
public:
    enum class Resultado {
        Imagen,          // `imagen` holds the picture
        Archivo,         // the device left the picture in `archivo`
        NoLista,         // off, unplugged or not answering: worth a retry
        NoSePuedeAbrir,  // the named source cannot be opened
        Cancelada,
    };
    struct Adquisicion {
        Resultado resultado = Resultado::Cancelada;
        QImage imagen;
        QString archivo;
        QString error;  // the device's own words, when it gave any
    };

    virtual ~FuenteDeImagen() = default;
    // Names of the sources found, in the device's order.
    virtual QStringList fuentes() = 0;
    // One picture from the named source.
    virtual Adquisicion adquiere(const QString& fuente) = 0;
};

// The scanners and cameras SANE reaches.
std::unique_ptr<FuenteDeImagen> creaFuenteSane();

// The source new employee windows use (SANE unless a test sets another);
// an empty function restores SANE.
using FabricaDeFuenteDeImagen = std::function<std::unique_ptr<FuenteDeImagen>()>;
void fijaFabricaDeFuenteDeImagen(FabricaDeFuenteDeImagen fabrica);
std::unique_ptr<FuenteDeImagen> creaFuenteDeImagen();
