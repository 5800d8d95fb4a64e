// Settling agent invoices on the engine under test: the search for the open
// invoices, the rules of the choice and its forecast, and the settlement with
// its bank movement, payment row and marks written as one unit, including a
// failure after the movement and two workstations settling one invoice.
#include "support/Banco.h"
#include "support/ClerkKeys.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/Migracao.h"
#include "support/ModuleTest.h"
#include "support/ScreenStandIn.h"

#include "data/U_DM_Fin.h"
#include "invoices/BancoScreens.h"
#include "invoices/CancelaLiquidacao.h"
#include "invoices/LiquidacaoInvoice.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoicePgtoEfetuaT.h"
#include "invoices/U_InvoicePgtoPre.h"
#include "invoices/U_InvoicePgtoProcura.h"
#include "invoices/U_InvoiceRecebida.h"
#include "invoices/U_InvoiceTotal.h"
#include "bank/U_LancaBanco.h"
#include "platform/db/Lookup.h"
#include "platform/text/Format.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "data/U_DM_Serv.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDate kHojePgto(2026, 5, 6);

// One invoice as the tests seed it.
struct InvPgto {
    int codigo;
    const char* numero;
    double total;
    int moeda = 1; // 1 USD, 2 EUR
    const char* recEmi = "Emitida";
    const char* status = "APROVADO"; // nullptr: NULL; "" the empty text
    const char* pgtoNome = nullptr;  // the same
    QDate data = kHojePgto;
    int filial = 1;
    int agente = 1;
};

class InvoicePgtoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(kHojePgto, QTime(9, 0, 0)));
        constantes(ts.session().constantes());
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD')"_s);
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (2, 'EUR')"_s);
        // Agents 1 and 3 settle through agent 2.
        for (const auto& [cod, mestre] : {std::pair{1, 2}, {2, 2}, {3, 2}, {4, 4}})
            conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_AgMasterCod, Ag_Nome, Ag_Fanta) VALUES (:c, :m, :n, :n)"_s,
                        {{u"c"_s, cod}, {u"m"_s, mestre}, {u"n"_s, u"AGENTE %1"_s.arg(cod)}});
        testsupport::contaTeste();
        registraTelasBanco();
    }

    static void constantes(TF_Constantes& c)
    {
        c.ENome = u"MARIA"_s;
        c.HojeServidor = kHojePgto;
        c.EDataServ = u"06/05/2026"_s;
        c.EFilialNome = u"DIRETO"_s;
        c.EdExterior = u"False"_s;
        c.EdLocSigla = u"R$"_s;
        c.Ed_CheckBco = u"False"_s;
    }

    void invoice(const InvPgto& i)
    {
        const auto texto = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_NumeroInvoice, Inv_InvoiceTot, Inv_Moeda, Inv_DebCre, "
                    u"Inv_TipoRecEmi, Inv_TipoEsp, Inv_TipoMasHou, Inv_StatusTipo, Inv_PgtoNome, Inv_DataInvoice, "
                    u"Inv_CodFilial, Inv_AgenteCod, Inv_AgenteFanta, Inv_Referencia, Inv_CodMaster) "
                    u"VALUES (:c, :n, :t, :m, :dc, :re, :te, 'truck', :st, :pg, :d, :f, :ag, :af, :ref, 10)"_s,
                    {{u"c"_s, i.codigo},
                     {u"n"_s, QString::fromUtf8(i.numero)},
                     {u"t"_s, i.total},
                     {u"m"_s, i.moeda},
                     {u"dc"_s, i.total < 0 ? u"CREDIT"_s : u"DEBIT"_s},
                     {u"re"_s, QString::fromUtf8(i.recEmi)},
                     {u"te"_s, QString::fromUtf8(i.recEmi) == u"Emitida"_s ? u"T"_s : u"R"_s},
                     {u"st"_s, texto(i.status)},
                     {u"pg"_s, texto(i.pgtoNome)},
                     {u"d"_s, i.data},
                     {u"f"_s, i.filial},
                     {u"ag"_s, i.agente},
                     {u"af"_s, u"AGENTE %1"_s.arg(i.agente)},
                     {u"ref"_s, u"REF-%1"_s.arg(i.codigo)}});
        // The empty text as the sibling programs leave it, not NULL.
        if (i.status && !*i.status)
            conn().exec(u"UPDATE S_Invoice SET Inv_StatusTipo = '' WHERE Inv_Codigo = :c"_s, {{u"c"_s, i.codigo}});
        if (i.pgtoNome && !*i.pgtoNome)
            conn().exec(u"UPDATE S_Invoice SET Inv_PgtoNome = '' WHERE Inv_Codigo = :c"_s, {{u"c"_s, i.codigo}});
    }

    // The list of the workstation acting now.
    db::Query& lista() { return session().inv().qyInvRelat; }

    // The numbers the filter screen hands to the choice screen, in order;
    // `mostra` false: no list is expected to show.
    QStringList pesquisa(TF_InvoicePgtoPre& pre, bool mostra = true)
    {
        QStringList numeros;
        if (mostra)
            ts.screens().add<TF_InvoicePgtoProcura>([&](TF_InvoicePgtoProcura& p) {
                for (lista().first(); !lista().eof(); lista().next())
                    numeros << lista().fieldByName(u"Inv_NumeroInvoice"_s).asString();
                EXPECT_EQ(p.Label21->text(), QString::number(numeros.size()));
                return 0;
            });
        pre.SB_Procura->click();
        EXPECT_EQ(ts.screens().pending(), 0);
        return numeros;
    }

    // The choice screen over the period search of every open invoice.
    std::unique_ptr<TF_InvoicePgtoProcura> escolha()
    {
        liquidacao::PesquisaPgto p;
        p.inicio = kHojePgto.addYears(-1);
        p.fim = kHojePgto;
        p.ordem = 0;
        liquidacao::MontaPesquisaPgto(lista(), p);
        lista().open();
        auto t = std::make_unique<TF_InvoicePgtoProcura>();
        t->FormShow();
        return t;
    }
    // A double click on the row of invoice `codigo`.
    void escolhe(TF_InvoicePgtoProcura& t, int codigo)
    {
        ASSERT_TRUE(lista().locate(u"Inv_Codigo"_s, QVariantList{codigo}, {false, false}));
        t.DBGrid1DblClick();
    }

    // The settlement form's step: `taxa` typed and "Efetuar" pressed;
    // `aberta`, when given, runs first, with the form open.
    void efetua(ui::ModalScript& telas, const QString& taxa, const std::function<void()>& aberta = {})
    {
        telas.add<TF_InvoicePgtoEfetuaT>([taxa, aberta](TF_InvoicePgtoEfetuaT& f) {
            if (aberta)
                aberta();
            f.EditTxPgto->setText(taxa);
            f.SB_Efetuar->click();
            return f.result();
        });
    }
    // The bank dialog's step, confirmed on the test account; what it was
    // handed is kept.
    struct Entregue {
        QString valor, mostrado, hist, ref, fav;
    };
    void confirmaBanco(ui::ModalScript& telas, Entregue* e = nullptr)
    {
        telas.add<TF_LancaBanco>([e](TF_LancaBanco& b) {
            if (e)
                *e = {b.EdValor->text(), b.Edit1->text(), b.EdHist->text(), b.EdRef1->text(), b.EdFav->text()};
            return testsupport::confirmaBanco(b, u"CH-1"_s);
        });
        testsupport::escolheBanco(telas, testsupport::kContaTeste);
    }

    // Invoice `codigo` chosen, settled at the rate 5 and the bank entry
    // confirmed, as the user answers; the settlement taken as asked and
    // written whole. `aberta` as efetua takes it.
    void liquidaAceita(int codigo, const std::function<void()>& aberta = {})
    {
        auto t = escolha();
        escolhe(*t, codigo);
        efetua(ts.screens(), u"5"_s, aberta);
        confirmaBanco(ts.screens());
        ts.messages().clear();
        t->SB_LiquidaClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(textos(), QStringList{u"Deseja efetuar Liquidação"_s});
        EXPECT_EQ(pgtoNome(codigo), u"Liquidada Total"_s);
        EXPECT_FALSE(conn().inTransaction());
    }

    QString pgtoNome(int codigo)
    {
        return conn()
            .scalar(u"SELECT Inv_PgtoNome FROM S_Invoice WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}})
            .toString();
    }
    double saldo()
    {
        return conn()
            .scalar(u"SELECT Bc_Saldo FROM Banco WHERE Bc_Codigo = :c"_s, {{u"c"_s, testsupport::kContaTeste}})
            .toDouble();
    }
    int movimentos() { return count(conn(), u"CtaCorBco"_s); }
    int pagamentos() { return count(conn(), u"S_InvoicePgto"_s); }
    // Nothing of a settlement was written and the invoices are open.
    void nadaGravado(std::initializer_list<int> invoices)
    {
        EXPECT_EQ(movimentos(), 0);
        EXPECT_EQ(pagamentos(), 0);
        EXPECT_TRUE(text::sameCents(saldo(), 0));
        for (int c : invoices)
            EXPECT_EQ(pgtoNome(c), QString()) << c;
        EXPECT_FALSE(conn().inTransaction());
    }
};

