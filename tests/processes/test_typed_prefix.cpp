// A typed "%" or "_" is a wildcard in every search that matches the start of
// a value: the trucking master search, the process search and the sibling
// pickers find what the registration searches would; a typed prefix still
// reads through the column's prefix index, the text before a wildcard
// bounding the range.
#include "support/ModuleTest.h"

#include "platform/db/Query.h"
#include "processes/RefIrma.h"
#include "processes/U_ReservaPre.h"
#include "trucking/U_TruckPre.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum class Busca { Master, Processo, Irma };

class TypedPrefixTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        int codigo = 0;
        for (const QString& ref : {u"AB-X12"_s, u"AB12"_s, u"ABX"_s, u"XAB12"_s, u"A%B"_s}) {
            ++codigo;
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster) VALUES (:c, 'truck', :r)"_s,
                        {{u"c"_s, codigo}, {u"r"_s, ref}});
            // The supplier's reference is a column without a prefix index.
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_FornRef) "
                        u"VALUES (:c, 'serv', :r, :r)"_s,
                        {{u"c"_s, codigo}, {u"r"_s, ref}});
            conn().exec(u"INSERT INTO Reserva (Re_Codigo, Re_Numero) VALUES (:c, :r)"_s,
                        {{u"c"_s, codigo}, {u"r"_s, ref}});
        }
    }

    // The references found, in order, and whether the statement read
    // through the prefix index.
    QStringList busca(Busca b, int opcao, const QString& valor, bool* indice)
    {
        db::Query q(&conn());
        QString coluna;
        switch (b) {
        case Busca::Master: {
            PesquisaMaster p;
            p.opcao = opcao;
            p.valor = valor;
            MontaPesquisaMaster(q, p);
            coluna = u"Mat_RefMaster"_s;
            break;
        }
        case Busca::Processo: {
            PesquisaServico p;
            p.opcao = opcao;
            p.valor = valor;
            p.tipo = u"serv"_s;
            MontaPesquisaServico(q, p);
            coluna = u"Sv_Referencia"_s;
            break;
        }
        case Busca::Irma: {
            irma::Pesquisa p;
            p.programa = irma::Programa::Exportacao;
            p.pai = u"serv"_s;
            p.filtro = opcao;
            p.valor = valor;
            irma::MontaPesquisa(q, p);
            coluna = u"Re_Numero"_s;
            break;
        }
        }
        *indice = q.SQL.join(u'\n').contains(u"COLLATE"_s);
        q.open();
        QStringList refs;
        for (q.first(); !q.eof(); q.next())
            refs << q.fieldByName(coluna).asString();
        refs.sort();
        return refs;
    }
};

TEST_F(TypedPrefixTest, AWildcardIsAWildcardAndATypedPrefixUsesTheIndex)
{
    const struct {
        Busca busca;
        int opcao;
        const char* valor;
        QStringList refs;
        bool indice;
    } casos[] = {
        {Busca::Master, 0, "AB%12", {u"AB-X12"_s, u"AB12"_s}, true},
        {Busca::Master, 0, "ab", {u"AB-X12"_s, u"AB12"_s, u"ABX"_s}, true},
        {Busca::Master, 0, "AB_X", {u"AB-X12"_s}, true},
        {Busca::Master, 0, "%12", {u"AB-X12"_s, u"AB12"_s, u"XAB12"_s}, false},
        {Busca::Master, 0, "A%B", {u"A%B"_s, u"AB-X12"_s, u"AB12"_s, u"ABX"_s}, true},
        {Busca::Processo, 0, "AB%12", {u"AB-X12"_s, u"AB12"_s}, true},
        {Busca::Processo, 0, "ab", {u"AB-X12"_s, u"AB12"_s, u"ABX"_s}, true},
        {Busca::Processo, 0, "%12", {u"AB-X12"_s, u"AB12"_s, u"XAB12"_s}, false},
        {Busca::Processo, 7, "AB%12", {u"AB-X12"_s, u"AB12"_s}, false}, // no index on the column
        {Busca::Processo, 7, "AB_X", {u"AB-X12"_s}, false},
        {Busca::Irma, 8, "AB%12", {u"AB-X12"_s, u"AB12"_s}, true},
        {Busca::Irma, 8, "ab", {u"AB-X12"_s, u"AB12"_s, u"ABX"_s}, true},
        {Busca::Irma, 8, "_B%2", {u"AB-X12"_s, u"AB12"_s}, false},
        {Busca::Irma, 8, "XAB", {u"XAB12"_s}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(int(c.busca)) + " " + std::to_string(c.opcao) + " " + c.valor);
        bool indice = false;
        EXPECT_EQ(busca(c.busca, c.opcao, QString::fromUtf8(c.valor), &indice), c.refs);
        EXPECT_EQ(indice, c.indice);
    }
}

} // namespace
