// The charges of a process: how each slot is named by installation and kind,
// the locks and rights of an edit start, the currency and side a typed value
// takes, the save's clearing, refusals, stamp and edit guard, the buttons of
// the notice, advances and further lines, the close question, the trucking
// editor's opening and the deleted-house view; on both engines.
#include "support/Fault.h"
#include "support/CustoPgto.h"
#include "support/ModuleTest.h"

#include "billing/U_Adicional.h"
#include "billing/U_AdicionalAdianta.h"
#include "billing/U_Adicional_New.h"
#include "billing/U_Cobranca.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "trucking/TruckingScreens.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));
const char* const kFixos[] = {"AGENC. FRETE", "AD VALOREM", "PEDAGIO",       "TERMINAL",
                              "ESTADIA",      "AJUDANTE",   "RETIRADA CNTR", "FRETE ADICIONAL"};
// The trucking house of master 7 and a service process.
constexpr int kHouse = 10;
constexpr int kServico = 20;

class AdicionalTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.EdTaxaContabil = u"False"_s;
        ts.grantRights({});
        for (const auto& [codigo, sigla, local] : {std::tuple{1, "USD", false}, std::tuple{2, "R$", true}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (:c, :s, :l, :i)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"l"_s, local}, {u"i"_s, false}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoExpImp) VALUES (7, '26/7', 'imp')"_s);
        for (const auto& [codigo, tipo] : {std::pair{kHouse, "truck"}, std::pair{kServico, "serv"}})
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteFanta, "
                        "Sv_CodMaster) VALUES (:c, :t, :r, 'ACME', 7)"_s,
                        {{u"c"_s, codigo}, {u"t"_s, QString::fromUtf8(tipo)}, {u"r"_s, u"26/%1-X"_s.arg(codigo)}});
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 7"_s);
    }

    db::Query& taxas() { return ts.session().serv().qyAdicional; }
    db::Field campo(int n, const char* sufixo)
    {
        return taxas().fieldByName(u"Adc_Tx"_s + QString::number(n) + QLatin1String(sufixo));
    }
    QVariant le(const QString& sql) { return conn().scalar(sql); }

    // The process and its charge row (stored with `colunas` when given), as
    // the editors leave them for the screen.
    void abre(int processo, const QString& colunas = {}, const QString& valores = {})
    {
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = %1"_s.arg(processo));
        if (!colunas.isEmpty())
            conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, %1) VALUES (%2, %2, %3)"_s.arg(
                colunas, QString::number(processo), valores));
        else
            conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (%1, %1)"_s.arg(processo));
        reopen(taxas(), u"SELECT * from S_Adicional where Adc_CodServ = %1"_s.arg(processo));
    }

    // The screen shown on the charges, `passo` run on it, any edit cancelled.
    template <class F>
    void naTela(F passo)
    {
        TF_Adicional f;
        f.show();
        passo(f);
        if (taxas().state() == db::DsState::Edit)
            f.SB_CancelaClick();
    }

    static bool travado(const TF_Adicional::Slot& s)
    {
        return !s.DBENomeTx->isEnabled() && !s.DBEtx->isEnabled() && !s.DBLookupComboBox->isEnabled() &&
               !s.DBComboBox->isEnabled();
    }
    static bool livre(const TF_Adicional::Slot& s)
    {
        return s.DBENomeTx->isEnabled() && s.DBEtx->isEnabled() && s.DBLookupComboBox->isEnabled() &&
               s.DBComboBox->isEnabled();
    }
};

// Installation x kind x slot: the fixed names of a house filled at the edit
// start and read-only, typed names elsewhere, and with EdTaxaContabil "True"
// the class pick, which also stores the class code.
TEST_F(AdicionalTest, EachSlotIsNamedAsInstallationAndKindSay)
{
    registraCadastros();
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl) "
                "VALUES (55, 'ESCOLTA', 'TRUCK', 'House')"_s);
    for (const bool contabil : {false, true}) {
        for (const int processo : {kHouse, kServico}) {
            SCOPED_TRACE(u"contábil %1, processo %2"_s.arg(contabil).arg(processo).toStdString());
            ts.session().constantes().EdTaxaContabil = contabil ? u"True"_s : u"False"_s;
            conn().exec(u"DELETE FROM S_Adicional"_s);
            abre(processo);
            naTela([&](TF_Adicional& f) {
                f.SB_EditarClick();
                ASSERT_EQ(taxas().state(), db::DsState::Edit);
                for (int n = 1; n <= TF_Adicional::Slots; ++n) {
                    const bool fixo = processo == kHouse && n <= 8;
                    const TF_Adicional::Slot& s = f.Tx[n];
                    EXPECT_EQ(campo(n, "Nome").asString(), fixo ? QString::fromLatin1(kFixos[n - 1]) : QString())
                        << n;
                    EXPECT_EQ(s.DBENomeTx->isReadOnly(), fixo || contabil) << n;
                    EXPECT_EQ(s.SB_Tx->isVisibleTo(&f), !fixo && contabil) << n;
                    EXPECT_TRUE(livre(s)) << n;
                }
                if (!contabil)
                    return;
                // The pick is offered on the first free slot: a class leaves
                // its name and code, a pick given up changes nothing.
                const int n = processo == kHouse ? 9 : 1;
                for (const int resposta : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
                    ts.screens().add([resposta](QWidget&) { return resposta; });
                    f.Tx[n].SB_Tx->click();
                }
                EXPECT_EQ(ts.screens().opened().last(), u"F_TxOutroClasseProcura"_s);
                EXPECT_EQ(campo(n, "Nome").asString(), u"ESCOLTA"_s);
                EXPECT_EQ(campo(n, "CodClasse").asInteger(), 55);
            });
        }
    }
}

