/*
 * Checks that parseaParametros turns named :markers into positional ? placeholders only in plain
 * SQL text. Quoted strings, doubled quotes, quoted identifiers, q'{…}' literals, line and block
 * comments, numeric :1 and an unterminated string are all left as they are. Each marker rewritten
 * is reported in posiciones in the order it appears, while nombres keeps each name once, compared
 * without case.
 */
#include "db/ParametrosSql.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* sql;
    const char* esperado;
    // One entry per ? in the rewritten text, in order, so Valor and valor are two entries even
    // though they differ only in case.
    QStringList posiciones;
};

TEST(ParametrosSql, reemplazaSoloMarcadoresFueraDeTextosYComentarios)
{
    const Caso casos[] = {
        {"Select * From T Where A = :A", "Select * From T Where A = ?", {"A"}},
        {"Update T Set B = :Valor Where A = :Clave And C = :valor",
         "Update T Set B = ? Where A = ? And C = ?", {"Valor", "Clave", "valor"}},
        {"Select ':No' From T Where A = :Si", "Select ':No' From T Where A = ?", {"Si"}},
        {"Select 'It''s :No' From T", "Select 'It''s :No' From T", {}},
        {"Select \"Col:No\" From T", "Select \"Col:No\" From T", {}},
        {"Select 1 -- :No\nFrom T Where A=:A1", "Select 1 -- :No\nFrom T Where A=?", {"A1"}},
        {"Select /* :No */ 1 From T Where A=:_a$", "Select /* :No */ 1 From T Where A=?", {"_a$"}},
        {"Select q'{:No}' From T Where A = :A", "Select q'{:No}' From T Where A = ?", {"A"}},
        {"Select 1 From T Where A = :1", "Select 1 From T Where A = :1", {}},
        {"Select 'sin cerrar :No", "Select 'sin cerrar :No", {}},
    };
    for (const Caso& c : casos) {
        const SqlPosicional r = parseaParametros(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.sql, QString::fromUtf8(c.esperado)) << c.sql;
        EXPECT_EQ(r.posiciones, c.posiciones) << c.sql;
    }
}

TEST(ParametrosSql, elMismoNombreSeListaUnaVezSinImportarMayusculas)
{
    // b/B and A/a each count as one name, and the first spelling seen is the one kept: nombres is
    // {b, A}, while posiciones still holds all four markers.
    const SqlPosicional r = parseaParametros(QStringLiteral("Select :b, :A, :B, :a From T"));
    EXPECT_EQ(r.nombres, (QStringList{"b", "A"}));
    EXPECT_EQ(r.posiciones.size(), 4);
}

} // namespace
