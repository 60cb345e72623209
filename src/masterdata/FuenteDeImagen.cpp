/*
 * Supplies the picture sources for the employee photo. A factory held in a function-local static
 * decides what creaFuenteDeImagen returns, and SANE is used when no factory is set. The SANE
 * source starts the library in its constructor and ends it in its destructor. fuentes lists the
 * device names. adquiere opens the named device, reads frames until the last one and closes it. A
 * frame is either a whole RGB, grey or black-and-white image, or one of three red, green and blue
 * passes that are merged afterwards. Every SANE failure becomes a Resultado carrying the library's
 * status text.
 */
#include "masterdata/FuenteDeImagen.h"

#include <QByteArray>

#include <sane/sane.h>

#include <cstring>
#include <vector>

namespace {

// A function-local static, so it exists on first use; it stays an empty function until
// fijaFabricaDeFuenteDeImagen sets it.
FabricaDeFuenteDeImagen& fabrica()
{
    static FabricaDeFuenteDeImagen f;
    return f;
}

QString textoDe(SANE_Status s)
{
    return QString::fromLocal8Bit(sane_strstatus(s));
}

// SANE is initialised once per source object and released with it.
class FuenteSane : public FuenteDeImagen {
public:
    FuenteSane()
    {
        SANE_Int version = 0;
        // If initialisation fails, later calls return no sources or NoSePuedeAbrir and never touch
        // the library; the version number is not used.
        iniciada_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~FuenteSane() override
    {
        if (iniciada_)
            sane_exit();
    }

    QStringList fuentes() override
    {
        QStringList r;
        if (!iniciada_)
            return r;
        const SANE_Device** lista = nullptr;
        // SANE_FALSE asks for network devices as well as local ones; the list ends with a null
        // pointer.
        if (sane_get_devices(&lista, SANE_FALSE) != SANE_STATUS_GOOD || !lista)
            return r;
        for (int i = 0; lista[i]; ++i)
            r << QString::fromLocal8Bit(lista[i]->name);
        return r;
    }

    Adquisicion adquiere(const QString& fuente) override
    {
        Adquisicion a;
        if (!iniciada_) {
            a.resultado = Resultado::NoSePuedeAbrir;
            return a;
        }
        SANE_Handle h = nullptr;
        // The bytes are kept in a named variable so constData stays valid for the whole sane_open
        // call.
        const QByteArray nombre = fuente.toLocal8Bit();
        SANE_Status s = sane_open(nombre.constData(), &h);
        if (s != SANE_STATUS_GOOD) {
            a.resultado = Resultado::NoSePuedeAbrir;
            a.error = textoDe(s);
            return a;
        }
        // lee has already cancelled the scan on every path, so the handle is closed whatever the
        // outcome.
        a = lee(h);
        sane_close(h);
        return a;
    }

private:
    // These statuses mean the device is there but not ready, so the caller gets NoLista and may
    // retry.
    static bool noLista(SANE_Status s)
    {
        return s == SANE_STATUS_DEVICE_BUSY || s == SANE_STATUS_IO_ERROR || s == SANE_STATUS_NO_DOCS ||
               s == SANE_STATUS_JAMMED || s == SANE_STATUS_COVER_OPEN;
    }

    // Cancels the scan, then maps the status: cancelled gives Cancelada, not-ready gives NoLista,
    // and anything else gives NoSePuedeAbrir.
    static Adquisicion falla(SANE_Handle h, SANE_Status s)
    {
        sane_cancel(h);
        Adquisicion a;
        a.resultado = s == SANE_STATUS_CANCELLED ? Resultado::Cancelada
                      : noLista(s)               ? Resultado::NoLista
                                                 : Resultado::NoSePuedeAbrir;
        a.error = textoDe(s);
        return a;
    }

    // One frame (or the three frames of a three-pass colour scanner).
    static Adquisicion lee(SANE_Handle h)
    {
        QImage imagen;
        std::vector<QByteArray> canales;  // red, green, blue of a three-pass scan
        SANE_Parameters p{};
        // Each pass of this loop is one frame: start, read its parameters, then read until EOF. A
        // one-frame scan leaves after the first pass because last_frame is set.
        for (;;) {
            SANE_Status s = sane_start(h);
            if (s != SANE_STATUS_GOOD)
                return falla(h, s);
            s = sane_get_parameters(h, &p);
            if (s != SANE_STATUS_GOOD)
                return falla(h, s);
            QByteArray datos;
            SANE_Byte buffer[32768];
            for (;;) {
                SANE_Int leidos = 0;
                s = sane_read(h, buffer, sizeof buffer, &leidos);
                if (s == SANE_STATUS_EOF)
                    break;
                if (s != SANE_STATUS_GOOD)
                    return falla(h, s);
                datos.append(reinterpret_cast<const char*>(buffer), leidos);
            }
            // Colour passes are only stored. The image is built when the last frame arrives and
            // exactly three have been collected; otherwise it stays null.
            if (p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE) {
                canales.push_back(datos);
                if (p.last_frame && canales.size() == 3)
                    imagen = desdeCanales(p, canales);
            } else {
                imagen = desdeMarco(p, datos);
            }
            if (p.last_frame)
                break;
        }
        sane_cancel(h);
        Adquisicion a;
        // A null image comes from an unhandled format or depth, or from data shorter than the
        // stated rows.
        if (imagen.isNull()) {
            a.resultado = Resultado::NoSePuedeAbrir;
            a.error = QStringLiteral("Formato de imagen no soportado");
            return a;
        }
        a.resultado = Resultado::Imagen;
        a.imagen = imagen;
        return a;
    }

    // Uses lines when the device gives it. Otherwise the height comes from the byte count: 30000
    // bytes at 300 per line gives 100 rows, and a partial last row is dropped by the integer
    // division.
    static int alto(const SANE_Parameters& p, qsizetype bytes)
    {
        if (p.lines > 0)
            return p.lines;
        return p.bytes_per_line > 0 ? static_cast<int>(bytes / p.bytes_per_line) : 0;
    }

    static QImage desdeMarco(const SANE_Parameters& p, const QByteArray& datos)
    {
        const int w = p.pixels_per_line;
        const int hgt = alto(p, datos.size());
        // Rejects data shorter than bytes_per_line × height, so every row pointer below stays
        // inside datos.
        if (w <= 0 || hgt <= 0 || datos.size() < qsizetype(p.bytes_per_line) * hgt)
            return {};
        const auto* b = reinterpret_cast<const uchar*>(datos.constData());
        QImage img(w, hgt, QImage::Format_RGB32);
        for (int y = 0; y < hgt; ++y) {
            const uchar* linea = b + qsizetype(y) * p.bytes_per_line;
            auto* destino = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (p.format == SANE_FRAME_RGB) {
                    // A 16-bit sample takes two bytes, so an RGB pixel spans 6 bytes; only the
                    // second byte of each sample is kept.
                    const int paso = p.depth == 16 ? 6 : 3;
                    const uchar* px = linea + qsizetype(x) * paso;
                    destino[x] = p.depth == 16 ? qRgb(px[1], px[3], px[5]) : qRgb(px[0], px[1], px[2]);
                } else if (p.depth == 1) {
                    // Eight pixels per byte, most significant bit first, and a set bit is black: x
                    // = 10 reads bit 5 of byte 1.
                    const bool negro = (linea[x / 8] >> (7 - x % 8)) & 1;
                    destino[x] = negro ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                } else {
                    const uchar g = p.depth == 16 ? linea[2 * x + 1] : linea[x];
                    destino[x] = qRgb(g, g, g);
                }
            }
        }
        return img;
    }