// ---------------------------------------------------------------- the search

// The menu's "Liquidação" opens the filter by name: the screen itself, no
// longer the not-available window.
TEST_F(InvoicePgtoTest, TheMenuOpensTheFilter)
{
    TF_Indisponivel::clearRecords();
    bool aberto = false;
    ts.screens().add<TF_InvoicePgtoPre>([&](TF_InvoicePgtoPre& p) {
        aberto = true;
        EXPECT_EQ(p.L_Tp->text(), u"Aberta Total/Parcial"_s);
        EXPECT_EQ(p.RG_Filtro->itemIndex(), 1);
        EXPECT_EQ(p.RG_Ordenar->itemIndex(), 1);
        return 0;
    });
    openScreen(u"TF_InvoicePgtoPre"_s);
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
}

// Open means NULL, empty, "Aberta Total" or "Aberta Parcial"; a branch user
// sees every branch's invoices; nothing open says so and shows no list.
TEST_F(InvoicePgtoTest, ThePeriodSearchListsTheOpenInvoicesOfEveryBranch)
{
    invoice({1, "A1", 10, 1, "Emitida", "APROVADO", nullptr});
    invoice({2, "A2", 10, 1, "Emitida", "APROVADO", ""});
    invoice({3, "A3", 10, 1, "Emitida", "APROVADO", "Aberta Total"});
    invoice({4, "A4", 10, 1, "Emitida", "APROVADO", "Aberta Parcial", kHojePgto, 7});
    invoice({5, "A5", 10, 1, "Emitida", "APROVADO", "Liquidada Total"});
    invoice({6, "A6", 10, 1, "Emitida", "APROVADO", nullptr, kHojePgto.addMonths(-3)});
    ts.session().constantes().EFilialNome = u"SAO PAULO"_s;
    TF_InvoicePgtoPre pre;
    pre.FormShow();
    EXPECT_FALSE(pre.RG_TipoA->isEnabled());
    pre.DateEdit1->setValue(kHojePgto.addDays(-10));
    pre.DateEdit2->setValue(kHojePgto);
    EXPECT_EQ(pesquisa(pre), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s}));
    EXPECT_FALSE(lista().active());

    conn().exec(u"UPDATE S_Invoice SET Inv_PgtoNome = 'Liquidada Total'"_s);
    ts.messages().clear();
    ts.screens().clear();
    EXPECT_EQ(pesquisa(pre, false), QStringList());
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    EXPECT_EQ(ts.screens().opened(), QStringList());
}