// The pick refuses while browsing and opens nothing.
TEST_F(AdicionalTest, PickRefusesWhileBrowsing)
{
    ts.session().constantes().EdTaxaContabil = u"True"_s;
    abre(kServico);
    naTela([&](TF_Adicional& f) {
        ts.messages().clear();
        f.Tx[3].SB_Tx->click();
        EXPECT_EQ(textos(), QStringList{u"Tabela no modo Visualizar."_s});
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    });
}

// A closed sheet needs right 40 and then locks every slot, an audit needs 30
// (the close coming first), an issued waybill warns and needs 28; for a house
// through its master's sheet, for a service through its own.
TEST_F(AdicionalTest, EditStartChecksCloseAuditAndWaybill)
{
    struct Case {
        int processo;
        const char* folha; // the sheet's date columns set, "" for none
        bool ctrc;
        std::initializer_list<int> direitos;
        std::initializer_list<const char*> mensagens;
        bool edita;
    };
    const Case cases[] = {
        {kHouse, "Cs_Finaliza", false, {}, {"Finalização Financeira: 10/03/2025", "Necessário autorização. (40)"}, false},
        {kHouse, "Cs_Finaliza", false, {40}, {"Finalização Financeira: 10/03/2025"}, true},
        {kServico, "Cs_Finaliza", false, {}, {"Finalização Financeira: 10/03/2025", "Necessário autorização. (40)"},
         false},
        {kServico, "Cs_Auditoria", false, {}, {"Auditoria: 10/03/2025", "Necessário autorização. (30)"}, false},
        {kServico, "Cs_Auditoria", false, {30}, {"Auditoria: 10/03/2025"}, true},
        {kHouse, "Cs_Finaliza, Cs_Auditoria", false, {30},
         {"Finalização Financeira: 10/03/2025", "Necessário autorização. (40)"}, false},
        {kHouse, "", true, {}, {"C.T.R.C. Emitida", "Necessário autorização. (28)"}, false},
        {kHouse, "", true, {28}, {"C.T.R.C. Emitida"}, true},
    };
    for (const Case& c : cases) {
        const QString folha = QString::fromUtf8(c.folha);
        SCOPED_TRACE(u"%1 %2 %3"_s.arg(c.processo).arg(folha).arg(c.ctrc).toStdString());
        for (const char* t : {"S_CostSheet", "S_Cost_Serv", "S_TruckConheHouNac", "S_Adicional"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(t));
        if (!folha.isEmpty()) {
            const bool master = c.processo == kHouse;
            QStringList valores;
            for (int i = 0; i < folha.count(u',') + 1; ++i)
                valores << u":d"_s;
            conn().exec(u"INSERT INTO %1 (Cs_Codigo, %2, %3) VALUES (1, %4, %5)"_s.arg(
                            master ? u"S_CostSheet"_s : u"S_Cost_Serv"_s, master ? u"Cs_CodMaster"_s : u"Cs_CodReser"_s,
                            folha, QString::number(master ? 7 : c.processo), valores.join(u", "_s)),
                        {{u"d"_s, QDate(2025, 3, 10)}});
        }
        if (c.ctrc)
            conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_CTRC_Nr) VALUES (1, :c, 55)"_s,
                        {{u"c"_s, c.processo}});
        abre(c.processo);
        ts.grantRights(c.direitos);
        naTela([&](TF_Adicional& f) {
            ts.messages().clear();
            f.SB_EditarClick();
            QStringList esperadas;
            for (const char* m : c.mensagens)
                esperadas << QString::fromUtf8(m);
            EXPECT_EQ(textos(), esperadas);
            EXPECT_EQ(taxas().state(), c.edita ? db::DsState::Edit : db::DsState::Browse);
            EXPECT_EQ(f.SB_Editar->isEnabled(), !c.edita);
            EXPECT_EQ(f.SB_Gravar->isEnabled(), c.edita);
            EXPECT_EQ(f.SB_Cancela->isEnabled(), c.edita);
            if (!c.edita)
                return;
            const bool fechado = folha == u"Cs_Finaliza"_s;
            for (int n = 1; n <= TF_Adicional::Slots; ++n)
                EXPECT_EQ(travado(f.Tx[n]), fechado) << n;
            EXPECT_TRUE(f.DBEAdValorem->isEnabled()) << "the percentage stays editable";
        });
    }
}

// A slot billed on a live notice, received or written off is locked at every
// edit start, its class pick too; one billed only on cancelled notices, or on
// another process's, is not.
TEST_F(AdicionalTest, BilledAndReceivedSlotsStayLocked)
{
    ts.session().constantes().EdTaxaContabil = u"True"_s;
    abre(kServico,
         u"Adc_Tx3VlrOri, Adc_Tx4VlrOri, Adc_Tx5VlrOri, Adc_Tx5RecDt, Adc_Tx5RecHr, Adc_Tx6VlrOri, Adc_Tx6RecDt, "
         "Adc_Tx7VlrOri, Adc_Tx8VlrOri"_s,
         u"20, 30, 40, '2026-03-02', '2026-03-02 10:00:00', 50, '2026-03-02', 60, 70"_s);
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Status, Cob_Tx3Orig) "
                "VALUES (1, :s, 'Original', 20)"_s, {{u"s"_s, kServico}});
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Status, Cob_Tx4Orig) "
                "VALUES (2, :s, 'CANCELADO', 30)"_s, {{u"s"_s, kServico}});
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Status, Cob_Tx8Orig) "
                "VALUES (3, :s, 'Calculado', 70)"_s, {{u"s"_s, kHouse}});
    naTela([&](TF_Adicional& f) {
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            f.SB_EditarClick();
            ASSERT_EQ(taxas().state(), db::DsState::Edit);
            for (int n = 1; n <= TF_Adicional::Slots; ++n) {
                const bool preso = n == 3 || n == 5 || n == 6;
                EXPECT_EQ(travado(f.Tx[n]), preso) << n;
                EXPECT_EQ(livre(f.Tx[n]), !preso) << n;
                EXPECT_EQ(f.Tx[n].SB_Tx->isEnabled(), !preso) << n;
            }
            f.SB_CancelaClick();
        }
    });
}

