// The service and dispatch results per period on both engines: the search
// the filter writes (its lines in order, every value bound), the cancelled
// processes, the kinds, the financial close, the refusals and the option's
// lookup; the list (opening a process, Ctrl+Delete, right 21, the period
// mode's hand-over) and the P/L batch into its workbook, read back with
// openpyxl.
#include "platform/i18n/Translator.h"
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "processes/U_Reserva.h"
#include "platform/db/Lookup.h"
#include "platform/excel/Workbook.h"
#include "results/ResultPeriodoPL.h"
#include "results/TelaPL.h"
#include "results/U_Cost_ServPL.h"
#include "results/U_Cost_ServRelat.h"
#include "results/U_Cost_ServRelatPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QBrush>
#include <QFileInfo>
#include <QHeaderView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using F = FiltroResultadoServ;

db::Query& pesq()
{
    return session().truck().qyPesq;
}

QStringList nomesParametros(db::Query& q)
{
    QStringList nomes;
    for (const db::Param& p : q.params())
        nomes << p.name;
    return nomes;
}

class CostServRelatTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        ts.session().constantes().EdLocSigla = u"R$"_s;
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        // May 2025: a service without status, a cancelled one, a dispatch, a
        // trucking house; June: a service whose sheet was closed in May.
        struct P {
            int codigo;
            const char* tipo;
            const char* status;
            const char* ref;
            QDate data;
            QDate finaliza;
            const char* cliente;
        } processos[] = {
            {1, "serv", nullptr, "S-001", QDate(2025, 5, 5), QDate(2025, 5, 20), "ZETA"},
            {2, "serv", "Canc", "S-002", QDate(2025, 5, 10), QDate(), "ACME"},
            {3, "desp", "Book", "D-003", QDate(2025, 5, 15), QDate(), "BETA"},
            {4, "truck", nullptr, "T-004", QDate(2025, 5, 31), QDate(), "ACME"},
            {5, "serv", nullptr, "S-005", QDate(2025, 6, 15), QDate(), "GAMA"},
        };
        for (const P& p : processos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Status, Sv_Referencia, Sv_Data, "
                        u"Sv_Finaliza, Sv_ClienteCod, Sv_ClienteFanta, Sv_VendNome) VALUES (:c, :t, :s, :r, :d, :f, "
                        u":cc, :cl, 'JOSE')"_s,
                        {{u"c"_s, p.codigo}, {u"t"_s, QString::fromUtf8(p.tipo)},
                         {u"s"_s, p.status ? QVariant(QString::fromUtf8(p.status)) : QVariant()},
                         {u"r"_s, QString::fromUtf8(p.ref)}, {u"d"_s, p.data},
                         {u"f"_s, p.finaliza.isValid() ? QVariant(p.finaliza) : QVariant()}, {u"cc"_s, p.codigo},
                         {u"cl"_s, QString::fromUtf8(p.cliente)}});
        conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_Finaliza) VALUES (1, 1, :a), (3, 3, :b), "
                    u"(5, 5, :c)"_s,
                    {{u"a"_s, QDate(2025, 6, 2)}, {u"b"_s, QDate(2025, 7, 1)}, {u"c"_s, QDate(2025, 5, 30)}});
    }
    void TearDown() override
    {
        pesq().close();
        ModuleTest::TearDown();
    }
    void moedas(bool local, bool dolar)
    {
        if (dolar)
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES (1, 'US$', :v, :f)"_s,
                        {{u"v"_s, true}, {u"f"_s, false}});
        if (local)
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES (3, 'R$', :f, :v)"_s,
                        {{u"v"_s, true}, {u"f"_s, false}});
    }
    static F maio(F::Tipo tipo = F::Ambos, F::Data data = F::Inclusao)
    {
        F f;
        f.tipo = tipo;
        f.data = data;
        f.de = QDate(2025, 5, 1);
        f.ate = QDate(2025, 5, 31);
        return f;
    }
    // The references the search of `f` lists, in order.
    QStringList referencias(const F& f)
    {
        MontaPesquisaResultadoServ(f, pesq());
        pesq().open();
        QStringList refs;
        for (pesq().first(); !pesq().eof(); pesq().next())
            refs << pesq().fieldByName(u"Sv_Referencia"_s).asString();
        pesq().close();
        return refs;
    }
    std::unique_ptr<TF_Cost_ServRelatPre> filtro(const QString& tipo, const QString& par)
    {
        auto f = std::make_unique<TF_Cost_ServRelatPre>();
        f->L_Tipo->setText(tipo);
        f->EdPar->setText(par);
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        return f;
    }
    // The filter with a search run through its button; `lista` acts on the list.
    void pesquisa(TF_Cost_ServRelatPre& f, const std::function<void(TF_Cost_ServRelat&)>& lista)
    {
        ts.screens().add([&](QWidget& w) {
            auto& l = dynamic_cast<TF_Cost_ServRelat&>(w);
            QCoreApplication::processEvents();
            lista(l);
            return 0;
        });
        f.SB_IniciarClick();
    }
};

