// The advances of a process: the checks of a new advance in their order, the
// free balance in cents, the deposit posted through the bank entry in the
// advance's own unit, the cheque question, the totals, and the refusals
// while a new advance is pending; on both engines.
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "billing/U_AdicionalAdianta.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "bank/U_LancaBanco.h"
#include "support/Banco.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "session/U_Constantes.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testsupport::ModuleTest;

namespace {

constexpr int kServ = 20;

class AdiantaTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(11, 12, 13)));
        ts.session().constantes().ENome = u"MARIA"_s;
        for (const auto& [c, s, local] : {std::tuple{1, "USD", false}, std::tuple{2, "R$", true}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (:c, :s, :l, :i)"_s,
                        {{u"c"_s, c}, {u"s"_s, QString::fromUtf8(s)}, {u"l"_s, local}, {u"i"_s, false}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia) VALUES (20, '26/00012-S')"_s);
        conn().exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Nome, Bc_Porto, Bc_Inativo) VALUES (5, 'BANCO AZUL', :p, :f)"_s,
                    {{u"p"_s, ts.session().constantes().EFilialCod.toInt()}, {u"f"_s, false}});
    }

    // Keys far above those the generator draws.
    void livre(int codigo, double valor, int cobra = 0)
    {
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, "
                    u"Adt_ValorReais, Adt_CodCobra) "
                    "VALUES (:c, 20, :v, :k)"_s,
                    {{u"c"_s, codigo}, {u"v"_s, valor}, {u"k"_s, cobra}});
    }

    // The advances opened as the callers open them, `passo` run on the screen.
    template <class F> void naTela(F passo)
    {
        ts.screens().add<TF_AdicionalAdianta>([&](TF_AdicionalAdianta& f) {
            passo(f);
            return 0;
        });
        AbreAdiantamentos(nullptr, kServ, u"26/00012-S"_s, u"ACME"_s);
        EXPECT_FALSE(q().active());
    }

    db::Query& q()
    {
        return ts.session().serv().qyAdianta;
    }

    // A new advance: deposit item (-1 none), value, currency, rate.
    void preenche(TF_AdicionalAdianta& f, int deposito, double valor, int moeda, double taxa = 0)
    {
        f.SB_Incluir->click();
        if (deposito >= 0)
            f.DBRG_DepCC->item(deposito)->click();
        q().fieldByName(u"Adt_ValorOrig"_s).setAsFloat(valor);
        if (moeda)
            q().fieldByName(u"Adt_Moeda"_s).setAsInteger(moeda);
        if (taxa)
            q().fieldByName(u"Adt_Taxa"_s).setAsFloat(taxa);
    }

    // "Gravar" with every question answered Yes (the recorder's answer when
    // none is queued); the messages shown.
    QStringList grava(TF_AdicionalAdianta& f)
    {
        ts.messages().clear();
        f.SB_Gravar->click();
        return textos();
    }

    QVariant valor(const QString& sql)
    {
        return conn().scalar(sql);
    }
    bool inserindo()
    {
        return q().state() == db::DsState::Insert;
    }

    // The bank entry: `recebido` gets its fields; `posta` chooses the blue
    // bank's account and confirms (the dialog writes the movement), otherwise
    // the dialog is left through "Fechar".
    void respondeBanco(bool posta, QStringList* recebido = nullptr)
    {
        ts.screens().add<TF_LancaBanco>([posta, recebido](TF_LancaBanco& b) {
            if (recebido)
                *recebido = {b.EdValor->text(), b.Edit1->text(),    b.DEdData->text(),
                             b.EdHist->text(),  b.EdCheque->text(), b.EdRef1->text()};
            if (!posta) {
                b.SB_Fechar->click();
                return b.result();
            }
            return testsupport::confirmaBanco(b);
        });
        if (posta)
            testsupport::escolheBanco(ts.screens(), 5);
    }
};

TEST_F(AdiantaTest, TheChecksOfANewAdvanceInTheirOrder)
{
    naTela([&](TF_AdicionalAdianta& f) {
        EXPECT_EQ(f.GB_Total->title(), u"Total  Real"_s);
        struct Caso {
            int deposito;
            double valor;
            int moeda;
            bool semData;
            const char* mensagem;
        };
        const Caso casos[] = {
            {-1, 10, 2, false, "Necessário Dep. em C/C (Sim/Não)"},
            {1, 10, 2, true, "Necessário Data"},
            {1, 0, 2, false, "Necessário Valor Original"},
            {1, 10, 0, false, "Necessário Moeda"},
            {1, 10, 1, false, "Necessário Taxa"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensagem);
            preenche(f, c.deposito, c.valor, c.moeda);
            if (c.semData)
                q().fieldByName(u"Adt_Data"_s).clear();
            ts.messages().clear();
            f.SB_Gravar->click();
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(inserindo());
            f.SB_Cancelar->click();
            EXPECT_FALSE(inserindo());
        }
        EXPECT_EQ(count(conn(), u"S_Adianta"_s), 0);

        // A local advance takes rate 1 whatever was typed; a cheque without
        // bank nor number is asked about once more.
        preenche(f, 1, 250.5, 2, 3);
        EXPECT_EQ(f.DBLookupComboBox1->currentText(), u"R$"_s);
        EXPECT_EQ(grava(f), (QStringList{u"Confirma Detalhes de Pagamento ?"_s, u"Dados válidos, Confirma ?"_s}));
        EXPECT_FALSE(inserindo());
        EXPECT_DOUBLE_EQ(valor(u"SELECT Adt_Taxa from S_Adianta"_s).toDouble(), 1);
        EXPECT_DOUBLE_EQ(valor(u"SELECT Adt_ValorReais from S_Adianta"_s).toDouble(), 250.5);
        EXPECT_EQ(valor(u"SELECT Adt_Usuario from S_Adianta"_s).toString(), u"MARIA"_s);
        EXPECT_EQ(f.pTotal->text(), u"250,50"_s);
        EXPECT_EQ(f.L_Qte->text(), u"(1)"_s);
        EXPECT_TRUE(f.StatusPanel[0]->text().startsWith(u"Alteração:  MARIA - 09/03/2026 - "_s));

        // A foreign one with its rate: the local amount is rate x value.
        preenche(f, 1, 100, 1, 5.5);
        q().fieldByName(u"Adt_Banco"_s).setAsString(u"B"_s);
        q().fieldByName(u"Adt_Cheque"_s).setAsString(u"123"_s);
        EXPECT_EQ(grava(f), QStringList{u"Dados válidos, Confirma ?"_s});
        EXPECT_DOUBLE_EQ(valor(u"SELECT Adt_ValorReais from S_Adianta where Adt_Moeda = 1"_s).toDouble(), 550);
        EXPECT_EQ(f.L_Qte->text(), u"(2)"_s);
    });
}