// Leaving the value box of an empty slot gives the local currency and
// "PREPAID"; a currency chosen first stays; browsing changes nothing.
TEST_F(AdicionalTest, LeavingAValueFillsCurrencyAndSide)
{
    abre(kServico, u"Adc_Tx10Md"_s, u"1"_s);
    naTela([&](TF_Adicional& f) {
        ui::DBEdit* e = f.Tx[9].DBEtx;
        e->setText(u"150"_s);
        emit e->editingFinished();
        EXPECT_TRUE(campo(9, "Md").isNull()) << "browsing";
        f.SB_EditarClick();
        for (int n : {9, 10}) {
            ui::DBEdit* v = f.Tx[n].DBEtx;
            v->setText(u"150"_s);
            emit v->editingFinished();
        }
        EXPECT_EQ(campo(9, "Md").asInteger(), 2);
        EXPECT_EQ(campo(9, "Pgto").asString(), u"PREPAID"_s);
        EXPECT_EQ(campo(10, "Md").asInteger(), 1);
        EXPECT_EQ(campo(10, "Pgto").asString(), u"PREPAID"_s);
        EXPECT_EQ(f.Tx[9].DBLookupComboBox->currentText(), u"R$"_s);
    });
}

// A slot set back to 0 loses name, currency, side and rate (its class code
// and received stamps stay); a good save stamps the user and the server's
// date and time and goes back to browsing.
TEST_F(AdicionalTest, SaveClearsEmptiedSlotsAndStamps)
{
    abre(kHouse,
         u"Adc_Tx3Nome, Adc_Tx3VlrOri, Adc_Tx3Md, Adc_Tx3Pgto, Adc_Tx3Taxa, Adc_Tx3CodClasse, Adc_Tx9Nome, "
         "Adc_Tx9VlrOri, Adc_Tx9Md, Adc_Tx9Pgto"_s,
         u"'PEDAGIO', 10, 1, 'COLLECT', 5.2, 44, 'ESCOLTA', 7, 1, 'PREPAID'"_s);
    naTela([&](TF_Adicional& f) {
        f.SB_EditarClick();
        f.Tx[3].DBEtx->setText(u"0"_s);
        ts.messages().clear();
        f.SB_GravarClick();
        EXPECT_EQ(ts.messages().count(), 0) << textos().join(u"|"_s).toStdString();
        EXPECT_EQ(taxas().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        EXPECT_EQ(f.StatusPanel[0]->text(), u"Alteração: MARIA - 06/05/2026 - 14:30"_s);
        // The screen's own stamp is no other user's: saving again goes through.
        f.SB_EditarClick();
        f.SB_GravarClick();
        EXPECT_EQ(ts.messages().count(), 0) << textos().join(u"|"_s).toStdString();
        EXPECT_EQ(taxas().state(), db::DsState::Browse);
    });
    auto row = readRow(conn(), u"S_Adicional"_s, u"Adc_Codigo"_s, kHouse);
    for (const char* c : {"Adc_Tx3Nome", "Adc_Tx3Md", "Adc_Tx3Pgto", "Adc_Tx3Taxa", "Adc_Tx3VlrOri"})
        EXPECT_TRUE(row->fieldByName(QLatin1String(c)).isNull()) << c;
    EXPECT_EQ(row->fieldByName(u"Adc_Tx3CodClasse"_s).asInteger(), 44);
    EXPECT_EQ(row->fieldByName(u"Adc_Tx9Nome"_s).asString(), u"ESCOLTA"_s);
    EXPECT_TRUE(row->fieldByName(u"Adc_Tx1Nome"_s).isNull()) << "a fixed name of an empty slot too";
    EXPECT_EQ(row->fieldByName(u"Adc_Usuario"_s).asString(), u"MARIA"_s);
    EXPECT_EQ(row->fieldByName(u"Adc_UsuData"_s).asDate(), kAgora.date());
    EXPECT_EQ(row->fieldByName(u"Adc_UsuHora"_s).asDateTime(), kAgora);
}

// The first failing slot alone is reported; the edit stays open and nothing
// is written.
TEST_F(AdicionalTest, SaveRefusesTheFirstIncompleteSlot)
{
    struct Case {
        const char* colunas;
        const char* valores;
        const char* mensagem;
        int foco; // the slot whose name box takes the focus, 0 for none
    };
    const Case cases[] = {
        {"Adc_Tx3VlrOri, Adc_Tx4VlrOri", "5, 6", "Necessário Nome para Taxa 3", 3},
        {"Adc_Tx5Nome, Adc_Tx5VlrOri, Adc_Tx5Pgto", "'FRETE', 5, 'COLLECT'", "Necessário Moeda/Pgto para  FRETE", 0},
        {"Adc_Tx6Nome, Adc_Tx6VlrOri, Adc_Tx6Md", "'SEGURO', 5, 1", "Necessário Moeda/Pgto para  SEGURO", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensagem);
        conn().exec(u"DELETE FROM S_Adicional"_s);
        abre(kServico, QString::fromUtf8(c.colunas), QString::fromUtf8(c.valores));
        naTela([&](TF_Adicional& f) {
            QApplication::setActiveWindow(&f);
            f.SB_EditarClick();
            ts.messages().clear();
            f.SB_GravarClick();
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            if (c.foco > 0) {
                EXPECT_EQ(QApplication::focusWidget(), f.Tx[c.foco].DBENomeTx);
            }
            EXPECT_EQ(taxas().state(), db::DsState::Edit);
            EXPECT_TRUE(f.SB_Gravar->isEnabled());
        });
        EXPECT_TRUE(le(u"SELECT Adc_Usuario FROM S_Adicional"_s).isNull());
    }
}

// A post the server refuses: its message, nothing written, browsing again.
TEST_F(AdicionalTest, ARefusedPostReturnsToBrowsing)
{
    abre(kServico, u"Adc_Tx9Nome"_s, u"'LIVRE'"_s);
    naTela([&](TF_Adicional& f) {
        testsupport::injectFault(conn(), u"S_Adicional"_s, u"UPDATE"_s);
        f.SB_EditarClick();
        f.Tx[9].DBENomeTx->setText(u"OUTRO"_s);
        ui::runGuarded([&] { f.SB_GravarClick(); });
        EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError))
            << ts.messages().lastText().toStdString();
        EXPECT_EQ(taxas().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        EXPECT_FALSE(conn().inTransaction());
        testsupport::removeFault(conn(), u"S_Adicional"_s, u"UPDATE"_s);
    });
    EXPECT_EQ(le(u"SELECT Adc_Tx9Nome FROM S_Adicional"_s).toString(), u"LIVRE"_s);
}

