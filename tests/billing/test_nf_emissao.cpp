// The Nota Fiscal of a billing notice, opened as the notice opens it: issued
// on the branch's series with its header, lines and totals, the recipient's
// checks, "Cancelar" and closing, a series held by another user, a save that
// fails on a line, the viewer while issuing and an issued one shown again;
// on both engines.
#include "support/Fault.h"
#include "support/ModuleTest.h"
#include "support/RivalSerie.h"

#include "billing/NFParametro.h"
#include "history/HistoryService.h"
#include "support/HistoryProbe.h"
#include "billing/U_NFFat_EmissaoCobranca.h"
#include "billing/U_NF_Parametro.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "company/U_FilialEscolhe.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "trucking/SerieCTRC.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testsupport::ModuleTest;
using Tela = TF_NFFat_EmissaoCobranca;

namespace {

constexpr int kProcesso = 10;
// Must stay equal to the Cob_Codigo 70 written as a literal in the inserts below. The saved header
// carries this key in NF_CodServico, which is how a notice finds its Nota Fiscal.
constexpr int kCobranca = 70;
// Same number as the literal Cl_Codigo 5 inserted in SetUp and referred to by the process row;
// changing one without the others leaves the notice without its recipient.
constexpr int kCliente = 5;

// Holds the seed data of one process with one notice, and the helpers that drive the screen from a
// script. gtest builds a fresh object and runs SetUp for each test, so a test may alter the rows
// freely. The expected totals further down are worked out from the amounts seeded here, so a
// change to them moves many expectations.
class NFEmissaoTest : public ModuleTest {
protected:
    // The order matters: the base class goes first because `ts` and conn() are used right after
    // it, the rows are inserted next, and posiciona() comes last because it reads them back.
    void SetUp() override
    {
        ModuleTest::SetUp();
        registraTelasNF();
        // A fixed day makes the issue date predictable: the 8 April 2026 set here is later
        // expected in the provisional date columns.
        ts.fixClock(QDateTime(QDate(2026, 4, 8), QTime(10, 20, 30)));
        // This name ends up in NFP_Lock while a series is held and in NF_Usuario on the saved
        // header, so the tests compare both with "ANA".
        ts.session().constantes().ENome = u"ANA"_s;
        ts.grantRights({});
        // The codes are what Cob_Tx*Md refers to: slot 1 of the notice has 1 and its line is
        // expected with USD, slots 3 and 9 have 2 and are expected with R$.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD'), (2, 'R$')"_s);
        // NFP_NumNF starts as NULL on purpose: the first issue must then get number 1.
        // NFP_PortoCod 10 equals the notice's Cob_FilialCod, which makes this the single series of
        // its branch.
        conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF, "
                    "NFP_Serie, NFP_NatOper, NFP_PrestServ) VALUES (1, 10, 'SANTOS', 'NOTAFISCAL', NULL, 'U', "
                    "'SERVICOS', 'TRANSPORTE')"_s);
        // The name, city and other texts carry accents so that the tests can see them dropped:
        // 'AÇOS SÃO JOSÉ' is expected back as "ACOS SAO JOSE". The document has valid check digits
        // and is expected formatted as 11.222.333/0001-81.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Nome, Cl_End, Cl_Bairro, Cl_Cid, Cl_Est, Cl_Cep, Cl_Cgc, "
                    "Cl_Inscricao, Cl_InscrMuni, Cl_PaisNome) VALUES (5, 'AÇOS SÃO JOSÉ', 'RUA DAS FLORES 1', "
                    "'CENTRO', 'SÃO PAULO', 'SP', '01000-000', '11222333000181', '123', '456', 'BRASIL')"_s);
        // Two classes with different accounts, so a line that took the account of the wrong slot
        // would show: slot 1 points at 55 and slot 9 at 58.
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_CtaContabil) VALUES (55, 'FRETE', '3.1.01'), "
                    "(58, 'ESCOLTA', '3.2.09')"_s);
        // The lower case 'truck' is deliberate input: the header is expected to store "Truck" in
        // NF_Tipo.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteCod) "
                    "VALUES (10, 'truck', '26/00010-T', 5)"_s);
        // Slot 1 keeps its fixed name, slot 9 a class the user picked.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1CodClasse, Adc_Tx2Nome, "
                    "Adc_Tx3Nome, Adc_Tx9Nome, Adc_Tx9CodClasse) VALUES (10, 10, 'AGENC. FRETE', 55, 'AD VALOREM', "
                    "'PEDÁGIO', 'ESCOLTA', 58)"_s);
        // Taxed 200 (slot 1) and untaxed 100 (slot 9 at 120, slot 3 at -20),
        // slot 2 at 0; taxes 1 to 5; an advance of 15.
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_Vencimento, "
                    "Cob_Tx1Orig, Cob_Tx1Md, Cob_Tx1Reais, Cob_Tx1Taxa, Cob_Tx1Trib, Cob_Tx2Reais, Cob_Tx2Trib, "
                    "Cob_Tx3Orig, Cob_Tx3Md, Cob_Tx3Reais, Cob_Tx3Taxa, Cob_Tx3Trib, "
                    "Cob_Tx9Orig, Cob_Tx9Md, Cob_Tx9Reais, Cob_Tx9Taxa, Cob_Tx9Trib, "
                    "Cob_SSNome, Cob_SSAliquota, Cob_SSValor, Cob_IRNome, Cob_IRValor, Cob_CSNome, Cob_CSValor, "
                    "Cob_PCNome, Cob_PCValor, Cob_OTNome, Cob_OTValor, Cob_Adianta, Cob_FilialCod, Cob_FilialNome) "
                    "VALUES (70, 10, '26/00010-T - 1', 'Original', :venc, 40, 1, 200, 5, 'True', 0, 'True', "
                    "-20, 2, -20, 1, 'False', 120, 2, 120, 1, 'False', "
                    "'ISS', 2, 1, 'IRRF', 2, 'CSLL', 3, 'PIS', 4, 'OUTROS', 5, 15, 10, 'SANTOS')"_s,
                    {{u"venc"_s, QDate(2026, 5, 10)}});
        // Has to follow the inserts, since the session's queries would otherwise be opened on
        // empty tables.
        posiciona();
    }

    // The rows the notice screen keeps current for its "Nota Fiscal".
    void posiciona()
    {
        // These queries belong to the session and are shared with the screen under test. They keep
        // the rows read at opening, so a test that changes S_Cobranca by SQL after SetUp calls
        // posiciona() again before issuing.
        TDM_Serv& serv = ts.session().serv();
        reopen(serv.qyServ, u"SELECT * from S_Servico where Sv_Codigo = 10"_s);
        reopen(serv.qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = 10"_s);
        reopen(serv.qyCobra, u"SELECT * from S_Cobranca where Cob_CodServico = 10"_s);
    }

    // The notice's "Nota Fiscal" with `script` acting on the screen; the
    // screen is closed through "Fechar" after it.
    void emite(std::function<void(Tela&)> script)
    {
        // The handler is queued first and runs when the screen opens inside EmiteNFCobranca. An
        // ASSERT that fails in `script` returns from the script alone, so "Fechar" is still
        // pressed and the series is not left held by a failed check.
        ts.screens().add<Tela>([script](Tela& f) {
            script(f);
            ui::runGuarded([&] { f.BB_FecharClick(); });
            return 0;
        });
        EmiteNFCobranca(nullptr);
        // Zero pending proves that the screen did open. Without this check a call that opened
        // nothing would skip the script, and its expectations would count as passed.
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    // Calls the click handler directly, so a disabled button does not stop it; several tests rely
    // on that to check that the handler itself refuses. runGuarded turns an exception from the
    // handler into a message, which is how a failed save can be read from ts.messages().
    static void clica(Tela& f, void (Tela::*botao)()) { ui::runGuarded([&] { (f.*botao)(); }); }

    // Reads the row with NFP_Codigo 1, so a second series added by a test does not disturb it. The
    // column name is pasted into the SQL, hence a literal from the caller and not user text.
    QVariant serie(const char* coluna)
    {
        return conn().scalar(u"SELECT "_s + QLatin1String(coluna) + u" FROM NFParametro WHERE NFP_Codigo = 1"_s);
    }
    // There is no WHERE, so the result is well defined only while NFGeral has a single row. With
    // more than one, use nota(), which selects by key.
    QVariant cabecalho(const char* coluna)
    {
        return conn().scalar(u"SELECT "_s + QLatin1String(coluna) + u" FROM NFGeral"_s);
    }
    // Counts the draft lines, which live in tmp_NFDetalhe until a save writes them to NFGeralDet.
    // It goes through conn(), the connection the issuing works on.
    int linhasRascunho()
    {
        return conn().scalar(u"SELECT COUNT(*) FROM tmp_NFDetalhe"_s).toInt();
    }

    // Issues one on the notice and returns its key.
    int emiteUma()
    {
        // No answer is queued for the confirmation of "Gravar": a question without a queued answer
        // is taken as accepted, so the save goes through.
        emite([](Tela& f) {
            clica(f, &Tela::SB_IncluirClick);
            clica(f, &Tela::SB_GravarClick);
        });
        // The highest key is the one just issued even when a cancelled Nota Fiscal is already in
        // the table; this relies on keys that grow.
        return conn().scalar(u"SELECT MAX(NF_Codigo) FROM NFGeral"_s).toInt();
    }
    // The notice's "Nota Fiscal" on an issued one, `script` acting on it.
    void mostra(int codigo, std::function<void(Tela&)> script)
    {
        // Unlike emite(), nothing presses "Fechar" here: the showing ends when the script returns.
        // The handler is queued before MostraNFCobranca, which opens the screen.
        ts.screens().add<Tela>([script](Tela& f) {
            script(f);
            return 0;
        });
        MostraNFCobranca(nullptr, codigo);
        EXPECT_EQ(ts.screens().pending(), 0);
    }
    // Selects by key, so it stays right with several headers. `coluna` goes into the SQL as it is
    // and the key is bound.
    QVariant nota(int codigo, const char* coluna)
    {
        return conn().scalar(u"SELECT "_s + QLatin1String(coluna) + u" FROM NFGeral WHERE NF_Codigo = :c"_s,
                             {{u"c"_s, codigo}});
    }
    // The texts come in the order shown since the last clear, so comparing the whole list also
    // proves that no further message appeared.
    QStringList textos()
    {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t;
    }
    // The official number and date typed, the messages forgotten and the
    // answers of the coming questions queued.
    void digita(Tela& f, const QString& numero, const QString& data, std::initializer_list<int> respostas = {})
    {
        // Writes to the edits only and presses nothing: the caller clicks "Change" afterwards. The
        // answers are queued after the clear, and they are used in the order given, one for each
        // question.
        f.Ed_NrOficial->setText(numero);
        f.Ed_DtOficial->setText(data);
        ts.messages().clear();
        for (int r : respostas)
            ts.messages().answer(r);
    }
    // The unit name is part of the key because ChangeArquivo also identifies rows by Cha_Unit;
    // counting by Cha_CodPai alone could mix in another unit's row with the same number.
    int historicos(int codigo)
    {
        return conn()
            .scalar(u"SELECT COUNT(*) FROM ChangeArquivo WHERE Cha_CodPai = :c AND Cha_Unit = 'U_NFFat_EmissaoCobranca'"_s,
                    {{u"c"_s, codigo}})
            .toInt();
    }
};

// Writes the change-history rows for real while a test lives.
struct HistoricoReal {
    // Owned here so that it lives as long as it is installed; install() is given its address.
    history::Servico servico;
    HistoricoReal() { history::install(&servico); }
    // The destructor body runs before the members are destroyed, so the pointer is taken out while
    // `servico` still exists.
    ~HistoricoReal() { history::install(nullptr); }
};

// Follows one issue from opening to closing. The script checks the buttons and the two line
// queries as the screen passes from idle to issuing to saved; after the screen is closed the
// stored rows are compared with the seed data, and the series is checked for its new number and
// its release.
TEST_F(NFEmissaoTest, AnIssueWritesHeaderLinesAndTheSeriesNumber)
{
    emite([this](Tela& f) {
        EXPECT_EQ(f.windowTitle(), u"Emissão Nota Fiscal"_s);
        EXPECT_EQ(f.EditFilial->text(), u"SANTOS"_s);
        EXPECT_TRUE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        clica(f, &Tela::SB_IncluirClick);
        // "Incluir" is expected to be silent; the text is printed on failure because a refusal or
        // a database error would arrive as a message.
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        // The lock is in the table as soon as "Incluir" is pressed, not at the save, which is what
        // keeps other users off the number meanwhile.
        EXPECT_EQ(serie("NFP_Lock").toString(), u"ANA"_s);
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Filial->isEnabled());
        EXPECT_TRUE(f.SB_Gravar->isEnabled());
        EXPECT_TRUE(f.SB_Cancelar->isEnabled());
        EXPECT_FALSE(f.SB_Print->isEnabled());
        // While issuing: three lines numbered in slot order, the amount in
        // one of the two columns.
        db::Query& l = ts.session().geral().qyChama;
        // Four slots have a name but only three give a line: slot 2 is at 0 and is skipped.
        EXPECT_EQ(f.L_Linhas->text(), u"3"_s);
        const char* const descricoes[] = {"AGENC. FRETE", "PEDAGIO", "ESCOLTA"};
        int i = 0;
        for (l.first(); !l.eof(); l.next(), ++i) {
            SCOPED_TRACE(i);
            // The sequence counts lines and not slots: slots 1, 3 and 9 become 1, 2 and 3, with no
            // gaps.
            EXPECT_EQ(l.fieldByName(u"NFD_Seq"_s).asInteger(), i + 1);
            EXPECT_EQ(l.fieldByName(u"NFD_Descr"_s).asString(), QString::fromUtf8(descricoes[i]));
            // Comparing the two isNull() results for inequality means exactly one is filled; both
            // filled and both empty fail alike.
            EXPECT_NE(l.fieldByName(u"NFD_Pre"_s).isNull(), l.fieldByName(u"NFD_Tot"_s).isNull());
        }
        // Guards the loop above: with an empty query its body would never run and nothing would
        // have been checked.
        EXPECT_EQ(i, 3);
        EXPECT_EQ(f.L_Tt[0]->text(), u"ISS"_s);
        EXPECT_EQ(f.DBE_Razao->text(), u"ACOS SAO JOSE"_s);
        EXPECT_EQ(f.Ed_Bairro->text(), u"CENTRO"_s);
        EXPECT_EQ(f.Ed_CEP->text(), u"01000-000"_s);
        // Set without a click, for a recipient whose document has 14 digits. The recipient test
        // further down shows both kinds unchecked for a client stored without a document.
        EXPECT_TRUE(f.RB_Juridica->isChecked());

        clica(f, &Tela::SB_GravarClick);
        // 200 + 100 + 15 in taxes, less the advance of 15.
        ASSERT_EQ(ts.messages().count(), 1);
        // "Gravar" is clicked with no answer queued, so this single question is accepted and the
        // save goes on. The empty thousands part is why the amount is compared as formatted text,
        // comma included.
        EXPECT_EQ(ts.messages().lastText(), u"Nota Fiscal   Confirma ?\r\rTotal:  R$  300,00"_s);
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        // Neither button comes back after the save: a screen opened for a notice is finished once
        // it has issued.
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Filial->isEnabled());
        EXPECT_TRUE(f.SB_Print->isEnabled());
        // After saving the lines are listed by description.
        db::Query& d = ts.session().fin().qyNFGDet;
        QStringList ordem;
        for (d.first(); !d.eof(); d.next())
            ordem << d.fieldByName(u"NFD_Descr"_s).asString();
        EXPECT_EQ(ordem, (QStringList{u"AGENC. FRETE"_s, u"ESCOLTA"_s, u"PEDAGIO"_s}));
        // The grid must have been moved to the stored lines; left on the draft's source it would
        // go on showing the order of the slots.
        EXPECT_EQ(f.DBGrid1->dataSource(), &ts.session().fin().DS_NFGDet);
        // One showing issues one Nota Fiscal: "Incluir" stays refused.
        clica(f, &Tela::SB_IncluirClick);
        // "FILIAL" is tried too because after a cancelled issue it is what enables "Incluir"
        // again; after a save it must not.
        clica(f, &Tela::SB_FilialClick);
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
    });
    // A second header here would mean that the extra "Incluir" click in the script had started
    // another issue.
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 1);
    // The type held in `valor` selects the comparison made below, so an amount must be written as
    // 200.0 and not 200.
    struct Coluna {
        const char* nome;
        QVariant valor;
    };
    // Most values come straight from the seed rows. Those worked out: NF_TtTribNao is 120 - 20 =
    // 100, NF_Vencto is the due date as dd/mm/yyyy text, and NF_CodServico holds the notice's key
    // 70 and not the process's 10.
    const Coluna colunas[] = {
        {"NF_Numero", 1},          {"NF_NumStr", u"1"_s},           {"NF_Serie", u"U"_s},
        {"NF_CodParamNF", 1},      {"NF_CodFilial", 10},            {"NF_Tipo", u"Truck"_s},
        {"NF_NatOper", u"SERVICOS"_s}, {"NF_PrestServ", u"TRANSPORTE"_s}, {"NF_CodServico", kCobranca},
        {"NF_CondPgto", u"26/00010-T - 1"_s}, {"NF_Vencto", u"10/05/2026"_s}, {"NF_CodCli", kCliente},
        {"NF_CNPJ", u"11.222.333/0001-81"_s}, {"NF_Cidade", u"SAO PAULO"_s}, {"NF_InscrMuni", u"456"_s},
        {"NF_TtTribSim", 200.0},   {"NF_TtTribNao", 100.0},         {"NF_Tt_1", 1.0},
        {"NF_Tt_5", 5.0},          {"NF_NomeOT", u"OUTROS"_s},      {"NF_AliqSS", 2.0},
        {"NF_TtAdianta", 15.0},    {"NF_Total", 300.0},             {"NF_TotalMD", u"R$"_s},
        {"NF_Usuario", u"ANA"_s},  {"NF_Elet_RPS_Nr", 1},           {"NF_Elet_RPS_Str", u"1"_s},
        {"NF_Elet_RPS_Usuario", u"ANA"_s},
    };
    for (const Coluna& c : colunas) {
        SCOPED_TRACE(c.nome);
        const QVariant lido = cabecalho(c.nome);
        // Amounts are compared as doubles, the rest as text. Text makes the check independent of
        // the type an engine returns for a column: an integer 1 and a '1' both read "1".
        if (c.valor.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(lido.toDouble(), c.valor.toDouble());
        else
            EXPECT_EQ(lido.toString(), c.valor.toString());
    }
    EXPECT_EQ(count(conn(), u"NFGeralDet"_s), 3);
    // A fixed slot carries no class code but its class's account; an untaxed
    // negative amount is kept; each line has one of the two amounts.
    struct Linha {
        // A default QVariant in `pre` or `tot` stands for NULL. `descr` is also the key used to
        // find the stored line, so the descriptions must differ within the table.
        const char* descr;
        QVariant pre, tot;
        const char* classe;
        const char* conta;
        const char* moeda;
    };
    // Taxed amounts go to NFD_Tot and untaxed ones to NFD_Pre: slot 1 is marked 'True' and puts
    // its 200 in `tot`, while -20 and 120 are marked 'False' and land in `pre`.
    const Linha linhas[] = {
        {"AGENC. FRETE", QVariant(), 200.0, "", "3.1.01", "USD"},
        {"PEDAGIO", -20.0, QVariant(), "", "", "R$"},
        {"ESCOLTA", 120.0, QVariant(), "58", "3.2.09", "R$"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.descr);
        // `coluna` may be an SQL expression, which the COALESCE below uses. The description is
        // looked up without accents because that is how the line was stored.
        auto le = [&](const char* coluna) {
            return conn().scalar(u"SELECT "_s + QLatin1String(coluna) + u" FROM NFGeralDet WHERE NFD_Descr = :d"_s,
                                 {{u"d"_s, QString::fromUtf8(l.descr)}});
        };
        EXPECT_EQ(le("NFD_Pre").isNull(), l.pre.isNull());
        EXPECT_EQ(le("NFD_Tot").isNull(), l.tot.isNull());
        // COALESCE returns whichever amount is filled, so one comparison serves both kinds of
        // line; the two isNull() checks before it have already settled which column that is.
        EXPECT_DOUBLE_EQ(le("COALESCE(NFD_Pre, NFD_Tot)").toDouble(), (l.pre.isNull() ? l.tot : l.pre).toDouble());
        EXPECT_EQ(le("NFD_CodClasse").toString(), QString::fromUtf8(l.classe));
        EXPECT_EQ(le("NFD_CtaContabil").toString(), QString::fromUtf8(l.conta));
        EXPECT_EQ(le("NFD_Ori_MD").toString(), QString::fromUtf8(l.moeda));
        // Ties the line to its header by key, which a plain count of NFGeralDet would not prove.
        EXPECT_EQ(le("NFD_CodigoNF").toInt(), cabecalho("NF_Codigo").toInt());
    }
    // The empty number gave 1 and the series holds 1, free again.
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 1);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    // These are shared session queries; the screen must leave them closed, or the next user of
    // them would find an old row open.
    EXPECT_FALSE(ts.session().fin().qyNFPar.active());
    EXPECT_FALSE(ts.session().fin().qyNFGer.active());
}