// Each kind, date, option and order gives its lines in order with its
// values bound, never spliced.
TEST_F(CostServRelatTest, SearchLinesFollowTheChoicesInOrder)
{
    const QStringList base{u"SELECT * from S_Servico"_s, u"LEFT OUTER JOIN S_Cost_Serv"_s,
                           u"ON Sv_Codigo = Cs_CodReser"_s};
    const QStringList semCanc{u"WHERE (Sv_Status <> :ppSt"_s, u"    or Sv_Status is NULL)"_s};
    const auto com = [](F f, F::Opcao o, F::Ordem ordem, bool canc) {
        f.opcao = o;
        f.codigo = 7;
        f.ordem = ordem;
        f.incluiCanceladas = canc;
        return f;
    };
    const struct {
        F f;
        QStringList linhas; // after the base
        QStringList parametros;
        QString tipo;
    } casos[] = {
        {maio(F::Despacho), semCanc + QStringList{u"and Sv_TipoParam = :ppTp"_s, u"and Sv_Data >= :DataI"_s,
                                                 u"and Sv_Data <= :DataF"_s, u"ORDER BY Sv_Referencia, Sv_Codigo, Cs_Codigo"_s},
         {u"ppSt"_s, u"ppTp"_s, u"DataI"_s, u"DataF"_s}, u"desp"_s},
        {com(maio(F::Servico, F::FinalizaOperacional), F::Cliente, F::ClienteNome, true),
         {u"WHERE Sv_Codigo > 0"_s, u"and Sv_TipoParam = :ppTp"_s, u"and Sv_Finaliza >= :DataI"_s,
          u"and Sv_Finaliza <= :DataF"_s, u"and Sv_ClienteCod = :ppOp"_s, u"ORDER BY Sv_ClienteFanta, Sv_Codigo, Cs_Codigo"_s},
         {u"ppTp"_s, u"DataI"_s, u"DataF"_s, u"ppOp"_s}, u"serv"_s},
        {com(maio(F::Ambos, F::FinalizaFinanceira), F::Fornecedor, F::Numero, false),
         semCanc + QStringList{u"and Sv_Codigo IN (Select"_s, u"Cs_CodReser from S_Cost_Serv"_s,
                               u"where Cs_Finaliza >= :DataI"_s, u"and   Cs_Finaliza <= :DataF)"_s,
                               u"and Sv_FornCod = :ppOp"_s, u"ORDER BY Sv_Referencia, Sv_Codigo, Cs_Codigo"_s},
         {u"ppSt"_s, u"DataI"_s, u"DataF"_s, u"ppOp"_s}, {}},
        {com(maio(F::Ambos, F::Recebida), F::Despachante, F::Numero, true),
         {u"WHERE Sv_Codigo > 0"_s, u"and Sv_RecebidaDt >= :DataI"_s, u"and Sv_RecebidaDt <= :DataF"_s,
          u"and Sv_DespCod = :ppOp"_s, u"ORDER BY Sv_Referencia, Sv_Codigo, Cs_Codigo"_s},
         {u"DataI"_s, u"DataF"_s, u"ppOp"_s}, {}},
        {maio(F::Ambos, F::Entrega),
         semCanc + QStringList{u"and Sv_EntregaDt >= :DataI"_s, u"and Sv_EntregaDt <= :DataF"_s,
                               u"ORDER BY Sv_Referencia, Sv_Codigo, Cs_Codigo"_s},
         {u"ppSt"_s, u"DataI"_s, u"DataF"_s}, {}},
    };
    for (const auto& c : casos) {
        db::Query& q = pesq();
        MontaPesquisaResultadoServ(c.f, q);
        EXPECT_EQ(q.SQL, base + c.linhas);
        EXPECT_EQ(nomesParametros(q), c.parametros);
        if (!c.tipo.isEmpty())
            EXPECT_EQ(q.paramByName(u"ppTp"_s).value.toString(), c.tipo);
        if (c.parametros.contains(u"ppSt"_s))
            EXPECT_EQ(q.paramByName(u"ppSt"_s).value.toString(), u"Canc"_s);
        // Every statement runs on the engine.
        q.open();
        q.close();
    }

    // The caption and the kind by what the menu passes.
    const struct {
        const char* tipo;
        const char* par;
        const char* titulo;
        int item;
    } telas[] = {
        {"serv", "pl", "Relatório - Resultado P/L - Serviço", F::Servico},
        {"desp", "mas", "Relatório - Resultado - Despacho", F::Despacho},
        {"", "mas", "Relatório - Resultado", F::Ambos},
    };
    for (const auto& t : telas) {
        auto f = filtro(QString::fromUtf8(t.tipo), QString::fromUtf8(t.par));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(t.titulo));
        EXPECT_EQ(f->RG_Tipo->itemIndex(), t.item);
        EXPECT_EQ(f->CB_IncCanc->text(), u"Incluir Canceladas"_s);
    }
}

