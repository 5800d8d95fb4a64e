// The truck quotation editor on both engines: a new quotation and its copy
// offer, the save in one unit (number, stamp, history, row), the stale save
// of a row another workstation saved, the refusals, and the quotation's own
// screens opened by name over the current row.
#include "support/AnoFixo.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/HistoryProbe.h"
#include "support/ModuleTest.h"
#include "support/ScreenStandIn.h"

#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "quotations/QuotationScreens.h"
#include "quotations/U_CotaTruck.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::kServerError;

namespace {

// Drives the truck quotation editor through its buttons and checks the current query row, the
// messages shown and what reached the tables. The fixture fixes the clock and the user, so stamps
// and the year in a number are known beforehand. A test usually seeds rows with cotacao() and
// hands abre() a lambda that acts while the editor is shown. Editor and test share the session's
// one quotation query, which is closed again when abre() returns, so later checks read the tables
// through conn().
const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));

// GoogleTest builds a new object of this class for each test, so the codes and the history service
// start afresh every time.
class CotaTruckTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // Expected values follow from this instant: numbers begin with 25/, and the stamp boxes
        // read 10/06/2025 and 09:45:20.
        ts.fixClock(kAgora);
        // The user a save must stamp; the rows seeded by cotacao() carry OUTRO, so the two can be
        // told apart.
        ts.session().constantes().ENome = u"ANA"_s;
        history::install(&servico);
        registraTelasCotacao();
        // The records are static and would otherwise carry over from an earlier test in the same
        // process.
        TF_Indisponivel::clearRecords();
    }
    void TearDown() override
    {
        // The installed service is a member of this fixture, so the pointer to it is withdrawn
        // before the member is destroyed.
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    // The same query object the editor works on: a field set through it is part of what the editor
    // then saves.
    db::Query& q() { return ts.session().truck().qyCotaTru; }

    // A saved quotation with its origin, destination and client.
    int cotacao(const QString& numero, const QVariant& validade = {}, const QString& status = u"Cota"_s)
    {
        // Incremented before use, so the first code of a test is 101. Cot_PedidoNome and the
        // observations are left null in the row, which later checks rely on.
        const int codigo = ++ultimo_;
        conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_OriNome, Cot_DesNome, "
                    u"Cot_ClienteNome, Cot_Validade, Cot_Usuario) VALUES (:c, :n, :s, 'SANTOS', 'CAMPINAS', 'ACME', "
                    u":v, 'OUTRO')"_s,
                    {{u"c"_s, codigo}, {u"n"_s, numero}, {u"s"_s, status}, {u"v"_s, validade}});
        return codigo;
    }

    // The editor opened by its openers' routine on `codigo` (below 1: new);
    // `passos` act on it while it is shown.
    void abre(int codigo, const std::function<void(TF_CotaTruck&)>& passos)
    {
        // The lambda runs in place of the user's time at the screen, and its 0 stands as the
        // screen's result. An ASSERT that fails inside passos leaves only that lambda; the test
        // goes on after abre().
        ts.screens().add<TF_CotaTruck>([&](TF_CotaTruck& f) {
            ui::runGuarded([&] { passos(f); });
            return 0;
        });
        // The handler must be in place before this call, since the whole life of the screen
        // happens inside it.
        AbreCotacao(codigo);
        EXPECT_FALSE(q().active()) << "the opener closes the query";
        EXPECT_FALSE(conn().inTransaction());
    }

    // Reads the history back from its table, so a row that was rolled back with a refused save
    // does not appear.
    QStringList historico() { return testsupport::memosHistorico(conn(), u"S_ChangeMaster"_s, u"U_CotaTruck"_s); }
    // Class names recorded by TF_Indisponivel since the last clearRecords(), in the order they
    // were opened. An empty list means that no screen ended up there.
    QStringList recusados()
    {
        QStringList nomes;
        for (const UnavailableScreen& u : TF_Indisponivel::records())
            nomes << u.className;
        return nomes;
    }
    // Goes to the table because the query is closed once abre() returns. A null number comes back
    // as an empty string.
    QString numeroDe(int codigo)
    {
        return conn().scalar(u"SELECT Cot_Numero FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}})
            .toString();
    }
    // Fills the three fields without which Gravar stops. It writes to the current row, so call it
    // after the query has entered insert or edit.
    void preencheObrigatorios()
    {
        q().fieldByName(u"Cot_OriNome"_s).setAsString(u"SANTOS"_s);
        q().fieldByName(u"Cot_DesNome"_s).setAsString(u"CAMPINAS"_s);
        q().fieldByName(u"Cot_ClienteNome"_s).setAsString(u"ACME"_s);
    }

    history::Servico servico;
    int ultimo_ = 100;
};

