// Punch-file lines and the engine's message texts, without a database.

#include "attendance/MensajeDelMotor.h"
#include "attendance/RegistroDeChecadas.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// One table row: the line, whether it must parse, and the key, terminal and instant expected when
// it does.
struct CasoDeLinea {
    const char* nombre;
    QString linea;
    bool valida;
    int empleado;
    int terminal;
    QDateTime hora;
};

// Shorthand for instante, taking year, month, day, hour, minute and second in that order.
QDateTime en(int a, int m, int d, int h, int mi, int s)
{
    return instante(QDate(a, m, d), QTime(h, mi, s));
}

TEST(LineaDeChecada, columnasFijas)
{
    // The first case traced: key 123 and terminal 5, then the fourteen digits 01032024083000 read
    // as ddmmaaaahhnnss give 1 March 2024 08:30:00. The "terminal 0" case, which lacks the
    // trailing 1, reaches the same instant.
    const QDateTime marzo = en(2024, 3, 1, 8, 30, 0);
    const CasoDeLinea casos[] = {
        {"la del reporte de checadas", QStringLiteral("            123    5010320240830001"), true, 123, 5, marzo},
        {"ceros a la izquierda", QStringLiteral("000000000000123    5010320240830001"), true, 123, 5, marzo},
        {"terminal negativa de una checada manual", QStringLiteral("            123   -5010320240830001"), true, 123, -5,
         marzo},
        {"terminal 0", QStringLiteral("            123    001032024083000"), true, 123, 0, marzo},
        {"texto después del carácter 14", QStringLiteral("            123    5  01032024083000 reloj de planta"), true,
         123, 5, marzo},
        {"tabuladores alrededor", QStringLiteral("\t\t\t\t\t\t\t\t\t\t\t\t123\t\t\t\t5\t01032024083000\t"), true, 123, 5,
         marzo},
        {"el último segundo del año", QStringLiteral("              7    1311220232359591"), true, 7, 1,
         en(2023, 12, 31, 23, 59, 59)},
        {"29 de febrero de un año bisiesto", QStringLiteral("              7    1290220240000001"), true, 7, 1,
         en(2024, 2, 29, 0, 0, 0)},
        {"31 de febrero", QStringLiteral("            123    5310220240830001"), false, 0, 0, {}},
        {"29 de febrero de un año común", QStringLiteral("            123    5290220230830001"), false, 0, 0, {}},
        {"hora 24", QStringLiteral("            123    5010320242400001"), false, 0, 0, {}},
        {"minuto 60", QStringLiteral("            123    5010320240860001"), false, 0, 0, {}},
        {"segundo 60", QStringLiteral("            123    5010320240830601"), false, 0, 0, {}},
        {"menos de 14 dígitos", QStringLiteral("            123    50103202408300"), false, 0, 0, {}},
        {"un blanco entre los dígitos", QStringLiteral("            123    501032024 0830001"), false, 0, 0, {}},
        {"terminal vacía", QStringLiteral("            123     01032024083000"), false, 0, 0, {}},
        {"terminal con letras", QStringLiteral("            123  T5 01032024083000"), false, 0, 0, {}},
        {"clave 0", QStringLiteral("              0    501032024083000"), false, 0, 0, {}},
        {"clave negativa", QStringLiteral("             -3    501032024083000"), false, 0, 0, {}},
        {"clave abc", QStringLiteral("            abc    501032024083000"), false, 0, 0, {}},
        {"clave vacía", QStringLiteral("                   501032024083000"), false, 0, 0, {}},
        {"clave que no cabe en un entero", QStringLiteral("    99999999999    501032024083000"), false, 0, 0, {}},
        {"en blanco", QStringLiteral("   \t  "), false, 0, 0, {}},
        {"vacía", QString(), false, 0, 0, {}},
        {"corta", QStringLiteral("123"), false, 0, 0, {}},
    };
    // Each case is parsed on its own. The leap-day pair shows 29 February passing in 2024 and
    // failing in 2023. Hour 24, minute 60 and second 60 are all refused, as is a key too large for
    // an int.
    for (const CasoDeLinea& c : casos) {
        const LineaDeChecada l = LeeLineaDeChecada(c.linea);
        EXPECT_EQ(l.valida, c.valida) << c.nombre;
        // A reason is given exactly when the line is invalid.
        EXPECT_EQ(l.motivo.isEmpty(), c.valida) << c.nombre;
        // The fields of a rejected line are not compared.
        if (!c.valida)
            continue;
        EXPECT_EQ(l.empleado, c.empleado) << c.nombre;
        EXPECT_EQ(l.terminal, c.terminal) << c.nombre;
        EXPECT_EQ(l.hora, c.hora) << c.nombre;
    }
}