// In English the filter's texts read as English: the period's ends and the
// cancelled box as whole phrases.
TEST_F(CostServRelatTest, TheFilterInEnglish)
{
    ts.session().translator().setLanguage(1);
    auto f = filtro(u"serv"_s, u"mas"_s);
    EXPECT_EQ(f->CB_IncCanc->text(), u"Include Cancelled"_s);
    QStringList rotulos;
    for (QLabel* l : f->GB_Periodo->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(u"From"_s)) << rotulos.join(u'|').toStdString();
    EXPECT_TRUE(rotulos.contains(u"To"_s)) << rotulos.join(u'|').toStdString();
    f.reset();
    ts.session().translator().setLanguage(0);
}

// Cancelled processes only when asked for, a process without status always;
// "Ambos" brings both kinds and trucking houses; the financial close counts
// the sheet's date, and a process without sheet never qualifies.
TEST_F(CostServRelatTest, StatusKindsAndTheFinancialClose)
{
    EXPECT_EQ(referencias(maio(F::Servico)), QStringList{u"S-001"_s});
    F canc = maio(F::Servico);
    canc.incluiCanceladas = true;
    EXPECT_EQ(referencias(canc), (QStringList{u"S-001"_s, u"S-002"_s}));
    EXPECT_EQ(referencias(maio(F::Ambos)), (QStringList{u"D-003"_s, u"S-001"_s, u"T-004"_s}));
    EXPECT_EQ(referencias(maio(F::Despacho)), QStringList{u"D-003"_s});
    EXPECT_EQ(referencias(maio(F::Ambos, F::FinalizaFinanceira)), QStringList{u"S-005"_s});
    F junho = maio(F::Ambos, F::FinalizaFinanceira);
    junho.de = QDate(2025, 5, 1);
    junho.ate = QDate(2025, 7, 31);
    EXPECT_EQ(referencias(junho), (QStringList{u"D-003"_s, u"S-001"_s, u"S-005"_s}));
    F operacional = maio(F::Ambos, F::FinalizaOperacional);
    operacional.ordem = F::ClienteNome;
    EXPECT_EQ(referencias(operacional), QStringList{u"S-001"_s});
    F cliente = maio(F::Ambos);
    cliente.opcao = F::Cliente;
    cliente.codigo = 4;
    EXPECT_EQ(referencias(cliente), QStringList{u"T-004"_s});
}