// "Incluir" on the empty editor: status, the server's stamp, ad valorem by
// country, the closing text of the session language, no number, no key.
TEST_F(CotaTruckTest, IncluirOnTheEmptyEditorPresetsANewQuotation)
{
    QSettings& st = ts.session().settings();
    // Each language has its own key for the closing text: EdTraducao "1" takes the POR text and
    // "2" the ING text.
    st.setValue(u"texts/M_CT_POR_Final"_s, u"Atenciosamente,\nTAVRO"_s);
    st.setValue(u"texts/M_CT_ING_Final"_s, u"Best regards,\nTAVRO"_s);
    // Country and language vary independently: Argentina keeps the 0.15 of Brasil but closes in
    // English, while Bolivia drops to 0 and closes in Portuguese.
    const struct {
        const char* idioma;
        const char* pais;
        double adValorem;
        const char* fecho;
    } casos[] = {
        {"1", "Brasil", 0.15, "Atenciosamente,\nTAVRO"},
        {"2", "Argentina", 0.15, "Best regards,\nTAVRO"},
        {"1", "Bolivia", 0.0, "Atenciosamente,\nTAVRO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.idioma) + " " + c.pais);
        // The presets are taken from these session values, so they are set before the editor opens
        // and Incluir is clicked.
        ts.session().constantes().EdTraducao = QLatin1String(c.idioma);
        ts.session().constantes().EdLocPais = QLatin1String(c.pais);
        abre(0, [&](TF_CotaTruck& f) {
            EXPECT_EQ(f.StatusPanel[1]->text(), Tr(u"Visualizar"_s));
            f.SB_Incluir->click();
            EXPECT_EQ(ts.messages().count(), 0) << "no question without a current quotation";
            EXPECT_EQ(q().state(), db::DsState::Insert);
            EXPECT_EQ(q().fieldByName(u"Cot_Status"_s).asString(), u"Cota"_s);
            EXPECT_EQ(q().fieldByName(u"Cot_IncluData"_s).asDate(), kAgora.date());
            EXPECT_EQ(q().fieldByName(u"Cot_IncluHora"_s).asDateTime(), kAgora);
            EXPECT_DOUBLE_EQ(q().fieldByName(u"Cot_AdValoremPorc"_s).asFloat(), c.adValorem);
            EXPECT_EQ(q().fieldByName(u"Cot_Obs_EXT"_s).asString(), QString::fromUtf8(c.fecho));
            EXPECT_EQ(q().fieldByName(u"Cot_Numero"_s).asString(), QString());
            EXPECT_EQ(q().fieldByName(u"Cot_Codigo"_s).asInteger(), 0) << "no key before the save";
            EXPECT_FALSE(f.SB_Incluir->isEnabled());
            EXPECT_TRUE(f.SB_Gravar->isEnabled());
            EXPECT_EQ(f.StatusPanel[1]->text(), Tr(u"Incluir"_s));
        });
    }
    // Each of the three passes ends with its insert unsaved, and closing the editor must discard
    // it.
    EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 0);
}