// Abandons an issue in both ways, first by "Cancelar" and then by closing, and expects the same
// from each: the series is free, its last number unchanged and no header or line stored. The
// second "Incluir" in the script proves that the number dropped by the cancellation is offered
// again.
TEST_F(NFEmissaoTest, CancelOrCloseDuringAnIssueKeepsTheNumberForTheNextOne)
{
    // The series stores the last number used, so 41 here means that 42 is the next one shown.
    conn().exec(u"UPDATE NFParametro SET NFP_NumNF = 41"_s);
    emite([this](Tela& f) {
        clica(f, &Tela::SB_IncluirClick);
        EXPECT_EQ(f.DBE_Numero->text(), u"42"_s);
        clica(f, &Tela::SB_CancelarClick);
        EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
        // The 42 on the screen is just a proposal; the table keeps 41 until a save succeeds.
        EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
        EXPECT_FALSE(ts.session().fin().qyNFPar.active());
        // No branch now: "FILIAL" must be pressed again.
        EXPECT_TRUE(f.EditFilial->text().isEmpty());
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        EXPECT_TRUE(f.SB_Filial->isEnabled());
        // Choosing the branch again is what enables "Incluir"; with one series row for the branch
        // no chooser opens.
        clica(f, &Tela::SB_FilialClick);
        EXPECT_EQ(f.EditFilial->text(), u"SANTOS"_s);
        EXPECT_TRUE(f.SB_Incluir->isEnabled());
        clica(f, &Tela::SB_IncluirClick);
        EXPECT_EQ(f.DBE_Numero->text(), u"42"_s);
        EXPECT_EQ(serie("NFP_Lock").toString(), u"ANA"_s);
        // Closed while issuing.
    });
    // Released by the "Fechar" that emite() presses after the script, which ended with the series
    // still held.
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 0);
    EXPECT_EQ(count(conn(), u"NFGeralDet"_s), 0);
    // Neither the cancellation nor the closing asks or tells the user anything.
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
}