// The client lookup opens as soon as "Cliente" is chosen; cancelled, the
// search asks for the client (after the period's own refusal); back on
// "Período" the party is emptied and the button is off. A search with rows
// hands the texts and the count to the list.
TEST_F(CostServRelatTest, OptionLookupRefusalsAndHandOver)
{
    auto f = filtro(u"serv"_s, u"mas"_s);
    QString aberta;
    ts.screens().add([&](QWidget& w) {
        aberta = QString::fromLatin1(w.metaObject()->className());
        return 0;
    });
    f->RG_Opcao->setItemIndex(F::Cliente);
    f->RG_OpcaoClick();
    EXPECT_EQ(aberta, u"TF_ChamaClientePre"_s);
    EXPECT_EQ(f->GB_Nome->title(), u"Cliente"_s);
    EXPECT_TRUE(f->SB_Pesq->isEnabled());
    f->DateEdit1->setDateText(u"31/05/2025"_s);
    f->DateEdit2->setDateText(u"01/05/2025"_s);
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), (QStringList{u"Data Inicial maior que Data Final."_s, u"Necessário Cliente"_s}));

    f->Ed_Nome->setText(u"ACME"_s);
    f->L_Cod->setText(u"4"_s);
    f->RG_Opcao->setItemIndex(F::Periodo);
    f->RG_OpcaoClick();
    EXPECT_TRUE(f->Ed_Nome->text().isEmpty());
    EXPECT_TRUE(f->L_Cod->text().isEmpty());
    EXPECT_FALSE(f->SB_Pesq->isEnabled());

    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    f->RG_Tipo->setItemIndex(F::Ambos);
    f->CB_IncCanc->setChecked(true);
    int listas = 0;
    pesquisa(*f, [&](TF_Cost_ServRelat& l) {
        ++listas;
        EXPECT_EQ(l.EdQte->text(), u"4"_s);
        EXPECT_EQ(l.L_Qte->text(), u"4"_s);
        EXPECT_EQ(l.EdPar->text(), u"mas"_s);
        EXPECT_EQ(l.L_De->text(), u"01/05/2025"_s);
        EXPECT_EQ(l.L_pp1->text(), u"Data: Inclusão"_s);
        EXPECT_EQ(l.L_pp2->text(), u"Opção: Período"_s);
    });
    EXPECT_EQ(listas, 1);
    EXPECT_FALSE(pesq().active());
    ts.messages().clear();
    f->DateEdit1->setDateText(u"01/01/2024"_s);
    f->DateEdit2->setDateText(u"31/01/2024"_s);
    f->SB_IniciarClick(); // the script has no list to answer
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
}