// The copy offer: only a quotation still valid after today is offered for
// copying; OK opens the copy dialog, No inserts a new one.
TEST_F(CotaTruckTest, IncluirOffersTheCopyOfAQuotationValidAfterToday)
{
    // The boundary lies between 10 and 11 June: a validity of today already counts as past for the
    // copy, and a null validity never raises the question.
    const struct {
        const char* nome;
        QVariant validade;
        int resposta; // 0: no question expected
        bool copia;
    } casos[] = {
        {"tomorrow, OK", kAgora.date().addDays(1), ui::mrOk, true},
        {"tomorrow, No", kAgora.date().addDays(1), ui::mrNo, false},
        {"today", kAgora.date(), 0, false},
        {"no validity", QVariant(), 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Messages, opened screens and records accumulate, and the checks below count from zero in
        // each pass.
        ts.messages().clear();
        ts.screens().clear();
        TF_Indisponivel::clearRecords();
        const int codigo = cotacao(u"25/00007"_s, c.validade);
        // The answer is queued before the editor opens, because the click that raises the question
        // returns only once it is answered.
        if (c.resposta)
            ts.messages().answer(c.resposta);
        abre(codigo, [&](TF_CotaTruck& f) {
            f.SB_Incluir->click();
            if (c.resposta) {
                ASSERT_EQ(ts.messages().count(), 1);
                EXPECT_EQ(ts.messages().lastText(),
                          u"Deseja Copiar esta Cotação 25/00007.\r\rPara Nova Cotação ?"_s);
                EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::OkNo);
            } else {
                EXPECT_EQ(ts.messages().count(), 0);
            }
            EXPECT_EQ(ts.screens().opened().contains(u"F_CotaTruckDuplica"_s), c.copia);
            EXPECT_EQ(recusados(), QStringList());
            // After OK the copy dialog has the task, so the editor's own query stays in browse and
            // Gravar stays disabled; the other three cases begin an insert at once.
            EXPECT_EQ(q().state(), c.copia ? db::DsState::Browse : db::DsState::Insert);
            EXPECT_EQ(f.SB_Gravar->isEnabled(), !c.copia);
        });
    }
}