// Another workstation holds the series: refused with the holder's name,
// untranslated, and nothing changes; the screen can try again once it is free.
TEST_F(NFEmissaoTest, ASeriesHeldByAnotherUserIsRefused)
{
    // Another language is selected so that the check on languageIndex below means something: the
    // message is expected at index 1 although the setting says 2.
    ts.session().constantes().EdTraducao = u"2"_s;
    // The rival's lock has to come from a connection of its own, as another workstation's would;
    // the screen then meets it as a value already in the table.
    auto outra = otherConnection();
    ASSERT_TRUE(serie::prende(*outra, 1, u"BRUNO"_s));
    emite([&](Tela& f) {
        clica(f, &Tela::SB_IncluirClick);
        // ASSERT and not EXPECT, because shown().back() two checks below needs at least one
        // message.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), u"N.F. para SANTOS esta sendo emitida\r\rpor BRUNO"_s);
        EXPECT_EQ(ts.messages().shown().back().languageIndex, 1);
        EXPECT_FALSE(ts.session().fin().qyNFPar.active());
        EXPECT_FALSE(ts.session().fin().qyNFGer.active());
        // A refusal leaves "Incluir" enabled, unlike a cancellation, which clears the branch. That
        // is what allows the second try below without pressing "FILIAL".
        EXPECT_TRUE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        // Released under the same name that took it. The next "Incluir" then finds the series free
        // and writes ANA's name.
        serie::solta(*outra, 1, u"BRUNO"_s);
        clica(f, &Tela::SB_IncluirClick);
        EXPECT_EQ(serie("NFP_Lock").toString(), u"ANA"_s);
    });
    EXPECT_EQ(serie("NFP_Lock").toString(), QString());
    // The issue was never saved, so the number must still be as seeded; 0 is accepted beside NULL
    // as "no number yet".
    EXPECT_TRUE(serie("NFP_NumNF").isNull() || serie("NFP_NumNF").toInt() == 0);
}

