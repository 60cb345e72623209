#include "ui/Formatos.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Spanish names kept here rather than asked of the machine, which may not
// have a Spanish locale at all.
const std::array<QString, 7> nombresDia = {
    QStringLiteral("lunes"),  QStringLiteral("martes"), QStringLiteral("miércoles"),
    QStringLiteral("jueves"), QStringLiteral("viernes"), QStringLiteral("sábado"),
    QStringLiteral("domingo"),
};

const std::array<QString, 12> nombresMes = {
    QStringLiteral("enero"),      QStringLiteral("febrero"), QStringLiteral("marzo"),
    QStringLiteral("abril"),      QStringLiteral("mayo"),    QStringLiteral("junio"),
    QStringLiteral("julio"),      QStringLiteral("agosto"),  QStringLiteral("septiembre"),
    QStringLiteral("octubre"),    QStringLiteral("noviembre"), QStringLiteral("diciembre"),
};

// Digits of the integer part grouped by thousands with ",".
QString agrupa(const QString& digitos)
{
    QString resultado;
    resultado.reserve(digitos.size() + digitos.size() / 3);
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            resultado.append(u',');
        resultado.append(digitos[i]);
    }
    return resultado;
}

// Joins sign, grouped integer part and fraction; a result that is all
// zeros loses its sign ("-0.00" would only confuse).
QString compone(bool negativo, const QString& entero, const QString& fraccion)
{
    const auto esCero = [](QChar c) { return c == u'0'; };
    const bool cero = std::all_of(entero.begin(), entero.end(), esCero)
                      && std::all_of(fraccion.begin(), fraccion.end(), esCero);
    QString resultado = (negativo && !cero) ? QStringLiteral("-") : QString();
    resultado += agrupa(entero);
    if (!fraccion.isEmpty())
        resultado += u'.' + fraccion;
    return resultado;
}

}  // namespace

QString formatoFecha(const QDate& fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatoHora(const QTime& hora)
{
    return hora.toString(QStringLiteral("HH:mm"));
}

QString formatoHoraLarga(const QTime& hora)
{
    return hora.toString(QStringLiteral("HH:mm:ss"));
}

QString formatoFechaHora(const QDateTime& fechaHora)
{
    return fechaHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString formatoNumero(double valor, int decimales)
{
    if (!qIsFinite(valor))
        return QString::number(valor);
    // QString::number ignores the locale: always "." and no grouping.
    const QString texto = QString::number(std::abs(valor), 'f', qMax(decimales, 0));
    const qsizetype punto = texto.indexOf(u'.');
    return compone(valor < 0, punto < 0 ? texto : texto.left(punto),
                   punto < 0 ? QString() : texto.mid(punto + 1));
}

QString formatoNumero(qint64 sinEscala, int escala, int decimales)
{
    escala = qMax(escala, 0);
    decimales = qMax(decimales, 0);
    const bool negativo = sinEscala < 0;
    // Unsigned so the most negative value has a magnitude too.
    const quint64 magnitud = negativo ? 0u - quint64(sinEscala) : quint64(sinEscala);

    QString digitos = QString::number(magnitud);
    if (digitos.size() <= escala)
        digitos = QString(escala + 1 - digitos.size(), u'0') + digitos;
    QString entero = digitos.left(digitos.size() - escala);
    QString fraccion = digitos.right(escala);

    if (decimales >= escala) {
        fraccion += QString(decimales - escala, u'0');
    } else {
        // Half away from zero on the magnitude: only the first dropped digit matters.
        const bool subir = fraccion[decimales] >= u'5';
        fraccion.truncate(decimales);
        if (subir) {
            QString conservados = entero + fraccion;
            qsizetype i = conservados.size() - 1;
            while (i >= 0 && conservados[i] == u'9')
                conservados[i--] = u'0';
            if (i >= 0)
                conservados[i] = QChar(conservados[i].unicode() + 1);
            else
                conservados.prepend(u'1');
            entero = conservados.left(conservados.size() - decimales);
            fraccion = conservados.right(decimales);
        }
    }
    return compone(negativo, entero, fraccion);
}

QDate leeFecha(const QString& texto)
{
    // "d" and "M" also take two digits, so "16/12/2026" and "1/2/2026" both read.
    return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
}

QTime leeHora(const QString& texto)
{
    const QString t = texto.trimmed();
    const QTime conSegundos = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    return conSegundos.isValid() ? conSegundos : QTime::fromString(t, QStringLiteral("H:mm"));
}

QString fechaLarga(const QDate& fecha)
{
    if (!fecha.isValid())
        return QString();
    return nombresDia[fecha.dayOfWeek() - 1] + QStringLiteral(", ") + QString::number(fecha.day())
           + QStringLiteral(" de ") + nombresMes[fecha.month() - 1] + QStringLiteral(" de ")
           + QString::number(fecha.year());
}

void fijaLocale()
{
    // Spanish (Mexico) from Qt's own locale data, not the machine's: Spanish
    // names in calendars, and it already groups with "," and uses "." for decimals.
    QLocale locale(QLocale::Spanish, QLocale::Mexico);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(locale);
    instalaTraduccionesQt();
}

bool instalaTraduccionesQt()
{
    static QTranslator* instalado = nullptr;
    if (instalado)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto traductor = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!traductor->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(traductor.get());
    instalado = traductor.release();
    return true;
}