// The number filter is a prefix and ignores the dates; the options narrow the
// period search; "Aprovado" takes no status, the empty one and "PROFIT".
TEST_F(InvoicePgtoTest, TheFiltersAndOptions)
{
    invoice({1, "12/00001", 10, 1, "Emitida", nullptr});
    invoice({2, "120/00001", 10, 1, "Emitida", "", nullptr, kHojePgto.addYears(-2)});
    invoice({3, "13/00001", 10, 1, "Emitida", "PROFIT"});
    invoice({4, "14/00001", -10, 1, "Recebida", "REPROVADO"});
    invoice({5, "15/00001", 10, 1, "Emitida", "STANDY BY"});
    invoice({6, "16/00001", 10, 1, "Emitida", "STAND BY", nullptr, kHojePgto, 1, 4});
    invoice({7, "17/00001", 10, 1, "Emitida", "APROVADO"});
    invoice({8, "18/00001", 10, 1, "Emitida", "BACEN", nullptr, kHojePgto, 1, 3});
    invoice({9, "19/00001", 10, 1, "Emitida", ""});

    TF_InvoicePgtoPre pre;
    pre.FormShow();
    pre.RG_Filtro->item(0)->click();
    EXPECT_EQ(pre.GB_Pesq->title(), u"Número da Invoice"_s);
    EXPECT_FALSE(pre.Edit1->isReadOnly());
    EXPECT_FALSE(pre.RG_Status->isEnabled());
    ts.messages().clear();
    EXPECT_EQ(pesquisa(pre, false), QStringList());
    EXPECT_EQ(textos(), QStringList{u"Necessário Número da Invoice"_s});
    pre.Edit1->setText(u"12"_s);
    QStringList prefixo = pesquisa(pre);
    prefixo.sort();
    EXPECT_EQ(prefixo, (QStringList{u"12/00001"_s, u"120/00001"_s}));

    struct Caso {
        const char* nome;
        std::function<void(TF_InvoicePgtoPre&)> escolhe;
        QStringList numeros;
    };
    const Caso casos[] = {
        {"Aprovado", [](TF_InvoicePgtoPre& p) { p.RG_Status->setItemIndex(1); },
         {u"12/00001"_s, u"13/00001"_s, u"17/00001"_s, u"19/00001"_s}},
        {"Reprovado", [](TF_InvoicePgtoPre& p) { p.RG_Status->setItemIndex(2); }, {u"14/00001"_s}},
        {"Stand By", [](TF_InvoicePgtoPre& p) { p.RG_Status->setItemIndex(3); }, {u"15/00001"_s, u"16/00001"_s}},
        {"Bacen", [](TF_InvoicePgtoPre& p) { p.RG_Status->setItemIndex(4); }, {u"18/00001"_s}},
        {"Credito", [](TF_InvoicePgtoPre& p) { p.RG_Nota->setItemIndex(2); }, {u"14/00001"_s}},
        {"Recebida", [](TF_InvoicePgtoPre& p) { p.RG_TipoC->setItemIndex(2); }, {u"14/00001"_s}},
        {"Serviço", [](TF_InvoicePgtoPre& p) { p.RG_TipoB->setItemIndex(2); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        pre.RG_Filtro->item(1)->click();
        for (ui::RadioGroup* g : {pre.RG_Nota, pre.RG_Status, pre.RG_TipoB, pre.RG_TipoC, pre.RG_Ordenar})
            g->setItemIndex(0);
        pre.DateEdit1->setValue(kHojePgto.addDays(-1));
        pre.DateEdit2->setValue(kHojePgto);
        c.escolhe(pre);
        EXPECT_EQ(pesquisa(pre, !c.numeros.isEmpty()), c.numeros);
    }

    // The financial agent's invoices: those of every agent it settles for.
    liquidacao::PesquisaPgto p;
    p.filtro = liquidacao::FiltroPgto::AgenteFinanceiro;
    p.inicio = kHojePgto;
    p.fim = kHojePgto;
    p.agente = 2;
    p.ordem = 0;
    liquidacao::MontaPesquisaPgto(lista(), p);
    lista().open();
    QStringList numeros;
    for (; !lista().eof(); lista().next())
        numeros << lista().fieldByName(u"Inv_NumeroInvoice"_s).asString();
    EXPECT_EQ(numeros, (QStringList{u"12/00001"_s, u"13/00001"_s, u"14/00001"_s, u"15/00001"_s, u"17/00001"_s,
                                    u"18/00001"_s, u"19/00001"_s}));
}

// ---------------------------------------------------------------- the choice

TEST_F(InvoicePgtoTest, TheRulesOfTheChoice)
{
    invoice({1, "R-STANDBY", 10, 1, "Recebida", "STAND BY"});
    invoice({2, "R-REPROV", 10, 1, "Recebida", "REPROVADO"});
    invoice({3, "R-SEM", 10, 1, "Recebida", nullptr});
    invoice({4, "E-REPROV", 10, 1, "Emitida", "REPROVADO"});
    invoice({5, "R-BACEN", 5, 1, "Recebida", "BACEN"});
    invoice({6, "E-EUR", 10, 2, "Emitida", "APROVADO"});
    auto t = escolha();
    EXPECT_EQ(t->Label21->text(), u"6"_s);
    const std::pair<int, const char*> recusas[] = {
        {1, "Invoice STAND BY"}, {2, "Invoice REPROVADO"}, {3, "Invoice "}};
    for (const auto& [codigo, mensagem] : recusas) {
        ts.messages().clear();
        escolhe(*t, codigo);
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(mensagem)});
    }
    EXPECT_EQ(t->LB_Num->count(), 0);
    escolhe(*t, 4);
    escolhe(*t, 5);
    EXPECT_EQ(t->LB_Num->count(), 2);
    EXPECT_EQ(t->LB_Num->item(1)->text(), u"R-BACEN"_s);
    EXPECT_EQ(t->LB_Cod->item(1)->text(), u"5"_s);
    EXPECT_EQ(t->L_MdOri->text(), u"USD"_s);
    EXPECT_EQ(t->E_MdOri->text(), u"1"_s);
    EXPECT_EQ(t->Edit2->text(), u"15,00"_s);
    ts.messages().clear();
    escolhe(*t, 6);
    escolhe(*t, 4);
    EXPECT_EQ(textos(), (QStringList{u"Moeda Invoice - Diferente  USD"_s, u"Invoice já selecionada"_s}));
    EXPECT_EQ(t->LB_Num->count(), 2);

    // A click on a chosen line takes it out; the last one frees the currency.
    t->LB_NumClick(0);
    EXPECT_EQ(t->LB_Cod->item(0)->text(), u"5"_s);
    EXPECT_EQ(t->Edit2->text(), u"5,00"_s);
    t->LB_NumClick(0);
    EXPECT_EQ(t->L_MdOri->text(), u"Md"_s);
    EXPECT_EQ(t->E_MdOri->text(), u"0"_s);
    escolhe(*t, 6);
    EXPECT_EQ(t->L_MdOri->text(), u"EUR"_s);
}