// The required fields stop the save at the first one missing; with them, a
// new quotation takes the year's next number, the stamp and no history row.
TEST_F(CotaTruckTest, GravarChecksTheRequiredFieldsThenNumbersAndPostsANewQuotation)
{
    abre(0, [&](TF_CotaTruck& f) {
        f.SB_Incluir->click();
        f.SB_Gravar->click();
        // Origin, destination and client are all empty here, yet only the origin is reported.
        EXPECT_EQ(textos(), QStringList{u"Necessário Origem"_s});
        EXPECT_EQ(f.ErroCotacao, u"erro"_s);
        // The refused row stays in insert, so the user can complete it and save again without
        // retyping.
        EXPECT_EQ(q().state(), db::DsState::Insert);
        EXPECT_TRUE(f.SB_Gravar->isEnabled());

        preencheObrigatorios();
        f.SB_Gravar->click();
        // Still the one message from the refused attempt: the second save adds none.
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        // The year comes from the fixed clock, 2025, and the counter starts at 1 because no number
        // has been drawn yet.
        EXPECT_EQ(q().fieldByName(u"Cot_Numero"_s).asString(), u"25/00001"_s);
        EXPECT_GT(q().fieldByName(u"Cot_Codigo"_s).asInteger(), 0);
        EXPECT_EQ(f.windowTitle(), u"Cotação - 25/00001"_s);
        EXPECT_TRUE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
    });
    // The save chose the key and the query is closed by now, so the only row of the table is found
    // by its highest key.
    auto row = readRow(conn(), u"S_CotaTruck"_s, u"Cot_Codigo"_s,
                       conn().scalar(u"SELECT MAX(Cot_Codigo) FROM S_CotaTruck"_s).toInt());
    EXPECT_EQ(row->fieldByName(u"Cot_Numero"_s).asString(), u"25/00001"_s);
    EXPECT_EQ(row->fieldByName(u"Cot_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(row->fieldByName(u"Cot_UsuData"_s).asDate(), kAgora.date());
    EXPECT_EQ(historico(), QStringList()) << "no history row for a new quotation";
}

// An edit writes the compare row, plus one row per observation changed.
TEST_F(CotaTruckTest, GravarAfterEditarWritesTheHistoryOfTheChange)
{
    const int codigo = cotacao(u"25/00003"_s);
    abre(codigo, [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        EXPECT_EQ(f.StatusPanel[1]->text(), Tr(u"Editar"_s));
        f.SB_Gravar->click();
        // A save that changes nothing still leaves a row saying so, which is the first of the
        // three counted below.
        EXPECT_EQ(historico(), QStringList{u"*** Salvar Sem Alteração"_s});

        f.SB_Editar->click();
        q().fieldByName(u"Cot_Obs_INT"_s).setAsString(u"LIGAR ANTES\nDO EMBARQUE"_s);
        f.SB_Gravar->click();
    });
    const QStringList h = historico();
    // One row from the first save, then two from the second: the comparison and the text of the
    // changed observation.
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[1], u"*** Salvar Sem Alteração"_s) << "the compare list leaves the memos out";
    EXPECT_EQ(h[2], u"LIGAR ANTES\nDO EMBARQUE"_s);
    EXPECT_EQ(numeroDe(codigo), u"25/00003"_s) << "a number is never drawn again";
    EXPECT_EQ(ts.messages().count(), 0);
}

// A refused post leaves no history row and uses no number: the next new
// quotation takes the same one.
TEST_F(CotaTruckTest, AFailedApplyLeavesNoHistoryRowAndUsesNoNumber)
{
    // Seeded without a number, so that this save would have to draw one and the failure can be
    // seen to give it back.
    const int codigo = cotacao(QString());
    // The fault makes the UPDATE itself fail, so whatever the save wrote before it in the same
    // unit has to be undone with it.
    testsupport::injectFault(conn(), u"S_CotaTruck"_s, u"UPDATE"_s);
    abre(codigo, [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        q().fieldByName(u"Cot_Obs_EXT"_s).setAsString(u"NOVO TEXTO"_s);
        f.SB_Gravar->click();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
        // Unlike a missing required field, a refusal by the server ends the edit: the query
        // returns to browse and Editar can be clicked again.
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
    });
    // Removed at once, since the fault would stay on the table and break later saves.
    testsupport::removeFault(conn(), u"S_CotaTruck"_s, u"UPDATE"_s);
    EXPECT_EQ(historico(), QStringList());
    EXPECT_EQ(numeroDe(codigo), QString());

    ts.messages().clear();
    testsupport::injectFault(conn(), u"S_CotaTruck"_s, u"INSERT"_s);
    abre(0, [&](TF_CotaTruck& f) {
        f.SB_Incluir->click();
        preencheObrigatorios();
        f.SB_Gravar->click();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText().left(kServerError.size()), kServerError);
        EXPECT_TRUE(q().isEmpty()) << "the inserted row is gone from the query";
        EXPECT_EQ(f.StatusPanel[1]->text(), Tr(u"Visualizar"_s));
    });
    testsupport::removeFault(conn(), u"S_CotaTruck"_s, u"INSERT"_s);
    abre(0, [&](TF_CotaTruck& f) {
        f.SB_Incluir->click();
        preencheObrigatorios();
        f.SB_Gravar->click();
        // Two failed saves came before this one; had either kept its number, this would be
        // 25/00002 or higher.
        EXPECT_EQ(q().fieldByName(u"Cot_Numero"_s).asString(), u"25/00001"_s);
    });
    // The seeded row and the last quotation; the failed insert left none.
    EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 2);
}