// Free 100.40 (a consumed advance does not count): a return of 100.60 or
// 100.45 is refused, 100.40 accepted.
TEST_F(AdiantaTest, AReturnTakesAtMostTheFreeBalanceInCents)
{
    livre(901, 100.40);
    livre(902, 1000, 7);
    naTela([&](TF_AdicionalAdianta& f) {
        EXPECT_EQ(f.pTotal->text(), u"1.100,40"_s);
        for (double v : {-100.60, -100.45}) {
            preenche(f, 1, v, 2);
            ts.messages().clear();
            f.SB_Gravar->click();
            EXPECT_EQ(ts.messages().lastText(), u"Valor Incorreto"_s) << v;
            EXPECT_TRUE(inserindo());
            f.SB_Cancelar->click();
        }
        preenche(f, 1, -100.40, 2);
        EXPECT_EQ(grava(f), (QStringList{u"Confirma Detalhes de Pagamento ?"_s, u"Dados válidos, Confirma ?"_s}));
        EXPECT_FALSE(inserindo());
    });
    EXPECT_EQ(count(conn(), u"S_Adianta"_s), 3);
}

// A deposit goes through the bank entry in the advance's unit: cancelled, the
// advance stays unsaved; posted, the bank's name is kept; an advance that
// cannot be written takes the bank movement back.
TEST_F(AdiantaTest, ADepositAndItsBankEntryAreOneUnit)
{
    naTela([&](TF_AdicionalAdianta& f) {
        preenche(f, 0, 300, 2);
        EXPECT_EQ(q().fieldByName(u"Adt_Cheque"_s).asString(), u"DEP C/C"_s);
        QStringList recebido;
        respondeBanco(false, &recebido);
        grava(f);
        EXPECT_EQ(recebido,
                  (QStringList{u"300"_s, u"300,00"_s, u"09/03/2026"_s, u"26/00012-S - Adiantamento Serv"_s,
                               u"DEP C/C"_s, u"ADI26/00012-S"_s}));
        EXPECT_TRUE(inserindo());
        EXPECT_EQ(count(conn(), u"S_Adianta"_s), 0);

        testsupport::injectFault(conn(), u"S_Adianta"_s, u"INSERT"_s);
        respondeBanco(true);
        EXPECT_TRUE(grava(f).value(1).startsWith(testsupport::kServerError));
        testsupport::removeFault(conn(), u"S_Adianta"_s, u"INSERT"_s);
        EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 0);
        EXPECT_EQ(count(conn(), u"S_Adianta"_s), 0);
        if (inserindo())
            f.SB_Cancelar->click();

        preenche(f, 0, 300, 2);
        respondeBanco(true);
        grava(f);
        EXPECT_FALSE(inserindo());
    });
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 1);
    EXPECT_EQ(valor(u"SELECT Adt_Banco from S_Adianta"_s).toString(), u"BANCO AZUL"_s);
    EXPECT_EQ(valor(u"SELECT Adt_DebCC from S_Adianta"_s).toBool(), true);
}

// While a new advance is pending: no movement, no Excel, and closing asks.
// Browsing, Excel writes the advance document.
TEST_F(AdiantaTest, APendingAdvanceRefusesMovementAndExcelAndClosingAsks)
{
    livre(901, 10);
    naTela([&](TF_AdicionalAdianta& f) {
        const QString pasta = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, pasta);
        ts.messages().clear();
        f.SB_Excel->click();
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(QDir(pasta).entryList({u"*.xlsx"_s}, QDir::Files).size(), 1) << "the advance document";
        EXPECT_TRUE(f.SB_Excel->isEnabled());
        ts.messages().clear();
        f.SB_Anterior->click();
        EXPECT_EQ(ts.messages().lastText(), u"Primeiro Registro."_s);

        preenche(f, 1, 5, 2);
        for (QToolButton* b : {f.SB_Proximo, f.SB_Excel}) {
            ts.messages().clear();
            b->click();
            EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s)
                << b->objectName().toStdString();
        }
        EXPECT_FALSE(f.DBGrid1->isEnabled());
        ts.messages().clear();
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_TRUE(inserindo());
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(textos().value(0), u"Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        EXPECT_FALSE(inserindo());
    });
    EXPECT_EQ(count(conn(), u"S_Adianta"_s), 1);
}

} // namespace