// Two users on the same charges: the second save meets the first one's stamp,
// shows the two-users message and writes nothing; the edit stays open.
TEST_F(AdicionalTest, TheSecondOfTwoUsersSavesNothing)
{
    abre(kServico, u"Adc_Tx9Nome, Adc_Tx9VlrOri, Adc_Tx9Md, Adc_Tx9Pgto, Adc_Usuario, Adc_UsuData, Adc_UsuHora"_s,
         u"'ESCOLTA', 7, 1, 'PREPAID', 'ANA', '2026-05-01', '2026-05-01 10:00:00'"_s);
    naTela([&](TF_Adicional& f) {
        f.SB_EditarClick();
        f.Tx[9].DBEtx->setText(u"99"_s);
        // The other user's save, from another workstation.
        auto outra = otherConnection();
        outra->exec(u"UPDATE S_Adicional SET Adc_Tx9VlrOri = 8, Adc_Usuario = 'BETO', Adc_UsuHora = :h"_s,
                    {{u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 1))}});
        ts.messages().clear();
        f.SB_GravarClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().contains(u"Existem dois usuários editando essa tela ao mesmo tempo."_s));
        EXPECT_TRUE(ts.messages().lastText().contains(u"BETO  01/05/2026  10:00:01"_s));
        EXPECT_EQ(taxas().state(), db::DsState::Edit);
    });
    EXPECT_EQ(le(u"SELECT Adc_Usuario FROM S_Adicional"_s).toString(), u"BETO"_s);
    EXPECT_EQ(le(u"SELECT Adc_Tx9VlrOri FROM S_Adicional"_s).toDouble(), 8);
}

// The show: last change, header, the count of further lines, the ad valorem
// caption of a house, no ad valorem for a service, "Nota Fiscal" abroad.
TEST_F(AdicionalTest, ShowFillsTextsByKindAndInstallation)
{
    for (int linha : {1, 2})
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ) VALUES (:c, :s)"_s,
                    {{u"c"_s, linha}, {u"s"_s, kHouse}});
    abre(kHouse, u"Adc_AdValoremPorc, Adc_Usuario, Adc_UsuData, Adc_UsuHora"_s,
         u"2.5, 'ANA', '2026-05-01', '2026-05-01 10:20:30'"_s);
    naTela([&](TF_Adicional& f) {
        EXPECT_EQ(f.StatusPanel[0]->text(), u"Alteração: ANA - 01/05/2026 - 10:20"_s);
        EXPECT_EQ(f.L_Cliente->text(), u"ACME"_s);
        EXPECT_EQ(f.L_Referencia->text(), u"26/10-X"_s);
        EXPECT_EQ(f.SB_AdiNew->text(), u"Outros Conceitos (2)"_s);
        EXPECT_EQ(f.SB_AdVa->text(), u"2,50  %"_s);
        EXPECT_TRUE(f.GB_AdVal->isVisibleTo(&f));
        EXPECT_EQ(f.GB_Pgto->title(), u"Recibo"_s);
        EXPECT_EQ(f.SB_PegarCustos->text(), u"Copiar\rCustos"_s);
    });
    ts.session().constantes().EdExterior = u"True"_s;
    abre(kServico);
    naTela([&](TF_Adicional& f) {
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());
        EXPECT_EQ(f.SB_AdiNew->text(), u"Outros Conceitos (0)"_s);
        EXPECT_FALSE(f.GB_AdVal->isVisibleTo(&f));
        EXPECT_EQ(f.GB_Pgto->title(), u"Nota Fiscal"_s);
    });
}