// A trucking house listed under "Ambos" opens in the process editor as
// "truck" with the caption "Trucking"; Ctrl+Delete deletes nothing; without
// right 21 the Excel button refuses in both modes; "pl" without a local
// currency stops before any workbook; "mas" hands the list over by name.
TEST_F(CostServRelatTest, ListOpensAProcessAndGuardsItsButtons)
{
    const ScopedScreen opcoes(u"TF_Cost_ServRelatExcel"_s, ScreenFactory());
    moedas(false, true);
    auto f = filtro(u"serv"_s, u"pl"_s);
    f->RG_Tipo->setItemIndex(F::Ambos);
    pesquisa(*f, [&](TF_Cost_ServRelat& l) {
        pesq().last();
        ASSERT_EQ(pesq().fieldByName(u"Sv_Referencia"_s).asString(), u"T-004"_s);
        QString titulo, tipo, ref;
        ts.screens().add([&](QWidget& w) {
            auto& r = dynamic_cast<TF_Reserva&>(w);
            titulo = r.windowTitle();
            tipo = r.EditServ->text();
            ref = session().serv().qyServ.fieldByName(u"Sv_Referencia"_s).asString();
            return 0;
        });
        l.SB_ReservaClick();
        EXPECT_EQ(titulo, u"Trucking"_s);
        EXPECT_EQ(tipo, u"truck"_s);
        EXPECT_EQ(ref, u"T-004"_s);
        EXPECT_FALSE(session().serv().qyServ.active());

        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(l.DBGrid1, &ctrlDel);
        EXPECT_EQ(count(conn(), u"S_Servico"_s), 5);

        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário Cadastrar Moeda Nacional"_s});
        EXPECT_TRUE(l.ArquivoExcel.isEmpty());

        ts.grantRights({});
        for (const QString& modo : {u"mas"_s, u"pl"_s}) {
            ts.messages().clear();
            l.EdPar->setText(modo);
            l.SB_ExcelClick();
            EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        }
        ts.grantRights({21});
        TF_Indisponivel::clearRecords();
        l.EdPar->setText(u"mas"_s);
        ts.screens().add([&](QWidget&) {
            EXPECT_FALSE(l.SB_Excel->isEnabled());
            return 0;
        });
        l.SB_ExcelClick();
        EXPECT_TRUE(l.SB_Excel->isEnabled());
    });
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    EXPECT_EQ(TF_Indisponivel::records().front().className, u"TF_Cost_ServRelatExcel"_s);
    EXPECT_EQ(screenParam(TF_Indisponivel::records().front().params, u"L_Qte"_s), u"3"_s);
}