TEST(LineaDeChecada, motivoDeCadaCampo)
{
    // Each field has its own reason, so an empty line, a bad key, an empty terminal and an
    // impossible date yield four different texts.
    EXPECT_EQ(LeeLineaDeChecada(QStringLiteral("            abc    501032024083000")).motivo,
              QStringLiteral("la clave del empleado no es un número mayor que 0"));
    EXPECT_EQ(LeeLineaDeChecada(QStringLiteral("            123     01032024083000")).motivo,
              QStringLiteral("el número de terminal no es un número"));
    EXPECT_EQ(LeeLineaDeChecada(QStringLiteral("            123    5310220240830001")).motivo,
              QStringLiteral("la fecha y hora no es válida (ddmmaaaahhnnss)"));
    EXPECT_EQ(LeeLineaDeChecada(QString()).motivo, QStringLiteral("línea en blanco"));
}

TEST(LineaDeChecada, terminalQueRecibeElMotor)
{
    // The engine gets the terminal as a negative station. Positive file terminals are negated,
    // negative ones are kept, and 0 becomes -1000; these are the stations seen in the import
    // test's stored rows.
    EXPECT_EQ(EstacionDeArchivo(5), -5);
    EXPECT_EQ(EstacionDeArchivo(-5), -5);  // a manual punch exported and read again stays -5
    EXPECT_EQ(EstacionDeArchivo(0), -1000);
    EXPECT_EQ(EstacionDeArchivo(99999), -99999);
}

TEST(ArchivoDeChecadas, finesDeLineaYCodificaciones)
{
    const QStringList dos = {QStringLiteral("a"), QStringLiteral("b")};
    const struct {
        const char* nombre;
        QByteArray bytes;
        QStringList lineas;
    } casos[] = {
        {"CR LF", QByteArray("a\r\nb\r\n"), dos},
        {"LF", QByteArray("a\nb\n"), dos},
        {"CR solo", QByteArray("a\rb\r"), dos},
        {"última línea sin fin", QByteArray("a\r\nb"), dos},
        {"Ctrl-Z al final", QByteArray("a\r\nb\r\n\x1A"), dos},
        {"Ctrl-Z tras la última línea sin fin", QByteArray("a\r\nb\x1A"), dos},
        {"líneas vacías en medio cuentan", QByteArray("a\r\n\r\n\nb"), {QStringLiteral("a"), QString(), QString(), QStringLiteral("b")}},
        {"marca UTF-8", QByteArray("\xEF\xBB\xBF" "a\r\nb\r\n"), dos},
        {"UTF-16 LE", QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0\r\0\n\0", 14), dos},
        {"UTF-16 BE", QByteArray("\xFE\xFF" "\0a\0\n\0b", 8), dos},
        {"un byte, una columna", QByteArray("\xF1\xE1z"), {QStringLiteral("ñáz")}},
        {"vacío", QByteArray(), {}},
        {"sólo un fin de línea", QByteArray("\r\n"), {QString()}},
    };
    // CR LF, LF and a lone CR each end a line. A last line without an end still counts, and a
    // final Ctrl-Z byte is dropped. Empty lines in between stay as empty strings, so line numbers
    // match the file. A byte order mark selects UTF-8 or UTF-16 in either byte order; without one,
    // each byte becomes one character, as in Latin-1. The UTF-16 literals carry explicit lengths
    // because their zero bytes would end a plain C string.
    for (const auto& c : casos)
        EXPECT_EQ(LineasDelArchivo(c.bytes), c.lineas) << c.nombre;
}

TEST(MensajeDelMotor, textosConNumeros)
{
    // The second number fills in minute counts and the third the count of late arrivals, as the
    // expected texts show.
    EXPECT_EQ(TextoDelMensaje(0, 0, 0), QStringLiteral("¡Su horario no esta definido!"));
    EXPECT_EQ(TextoDelMensaje(3, 95, 2), QStringLiteral("Salida con Horario Abierto, estancia: 95 minutos"));
    EXPECT_EQ(TextoDelMensaje(21, 240, 0),
              QStringLiteral("Entrada en día no hábil, su estancia debe ser de al menos 240 minutos"));
    EXPECT_EQ(TextoDelMensaje(24, 95, 3), QStringLiteral("¡¡ 3 RETARDOS ES FALTA !!"));
    EXPECT_EQ(TextoDelMensaje(31, 0, 2), QStringLiteral("Entrada tarde. Tienes 2 retardos en la quincena."));
    EXPECT_EQ(TextoDelMensaje(101, 0, 0), QStringLiteral("Fin Receso"));
    // Codes without a text, negative ones included, give "?".
    for (int desconocido : {43, 99, 102, 150, -1})
        EXPECT_EQ(TextoDelMensaje(desconocido, 0, 0), QStringLiteral("?")) << desconocido;
}

} // namespace