// Notice, advances and further lines refuse while editing and otherwise open
// their screens with the queries and fields of their calls.
TEST_F(AdicionalTest, OtherScreensOpenOnlyWhileBrowsing)
{
    abre(kServico);
    TF_Indisponivel::clearRecords();
    QStringList adianta;
    naTela([&](TF_Adicional& f) {
        f.EditExpImp->setText(u"exp"_s);
        f.setWindowTitle(u"Processo - Taxas"_s);
        f.SB_EditarClick();
        for (QToolButton* b : {f.SB_Cobranca, f.SB_Adianta, f.SB_AdiNew}) {
            ts.messages().clear();
            b->click();
            EXPECT_EQ(textos(), QStringList{u"Tabela no Modo Editar ou Incluir."_s}) << b->objectName().toStdString();
        }
        EXPECT_TRUE(ts.screens().opened().isEmpty());
        f.SB_CancelaClick();
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ) VALUES (1, :s)"_s, {{u"s"_s, kServico}});
        ts.screens().add<TF_Cobranca>([&](TF_Cobranca& c) {
            const db::Query& cobra = ts.session().serv().qyCobra;
            EXPECT_TRUE(cobra.active());
            EXPECT_EQ(c.EditExpImp->text(), u"exp"_s);
            EXPECT_EQ(cobra.SQL, (QStringList{u"SELECT * from S_Cobranca"_s,
                                              u"LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico"_s,
                                              u"LEFT OUTER JOIN A_Moeda ON Cob_TotalMD = Mo_Codigo"_s,
                                              u"where Cob_CodServico = :pp1"_s}));
            return 0;
        });
        f.SB_Cobranca->click();
        ts.screens().add<TF_AdicionalAdianta>([&](TF_AdicionalAdianta& a) {
            adianta = {a.Ed_Res->text(), a.EdCodRes->text(), a.EdCliente->text(),
                       ts.session().serv().qyAdianta.sqlText(),
                       ts.session().serv().qyAdianta.paramByName(u"pp1"_s).value.toString()};
            return 0;
        });
        f.SB_Adianta->click();
        QString titulo;
        ts.screens().add<TF_Adicional_New>([&](TF_Adicional_New& n) {
            titulo = n.windowTitle();
            return 0;
        });
        f.SB_AdiNew->click();
        EXPECT_EQ(titulo, u"Processo - Taxas - Outros Conceitos"_s);
        EXPECT_EQ(ts.screens().opened(),
                  (QStringList{u"F_Cobranca"_s, u"F_AdicionalAdianta"_s, u"F_Adicional_New"_s}));
        EXPECT_EQ(f.SB_AdiNew->text(), u"Outros Conceitos (1)"_s) << "recounted";
    });
    EXPECT_FALSE(ts.session().serv().qyCobra.active());
    EXPECT_FALSE(ts.session().serv().qyAdianta.active());
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
    const QString pp1 = QString::number(kServico);
    // The advances screen got the process and its advances with their notices.
    ASSERT_EQ(adianta.size(), 5);
    EXPECT_EQ(adianta.mid(0, 3), (QStringList{u"26/20-X"_s, pp1, u"ACME"_s}));
    EXPECT_TRUE(adianta[3].startsWith(u"SELECT Adt_Codigo,\nAdt_DebCC, Adt_Taxa,    Adt_CodServico,"_s));
    EXPECT_TRUE(adianta[3].endsWith(u"where Adt_CodServico = :pp1\nORDER BY Adt_Data, Adt_Codigo"_s));
    EXPECT_EQ(adianta[4], pp1);
}

// Closing during an edit asks; No keeps the screen and the edit, Yes cancels.
TEST_F(AdicionalTest, ClosingDuringAnEditAsks)
{
    abre(kServico, u"Adc_Tx9Nome"_s, u"'LIVRE'"_s);
    naTela([&](TF_Adicional& f) {
        EXPECT_TRUE(f.FormCloseQuery()) << "browsing closes silently";
        EXPECT_EQ(ts.messages().count(), 0);
        f.SB_EditarClick();
        f.Tx[9].DBENomeTx->setText(u"OUTRO"_s);
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        EXPECT_EQ(taxas().state(), db::DsState::Edit);
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(taxas().state(), db::DsState::Browse);
    });
    EXPECT_EQ(le(u"SELECT Adc_Tx9Nome FROM S_Adicional"_s).toString(), u"LIVRE"_s);
}

// The trucking editor's name opens this screen, with its caption and
// direction, the cost copy hidden; the screen closes the charges.
TEST_F(AdicionalTest, TheTruckingEditorsNameOpensTheScreen)
{
    registraTelasTruck();
    abre(kHouse);
    bool abriu = false;
    ts.screens().add<TF_Adicional>([&](TF_Adicional& f) {
        abriu = true;
        EXPECT_EQ(f.windowTitle(), u"Truck - Taxas Adicionais"_s);
        EXPECT_EQ(f.EditExpImp->text(), u"imp"_s);
        EXPECT_FALSE(f.SB_PegarCustos->isVisibleTo(&f));
        EXPECT_TRUE(f.SB_Editar->isVisibleTo(&f));
        return 0;
    });
    openScreen(u"TF_Adicional"_s,
               {{u"SB_PegarCustos.visible"_s, u"False"_s},
                {u"Caption"_s, u"Truck - Taxas Adicionais"_s},
                {u"EditExpImp"_s, u"imp"_s}});
    EXPECT_TRUE(abriu);
    EXPECT_FALSE(taxas().active());
}