// Only a recipient of one of the four spellings of Brazil must have a valid
// document, city and state; the first failure stops the save.
TEST_F(NFEmissaoTest, TheRecipientIsCheckedOnlyWhenBrazilian)
{
    // `fisica` decides whether "F" is pressed before saving, and `gravado` is the document
    // expected in the header, with nullptr where nothing is stored.
    struct Caso {
        const char* pais;
        const char* documento;
        bool fisica;
        const char* cidade;
        const char* mensagem; // nullptr: saved
        const char* gravado;
    };
    // The rows also fix the order of the checks: an invalid document is reported before the city
    // is looked at. The last two rows save with no city because "brasil" in lower case and an
    // empty country do not count as Brazil; "123" is then stored as typed, without formatting.
    const Caso casos[] = {
        {"BRASIL", "", false, "SANTOS", "Necessário C.N.P.J.", nullptr},
        {"Brazil", "", false, "SANTOS", "Necessário C.N.P.J.", nullptr},
        {"BRAZIL", "123456789", true, "SANTOS", "C.P.F. - INVÁLIDO", nullptr},
        {"Brasil", "11222333000182", false, "SANTOS", "C.N.P.J. - INVÁLIDO", nullptr},
        {"BRASIL", "52998224725", true, "", "Necessário Cidade", nullptr},
        {"BRASIL", "52998224725", true, "SANTOS", nullptr, "529.982.247-25"},
        {"BRASIL", "11222333000181", false, "SANTOS", nullptr, "11.222.333/0001-81"},
        {"brasil", "", false, "", nullptr, ""},
        {"", "123", true, "", nullptr, "123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + " " + c.documento);
        // The lines go before their header, and both are emptied for each case so that cabecalho()
        // and the count of 0 or 1 see this case alone. The series' number is not reset, since
        // nothing here looks at it.
        conn().exec(u"DELETE FROM NFGeralDet"_s);
        conn().exec(u"DELETE FROM NFGeral"_s);
        conn().exec(u"UPDATE Cliente SET Cl_PaisNome = :p, Cl_Cgc = :d, Cl_Cid = :c"_s,
                    {{u"p"_s, QString::fromUtf8(c.pais)},
                     {u"d"_s, QString::fromUtf8(c.documento)},
                     {u"c"_s, QString::fromUtf8(c.cidade)}});
        ts.messages().clear();
        emite([&](Tela& f) {
            clica(f, &Tela::SB_IncluirClick);
            if (c.fisica) {
                // setChecked() changes the button but does not emit clicked(), so the handler is
                // called by hand on the next line.
                f.RB_Fisica->setChecked(true);
                clica(f, &Tela::RB_FisicaClick);
            }
            clica(f, &Tela::SB_GravarClick);
            if (c.mensagem) {
                // Exactly one message: the save stopped at the first failure and never reached the
                // confirmation question.
                ASSERT_EQ(ts.messages().count(), 1);
                EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
                EXPECT_TRUE(f.SB_Gravar->isEnabled());
                EXPECT_TRUE(f.Emitindo());
            }
        });
        EXPECT_EQ(count(conn(), u"NFGeral"_s), c.mensagem ? 0 : 1);
        if (c.gravado) {
            EXPECT_EQ(cabecalho("NF_CNPJ").toString(), QString::fromUtf8(c.gravado));
        }
        // Holds for both outcomes: a saved issue has released the series itself, a refused one is
        // released by the closing.
        EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    }
}

// With nothing to charge, the save first tells that the value is zero and then still asks for
// confirmation. "No" must leave the issue open and ready, so that a second "Gravar" can finish it.
TEST_F(NFEmissaoTest, AZeroTotalIsToldAndANoToTheQuestionKeepsTheIssueOpen)
{
    conn().exec(u"UPDATE S_Cobranca SET Cob_Tx1Reais = 0, Cob_Tx3Reais = 0, Cob_Tx9Reais = 0, Cob_SSValor = 0, "
                "Cob_IRValor = 0, Cob_CSValor = 0, Cob_PCValor = 0, Cob_OTValor = 0, Cob_Adianta = 0"_s);
    // The query opened in SetUp still holds the old amounts; without this the issue would total
    // 300 again.
    posiciona();
    emite([this](Tela& f) {
        clica(f, &Tela::SB_IncluirClick);
        // Amounts at 0 give no lines, yet the issue is allowed to start.
        EXPECT_EQ(f.L_Linhas->text(), u"0"_s);
        // One answer for each box, in order: Ok for the notice about the zero value, No for the
        // confirmation.
        ts.messages().answer(ui::mrOk);
        ts.messages().answer(ui::mrNo);
        clica(f, &Tela::SB_GravarClick);
        ASSERT_EQ(ts.messages().count(), 2);
        EXPECT_EQ(ts.messages().shown()[0].text, u"Nota Fiscal Valor Zero"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Nota Fiscal   Confirma ?\r\rTotal:  R$  0,00"_s);
        EXPECT_TRUE(f.Emitindo());
        EXPECT_TRUE(f.SB_Gravar->isEnabled());
        // The queued answers are used up, so both boxes are accepted this time and the header is
        // stored.
        clica(f, &Tela::SB_GravarClick);
    });
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 1);
    // A header without lines is the expected result here, not a failed save.
    EXPECT_EQ(count(conn(), u"NFGeralDet"_s), 0);
}

// A line that cannot be written takes the header and the series' number with
// it; the issuing stays open with the series held until the screen closes.
TEST_F(NFEmissaoTest, AFailedLineStoresNothingAndClosingReleasesTheSeries)
{
    // A number other than NULL makes the check meaningful: after the failure the series must read
    // 41 again, not 42.
    conn().exec(u"UPDATE NFParametro SET NFP_NumNF = 41"_s);
    emite([this](Tela& f) {
        clica(f, &Tela::SB_IncluirClick);
        // Placed after "Incluir" and on the lines' table alone, so the save gets as far as its
        // first line before it fails.
        testsupport::injectFault(conn(), u"NFGeralDet"_s, u"INSERT"_s);
        clica(f, &Tela::SB_GravarClick);
        EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << ts.messages().lastText().toStdString();
        // The failure must have ended the transaction as well; one left open would keep the
        // partial work and affect the statements that follow.
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(count(conn(), u"NFGeral"_s), 0);
        EXPECT_EQ(count(conn(), u"NFGeralDet"_s), 0);
        EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
        // The undo covers the save, not the hold: the lock was taken earlier by "Incluir" and must
        // survive, or another user could take number 42 from under the open issue.
        EXPECT_EQ(serie("NFP_Lock").toString(), u"ANA"_s);
        // Still issuing, the same number and the lines still there.
        EXPECT_TRUE(f.Emitindo());
        EXPECT_TRUE(f.SB_Gravar->isEnabled());
        EXPECT_FALSE(f.SB_Print->isEnabled());
        EXPECT_EQ(f.DBE_Numero->text(), u"42"_s);
        // The draft is untouched by the failed save, which is what makes a second "Gravar"
        // possible without starting over.
        EXPECT_EQ(linhasRascunho(), 3);
        testsupport::removeFault(conn(), u"NFGeralDet"_s, u"INSERT"_s);
    });
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 0);
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
    // Only now is the series free: the closing released it, with the number still at 41.
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
}