// A debit and a credit note that net to zero: the forecast is 0,00 and the
// currency stays fixed, so a second currency is still refused.
TEST_F(InvoicePgtoTest, ANetZeroKeepsTheCurrency)
{
    invoice({1, "DEB", 100.00, 1});
    invoice({2, "CRE", -100.00, 1});
    invoice({3, "EUR", 50.00, 2});
    auto t = escolha();
    escolhe(*t, 1);
    escolhe(*t, 2);
    EXPECT_EQ(t->Edit2->text(), u"0,00"_s);
    EXPECT_TRUE(text::sameCents(t->E_VlOri->text().toDouble(), 0));
    EXPECT_EQ(t->L_MdOri->text(), u"USD"_s);
    ts.messages().clear();
    escolhe(*t, 3);
    EXPECT_EQ(textos(), QStringList{u"Moeda Invoice - Diferente  USD"_s});
    EXPECT_EQ(t->LB_Num->count(), 2);
}

TEST_F(InvoicePgtoTest, TheForecastAndTheLocalAmount)
{
    EXPECT_TRUE(text::sameCents(liquidacao::PrevisaoPgto({100.0, -100.0}), 0));
    EXPECT_TRUE(text::sameCents(liquidacao::PrevisaoPgto({0.1, 0.2, -0.05}), 0.25));
    EXPECT_DOUBLE_EQ(liquidacao::ValorLocalPgto(100.0, 5.123456), 512.3456);
    EXPECT_DOUBLE_EQ(liquidacao::ValorLocalPgto(-20.0, 5.0), -100.0);
}

// "Processo" opens the invoice's master or process editor with its invoice
// button off; "Invoice" the invoice's own screen, read-only as to adding and
// deleting, over the invoice and its master. The list stays open.
TEST_F(InvoicePgtoTest, TheInvoiceAndProcessButtons)
{
    conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoParam) VALUES (10, 'M-10', 'truck')"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam) VALUES (20, 'S-20', 'serv')"_s);
    invoice({1, "A1", 10.0});
    invoice({2, "A2", 10.0, 1, "Recebida", "APROVADO"});
    conn().exec(u"UPDATE S_Invoice SET Inv_TipoMasHou = 'serv', Inv_CodHouse = 20, Inv_CodMaster = 0 "
                u"WHERE Inv_Codigo = 2"_s);
    auto t = escolha();
    {
        TF_Indisponivel::clearRecords();
        const testsupport::SoChamada editores{"TF_Truck", "TF_Reserva"};
        escolhe(*t, 1);
        t->SB_ProcessoClick();
        escolhe(*t, 2);
        t->SB_ProcessoClick();
        const auto& r = TF_Indisponivel::records();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].className, u"TF_Truck"_s);
        EXPECT_EQ(screenParam(r[0].params, u"SB_Invoice.enabled"_s), u"False"_s);
        EXPECT_EQ(r[1].className, u"TF_Reserva"_s);
        EXPECT_EQ(screenParam(r[1].params, u"EditServ"_s), u"serv"_s);
        EXPECT_EQ(screenParam(r[1].params, u"GB_Serv"_s), u"Serviço"_s);
        EXPECT_EQ(screenParam(r[1].params, u"SB_Invoice.enabled"_s), u"False"_s);
        EXPECT_FALSE(ts.session().truck().qyMaster.active());
        EXPECT_FALSE(ts.session().serv().qyServ.active());
    }
    int visto = 0;
    ts.screens().add<TF_InvoiceTotal>([&](TF_InvoiceTotal& f) {
        ++visto;
        EXPECT_EQ(f.EditParam->text(), u"truck"_s);
        EXPECT_FALSE(f.SB_Delete->isEnabled());
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_EQ(db::currentValue(ts.session().truck().qyMaster, u"Mat_Codigo"_s).toInt(), 10);
        EXPECT_EQ(db::currentValue(ts.session().inv().qyInvoice, u"Inv_Codigo"_s).toInt(), 1);
        return 0;
    });
    ts.screens().add<TF_InvoiceRecebida>([&](TF_InvoiceRecebida& f) {
        ++visto;
        EXPECT_EQ(f.Label2->text(), u"Ref.:"_s);
        EXPECT_FALSE(f.SB_Editar->isEnabled());
        EXPECT_EQ(db::currentValue(ts.session().inv().qyInvoice, u"Inv_Codigo"_s).toInt(), 2);
        return 0;
    });
    escolhe(*t, 1);
    escolhe(*t, 2);
    escolhe(*t, 1);
    t->SB_InvoiceClick();
    ASSERT_TRUE(lista().locate(u"Inv_Codigo"_s, QVariantList{2}, {false, false}));
    t->SB_InvoiceClick();
    EXPECT_EQ(visto, 2);
    EXPECT_TRUE(lista().active());
    EXPECT_EQ(t->LB_Num->count(), 2);
    EXPECT_FALSE(ts.session().truck().qyMaster.active());
}

// ---------------------------------------------------------------- settling