// The deleted-house view shows the charges of the copy with no button that
// acts, and its handlers do nothing.
TEST_F(AdicionalTest, DeletedHouseViewOnlyShows)
{
    conn().exec(u"INSERT INTO S_ServicoDel (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteFanta) "
                "VALUES (30, 'truck', '26/30-T', 'ACME')"_s);
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx9Nome, Adc_Tx9VlrOri) "
                "VALUES (30, 30, 'ESCOLTA', 7)"_s);
    QWidget dono;
    dono.setWindowTitle(u"Apagados"_s);
    ts.screens().add<TF_Adicional>([&](TF_Adicional& f) {
        EXPECT_EQ(f.windowTitle(), u"Apagados - Taxas Adicionais"_s);
        EXPECT_EQ(f.Tx[9].DBENomeTx->text(), u"ESCOLTA"_s);
        EXPECT_EQ(f.L_Referencia->text(), u"26/30-T"_s);
        for (QToolButton* b : {f.SB_Editar, f.SB_Gravar, f.SB_Cancela, f.SB_Adianta, f.SB_Cobranca, f.SB_BxEspecial,
                               f.SB_AdiNew, f.SB_AdVa, f.SB_PegarCustos})
            EXPECT_FALSE(b->isVisibleTo(&f)) << b->objectName().toStdString();
        for (QToolButton* b : {f.SB_Calendario, f.SB_Calculadora, f.SB_Fechar})
            EXPECT_TRUE(b->isVisibleTo(&f)) << b->objectName().toStdString();
        f.SB_EditarClick();
        f.SB_CobrancaClick();
        EXPECT_EQ(taxas().state(), db::DsState::Browse);
        EXPECT_EQ(ts.messages().count(), 0);
        return 0;
    });
    AbreTaxasHouseApagada(dono, 30);
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(taxas().active());
    EXPECT_FALSE(ts.session().serv().qyServ.active());
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_Adicional"_s).toInt(), 1);
}

} // namespace

// ---------------------------------------------------------------- special write-off

namespace {

class BaixaEspecialTest : public AdicionalTest {
protected:
    void SetUp() override
    {
        AdicionalTest::SetUp();
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (3, 'EUR', :l, :i)"_s,
                    {{u"l"_s, false}, {u"i"_s, false}});
        ts.grantRights({31});
    }
    // The next rate dialog: its label recorded, confirmed with `taxa` or given up.
    void responde(const QString& taxa, QStringList* rotulos)
    {
        ts.screens().add<TF_CustoTxPgto>([this, taxa, rotulos](TF_CustoTxPgto& d) {
            rotulos->append(d.Label3->text());
            EXPECT_EQ(d.DateEdit1->value(), kAgora.date());
            if (taxa.isEmpty())
                return 0;
            d.Edit1->setText(taxa);
            d.EditParam->setText(u"OK"_s);
            return 1;
        });
    }
    // The screen frees the charges row: each showing reads it again.
    void releTaxas() { reopen(taxas(), u"SELECT * from S_Adicional"_s); }
    void pressiona(int resposta)
    {
        releTaxas();
        naTela([&](TF_Adicional& f) {
            ts.messages().answer(resposta);
            f.SB_BxEspecialClick();
        });
    }
    std::unique_ptr<db::Query> linha() { return readRow(conn(), u"S_Adicional"_s, u"Adc_Codigo"_s, kServico); }
};

const char* const kUmaMoeda = "Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx4Md";

} // namespace

// All in the local currency: no dialog; rate 1, local amount = value, today,
// no time; an empty slot is dated without rate.
TEST_F(BaixaEspecialTest, LocalCurrencyNeedsNoRate)
{
    abre(kServico, QString::fromUtf8(kUmaMoeda), u"100.5, 2, 40, 2, 2"_s);
    ts.messages().clear();
    pressiona(ui::mrYes);
    EXPECT_EQ(textos(), QStringList{u"Baixa Especial   Confirma ?"_s});
    auto row = linha();
    for (int n : {1, 2, 4}) {
        SCOPED_TRACE(n);
        const QString p = u"Adc_Tx"_s + QString::number(n);
        EXPECT_EQ(row->fieldByName(p + u"Taxa"_s).asFloat(), 1);
        EXPECT_EQ(row->fieldByName(p + u"Reais"_s).asFloat(), n == 1 ? 100.5 : n == 2 ? 40 : 0);
        EXPECT_EQ(row->fieldByName(p + u"RecDt"_s).asDate(), kAgora.date());
        EXPECT_TRUE(row->fieldByName(p + u"RecHr"_s).isNull());
    }
    EXPECT_TRUE(row->fieldByName(u"Adc_Tx3Taxa"_s).isNull());
    EXPECT_EQ(row->fieldByName(u"Adc_Tx3RecDt"_s).asDate(), kAgora.date());
    EXPECT_EQ(row->fieldByName(u"Adc_Usuario"_s).asString(), u"MARIA"_s);
}

// One dialog per foreign currency, at its first slot; a rate of a received
// slot carries without a dialog and the received slot keeps its own.
TEST_F(BaixaEspecialTest, OneRatePerForeignCurrency)
{
    abre(kServico,
         u"Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Taxa, Adc_Tx1Reais, Adc_Tx1RecDt, Adc_Tx1RecHr, "
         "Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx3VlrOri, Adc_Tx3Md, Adc_Tx5VlrOri, Adc_Tx5Md, Adc_Tx6VlrOri, Adc_Tx6Md"_s,
         u"10, 1, 5.0, 50, '2026-04-01', '2026-04-01 09:00:00', 20, 1, 3, 3, 7, 1, 2, 3"_s);
    QStringList rotulos;
    responde(u"6,5"_s, &rotulos);
    pressiona(ui::mrYes);
    EXPECT_EQ(rotulos, QStringList{u"Taxa  EUR"_s});
    auto row = linha();
    EXPECT_EQ(row->fieldByName(u"Adc_Tx1Reais"_s).asFloat(), 50);
    EXPECT_EQ(row->fieldByName(u"Adc_Tx1RecDt"_s).asDate(), QDate(2026, 4, 1));
    EXPECT_FALSE(row->fieldByName(u"Adc_Tx1RecHr"_s).isNull());
    for (const auto& [n, taxa, reais] : {std::tuple{2, 5.0, 100.0}, {3, 6.5, 19.5}, {5, 5.0, 35.0}, {6, 6.5, 13.0}}) {
        SCOPED_TRACE(n);
        const QString p = u"Adc_Tx"_s + QString::number(n);
        EXPECT_DOUBLE_EQ(row->fieldByName(p + u"Taxa"_s).asFloat(), taxa);
        EXPECT_DOUBLE_EQ(row->fieldByName(p + u"Reais"_s).asFloat(), reais);
        EXPECT_EQ(row->fieldByName(p + u"RecDt"_s).asDate(), kAgora.date());
    }

    // Without a received slot, the dollar is asked too, once.
    conn().exec(u"DELETE FROM S_Adicional"_s);
    abre(kServico, u"Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx3VlrOri, Adc_Tx3Md, Adc_Tx5VlrOri, Adc_Tx5Md"_s,
         u"20, 1, 3, 3, 7, 1"_s);
    rotulos.clear();
    responde(u"5"_s, &rotulos);
    responde(u"6"_s, &rotulos);
    pressiona(ui::mrYes);
    EXPECT_EQ(rotulos, (QStringList{u"Taxa  USD"_s, u"Taxa  EUR"_s}));
    EXPECT_DOUBLE_EQ(linha()->fieldByName(u"Adc_Tx5Reais"_s).asFloat(), 35);
}