// B saves the quotation after A read it: A's save is refused as stale and
// writes no history row.
TEST_F(CotaTruckTest, ASaveOfAQuotationSavedMeanwhileElsewhereIsRefused)
{
    const int codigo = cotacao(u"25/00004"_s);
    // A second workstation with its own session and user, so its query moves independently of A's.
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    abre(codigo, [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        q().fieldByName(u"Cot_PedidoNome"_s).setAsString(u"JOAO"_s);
        // The order matters: A has already read the row and begun its change when B saves, so what
        // A holds is out of date by the time it clicks Gravar.
        b.faz([&] {
            db::Query& outra = b.session().truck().qyCotaTru;
            reopen(outra, u"SELECT * from S_CotaTruck where Cot_Codigo = %1"_s.arg(codigo));
            outra.edit();
            outra.fieldByName(u"Cot_PedidoNome"_s).setAsString(u"MARIA"_s);
            // B stamps the row as a save by the editor would, so A meets a row changed in its
            // stamp as well as in the name.
            CarimbaRegistro(outra, u"Cot"_s);
            outra.post();
            outra.close();
        });
        f.SB_Gravar->click();
        EXPECT_EQ(textos(), QStringList{kServerError + u"Update failed"_s});
    });
    EXPECT_EQ(historico(), QStringList());
    // B's value survives, which shows that A's refused update wrote nothing over it.
    EXPECT_EQ(conn().scalar(u"SELECT Cot_PedidoNome FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}})
                  .toString(),
              u"MARIA"_s);
}

// The refusals of "Editar" and "Efetivar", and the gate of the quotation's
// own screens, each with its message.
TEST_F(CotaTruckTest, RefusalsShowTheirMessageAndChangeNothing)
{
    const QString modoEI = u"Tabela no Modo Editar ou Incluir."_s;
    const QString semRegistro = u"Não tem Registro selecionado"_s;
    const int transferida = cotacao(u"25/00005"_s);
    // The transfer date alone marks the quotation as transferred; its status is still Cota.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_Transf_Data = :d WHERE Cot_Codigo = :c"_s,
                {{u"d"_s, kAgora.date()}, {u"c"_s, transferida}});
    abre(transferida, [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        EXPECT_EQ(textos(), QStringList{u"Cotação já Transferida"_s});
        EXPECT_EQ(q().state(), db::DsState::Browse);
    });

    ts.messages().clear();
    const int cancelada = cotacao(u"25/00006"_s, {}, u"Canc"_s);
    abre(cancelada, [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        EXPECT_EQ(q().state(), db::DsState::Edit) << "a cancelled quotation can be edited";
        // The query is in edit here, yet the message is about the cancellation: that check comes
        // before the one for edit mode, which an open quotation meets below.
        f.SB_Efetivacao->click();
        EXPECT_EQ(textos(), QStringList{u"Cotação Cancelada"_s});
        f.SB_Cancel->click();
    });

    using Botao = QToolButton* TF_CotaTruck::*;
    // Pointers to members let one sequence of steps run on each of the six buttons.
    const Botao gated[] = {&TF_CotaTruck::SB_Mercadoria, &TF_CotaTruck::SB_Custo, &TF_CotaTruck::SB_Taxa,
                           &TF_CotaTruck::SB_Print,      &TF_CotaTruck::SB_PDF,   &TF_CotaTruck::SB_EMail};
    const int aberta = cotacao(u"25/00008"_s);
    for (Botao b : gated) {
        ts.messages().clear();
        abre(aberta, [&](TF_CotaTruck& f) {
            f.SB_Editar->click();
            (f.*b)->click();
            f.SB_Efetivacao->click();
            f.SB_Cancel->click();
        });
        abre(0, [&](TF_CotaTruck& f) { (f.*b)->click(); });
        // In order: the gated button during an edit, Efetivar during the same edit, then the gated
        // button on an empty editor.
        EXPECT_EQ(textos(), (QStringList{modoEI, modoEI, semRegistro}));
    }
    EXPECT_EQ(recusados(), QStringList()) << "nothing opened";
    // Opening the cost screen creates its row, so an empty table shows that the gate acts before
    // that step.
    EXPECT_EQ(count(conn(), u"S_CotaTruckCusto"_s), 0);
}