// The checks before anything is written: the rate unreadable, the question
// answered No, a rate of 0 at home, the bank entry given up.
TEST_F(InvoicePgtoTest, NothingIsWrittenUntilTheBankEntryIsConfirmed)
{
    invoice({1, "A1", 100.00});
    auto t = escolha();
    struct Caso {
        const char* taxa;
        int resposta; // to "Deseja efetuar Liquidação"
        bool banco;   // the bank dialog opens and is given up
        QStringList textos;
    };
    const Caso casos[] = {
        {"abc", ui::mrOk, false, {u"Taxa inválida. Digite o valor na forma 1.234,56."_s}},
        {"1e308", ui::mrOk, false, {u"Taxa inválida. Este campo aceita no máximo 9.999.999.999.999,99."_s}}, // beyond the limit
        {"5,25.1", ui::mrOk, false, {u"Taxa inválida. Digite o valor na forma 1.234,56."_s}},
        {"5", ui::mrCancel, false, {u"Deseja efetuar Liquidação"_s}},
        {"0", ui::mrOk, false, {u"Deseja efetuar Liquidação"_s, u"Necessário Taxa maior que Zero"_s}},
        {"5", ui::mrOk, true, {u"Deseja efetuar Liquidação"_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.taxa);
        escolhe(*t, 1);
        ts.messages().clear();
        if (c.resposta != ui::mrOk)
            ts.messages().answer(c.resposta);
        efetua(ts.screens(), QString::fromUtf8(c.taxa));
        if (c.banco)
            ts.screens().add<TF_LancaBanco>([](TF_LancaBanco& b) { return b.result(); });
        t->SB_LiquidaClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(textos(), c.textos);
        // The question is answered with OK or Cancel.
        for (const auto& m : ts.messages().shown())
            if (m.text == u"Deseja efetuar Liquidação"_s)
                EXPECT_EQ(m.buttons, ui::Buttons::OkCancel);
        nadaGravado({1});
        // The choice is emptied whatever happened.
        EXPECT_EQ(t->LB_Num->count(), 0);
        EXPECT_EQ(t->L_MdOri->text(), u"Md"_s);
    }
}

// A complete settlement at home: the unrounded local amount handed to the
// bank dialog, the movement in cents, the payment row keeping its key, the
// marks, the balance, all in one unit; the list no longer shows them.
TEST_F(InvoicePgtoTest, ASettlementAtHome)
{
    struct Caso {
        double total;
        const char* valor; // handed to the dialog
        const char* mostrado;
        double movimento;
        const char* debCre;
    };
    const Caso casos[] = {
        {100.00, "512.3456", "512,35", 512.35, "C"},
        {-40.00, "-204.93824", "-204,94", 204.94, "D"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.total);
        const int a = 10 * ++n, b = a + 1;
        invoice({a, "X1", c.total / 2});
        invoice({b, "X2", c.total / 2, 1, "Recebida", "BACEN"});
        invoice({a + 2, "X3", 7.0});
        conn().exec(u"UPDATE Banco SET Bc_Saldo = 0"_s);
        conn().exec(u"DELETE FROM CtaCorBco"_s);
        auto t = escolha();
        escolhe(*t, a);
        escolhe(*t, b);
        Entregue e;
        efetua(ts.screens(), u"5,123456"_s);
        confirmaBanco(ts.screens(), &e);
        ts.messages().clear();
        t->SB_LiquidaClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(textos(), QStringList{u"Deseja efetuar Liquidação"_s});
        EXPECT_EQ(e.valor, QString::fromUtf8(c.valor));
        EXPECT_EQ(e.mostrado, QString::fromUtf8(c.mostrado));
        EXPECT_EQ(e.hist, u"Invoice Pgto - 06/05/2026 TRUCK"_s);
        EXPECT_EQ(e.ref, u"INVPGTO"_s);
        EXPECT_EQ(e.fav, u"AGENTE 1"_s);

        ASSERT_EQ(movimentos(), 1);
        const int cc = conn().scalar(u"SELECT Cc_Codigo FROM CtaCorBco"_s).toInt();
        auto mov = readRow(conn(), u"CtaCorBco"_s, u"Cc_Codigo"_s, cc);
        EXPECT_TRUE(text::sameCents(mov->fieldByName(u"Cc_Valor"_s).asFloat(), c.movimento));
        EXPECT_EQ(mov->fieldByName(u"Cc_DebCre"_s).asString(), QString::fromUtf8(c.debCre));
        EXPECT_TRUE(text::sameCents(saldo(), c.debCre == std::string("C") ? c.movimento : -c.movimento));

        const int pg = conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = :c"_s, {{u"c"_s, a}}).toInt();
        auto row = readRow(conn(), u"S_InvoicePgto"_s, u"Ipg_Codigo"_s, pg);
        ASSERT_TRUE(row);
        EXPECT_TRUE(text::sameCents(row->fieldByName(u"Ipg_ValorPgto"_s).asFloat(), c.total));
        EXPECT_DOUBLE_EQ(row->fieldByName(u"Ipg_TaxaMoeda"_s).asFloat(), 5.123456);
        EXPECT_EQ(row->fieldByName(u"Ipg_MoedaPgto"_s).asInteger(), 1);
        EXPECT_EQ(row->fieldByName(u"Ipg_CodCtaCor"_s).asInteger(), cc);
        EXPECT_EQ(row->fieldByName(u"Ipg_DtPagamento"_s).asDate(), kHojePgto);
        EXPECT_EQ(row->fieldByName(u"Ipg_Usuario"_s).asString(), u"MARIA"_s);
        EXPECT_EQ(row->fieldByName(u"Ipg_UsuData"_s).asDate(), kHojePgto);
        EXPECT_EQ(row->fieldByName(u"Ipg_Obs"_s).asString(),
                  u"BANCO TESTE /  / 1234-5\nR$  "_s + QString::fromUtf8(c.mostrado));
        for (int inv : {a, b}) {
            EXPECT_EQ(pgtoNome(inv), u"Liquidada Total"_s);
            EXPECT_EQ(conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = :c"_s, {{u"c"_s, inv}}).toInt(),
                      pg);
        }
        EXPECT_EQ(pgtoNome(a + 2), QString());
        EXPECT_EQ(count(conn(), u"S_InvoicePgtoMeioPg"_s), 0);
        EXPECT_FALSE(conn().inTransaction());
        // The list reopened without them; the choice emptied.
        EXPECT_FALSE(lista().locate(u"Inv_Codigo"_s, QVariantList{a}, {false, false}));
        EXPECT_TRUE(lista().locate(u"Inv_Codigo"_s, QVariantList{a + 2}, {false, false}));
        EXPECT_EQ(t->LB_Num->count(), 0);
        conn().exec(u"DELETE FROM S_Invoice"_s);
        conn().exec(u"DELETE FROM S_InvoicePgto"_s);
    }
}

// Abroad: no bank entry, a rate of 0 accepted and stored, no movement key.
TEST_F(InvoicePgtoTest, ASettlementAbroad)
{
    ts.session().constantes().EdExterior = u"True"_s;
    invoice({1, "A1", 100.00});
    auto t = escolha();
    escolhe(*t, 1);
    efetua(ts.screens(), u"0"_s);
    t->SB_LiquidaClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(pgtoNome(1), u"Liquidada Total"_s);
    const int pg = conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = 1"_s).toInt();
    auto row = readRow(conn(), u"S_InvoicePgto"_s, u"Ipg_Codigo"_s, pg);
    ASSERT_TRUE(row);
    EXPECT_TRUE(text::sameCents(row->fieldByName(u"Ipg_TaxaMoeda"_s).asFloat(), 0));
    EXPECT_EQ(row->fieldByName(u"Ipg_CodCtaCor"_s).asInteger(), 0);
    // "Incluir" of the means of payment does nothing abroad, refuses at home.
    TF_InvoicePgtoEfetuaT f;
    ts.messages().clear();
    f.SB_IncluirClick();
    ts.session().constantes().EdExterior = u"False"_s;
    f.SB_IncluirClick();
    EXPECT_EQ(textos(), QStringList{u"Operação Inválida"_s});
}

// The rate is typed as in every amount box: the program's form, a lone point
// with other than three digits after it, the keypad's decimal key (the
// comma) and thousands grouped in threes before a comma give the rate meant,
// and the total the search wrote ("1.125" as an amount of three decimals) is
// the amount settled. Dots and no comma that would read as thousands are
// refused in words naming the form meant, and nothing is settled. Typed key
// by key, then a click on "Efetuar".
TEST_F(InvoicePgtoTest, TheRateIsReadAsEveryAmountBoxReadsIt)
{
    ts.session().constantes().EdExterior = u"True"_s;
    const struct {
        const char* typed; // 'k': the keypad's decimal key
        double rate;       // 0: refused
    } cases[] = {{"5,25", 5.25},     {"5.25", 5.25}, {"5k125", 5.125}, {"1.234,5", 1234.5},
                 {"1.200,5", 1200.5}, {",5", 0.5},   {"5.125", 0},     {"1.200", 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int codigo = ++n;
        invoice({codigo, "A1", 1.125});
        auto t = escolha();
        escolhe(*t, codigo);
        ts.screens().add<TF_InvoicePgtoEfetuaT>([&](TF_InvoicePgtoEfetuaT& f) {
            f.show();
            QTest::mouseClick(f.EditTxPgto, Qt::LeftButton);
            testsupport::typeAsClerk(f.EditTxPgto, c.typed, ts.messages());
            QTest::mouseClick(f.SB_Efetuar, Qt::LeftButton);
            return f.result();
        });
        ts.messages().clear();
        t->SB_LiquidaClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        if (c.rate == 0) {
            EXPECT_EQ(textos(), QStringList{u"Taxa inválida. Use a vírgula como separador decimal. Digite o valor na "
                                            u"forma "_s
                                            + text::commaForm(QString::fromUtf8(c.typed)) + u"."_s});
            EXPECT_EQ(conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}})
                          .toInt(),
                      0)
                << "nothing settled";
            continue;
        }
        EXPECT_EQ(textos(), QStringList{u"Deseja efetuar Liquidação"_s});
        const int pg = conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}})
                           .toInt();
        auto row = readRow(conn(), u"S_InvoicePgto"_s, u"Ipg_Codigo"_s, pg);
        ASSERT_TRUE(row);
        EXPECT_DOUBLE_EQ(row->fieldByName(u"Ipg_TaxaMoeda"_s).asFloat(), c.rate);
        EXPECT_DOUBLE_EQ(row->fieldByName(u"Ipg_ValorPgto"_s).asFloat(), 1.125);
    }
}