// A rate given up leaves every slot as it was, stored rates included.
TEST_F(BaixaEspecialTest, ARateGivenUpWritesNothing)
{
    abre(kServico, u"Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx2Taxa, Adc_Tx3VlrOri, Adc_Tx3Md, Adc_Tx4VlrOri, Adc_Tx4Md"_s,
         u"20, 1, 4.5, 3, 3, 9, 2"_s);
    QStringList rotulos;
    responde(QString(), &rotulos);
    pressiona(ui::mrYes);
    EXPECT_EQ(rotulos, QStringList{u"Taxa  EUR"_s});
    auto row = linha();
    EXPECT_DOUBLE_EQ(row->fieldByName(u"Adc_Tx2Taxa"_s).asFloat(), 4.5);
    for (int n = 1; n <= 14; ++n) {
        const QString p = u"Adc_Tx"_s + QString::number(n);
        EXPECT_TRUE(row->fieldByName(p + u"Reais"_s).isNull()) << n;
        EXPECT_TRUE(row->fieldByName(p + u"RecDt"_s).isNull()) << n;
    }
    EXPECT_TRUE(row->fieldByName(u"Adc_Usuario"_s).isNull());
}

// Pressed again: the undo question; Yes reopens the written-off slots and
// leaves the received ones. No right, an edit, or another user's save:
// their message and nothing changes.
TEST_F(BaixaEspecialTest, UndoAndRefusals)
{
    abre(kServico,
         u"Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Taxa, Adc_Tx1Reais, Adc_Tx1RecDt, Adc_Tx1RecHr, Adc_Tx2VlrOri, Adc_Tx2Md"_s,
         u"10, 1, 5.0, 50, '2026-04-01', '2026-04-01 09:00:00', 20, 2"_s);
    pressiona(ui::mrYes);
    ASSERT_EQ(linha()->fieldByName(u"Adc_Tx2Reais"_s).asFloat(), 20);

    ts.grantRights({});
    ts.messages().clear();
    pressiona(ui::mrYes);
    EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (31)"_s});
    ts.grantRights({31});
    releTaxas();
    naTela([&](TF_Adicional& f) {
        f.SB_EditarClick();
        ts.messages().clear();
        f.SB_BxEspecialClick();
        EXPECT_EQ(textos(), QStringList{u"Tabela no Modo Editar ou Incluir."_s});
    });
    releTaxas();
    naTela([&](TF_Adicional& f) {
        otherConnection()->exec(u"UPDATE S_Adicional SET Adc_Usuario = 'BETO', Adc_UsuHora = :h"_s,
                                {{u"h"_s, QDateTime(QDate(2026, 5, 6), QTime(15, 0, 1))}});
        ts.messages().clear();
        ts.messages().answer(ui::mrYes);
        f.SB_BxEspecialClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().contains(u"Existem dois usuários editando essa tela ao mesmo tempo."_s));
    });
    EXPECT_EQ(linha()->fieldByName(u"Adc_Tx2Reais"_s).asFloat(), 20);

    ts.messages().clear();
    pressiona(ui::mrYes);
    EXPECT_EQ(textos(), QStringList{u"Cancelamento Baixa Especial   Confirma ?"_s});
    auto row = linha();
    for (const char* c : {"Adc_Tx2Reais", "Adc_Tx2Taxa", "Adc_Tx2RecDt", "Adc_Tx3RecDt"})
        EXPECT_TRUE(row->fieldByName(QLatin1String(c)).isNull()) << c;
    EXPECT_EQ(row->fieldByName(u"Adc_Tx1Reais"_s).asFloat(), 50);
    EXPECT_EQ(row->fieldByName(u"Adc_Tx1RecDt"_s).asDate(), QDate(2026, 4, 1));
    EXPECT_DOUBLE_EQ(row->fieldByName(u"Adc_Tx1Taxa"_s).asFloat(), 5.0);
}

// ---------------------------------------------------------------- cost copy