// After a failed save the same issuing can be saved: one header with its lines.
TEST_F(NFEmissaoTest, AfterAFailedSaveTheIssueSavesWhole)
{
    emite([this](Tela& f) {
        clica(f, &Tela::SB_IncluirClick);
        testsupport::injectFault(conn(), u"NFGeralDet"_s, u"INSERT"_s);
        clica(f, &Tela::SB_GravarClick);
        testsupport::removeFault(conn(), u"NFGeralDet"_s, u"INSERT"_s);
        // Forgets the error of the first attempt, so the count of 1 below covers just the
        // confirmation of the second.
        ts.messages().clear();
        clica(f, &Tela::SB_GravarClick);
        EXPECT_EQ(ts.messages().count(), 1) << ts.messages().lastText().toStdString();
        EXPECT_FALSE(f.Emitindo());
    });
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 1);
    EXPECT_EQ(count(conn(), u"NFGeralDet"_s), 3);
    // Still 1 and not 2: the failed attempt did not use up a number.
    EXPECT_EQ(cabecalho("NF_Numero").toInt(), 1);
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 1);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
}

// The parameters screen and the issuing share fin().qyNFPar. Opened while idle, the screen lists
// all the series and leaves the query closed; opened during an issue it must show the held row
// alone and leave the query open, or the issue would lose its series.
TEST_F(NFEmissaoTest, ParametersDuringAnIssueShowExactlyTheHeldSeries)
{
    // A second series in another branch, so that "all rows" (2) and "the held row" (1) can be told
    // apart.
    conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF) "
                "VALUES (2, 20, 'CAMPINAS', 'NOTAFISCAL', 7)"_s);
    emite([this](Tela& f) {
        db::Query& p = ts.session().fin().qyNFPar;
        ts.screens().add<TF_NF_Parametro>([&p](TF_NF_Parametro&) {
            EXPECT_EQ(p.recordCount(), 2);
            return 0;
        });
        clica(f, &Tela::SB_ParametroClick);
        EXPECT_FALSE(p.active());
        clica(f, &Tela::SB_IncluirClick);
        ts.screens().add<TF_NF_Parametro>([&p](TF_NF_Parametro& v) {
            EXPECT_EQ(p.recordCount(), 1);
            EXPECT_EQ(p.fieldByName(u"NFP_PortoNome"_s).asString(), u"SANTOS"_s);
            // With a single row there is no next one, so the button answers "Último Registro."
            // instead of moving the issue to the other series.
            ui::runGuarded([&] { v.SB_ProximoClick(); });
            return 0;
        });
        clica(f, &Tela::SB_ParametroClick);
        EXPECT_EQ(ts.messages().lastText(), u"Último Registro."_s);
        // Contrast with the check after the idle showing: here the query still carries the series
        // being issued and has to stay open.
        EXPECT_TRUE(p.active());
        EXPECT_EQ(serie("NFP_Lock").toString(), u"ANA"_s);
    });
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
}

// An issued Nota Fiscal shown again: no "Incluir", its lines and tax names,
// the print dialog with its fields, and the series never touched.
TEST_F(NFEmissaoTest, AnIssuedOneIsShownWithoutTouchingTheSeries)
{
    emite([](Tela& f) {
        clica(f, &Tela::SB_IncluirClick);
        clica(f, &Tela::SB_GravarClick);
    });
    const int codigo = cabecalho("NF_Codigo").toInt();
    ASSERT_GT(codigo, 0);
    // Marker values that no step of this test would write: if showing the Nota Fiscal touched the
    // series row, the user or the number 9 would differ at the end.
    conn().exec(u"UPDATE NFParametro SET NFP_Usuario = 'JOSE', NFP_NumNF = 9"_s);
    ts.screens().add<Tela>([this](Tela& f) {
        EXPECT_EQ(f.EdModo->text(), u"VIEW"_s);
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        EXPECT_TRUE(f.SB_Print->isEnabled());
        EXPECT_TRUE(f.SB_Deletar->isEnabled());
        EXPECT_TRUE(f.SB_Filial->isEnabled());
        // isVisibleTo() asks whether the label would be visible with its screen shown, so the
        // answer does not depend on the window being on display.
        EXPECT_FALSE(f.L_Cancelada->isVisibleTo(&f));
        EXPECT_EQ(f.L_Linhas->text(), u"3"_s);
        EXPECT_EQ(f.L_Tt[1]->text(), u"IRRF"_s);
        EXPECT_EQ(f.DBE_Numero->text(), u"1"_s);
        // "FILIAL" in view never enables "Incluir" and keeps the lines.
        clica(f, &Tela::SB_FilialClick);
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_EQ(f.L_Linhas->text(), u"3"_s);
        // The button is disabled, but the handler is called all the same; the single header and
        // the number 9 checked after the closing prove that it did nothing.
        clica(f, &Tela::SB_IncluirClick);
        // No Nota Fiscal layout: printing stops before the print setup and
        // the port, with the missing-model message, as "Save As" does.
        ts.screens().clear();
        ts.messages().clear();
        clica(f, &Tela::SB_PrintClick);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário definir Modelo."_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_TRUE(ts.screens().opened().isEmpty()) << "no print dialog, no port chooser";
        EXPECT_TRUE(f.SB_Print->isEnabled());
        return 0;
    });
    MostraNFCobranca(nullptr, codigo);
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 1);
    // Together with the two checks below: showing, "FILIAL" and "Incluir" left the number, the
    // user and the lock as they were.
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 9);
    EXPECT_EQ(serie("NFP_Usuario").toString(), u"JOSE"_s);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    EXPECT_FALSE(ts.session().fin().qyNFGer.active());
    EXPECT_FALSE(ts.session().geral().qyChama.active());
    // A cancelled one is not printed.
    conn().exec(u"UPDATE NFGeral SET NF_Cancelada = 'Cancelada'"_s);
    ts.screens().add<Tela>([this](Tela& f) {
        EXPECT_TRUE(f.L_Cancelada->isVisibleTo(&f));
        clica(f, &Tela::SB_PrintClick);
        EXPECT_EQ(ts.messages().lastText(), u"Nota Fiscal Cancelada"_s);
        return 0;
    });
    MostraNFCobranca(nullptr, codigo);
    EXPECT_EQ(ts.screens().pending(), 0) << "no print dialog for a cancelled one";
}

// The recipient is chosen only while issuing; a document typed while
// neither "J" nor "F" is checked is refused and cleared.
TEST_F(NFEmissaoTest, TheRecipientIsChosenWhileIssuingAndTheDocumentWantsItsKind)
{
    // Argentina is chosen so that the save at the end passes without a document, city or state.
    // The row has no Cl_Cgc, which leaves both kinds unchecked on the screen.
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_End, Cl_PaisNome, Cl_Inativo) "
                "VALUES (6, 'BETA', 'BETA COMÉRCIO', 'AV. BRASIL 9', 'ARGENTINA', :f)"_s,
                {{u"f"_s, false}});
    emite([this](Tela& f) {
        // Pressed before "Incluir", so it must refuse; no chooser is queued at this point.
        clica(f, &Tela::SB_DestinatarioClick);
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        clica(f, &Tela::SB_IncluirClick);
        // Stands in for the user in the lookup: types the name, confirms, and hands the lookup's
        // own result back to the caller.
        ts.screens().add<TF_ChamaClientePre>([](TF_ChamaClientePre& c) -> int {
            EXPECT_EQ(c.windowTitle(), u"Destinatário:"_s);
            c.Edit1->setText(u"BETA"_s);
            c.SB_OKClick();
            return c.result();
        });
        ts.messages().clear();
        clica(f, &Tela::SB_DestinatarioClick);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(f.DBE_Razao->text(), u"BETA COMERCIO"_s);
        EXPECT_EQ(f.Ed_Pais->text(), u"ARGENTINA"_s);
        EXPECT_FALSE(f.RB_Juridica->isChecked());
        EXPECT_FALSE(f.RB_Fisica->isChecked());
        // The lines are shown again after the lookup.
        EXPECT_EQ(f.L_Linhas->text(), u"3"_s);
        // The query must again hold the three draft lines, since it is the one the lines are shown
        // from while issuing.
        EXPECT_EQ(ts.session().geral().qyChama.recordCount(), 3);

        // Written to the field directly, to have something for the refusal to clear; typing it
        // would already meet the check.
        ts.session().fin().qyNFGer.fieldByName(u"NF_CNPJ"_s).setAsString(u"99"_s);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, u"1"_s);
        // sendEvent() delivers the key before it returns, so the message can be read on the next
        // line.
        QApplication::sendEvent(f.DBE_CNPJ, &tecla);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário  J (Jurídica) ou F (Física)"_s);
        EXPECT_TRUE(ts.session().fin().qyNFGer.fieldByName(u"NF_CNPJ"_s).asString().isEmpty());
        // "F" checked: typing is let through.
        f.RB_Fisica->setChecked(true);
        ts.messages().clear();
        QApplication::sendEvent(f.DBE_CNPJ, &tecla);
        EXPECT_EQ(ts.messages().count(), 0);
        clica(f, &Tela::SB_GravarClick);
    });
    // The chosen client replaced the seeded one in the header too, not just in the edits.
    EXPECT_EQ(cabecalho("NF_CodCli").toInt(), 6);
    EXPECT_EQ(cabecalho("NF_Razao").toString(), u"BETA COMERCIO"_s);
}