// A failure after the bank movement takes the movement and the balance back
// with the payment row; the user is told to do it again.
TEST_F(InvoicePgtoTest, AFailureAfterTheMovementLeavesNothing)
{
    invoice({1, "A1", 100.00});
    auto t = escolha();
    escolhe(*t, 1);
    efetua(ts.screens(), u"5"_s);
    confirmaBanco(ts.screens());
    testsupport::injectFault(conn(), u"S_InvoicePgto"_s, u"INSERT"_s);
    ts.messages().clear();
    t->SB_LiquidaClick();
    testsupport::removeFault(conn(), u"S_InvoicePgto"_s, u"INSERT"_s);
    EXPECT_EQ(ts.screens().pending(), 0);
    nadaGravado({1});
    EXPECT_TRUE(textos().contains(u"Problema na atualização.\r\rNecessário Refazer."_s)) << textos().join(u'|').toStdString();
}

// Another workstation's newer program adds a column to the settlements and
// then widens one, while this session keeps its statement over them
// prepared (and over the movements, read in the same unit): each next
// settlement is written whole, its movement and its marks with it. The form
// lets go of the statements kept on the session's connection as it makes its
// work table, so the settlements' statement is run in a unit of the session
// with the form open (as a settlement runs it) and the table migrated then.
TEST_F(InvoicePgtoTest, SettlementsAfterAnotherWorkstationMigratedTheTable)
{
    invoice({1, "A1", 100.00});
    liquidaAceita(1);
    int codigo = 1;
    for (const bool alargada : {false, true}) {
        SCOPED_TRACE(alargada ? "a column widened" : "a column added");
        invoice({++codigo, "A1", 100.00});
        liquidaAceita(codigo, [&] {
            db::Query& pg = session().inv().qyInvPgto;
            db::Transaction unidade(conn());
            pg.close();
            pg.SQL = QStringList{u"SELECT * from S_InvoicePgto"_s, u"where Ipg_Codigo < 0"_s};
            pg.open();
            pg.close();
            unidade.commit();
            testsupport::migraMaisNovo(u"S_InvoicePgto"_s, u"Ipg_Novo"_s, alargada ? u"Ipg_CodParcial"_s : QString());
        });
    }
    EXPECT_EQ(pagamentos(), 3);
    EXPECT_EQ(movimentos(), 3);
    EXPECT_TRUE(text::sameCents(saldo(), 1500));
}