// Only the slots empty in the charges and filled in the costs take the cost's
// name, class, value, currency and side; twice changes nothing more; a slot
// copied without side stops the save. Browsing and a trucking house refuse.
TEST_F(AdicionalTest, CostCopyFillsOnlyEmptyChargeSlots)
{
    conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx3Nome, Cus_Tx3CodClasse, Cus_Tx3VlrOri, "
                "Cus_Tx3Md, Cus_Tx3Pgto, Cus_Tx4Nome, Cus_Tx4VlrOri, Cus_Tx4Md, Cus_Tx4Pgto, Cus_Tx5Nome, "
                "Cus_Tx5VlrOri, Cus_Tx5Md) VALUES (30, :s, 'FRETE', 44, 12.5, 1, 'COLLECT', 'SEGURO', 9, 1, "
                "'PREPAID', 'ESCOLTA', 4, 2)"_s,
                {{u"s"_s, kServico}});
    abre(kServico, u"Adc_Tx4Nome, Adc_Tx4VlrOri, Adc_Tx4Md, Adc_Tx4Pgto"_s, u"'TAXA', 7, 2, 'PREPAID'"_s);
    naTela([&](TF_Adicional& f) {
        ts.messages().clear();
        f.SB_PegarCustosClick();
        EXPECT_EQ(textos(), QStringList{u"Tabela no modo Visualizar."_s});
        f.SB_EditarClick();
        for (int vez = 0; vez < 2; ++vez) {
            f.SB_PegarCustosClick();
            EXPECT_EQ(campo(3, "Nome").asString(), u"FRETE"_s);
            EXPECT_EQ(campo(3, "CodClasse").asInteger(), 44);
            EXPECT_EQ(campo(3, "VlrOri").asFloat(), 12.5);
            EXPECT_EQ(campo(3, "Md").asInteger(), 1);
            EXPECT_EQ(campo(3, "Pgto").asString(), u"COLLECT"_s);
            EXPECT_EQ(campo(4, "Nome").asString(), u"TAXA"_s);
            EXPECT_EQ(campo(4, "VlrOri").asFloat(), 7);
            EXPECT_EQ(campo(5, "VlrOri").asFloat(), 4);
            EXPECT_TRUE(campo(6, "VlrOri").isNull());
        }
        EXPECT_FALSE(ts.session().serv().qyCusto.active());
        ts.messages().clear();
        f.SB_GravarClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário Moeda/Pgto para  ESCOLTA"_s});
        EXPECT_EQ(taxas().state(), db::DsState::Edit);
    });
    abre(kHouse);
    naTela([&](TF_Adicional& f) {
        f.SB_EditarClick();
        ts.messages().clear();
        f.SB_PegarCustosClick();
        EXPECT_EQ(textos(), QStringList{u"Somente Serviço / Despacho"_s});
    });
}

// ---------------------------------------------------------------- ad valorem

// Goods x percentage x slot 2: the amount unrounded in the goods' currency,
// or the first failing check's message and slot 2 unchanged; a filled slot
// 2 asks first.
TEST_F(AdicionalTest, AdValoremFromTheHousesGoods)
{
    struct Case {
        const char* nome;
        std::vector<std::pair<double, int>> itens; // CIF, currency
        double porc;
        double antes;   // slot 2 before, in currency 2
        int resposta;   // to the overwrite question
        const char* mensagem;
        double valor;   // slot 2 after
        int moeda;
    };
    const Case cases[] = {
        {"one currency", {{1000, 1}, {234.56, 1}}, 0.3, 0, 0, "", 3.70368, 1},
        {"two currencies", {{1000, 1}, {5, 2}}, 0.3, 0, 0, "Moedas diferentes.", 0, 0},
        {"no goods", {}, 0.3, 0, 0, "Necessário Valor CIF", 0, 0},
        {"no percentage first", {}, 0, 0, 0, "Necessário % Ad Valorem", 0, 0},
        {"filled, No keeps", {{1000, 1}}, 1, 8, ui::mrNo, "Ad Valorem - Deseja alterar ?", 8, 2},
        {"filled, Yes replaces", {{1000, 1}}, 1, 8, ui::mrYes, "Ad Valorem - Deseja alterar ?", 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_Adicional"_s);
        conn().exec(u"DELETE FROM S_TruckItens"_s);
        int codigo = 0;
        for (const auto& [cif, moeda] : c.itens)
            conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_ValorCiF, Itt_MoedaCIF) "
                        "VALUES (:c, :h, :v, :m)"_s,
                        {{u"c"_s, ++codigo}, {u"h"_s, kHouse}, {u"v"_s, cif}, {u"m"_s, moeda}});
        abre(kHouse, u"Adc_AdValoremPorc, Adc_Tx2VlrOri, Adc_Tx2Md"_s,
             u"%1, %2, %3"_s.arg(c.porc).arg(c.antes).arg(c.antes != 0 ? 2 : 0));
        naTela([&](TF_Adicional& f) {
            ts.messages().clear();
            f.SB_AdVaClick();
            EXPECT_EQ(textos(), QStringList{u"Tabela no modo Visualizar."_s});
            f.SB_EditarClick();
            ts.messages().clear();
            if (c.resposta)
                ts.messages().answer(c.resposta);
            f.SB_AdVaClick();
            EXPECT_EQ(textos().join(u"|"_s), QString::fromUtf8(c.mensagem));
            EXPECT_DOUBLE_EQ(campo(2, "VlrOri").asFloat(), c.valor);
            EXPECT_EQ(campo(2, "Md").asInteger(), c.moeda);
        });
    }
}

// The button shows the percentage, again when its box is left while editing.
TEST_F(AdicionalTest, AdValoremCaptionFollowsThePercentage)
{
    abre(kHouse, u"Adc_AdValoremPorc"_s, u"0.3"_s);
    naTela([&](TF_Adicional& f) {
        EXPECT_EQ(f.SB_AdVa->text(), u"0,30  %"_s);
        f.SB_EditarClick();
        f.DBEAdValorem->setText(u"2,5"_s);
        emit f.DBEAdValorem->editingFinished();
        EXPECT_EQ(f.SB_AdVa->text(), u"2,50  %"_s);
        f.DBEAdValorem->setText(u"0"_s);
        emit f.DBEAdValorem->editingFinished();
        EXPECT_EQ(f.SB_AdVa->text(), QString());
    });
}