// The P/L batch read back: the head and its merges, the column heads, the
// side of the process current at the start, a zero result left empty, the
// close dates set or empty, "Parcial" for an open line, empty zero amounts
// and the retention with the advances its receipt consumed counted once.
TEST_F(CostServRelatTest, PLWorkbookReadBack)
{
    moedas(true, true);
    // S-001: a charge of 1000 received in full, a cost of 400 paid; its
    // receipt consumed 200.00 of advances and withheld 50.00.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Reais) "
                u"VALUES (1, 1, 1000, 3, 1000)"_s);
    conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Reais) "
                u"VALUES (1, 1, 400, 3, 400)"_s);
    conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_Retencao, Rc_Adianta, Rc_Imposto, Rc_VlTotal) "
                u"VALUES (1, 1, 250, -200, -50, 750)"_s);
    conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_ValorReais) VALUES (1, 1, 200)"_s);
    // D-003: a charge in dollars still open, and a zero-amount line.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx2VlrOri, "
                u"Adc_Tx2Md) VALUES (3, 3, 80, 1, 0, 3)"_s);
    auto f = filtro(u"serv"_s, u"pl"_s);
    f->RG_Tipo->setItemIndex(F::Ambos);
    QString arquivo;
    pesquisa(*f, [&](TF_Cost_ServRelat& l) {
        l.SB_ExcelClick();
        arquivo = l.ArquivoExcel;
        EXPECT_EQ(l.ProgressBar1->value(), 0);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &session().truck().DS_Pesq);
    });
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    const auto cor = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"colour"_s).toString(); };
    // The first row listed is the dispatch: its side is "PP".
    EXPECT_EQ(v("D5").toString(), u"HOUSE - PP"_s);
    EXPECT_EQ(v("K5").toString(), u"MASTER - PP"_s);
    EXPECT_EQ(v("A3").toString(), u"Data: Inclusão - Opção: Período"_s);
    const struct {
        const char* celula;
        const char* texto;
    } cabecas[] = {
        {"A5", "Ref."}, {"A6", "Master"}, {"B5", "Finalização"}, {"B6", "Operacional"}, {"C6", "Financeira"},
        {"D6", "ORIGINAL"}, {"G6", "ABERTO"}, {"D7", "R$"}, {"E7", "US$"}, {"F7", "Oth"}, {"J5", "."},
        {"Q5", "."}, {"R5", "House"}, {"R6", "Retenção"}, {"S6", "Recebido"}, {"T5", "Master"}, {"T6", "Paga"},
        {"U5", "RESULTADO"}, {"U6", "em"}, {"U7", "R$"}, {"V5", "Tipo"}, {"W5", "Ref."}, {"X6", "Cliente"},
        {"Y6", "Vendedor"},
    };
    for (const auto& c : cabecas)
        EXPECT_EQ(v(c.celula).toString(), QString::fromUtf8(c.texto)) << c.celula;
    // Row 8, D-003: no operational close, a sheet closed in July, open in dollars.
    EXPECT_EQ(v("A8").toString(), u"D-003"_s);
    EXPECT_TRUE(v("B8").isNull());
    EXPECT_EQ(v("C8").toString(), u"01/07/2025"_s);
    EXPECT_DOUBLE_EQ(v("E8").toDouble(), 80);
    EXPECT_DOUBLE_EQ(v("H8").toDouble(), 80);
    EXPECT_TRUE(v("D8").isNull());
    EXPECT_TRUE(v("U8").isNull());
    EXPECT_EQ(cor("U8").toUpper(), u"FF0000"_s);
    EXPECT_EQ(v("V8").toString(), u"Parcial"_s);
    // Row 9, S-001: settled.
    EXPECT_EQ(v("A9").toString(), u"S-001"_s);
    EXPECT_EQ(v("B9").toString(), u"20/05/2025"_s);
    EXPECT_EQ(v("C9").toString(), u"02/06/2025"_s);
    EXPECT_DOUBLE_EQ(v("D9").toDouble(), 1000);
    EXPECT_TRUE(v("G9").isNull());
    EXPECT_DOUBLE_EQ(v("K9").toDouble(), 400);
    EXPECT_DOUBLE_EQ(v("R9").toDouble(), 250);
    EXPECT_DOUBLE_EQ(v("S9").toDouble(), 950);
    EXPECT_DOUBLE_EQ(v("T9").toDouble(), 400);
    EXPECT_DOUBLE_EQ(v("U9").toDouble(), 550);
    EXPECT_EQ(cor("U9").toUpper(), u"0000FF"_s);
    EXPECT_TRUE(v("V9").toString().isEmpty());
    EXPECT_EQ(v("W9").toString(), u"S-001"_s);
    EXPECT_EQ(v("X9").toString(), u"ZETA"_s);
    EXPECT_EQ(v("Y9").toString(), u"JOSE"_s);
    // Row 10, T-004: no sheet, nothing at all.
    EXPECT_EQ(v("A10").toString(), u"T-004"_s);
    EXPECT_TRUE(v("C10").isNull());
    EXPECT_TRUE(v("R10").isNull());
    EXPECT_TRUE(v("U10").isNull());
    const QJsonArray merges = testsupport::mergedRanges(arquivo);
    for (const char* m : {"A1:I1", "A2:I2", "A3:I3", "D5:I5", "D6:F6", "G6:I6", "K5:P5", "K6:M6", "N6:P6"})
        EXPECT_TRUE(merges.contains(QLatin1String(m))) << m;
}