// Two workstations settle the same invoice, both having read it open: the
// second one's unit rolls back, its movement with it.
TEST_F(InvoicePgtoTest, TwoWorkstationsSettleOneInvoiceOnce)
{
    invoice({1, "A1", 100.00});
    testsupport::SegundaEstacao outra(ts, u"JOAO"_s);
    constantes(outra.session().constantes());
    outra.session().constantes().ENome = u"JOAO"_s;
    auto t = escolha();
    escolhe(*t, 1);
    std::unique_ptr<TF_InvoicePgtoProcura> o;
    outra.faz([&] {
        o = escolha();
        escolhe(*o, 1);
    });
    efetua(ts.screens(), u"5"_s);
    confirmaBanco(ts.screens());
    t->SB_LiquidaClick();
    EXPECT_EQ(pgtoNome(1), u"Liquidada Total"_s);
    outra.faz([&] {
        efetua(outra.screens(), u"5"_s);
        confirmaBanco(outra.screens());
        o->SB_LiquidaClick();
        EXPECT_EQ(outra.screens().pending(), 0);
        EXPECT_FALSE(outra.conn().inTransaction());
        o.reset();
    });
    EXPECT_TRUE(outra.textos().contains(u"Problema na atualização.\r\rNecessário Refazer."_s))
        << outra.textos().join(u'|').toStdString();
    EXPECT_EQ(movimentos(), 1);
    EXPECT_EQ(pagamentos(), 1);
    EXPECT_TRUE(text::sameCents(saldo(), 500));
    EXPECT_EQ(conn().scalar(u"SELECT Ipg_Usuario FROM S_InvoicePgto"_s).toString(), u"MARIA"_s);
}

// Another workstation saves a chosen invoice after this one's list was read:
// disapproved, re-valued, moved to another currency or turned into the other
// note kind. The settlement pays none of it: no payment row, no movement, the
// balance as it was, the invoice open and its change kept, the refusal shown.
TEST_F(InvoicePgtoTest, AnInvoiceChangedSinceItWasListedIsNotSettled)
{
    const struct {
        const char* caso;
        InvPgto inv;
        const char* coluna;
        QVariant valor;
    } casos[] = {
        {"disapproved", {1, "R1", 100.00, 1, "Recebida", "APROVADO"}, "Inv_StatusTipo", u"REPROVADO"_s},
        {"re-valued", {1, "E1", 100.00}, "Inv_InvoiceTot", 150.0},
        {"another currency", {1, "E1", 100.00}, "Inv_Moeda", 2},
        {"the other note kind", {1, "E1", 100.00}, "Inv_DebCre", u"CREDIT"_s},
    };
    testsupport::SegundaEstacao outra(ts, u"JOAO"_s);
    constantes(outra.session().constantes());
    outra.session().constantes().ENome = u"JOAO"_s;
    const QString sql = u"SELECT * from S_Invoice where Inv_Codigo = 1"_s;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString coluna = QString::fromUtf8(c.coluna);
        invoice(c.inv);
        // Both read: this one's list and choice, the other's copy of the invoice.
        auto t = escolha();
        escolhe(*t, 1);
        db::Query& copia = outra.session().inv().qyInvoice;
        outra.faz([&] { reopen(copia, sql); });
        // Both act: the other saves its change, then this one settles.
        outra.faz([&] {
            copia.edit();
            copia.fieldByName(coluna).setValue(c.valor);
            copia.post();
            copia.close();
        });
        efetua(ts.screens(), u"5"_s);
        confirmaBanco(ts.screens());
        ts.messages().clear();
        t->SB_LiquidaClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(textos(),
                  (QStringList{u"Deseja efetuar Liquidação"_s, u"Problema na atualização.\r\rNecessário Refazer."_s}));
        nadaGravado({1});
        EXPECT_EQ(readRow(conn(), u"S_Invoice"_s, u"Inv_Codigo"_s, 1)->fieldByName(coluna).asString(),
                  c.valor.toString());
        EXPECT_EQ(t->LB_Num->count(), 0);
        conn().exec(u"DELETE FROM S_Invoice"_s);
    }
}