    static QImage desdeCanales(const SANE_Parameters& p, const std::vector<QByteArray>& c)
    {
        const int w = p.pixels_per_line;
        const int hgt = alto(p, c[0].size());
        // Three-pass scans are only handled at depth 8. The height comes from the first channel,
        // and each channel must hold every row.
        if (p.depth != 8 || w <= 0 || hgt <= 0)
            return {};
        for (const QByteArray& canal : c)
            if (canal.size() < qsizetype(p.bytes_per_line) * hgt)
                return {};
        QImage img(w, hgt, QImage::Format_RGB32);
        for (int y = 0; y < hgt; ++y) {
            auto* destino = reinterpret_cast<QRgb*>(img.scanLine(y));
            const qsizetype base = qsizetype(y) * p.bytes_per_line;
            for (int x = 0; x < w; ++x)
                destino[x] = qRgb(uchar(c[0][base + x]), uchar(c[1][base + x]), uchar(c[2][base + x]));
        }
        return img;
    }

    bool iniciada_ = false;
};

} // namespace

std::unique_ptr<FuenteDeImagen> creaFuenteSane()
{
    return std::make_unique<FuenteSane>();
}

void fijaFabricaDeFuenteDeImagen(FabricaDeFuenteDeImagen f)
{
    // Later calls to creaFuenteDeImagen use the new factory; sources already created keep working
    // as they are.
    fabrica() = std::move(f);
}

std::unique_ptr<FuenteDeImagen> creaFuenteDeImagen()
{
    // An empty std::function tests false, so SANE is used.
    return fabrica() ? fabrica()() : creaFuenteSane();
}