// The list says its mode as the master results do: the caption, and in P/L
// mode an Excel button without "..." and a workbook titled and saved under
// that caption; its titles bold navy, its period red, its choices bold navy.
TEST_F(CostServRelatTest, TheListNamesItsMode)
{
    moedas(true, true);
    const struct {
        const char* par;
        const char* titulo;
        const char* botao;
    } casos[] = {
        {"mas", "Result - Relatório - Master", "..."},
        {"pl", "Result - Relatório - P/L R$", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.par);
        auto f = filtro(u"serv"_s, QString::fromUtf8(c.par));
        QString arquivo;
        pesquisa(*f, [&](TF_Cost_ServRelat& l) {
            EXPECT_EQ(l.windowTitle(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(l.SB_Excel->text(), QString::fromUtf8(c.botao));
            EXPECT_TRUE(l.DBGrid1->horizontalHeader()->font().bold());
            EXPECT_EQ(l.DBGrid1->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                      QColor(Qt::darkBlue));
            for (QLabel* rotulo : {l.L_De, l.L_Ate})
                EXPECT_TRUE(rotulo->styleSheet().contains(u"red"_s)) << rotulo->objectName().toStdString();
            for (QLabel* rotulo : {l.L_pp1, l.L_pp2})
                EXPECT_TRUE(rotulo->styleSheet().contains(u"navy"_s) && rotulo->styleSheet().contains(u"bold"_s))
                    << rotulo->objectName().toStdString();
            if (QLatin1String(c.par) == "pl") {
                l.SB_ExcelClick();
                arquivo = l.ArquivoExcel;
            }
        });
        if (QLatin1String(c.par) != "pl")
            continue;
        ASSERT_FALSE(arquivo.isEmpty());
        EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(u"Result - Relatório - P_L R__"_s)) << arquivo.toStdString();
        const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
        EXPECT_TRUE(cel.value(u"A2"_s).toObject().value(u"value"_s).toString().endsWith(u" - Result - Relatório - P/L R$"_s))
            << cel.value(u"A2"_s).toObject().value(u"value"_s).toString().toStdString();
    }
}

// The side word of the head follows the kind of the current process alone.
TEST_F(CostServRelatTest, SideWordByKind)
{
    for (const auto& [tipo, lado] : {std::pair{"serv", "PP"}, {"desp", "PP"}, {"truck", "PP"}, {"", "CC"}, {"air", "CC"}})
        EXPECT_EQ(plserv::Lado(QString::fromUtf8(tipo)), QString::fromUtf8(lado)) << tipo;
}

// A batch that fails in its middle says so and gives the button, the grid
// and the bar back.
TEST_F(CostServRelatTest, AFailedBatchGivesTheListBack)
{
    moedas(true, true);
    auto f = filtro(u"serv"_s, u"pl"_s);
    f->RG_Tipo->setItemIndex(F::Ambos);
    // The processes' rows are read for each batch of the list: in batches
    // of two, the second batch's reads find no advances table.
    const testsupport::LoteDeDois lote;
    pesquisa(*f, [&](TF_Cost_ServRelat& l) {
        QObject::connect(l.ProgressBar1, &QProgressBar::valueChanged, [&](int n) {
            if (n == 3)
                conn().exec(u"ALTER TABLE S_Adianta RENAME TO S_AdiantaFora"_s);
        });
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos().size(), 1);
        EXPECT_TRUE(l.ArquivoExcel.isEmpty());
        EXPECT_EQ(l.ProgressBar1->value(), 0);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &session().truck().DS_Pesq);
    });
}