// An invoice another program stored without its note kind (Inv_DebCre) and
// without being issued or received (Inv_TipoRecEmi), as NULL or as the empty
// text: listed, its texts read empty, and the settlement's guard takes the
// row as listed, so it is settled and its settlement cancelled. A row whose
// text was given since it was listed is still refused.
TEST_F(InvoicePgtoTest, AnInvoiceWithoutItsKindsIsSettledAndCancelled)
{
    const struct {
        const char* caso;
        const char* guardado; // the SQL value both columns are stored with
    } formas[] = {{"NULL", "NULL"}, {"empty text", "''"}};
    const struct {
        const char* coluna;
        const char* valor;
    } mudancas[] = {{"Inv_DebCre", "CREDIT"}, {"Inv_TipoRecEmi", "Emitida"}};
    const auto limpa = [&] {
        conn().exec(u"DELETE FROM S_Invoice"_s);
        conn().exec(u"DELETE FROM CtaCorBco"_s);
        conn().exec(u"UPDATE Banco SET Bc_Saldo = 0"_s);
    };
    for (const auto& f : formas) {
        SCOPED_TRACE(f.caso);
        const auto semTipos = [&](int codigo) {
            invoice({codigo, "S1", 100.00});
            conn().exec(u"UPDATE S_Invoice SET Inv_DebCre = %1, Inv_TipoRecEmi = %1 WHERE Inv_Codigo = :c"_s.arg(
                            QString::fromUtf8(f.guardado)),
                        {{u"c"_s, codigo}});
        };
        semTipos(1);
        liquidaAceita(1);
        ASSERT_EQ(pgtoNome(1), u"Liquidada Total"_s);
        EXPECT_EQ(pagamentos(), 1);
        EXPECT_TRUE(text::sameCents(saldo(), 500));
        const int pg = conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = 1"_s).toInt();

        const liquidacao::Desfecho d = liquidacao::CancelaInvoice(conn(), {pg, 1, u"MARIA"_s});
        EXPECT_TRUE(d.ok) << d.mensagem.toStdString();
        EXPECT_EQ(pgtoNome(1), QString());
        EXPECT_EQ(pagamentos(), 0);
        EXPECT_TRUE(text::sameCents(saldo(), 0)) << saldo();

        // Given a note kind or a kind after the list was read: refused.
        for (const auto& m : mudancas) {
            SCOPED_TRACE(m.coluna);
            limpa();
            semTipos(2);
            auto u = escolha();
            escolhe(*u, 2);
            conn().exec(u"UPDATE S_Invoice SET %1 = :v WHERE Inv_Codigo = 2"_s.arg(QString::fromUtf8(m.coluna)),
                        {{u"v"_s, QString::fromUtf8(m.valor)}});
            efetua(ts.screens(), u"5"_s);
            confirmaBanco(ts.screens());
            ts.messages().clear();
            u->SB_LiquidaClick();
            EXPECT_EQ(ts.screens().pending(), 0);
            EXPECT_EQ(textos(), (QStringList{u"Deseja efetuar Liquidação"_s,
                                             u"Problema na atualização.\r\rNecessário Refazer."_s}));
            nadaGravado({2});
        }
        limpa();
    }
}

// The other workstation began editing a received invoice before this one
// settled it, and saves a new number and status after: refused. The settled
// invoice keeps its number, status and settlement, and the other's screen
// shows it as stored.
TEST_F(InvoicePgtoTest, AnEditBegunBeforeTheSettlementIsNotSaved)
{
    // A received debit note, owed to the agent.
    invoice({1, "R1", -100.00, 1, "Recebida", "APROVADO"});
    conn().exec(u"UPDATE S_Invoice SET Inv_DebCre = 'DEBIT', Inv_FaturaTipo = 'OTHERS' WHERE Inv_Codigo = 1"_s);
    testsupport::SegundaEstacao outra(ts, u"JOAO"_s);
    constantes(outra.session().constantes());
    outra.session().constantes().ENome = u"JOAO"_s;
    db::Query& copia = outra.session().inv().qyInvoice;
    const auto campo = [&copia](const char* nome) { return copia.fieldByName(QString::fromUtf8(nome)); };

    // Both read: this one's choice; the other's screen, in edit.
    auto t = escolha();
    escolhe(*t, 1);
    std::unique_ptr<TF_InvoiceRecebida> r;
    outra.faz([&] {
        reopen(copia, u"SELECT * from S_Invoice where Inv_Codigo = 1"_s);
        r = std::make_unique<TF_InvoiceRecebida>();
        r->FormShow();
        r->SB_EditarClick();
    });
    ASSERT_EQ(copia.state(), db::DsState::Edit);

    // Both act: this one settles, then the other saves.
    efetua(ts.screens(), u"5"_s);
    confirmaBanco(ts.screens());
    t->SB_LiquidaClick();
    ASSERT_EQ(pgtoNome(1), u"Liquidada Total"_s);
    const int pg = conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = 1"_s).toInt();
    outra.faz([&] {
        campo("Inv_NumeroInvoice").setAsString(u"R1-B"_s);
        campo("Inv_StatusTipo").setAsString(u"REPROVADO"_s);
        r->SB_GravarClick();
        EXPECT_EQ(copia.state(), db::DsState::Browse);
        EXPECT_EQ(campo("Inv_NumeroInvoice").asString(), u"R1"_s);
        EXPECT_EQ(campo("Inv_StatusTipo").asString(), u"APROVADO"_s);
        EXPECT_EQ(campo("Inv_PgtoNome").asString(), u"Liquidada Total"_s);
        EXPECT_EQ(campo("Inv_Codpgto").asInteger(), pg);
        r.reset();
    });
    EXPECT_EQ(outra.textos().value(outra.textos().size() - 1), testsupport::kServerError + u"Update failed"_s);
    auto row = readRow(conn(), u"S_Invoice"_s, u"Inv_Codigo"_s, 1);
    EXPECT_EQ(row->fieldByName(u"Inv_NumeroInvoice"_s).asString(), u"R1"_s);
    EXPECT_EQ(row->fieldByName(u"Inv_StatusTipo"_s).asString(), u"APROVADO"_s);
    EXPECT_EQ(row->fieldByName(u"Inv_PgtoNome"_s).asString(), u"Liquidada Total"_s);
    EXPECT_EQ(row->fieldByName(u"Inv_Codpgto"_s).asInteger(), pg);
}

// The settlement form's session list lives from its opening to its freeing.
TEST_F(InvoicePgtoTest, TheMeansOfPaymentListLivesWithTheForm)
{
    {
        TF_InvoicePgtoEfetuaT f;
        f.FormShow();
        EXPECT_TRUE(db::tempTableExists(conn(), liquidacao::LayoutInvMeioPg()));
        f.FormShow();
        EXPECT_TRUE(db::tempTableExists(conn(), liquidacao::LayoutInvMeioPg()));
    }
    EXPECT_FALSE(db::tempTableExists(conn(), liquidacao::LayoutInvMeioPg()));
}

} // namespace