// Campinas leaves the untaxed lines and the IR out of the total.
TEST_F(NFEmissaoTest, TheCampinasBranchTotalsWithoutUntaxedLinesAndIR)
{
    // The branch name is changed in the series and in the notice together, so that both sources
    // agree whichever the total looks at.
    conn().exec(u"UPDATE NFParametro SET NFP_PortoNome = 'CAMPINAS'"_s);
    conn().exec(u"UPDATE S_Cobranca SET Cob_FilialNome = 'CAMPINAS'"_s);
    posiciona();
    emite([this](Tela& f) {
        clica(f, &Tela::SB_IncluirClick);
        clica(f, &Tela::SB_GravarClick);
        // Taxed 200, plus the taxes without the IR (1 + 3 + 4 + 5 = 13), less the advance of 15,
        // gives 198. The untaxed 100 is left out.
        EXPECT_EQ(ts.messages().lastText(), u"Nota Fiscal   Confirma ?\r\rTotal:  R$  198,00"_s);
    });
    EXPECT_DOUBLE_EQ(cabecalho("NF_Total").toDouble(), 198);
    // Left out of the total but still stored: NF_TtTribNao keeps 120 - 20 = 100.
    EXPECT_DOUBLE_EQ(cabecalho("NF_TtTribNao").toDouble(), 100);
}

// A branch with two series rows (of any kind) makes the user choose among
// every series row; a chooser left without a choice stops without a word.
TEST_F(NFEmissaoTest, ABranchWithTwoSeriesAsksWhichOne)
{
    // Same branch code 10 but kind 'CTRC': the count that triggers the chooser does not look at
    // the kind.
    conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF) "
                "VALUES (2, 10, 'SANTOS', 'CTRC', 80)"_s);
    emite([this](Tela& f) {
        ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& e) {
            // Leaves the chooser without a choice; its 0 result tells the caller that nothing was
            // picked.
            e.SB_FecharClick();
            return 0;
        });
        clica(f, &Tela::SB_IncluirClick);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_FALSE(f.Emitindo());
        EXPECT_TRUE(f.EditFilial->text().isEmpty());
        // 0 means that no series is selected, and "Incluir" stays off until "FILIAL" provides one.
        EXPECT_EQ(f.EdCodParNF->text(), u"0"_s);
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        // The branch again, then the CTRC row chosen for the issuing.
        ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& e) {
            db::Query& q = session().geral().qyChama;
            EXPECT_EQ(q.recordCount(), 2);
            // Moves the chooser's current row to series 2, because SB_OKClick takes the row the
            // query stands on. The returned 1 reports a choice made.
            EXPECT_TRUE(q.locate(u"NFP_Codigo"_s, {2}));
            e.SB_OKClick();
            return 1;
        });
        clica(f, &Tela::SB_FilialClick);
        EXPECT_EQ(f.EdCodParNF->text(), u"2"_s);
        // No chooser is queued for this click: the series picked through "FILIAL" is used as it
        // is.
        clica(f, &Tela::SB_IncluirClick);
        EXPECT_TRUE(f.Emitindo());
        // 80 + 1, taken from the chosen row and not from series 1, whose number is NULL.
        EXPECT_EQ(f.DBE_Numero->text(), u"81"_s);
    });
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
}

// Two workstations press "Incluir" on one series at the same moment, round
// after round: one holds it, the other is told who does.
TEST_F(NFEmissaoTest, TwoWorkstationsIncludingAtOnceOneHoldsTheSeries)
{
    // Given to the rival and used by the loop, so both sides play the same number of rounds.
    constexpr int kRodadas = 10;
    // Built from the database settings and not from conn(), so that it can work on the series as a
    // separate workstation.
    testsupport::RivalSerie bruno(ts.database().settings(), 1, u"BRUNO"_s, kRodadas);
    emite([&](Tela& f) {
        for (int r = 1; r <= kRodadas; ++r) {
            SCOPED_TRACE(r);
            // Clears the lock whoever won the last round; BRUNO's would otherwise still be there
            // and decide the next one.
            conn().exec(u"UPDATE NFParametro SET NFP_Lock = NULL"_s);
            ts.messages().clear();
            // Needed after a round won by ANA, whose cancellation cleared the branch. After a lost
            // round the button is still enabled and this is skipped.
            if (!f.SB_Incluir->isEnabled())
                clica(f, &Tela::SB_FilialClick);
            // Lets the rival go for round r immediately before the click, so that the two attempts
            // overlap.
            bruno.larga(r);
            clica(f, &Tela::SB_IncluirClick);
            // Exactly one side may hold the series: the two flags being equal would mean that both
            // got it or that neither did.
            ASSERT_NE(f.Emitindo(), bruno.pegou(r));
            if (f.Emitindo()) {
                EXPECT_EQ(serie("NFP_Lock").toString(), u"ANA"_s);
                EXPECT_EQ(ts.messages().count(), 0);
                // Leaves the issue unsaved, so the rounds use no numbers and store no headers.
                clica(f, &Tela::SB_CancelarClick);
            } else {
                EXPECT_EQ(serie("NFP_Lock").toString(), u"BRUNO"_s);
                EXPECT_EQ(ts.messages().lastText(), u"N.F. para SANTOS esta sendo emitida\r\rpor BRUNO"_s);
            }
        }
    });
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 0);
}