// The batch reads each kind of a process's rows once for a batch of the
// list, not once a process, and works out every process as its own P/L
// detail does: the first slot row only, the open-ended rows, the invoices
// settled or open, the receipts and the advances where they kept something
// back. Cell for cell against each process's own calculation, in batches of
// two over eleven processes.
TEST_F(CostServRelatTest, TheBatchReadsEachKindOfRowOncePerBatch)
{
    moedas(true, true);
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES (2, 'EUR', :f, :f)"_s,
                {{u"f"_s, false}});
    for (int i = 10; i < 18; ++i) {
        const db::ParamList p{{u"c"_s, i}, {u"v"_s, 100.0 + i * 7.13}, {u"m"_s, i % 3 + 1}};
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_Data, Sv_ClienteFanta) "
                    u"VALUES (:c, 'serv', :r, :d, 'CLI')"_s,
                    {{u"c"_s, i}, {u"r"_s, u"X-%1"_s.arg(i)}, {u"d"_s, QDate(2025, 5, 2)}});
        // Two slot rows: only the first by its code counts.
        conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Reais, "
                    u"Cus_Tx2VlrOri, Cus_Tx2Md) VALUES (100 + :c, :c, :v, :m, :v * 1.005, 3.333, 1), "
                    u"(200 + :c, :c, 999, 3, 999, 0, 0)"_s, p);
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Valor, Csn_PgtoValor, Csn_Moeda, Csn_PpCc) "
                    u"VALUES (100 + :c, :c, :v / 3, 0, :m, 'PREPAID'), (200 + :c, :c, 12.345, 12.345, 3, 'COLLECT')"_s,
                    p);
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Reais) "
                    u"VALUES (100 + :c, :c, :v * 2, :m, :v * 2.1)"_s, p);
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_PgReal, Adn_Moeda, Adn_PpCc) "
                    u"VALUES (100 + :c, :c, :v / 7, 0, 2, 'PREPAID')"_s, p);
        conn().exec(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento, Ipg_TaxaMoeda) VALUES (:c, :d, 5.1)"_s,
                    {{u"c"_s, i}, {u"d"_s, QDate(2025, 5, 20)}});
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse, Inv_NumeroInvoice, Inv_InvoiceTot, Inv_Moeda, "
                    u"Inv_CodPgto) VALUES (100 + :c, :c, 'A', :v, 1, :c), (200 + :c, :c, 'B', 33.3, 2, 0)"_s, p);
        // Every other process's receipt kept something back.
        conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_Retencao, Rc_Adianta, Rc_VlTotal) "
                    u"VALUES (100 + :c, :c, :r, -10, 500), (200 + :c, :c, 7, 0, 0)"_s,
                    {{u"c"_s, i}, {u"r"_s, i % 2 ? 0.0 : 40.25}});
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_ValorReais) VALUES (100 + :c, :c, 30.1), "
                    u"(200 + :c, :c, :v)"_s, p);
    }
    MontaPesquisaResultadoServ(maio(), pesq());
    pesq().open();
    const int processos = db::countRows(pesq());
    ASSERT_EQ(processos, 11);
    const testsupport::LoteDeDois lote;
    excel::Workbook lido;
    const quint64 antes = conn().statementCount();
    int ultima = 0;
    {
        db::ListPass passagem(pesq());
        ultima = plserv::EscreveProcessos(lido.activeSheet(), passagem, [] {});
    }
    const quint64 lidas = conn().statementCount() - antes;
    ASSERT_EQ(ultima, plperiodo::kPrimeiraLinha + processos - 1);
    // Six batches of two, each reading the close dates and the six kinds of
    // rows, beside the currencies and the pass's own: one process at a time
    // would take seven statements a process.
    EXPECT_LE(lidas, 50u) << lidas;

    excel::Workbook umAUm;
    const MoedasPL moedasPL = PegaMoedasPL(conn());
    int linha = plperiodo::kPrimeiraLinha;
    for (pesq().first(); !pesq().eof(); pesq().next(), ++linha)
        plserv::EscreveLinha(umAUm.activeSheet(), linha, {},
                             CalculaPLServ(conn(), pesq().fieldByName(u"Sv_Codigo"_s).asInteger(), moedasPL).totais);
    const excel::Sheet& a = lido.activeSheet();
    const excel::Sheet& b = umAUm.activeSheet();
    for (int r = plperiodo::kPrimeiraLinha; r <= ultima; ++r)
        for (int c = plperiodo::col("D"); c <= plperiodo::col("V"); ++c)
            EXPECT_EQ(a.value(r, c), b.value(r, c)) << r << "," << c;
    // The figures are not all empty: the calculation had rows to work on.
    EXPECT_FALSE(a.value(plperiodo::kPrimeiraLinha + 5, plperiodo::col("R")).isNull());
}

} // namespace