// The quotation's own screens open by name with what the editor sets; the
// cost and charge rows are made once.
TEST_F(CotaTruckTest, TheQuotationsScreensOpenByNameOverItsRows)
{
    // The options screen only recorded: how the button calls it.
    const testsupport::SoChamada chamada{"TF_CotaTruckPrintPre"};
    const int codigo = cotacao(u"25/00009"_s);
    // A recognisable text, to be followed into the parameters of the options screen.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_Obs_EXT = 'ATENCIOSAMENTE' WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}});
    // Starts at -1 so that a lambda that stopped early is not mistaken for a closed query, which
    // gives 0.
    int linhasNaTela = -1;
    abre(codigo, [&](TF_CotaTruck& f) {
        f.SB_Custo->click();
        // Clicked twice on purpose: the second opening must find the row made by the first and not
        // add another.
        f.SB_Custo->click();
        f.SB_Taxa->click();
        f.SB_Mercadoria->click();
        f.SB_PDF->click();
        f.SB_Efetivacao->click();
        f.SB_DelArq->click();
        // Read while the editor is still shown, so the result cannot come from the clean-up after
        // it closes.
        linhasNaTela = ts.session().truck().qyCTCusto.active() ? 1 : 0;
    });
    EXPECT_EQ(linhasNaTela, 0) << "each satellite query closed after its screen";
    // Entry 0 is the editor itself, so the four screens opened by the first four clicks start at
    // 1.
    EXPECT_EQ(ts.screens().opened().mid(1, 4), (QStringList{u"F_CotaTruckCusto"_s, u"F_CotaTruckCusto"_s,
                                                         u"F_CotaTruckTaxa"_s, u"F_CotaTruckItem"_s}));
    EXPECT_EQ(recusados(), QStringList{u"TF_CotaTruckPrintPre"_s});
    EXPECT_TRUE(ts.screens().opened().contains(u"F_CotaTruckEfetiva"_s));
    EXPECT_TRUE(ts.screens().opened().contains(u"F_CotaTruckLimpaCampo"_s));
    const UnavailableScreen& pdf = TF_Indisponivel::records()[0];
    EXPECT_EQ(screenParam(pdf.params, u"EdTipo"_s), u"pdf"_s);
    EXPECT_EQ(screenParam(pdf.params, u"M_CotaObs"_s), u"ATENCIOSAMENTE"_s);
    for (const char* t : {"S_CotaTruckCusto", "S_CotaTruckTaxa"}) {
        SCOPED_TRACE(t);
        const QString tabela = QLatin1String(t);
        // Each table links to the quotation through its own column, and both must hold the
        // quotation's code.
        const QString ligacao = tabela == u"S_CotaTruckCusto"_s ? u"Ctc_CodCotacao"_s : u"Ctt_CodCotacao"_s;
        EXPECT_EQ(count(conn(), tabela), 1);
        EXPECT_EQ(conn().scalar(u"SELECT %1 FROM %2"_s.arg(ligacao, tabela)).toInt(), codigo);
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

// "Fechar" in the middle of an edit: nothing reaches the database.
TEST_F(CotaTruckTest, FecharInTheMiddleOfAnEditLeavesTheDatabaseUnchanged)
{
    const int codigo = cotacao(u"25/00010"_s);
    abre(codigo, [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        q().fieldByName(u"Cot_PedidoNome"_s).setAsString(u"JOAO"_s);
        f.SB_Fechar->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(ts.messages().count(), 0) << "no question";
    });
    // cotacao() leaves this column null, so any text here would come from the abandoned edit.
    EXPECT_TRUE(conn().scalar(u"SELECT Cot_PedidoNome FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}})
                    .isNull());
    EXPECT_EQ(conn().scalar(u"SELECT Cot_Usuario FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}})
                  .toString(),
              u"OUTRO"_s);
    EXPECT_EQ(historico(), QStringList());
}

// A save refused before it reaches the server (a validity that is no date)
// leaves the "Alteração" and number boxes as they were: the editor never
// shows the user, time or number of a save that did not happen. Mended, the
// save stamps and numbers the row.
TEST_F(CotaTruckTest, ARefusedSaveShowsNoStampOrNumberOfIts)
{
    // Both passes must draw a number on saving: the new quotation has none, and the edited one is
    // seeded with an empty one.
    for (const bool nova : {false, true}) {
        SCOPED_TRACE(nova ? "new" : "edited");
        const int codigo = nova ? 0 : cotacao(QString());
        ts.messages().clear();
        abre(codigo, [&](TF_CotaTruck& f) {
            // Without an active window QApplication::focusWidget() gives null, and the keys below
            // are sent to it.
            QApplication::setActiveWindow(&f);
            QTest::mouseClick(nova ? f.SB_Incluir : f.SB_Editar, Qt::LeftButton);
            if (nova)
                preencheObrigatorios();
            // Number, user, date and time as displayed before the save, for comparison after the
            // refusal.
            const QStringList vistos{f.DBEdit22->text(), f.DBE_Usuario->text(), f.DBE_UsuData->text(),
                                     f.DBE_UsuHora->text()};
            QTest::mouseClick(f.DBE_Validade, Qt::LeftButton);
            // Selecting everything first makes the typed text replace the content of the box
            // instead of joining it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), u"31/02/2027"_s);
            QTest::mouseClick(f.SB_Gravar, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(ts.messages().lastText(), u"Data inválida."_s);
            ASSERT_NE(q().state(), db::DsState::Browse);
            EXPECT_EQ((QStringList{f.DBEdit22->text(), f.DBE_Usuario->text(), f.DBE_UsuData->text(),
                                   f.DBE_UsuHora->text()}),
                      vistos);
            // The field is checked as well as the box, since a number drawn too early could sit in
            // the row without being displayed.
            EXPECT_EQ(q().fieldByName(u"Cot_Numero"_s).asString(), vistos.at(0));

            QTest::mouseClick(f.DBE_Validade, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), u"28/02/2027"_s);
            QTest::mouseClick(f.SB_Gravar, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(q().state(), db::DsState::Browse);
            EXPECT_EQ(f.DBEdit22->text(), u"25/00001"_s);
            EXPECT_EQ(f.DBE_Usuario->text(), u"ANA"_s);
            EXPECT_EQ(f.DBE_UsuData->text(), u"10/06/2025"_s);
            EXPECT_EQ(f.DBE_UsuHora->text(), u"09:45:20"_s);
        });
        // Renames the saved row and empties the counter, so that the second pass can expect
        // 25/00001 again.
        conn().exec(u"UPDATE S_CotaTruck SET Cot_Numero = 'FEITA' WHERE Cot_Numero = '25/00001'"_s);
        conn().exec(u"DELETE FROM S_Numero"_s);
    }
}

// The editor closes only through "Fechar": Escape in a box while the
// quotation is being changed neither closes it nor drops the change, and the
// change can still be saved; browsing, Escape leaves it open too.
TEST_F(CotaTruckTest, EscapeNeitherClosesTheEditorNorDropsTheChange)
{
    const int codigo = cotacao(u"25/00011"_s);
    abre(codigo, [&](TF_CotaTruck& f) {
        QApplication::setActiveWindow(&f);
        // The first Escape goes to the window while browsing; the later one goes to the box that
        // has the focus during the edit.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.SB_Editar, Qt::LeftButton);
        auto* book = f.DBRadioGroup3->findChild<QRadioButton*>(u"DBRadioGroup3_1"_s);
        ASSERT_TRUE(book);
        // A radio button reacts only over its indicator and label, so the click lands 4 pixels
        // from the left edge and not in the middle, which may be blank.
        QTest::mouseClick(book, Qt::LeftButton, {}, QPoint(4, book->height() / 2));
        ASSERT_EQ(q().fieldByName(u"Cot_Status"_s).asString(), u"Book"_s);
        QTest::mouseClick(f.DBE_PedidoNome, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), u"JOAO"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(q().state(), db::DsState::Edit);
        // The status was chosen before the Escape in another box, so this shows that the whole
        // edit survives and not just the box being typed in.
        EXPECT_EQ(q().fieldByName(u"Cot_Status"_s).asString(), u"Book"_s);
        EXPECT_EQ(f.DBE_PedidoNome->text(), u"JOAO"_s);
        EXPECT_EQ(ts.messages().count(), 0);
        QTest::mouseClick(f.SB_Gravar, Qt::LeftButton);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        QTest::mouseClick(f.SB_Fechar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(conn().scalar(u"SELECT Cot_Status FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}})
                  .toString(),
              u"Book"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Cot_PedidoNome FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}})
                  .toString(),
              u"JOAO"_s);
    EXPECT_EQ(ts.messages().count(), 0);
}

// A validity typed over with Ctrl+A and left in its box when Gravar is
// clicked: a two-digit year is saved in the hundred years from 80 before this
// one to 19 after (1946 to 2045 in 2026); a text that is no date
// stops the save before anything is written (no row, no history), the editor
// stays in edit with the focus in the box, and the user reads why.
TEST_F(CotaTruckTest, GravarWithAValidityTypedInItsBox)
{
    // 27 becomes 2027 because 1927 lies before 1946. The three-digit year is refused with a longer
    // message than the impossible day.
    const struct {
        const char* typed;
        const char* saved; // nullptr: refused
        const char* told;
    } cases[] = {
        {"15/02/27", "15/02/2027", nullptr},
        {"31/02/2027", nullptr, "Data inválida."},
        {"15/02/202", nullptr, "Data inválida: o ano tem quatro dígitos, ou dois para 1946 a 2045."},
    };
    // Fixes the year that the two-digit rule counts from at 2026, which also makes the years
    // quoted in the message predictable.
    const testsupport::AnoFixo ano(2026);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The argument is evaluated before cotacao() increments ultimo_, so number and code agree:
        // the first pass gives 25/00101 for code 101.
        const int codigo = cotacao(u"25/%1"_s.arg(ultimo_ + 1, 5, 10, QLatin1Char('0')), QDate(2027, 1, 31));
        ts.messages().clear();
        // Taken in each pass because the accepted save of the first case has already added to the
        // history.
        const QStringList antes = historico();
        abre(codigo, [&](TF_CotaTruck& f) {
            QApplication::setActiveWindow(&f);
            QTest::mouseClick(f.SB_Editar, Qt::LeftButton);
            ASSERT_EQ(q().state(), db::DsState::Edit);
            QTest::mouseClick(f.DBE_Validade, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            QTest::mouseClick(f.SB_Gravar, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (c.saved) {
                EXPECT_EQ(q().state(), db::DsState::Browse);
                EXPECT_EQ(ts.messages().count(), 0);
                // Leaves only the lambda; the checks on the stored row after abre() still run.
                return;
            }
            EXPECT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.told));
            EXPECT_EQ(q().state(), db::DsState::Edit) << "the editor stays in edit";
            EXPECT_EQ(QApplication::focusWidget(), f.DBE_Validade);
            EXPECT_TRUE(f.SB_Gravar->isEnabled());
        });
        const QVariant validade =
            conn().scalar(u"SELECT Cot_Validade FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, {{u"c"_s, codigo}});
        // A refused save must leave the seeded 31/01/2027 in place, not a null or a partly read
        // date.
        EXPECT_EQ(validade.toDate(), c.saved ? QDate::fromString(QString::fromLatin1(c.saved), u"dd/MM/yyyy"_s)
                                             : QDate(2027, 1, 31));
        if (!c.saved)
            EXPECT_EQ(historico(), antes) << "nothing written";
    }
}

} // namespace