// Cancelling asks twice, marks and stamps it and frees its notice, whose new
// Nota Fiscal takes the next number; the cancelled one keeps its own. A
// second cancellation only clears the links again.
TEST_F(NFEmissaoTest, CancellingFreesTheNoticeAndKeepsTheNumberUsed)
{
    conn().exec(u"UPDATE NFParametro SET NFP_NumNF = 11"_s);
    const int codigo = emiteUma();
    ASSERT_EQ(nota(codigo, "NF_Numero").toInt(), 12);
    // A day after the issue, so that the cancellation stamp cannot be confused with the issue date
    // of 8 April.
    ts.fixClock(QDateTime(QDate(2026, 4, 9), QTime(9, 15, 0)));
    mostra(codigo, [this, codigo](Tela& f) {
        EXPECT_TRUE(f.SB_Deletar->isEnabled());
        EXPECT_EQ(f.SB_Deletar->text(), u"Deletar Nota Fiscal"_s);
        ts.messages().clear();
        // Ok to the first question and No to the second: the cancellation must stop there with
        // nothing written.
        ts.messages().answer(ui::mrOk);
        ts.messages().answer(ui::mrNo);
        clica(f, &Tela::SB_DeletaClick);
        EXPECT_EQ(textos(), (QStringList{u"Nota Fiscal 12  Deseja Cancelar?"_s,
                                         u"Nota Fiscal 12  DESEJA REALMENTE CANCELAR ?"_s}));
        EXPECT_EQ(ts.messages().shown().front().buttons, ui::Buttons::OkNo);
        EXPECT_TRUE(nota(codigo, "NF_Cancelada").toString().isEmpty());
        EXPECT_FALSE(f.L_Cancelada->isVisibleTo(&f));
        ts.messages().clear();
        // With no answers queued both questions are accepted, and the label appears on the open
        // screen without showing it again.
        clica(f, &Tela::SB_DeletaClick);
        EXPECT_EQ(ts.messages().count(), 2);
        EXPECT_TRUE(f.L_Cancelada->isVisibleTo(&f));
    });
    EXPECT_EQ(nota(codigo, "NF_Cancelada").toString(), u"Cancelada"_s);
    EXPECT_EQ(nota(codigo, "NF_CancUsu").toString(), u"ANA"_s);
    EXPECT_EQ(nota(codigo, "NF_CancData").toDate(), QDate(2026, 4, 9));
    // The link to the notice is set to 0, while the two NF_CodCobra columns below become NULL.
    EXPECT_EQ(nota(codigo, "NF_CodServico").toInt(), 0);
    EXPECT_TRUE(nota(codigo, "NF_CodCobra_Ex").isNull());
    EXPECT_TRUE(nota(codigo, "NF_CodCobra_Im").isNull());
    EXPECT_EQ(nota(codigo, "NF_Numero").toInt(), 12);
    EXPECT_EQ(count(conn(), u"NFGeralDet"_s), 3);
    // The number is spent: neither the header's 12 nor the series' last number goes back.
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 12);
    // The notice finds no Nota Fiscal now.
    EXPECT_TRUE(conn()
                    .scalar(u"SELECT NF_Codigo FROM S_Cobranca LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico "
                            "WHERE Cob_Codigo = 70"_s)
                    .isNull());

    // Puts the links back by hand while the row stays cancelled, so the second cancellation has
    // something to clear.
    conn().exec(u"UPDATE NFGeral SET NF_CodServico = 70, NF_CodCobra_Ex = 3 WHERE NF_Codigo = :c"_s, {{u"c"_s, codigo}});
    // Another day again: if the second pass stamped the row anew, NF_CancData would read 10 April
    // instead of 9.
    ts.fixClock(QDateTime(QDate(2026, 4, 10), QTime(8, 0, 0)));
    mostra(codigo, [this](Tela& f) {
        ts.messages().clear();
        clica(f, &Tela::SB_DeletaClick);
        // One message and no question: an already cancelled Nota Fiscal is reported as such while
        // its links are cleared.
        EXPECT_EQ(textos(), QStringList{u"Nota Fiscal Cancelada"_s});
    });
    EXPECT_EQ(nota(codigo, "NF_CodServico").toInt(), 0);
    EXPECT_TRUE(nota(codigo, "NF_CodCobra_Ex").isNull());
    EXPECT_EQ(nota(codigo, "NF_CancData").toDate(), QDate(2026, 4, 9));

    posiciona();
    const int nova = emiteUma();
    ASSERT_NE(nova, codigo);
    // The cancelled 12 is not handed out again, so the notice's new one is 13.
    EXPECT_EQ(nota(nova, "NF_Numero").toInt(), 13);
    EXPECT_EQ(nota(nova, "NF_CodServico").toInt(), kCobranca);
}

// "Alterar" and "Alteração" follow the setting on an issued one shown, and
// are enabled right after a save whatever it says.
TEST_F(NFEmissaoTest, TheOfficialNumberButtonsFollowTheSetting)
{
    emite([](Tela& f) {
        // The setting is not touched in this part: the buttons are off before and during the issue
        // and on right after the save.
        EXPECT_FALSE(f.SB_Alterar->isEnabled());
        clica(f, &Tela::SB_IncluirClick);
        EXPECT_FALSE(f.SB_Alterar->isEnabled());
        clica(f, &Tela::SB_GravarClick);
        EXPECT_TRUE(f.SB_Alterar->isEnabled());
        EXPECT_TRUE(f.SB_Alteracao->isEnabled());
        EXPECT_EQ(f.SB_Alterar->text(), u"ALTERAR"_s);
    });
    const int codigo = conn().scalar(u"SELECT NF_Codigo FROM NFGeral"_s).toInt();
    // Shows the same Nota Fiscal under both values, so the difference in the buttons can come from
    // the setting alone.
    for (const QString& eletronica : {u"False"_s, u"True"_s}) {
        SCOPED_TRACE(eletronica.toStdString());
        ts.session().constantes().EdNF_Eletronica = eletronica;
        mostra(codigo, [&](Tela& f) {
            EXPECT_EQ(f.SB_Alterar->isEnabled(), eletronica == u"True"_s);
            EXPECT_EQ(f.SB_Alteracao->isEnabled(), eletronica == u"True"_s);
            // "Envio" and "SAP" are enabled under both values of the setting.
            EXPECT_TRUE(f.SB_Envio->isEnabled());
            EXPECT_TRUE(f.SB_SAP->isEnabled());
            EXPECT_TRUE(f.Ed_NrOficial->text().isEmpty());
        });
    }
}

// The official number: checks, the question when the number exists (this
// one included), the provisional copy kept from the first change only, one
// history row per change; a failed final post keeps none of it.
TEST_F(NFEmissaoTest, TheOfficialNumberKeepsTheFirstAsProvisional)
{
    const int codigo = emiteUma();
    // Issued before numbers were electronic: nothing provisional yet.
    conn().exec(u"UPDATE NFGeral SET NF_Elet_RPS_Nr = NULL, NF_Elet_RPS_Str = NULL, NF_Elet_RPS_Emissao = NULL, "
                "NF_Elet_RPS_Usuario = NULL"_s);
    ts.session().constantes().EdNF_Eletronica = u"True"_s;
    // Installed after emiteUma(), so the count of history rows starts with the official number
    // changes.
    HistoricoReal historico;
    // Day and user both differ from the issue's (8 April, ANA), so the columns checked later show
    // whether they came from the old state or from the change.
    ts.fixClock(QDateTime(QDate(2026, 4, 12), QTime(14, 0, 0)));
    ts.session().constantes().ENome = u"BIA"_s;

    // A failure forced on the final post: no copy, no history row.
    testsupport::injectFaultWhen(conn(), u"NFGeral"_s, u"UPDATE"_s, u"NEW.NF_Numero <> OLD.NF_Numero"_s);
    // The fault fires just on an UPDATE that alters NF_Numero. An update that fills the
    // provisional columns alone leaves the number as it was and passes, so it has to be undone
    // when the last one fails.
    mostra(codigo, [this](Tela& f) {
        digita(f, u"0012"_s, u"11/04/2026"_s);
        clica(f, &Tela::SB_Change_RPSClick);
        EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << ts.messages().lastText().toStdString();
        EXPECT_FALSE(conn().inTransaction());
        // The screen must go back to the stored number as well, not keep the 12 that was refused.
        EXPECT_EQ(f.DBE_Numero->text(), u"1"_s);
    });
    testsupport::removeFault(conn(), u"NFGeral"_s, u"UPDATE"_s);
    EXPECT_TRUE(nota(codigo, "NF_Elet_RPS_Str").isNull());
    EXPECT_EQ(nota(codigo, "NF_Numero").toInt(), 1);
    EXPECT_EQ(historicos(codigo), 0);

    mostra(codigo, [this, codigo](Tela& f) {
        struct Caso {
            const char* numero;
            const char* data;
            const char* recusa;
        };
        // Covers an empty and a non-numeric number, then an empty date and one that is not in the
        // calendar. Each case must give a single message, so the first failed check ends the
        // attempt.
        for (const Caso& c : {Caso{"", "11/04/2026", "Número inválido"}, Caso{"12a", "11/04/2026", "Número inválido"},
                              Caso{"0012", "", "Data inválida"}, Caso{"0012", "31/02/2026", "Data inválida"}}) {
            SCOPED_TRACE(c.numero);
            digita(f, QString::fromUtf8(c.numero), QString::fromUtf8(c.data));
            clica(f, &Tela::SB_Change_RPSClick);
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.recusa)});
        }
        // "Não" to the confirmation changes nothing.
        digita(f, u"0012"_s, u"11/04/2026"_s, {ui::mrNo});
        clica(f, &Tela::SB_Change_RPSClick);
        EXPECT_EQ(textos(), QStringList{u"Dados válidos\r\rConfirma ?\r"_s});
        EXPECT_EQ(nota(codigo, "NF_Numero").toInt(), 1);
        ts.messages().clear();
        // The number and date typed before are still in the edits; with no answer queued the
        // confirmation is accepted this time.
        clica(f, &Tela::SB_Change_RPSClick);
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(f.DBE_Numero->text(), u"12"_s);
    });
    EXPECT_EQ(nota(codigo, "NF_Numero").toInt(), 12);
    // The text keeps the leading zeros as typed, while NF_Numero holds the value 12.
    EXPECT_EQ(nota(codigo, "NF_NumStr").toString(), u"0012"_s);
    EXPECT_EQ(nota(codigo, "NF_Emissao").toDate(), QDate(2026, 4, 11));
    EXPECT_EQ(nota(codigo, "NF_Usuario").toString(), u"BIA"_s);
    EXPECT_EQ(nota(codigo, "NF_UsuData").toDate(), QDate(2026, 4, 12));
    // The provisional columns took what was there before.
    EXPECT_EQ(nota(codigo, "NF_Elet_RPS_Nr").toInt(), 1);
    EXPECT_EQ(nota(codigo, "NF_Elet_RPS_Str").toString(), u"1"_s);
    EXPECT_EQ(nota(codigo, "NF_Elet_RPS_Emissao").toDate(), QDate(2026, 4, 8));
    EXPECT_EQ(nota(codigo, "NF_Elet_RPS_Usuario").toString(), u"ANA"_s);
    EXPECT_EQ(nota(codigo, "NF_Elet_RPS_UsuData").toDate(), QDate(2026, 4, 8));
    EXPECT_EQ(historicos(codigo), 1);
    // The official number is independent of the series: 12 was given to the Nota Fiscal and the
    // last number used stays 1.
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 1);

    // The same number again: it exists (this very one); the provisional
    // columns stay those of the first change.
    ts.fixClock(QDateTime(QDate(2026, 4, 13), QTime(9, 0, 0)));
    mostra(codigo, [this](Tela& f) {
        // "12" matches the stored "0012" because the two have the same numeric value. The No stops
        // at the first question, before the confirmations.
        digita(f, u"12"_s, u"13/04/2026"_s, {ui::mrNo});
        clica(f, &Tela::SB_Change_RPSClick);
        EXPECT_EQ(textos(), QStringList{u"Este Número já existe.\r\rDeseja Continuar ?\r"_s});
        ts.messages().clear();
        clica(f, &Tela::SB_Change_RPSClick);
        // The full order when the number exists: the warning, a second confirmation and then the
        // usual one, all accepted here for lack of queued answers.
        EXPECT_EQ(textos(), (QStringList{u"Este Número já existe.\r\rDeseja Continuar ?\r"_s, u"Confirma ?"_s,
                                         u"Dados válidos\r\rConfirma ?\r"_s}));
    });
    EXPECT_EQ(nota(codigo, "NF_NumStr").toString(), u"12"_s);
    EXPECT_EQ(nota(codigo, "NF_Emissao").toDate(), QDate(2026, 4, 13));
    // Had the copy been made again, this would read "0012", the number before the second change,
    // instead of the "1" from the issue.
    EXPECT_EQ(nota(codigo, "NF_Elet_RPS_Str").toString(), u"1"_s);
    EXPECT_EQ(nota(codigo, "NF_Elet_RPS_Emissao").toDate(), QDate(2026, 4, 8));
    EXPECT_EQ(historicos(codigo), 2);
    const QStringList memos = testsupport::memosHistorico(conn(), u"ChangeArquivo"_s, u"U_NFFat_EmissaoCobranca"_s);
    // One memo for each successful change, oldest first; the failed attempt, the refusals and the
    // answers "No" left none.
    ASSERT_EQ(memos.size(), 2);
    EXPECT_TRUE(memos[0].contains(u"[Número Oficial] OLD: 1   NEW: 12"_s)) << memos[0].toStdString();
    EXPECT_TRUE(memos[1].contains(u"[Emissão Oficial] OLD: 11/04/2026   NEW: 13/04/2026"_s)) << memos[1].toStdString();
}

// A cancelled one takes no official number.
TEST_F(NFEmissaoTest, ACancelledOneTakesNoOfficialNumber)
{
    const int codigo = emiteUma();
    ts.session().constantes().EdNF_Eletronica = u"True"_s;
    conn().exec(u"UPDATE NFGeral SET NF_Cancelada = 'Cancelada'"_s);
    mostra(codigo, [this](Tela& f) {
        // Both values are valid, so the refusal below can come from the cancellation alone.
        digita(f, u"0012"_s, u"11/04/2026"_s);
        clica(f, &Tela::SB_Change_RPSClick);
        EXPECT_EQ(textos(), QStringList{u"Nota Fiscal Cancelada"_s});
    });
    EXPECT_EQ(nota(codigo, "NF_Numero").toInt(), 1);
}

// "Envio", "Alteração", "Save As" and "SAP" on an issued one.
TEST_F(NFEmissaoTest, SendingHistoryExportAndIntegration)
{
    const int codigo = emiteUma();
    ts.session().constantes().EdNF_Eletronica = u"True"_s;
    QStringList lista;
    // Replaces the history viewer with a function that notes its arguments, so "Alteração" can be
    // checked without opening a window. The inner `codigo` is a text parameter that hides the key
    // of the same name outside.
    testsupport::instalaMostraHistorico(
        [&lista](QWidget&, const QString& codigo, const QString& chave, const QString& referencia) {
            lista = {codigo, chave, referencia};
        });
    mostra(codigo, [&](Tela& f) {
        ts.messages().clear();
        clica(f, &Tela::SB_QuemRPSClick);
        clica(f, &Tela::SB_SaveAsClick);
        clica(f, &Tela::SB_SAPClick);
        clica(f, &Tela::SB_ChangeClick);
        // Four clicks, two messages: "SAP" and "Alteração" say nothing, and the latter is checked
        // through `lista` below.
        EXPECT_EQ(textos(), (QStringList{u"RPS não Enviado."_s, u"Necessário definir Modelo."_s}));
    });
    // The function holds a reference to the local `lista`, so it must be taken out before the test
    // ends.
    testsupport::instalaMostraHistorico(nullptr);
    EXPECT_EQ(lista, (QStringList{QString::number(codigo), u"U_NFFat_EmissaoCobranca"_s, u"1"_s}));

    conn().exec(u"UPDATE NFGeral SET NF_Elet_RPS_EnvioUsu = 'JOSE', NF_Elet_RPS_EnvioData = :d, "
                "NF_Elet_RPS_EnvioHora = :h"_s,
                {{u"d"_s, QDate(2026, 4, 9)}, {u"h"_s, QTime(11, 5, 7)}});
    mostra(codigo, [&](Tela& f) {
        // The single clear for the three showings that follow; the list compared at the end
        // gathers their messages in order.
        ts.messages().clear();
        clica(f, &Tela::SB_QuemRPSClick);
        // Changed in the table while the screen is open; the next showing reads the row afresh and
        // finds the receipt.
        conn().exec(u"UPDATE NFGeral SET NF_Elet_RPS_RecebUsu = 'PREFEITURA', NF_Elet_RPS_RecebData = :d, "
                    "NF_Elet_RPS_RecebHora = :h"_s,
                    {{u"d"_s, QDate(2026, 4, 10)}, {u"h"_s, QTime(8, 0, 0)}});
    });
    mostra(codigo, [&](Tela& f) {
        clica(f, &Tela::SB_QuemRPSClick);
        // Done after the click, so this showing still reports the sending and the next one meets
        // the cancellation.
        conn().exec(u"UPDATE NFGeral SET NF_Cancelada = 'Cancelada'"_s);
    });
    mostra(codigo, [&](Tela& f) { clica(f, &Tela::SB_SaveAsClick); });
    // First the sending alone, then sending and receipt in one message parted by an empty line,
    // and last the refusal of "Save As" on a cancelled one.
    EXPECT_EQ(textos(), (QStringList{u"RPS Enviado: JOSE 09/04/2026 11:05:07"_s,
                                     u"RPS Enviado: JOSE 09/04/2026 11:05:07\r\rRPS Recebido: PREFEITURA 10/04/2026 08:00:00"_s,
                                     u"Nota Fiscal Cancelada"_s}));
}

} // namespace
