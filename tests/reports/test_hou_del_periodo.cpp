// The deleted houses log and the read-only view of one deleted house, on both
// engines: the search each choice makes over S_ServicoDel (no branch
// restriction), the lookup of an option, the list's own workbook read back
// with openpyxl, right 21, and the four screens the view opens over the copy
// with nothing written and the shared process query closed afterwards.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"
#include "SessaoRelatorio.h"

#include "billing/U_Adicional.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "processes/U_Reserva_Custo.h"
#include "reports/U_Hou_DelPeriodo.h"
#include "reports/U_Hou_DelVisualiza.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "platform/excel/Workbook.h"
#include "trucking/U_TruckDetalhe.h"
#include "trucking/U_TruckMercadoria.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using relatorio::Escolha;

namespace {

db::Query& pesqDel()
{
    return session().truck().qyPesq;
}

enum DataDel { DInclusao = 0, DFinaliza = 1, DDeletar = 2 };
enum OpDel { DPeriodo = 0, DDestino = 1, DRefCliente = 3, DDespachante = 6 };

class HouDelPeriodoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        testsupport::preparaSessaoRelatorio(ts);
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesCod, Det_PortoDesNome) "
                    u"VALUES (1, 1, 7, 'BUENOS AIRES'), (2, 1, 8, 'MONTEVIDEO')"_s);
        // D1 included in May, deleted in June, no weight and no time; D2
        // included in 2024, deleted in May; D3 included and deleted in May;
        // D4 a deleted service process.
        const struct {
            int codigo;
            const char* tipo;
            const char* ref;
            QDate data, del;
            double peso;
            int desp, destino;
            QVariant hora;
        } copias[] = {
            {1, "truck", "AB1", QDate(2025, 5, 5), QDate(2025, 6, 1), 0, 50, 1, QVariant()},
            {2, "truck", "ABC", QDate(2024, 1, 2), QDate(2025, 5, 10), 2.5, 50, 2, QVariant(QTime(10, 11, 12))},
            {3, "truck", "XY", QDate(2025, 5, 7), QDate(2025, 5, 10), 1, 51, 1, QVariant(QTime(8, 0, 0))},
            {4, "serv", "AB9", QDate(2025, 5, 7), QDate(2025, 5, 10), 1, 50, 1, QVariant()},
        };
        for (const auto& c : copias)
            conn().exec(u"INSERT INTO S_ServicoDel (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteRef, Sv_Data, "
                        u"Sv_Del_Data, Sv_Del_Hora, Sv_Peso, Sv_DespCod, Sv_CodDestino, Sv_ClienteFanta, "
                        u"Sv_Del_Usu, Sv_Del_RefMaster, Sv_Descricao) "
                        u"VALUES (:c, :t, :r, :cr, :d, :dd, :h, :p, :de, :ds, :cl, 'ANA', 'M1', 'CAIXAS')"_s,
                        {{u"c"_s, c.codigo}, {u"t"_s, QString::fromLatin1(c.tipo)}, {u"r"_s, u"H%1"_s.arg(c.codigo)},
                         {u"cr"_s, QString::fromLatin1(c.ref)}, {u"d"_s, c.data}, {u"dd"_s, c.del}, {u"h"_s, c.hora},
                         {u"p"_s, c.peso}, {u"de"_s, c.desp}, {u"ds"_s, c.destino},
                         {u"cl"_s, u"CLIENTE %1"_s.arg(c.codigo)}});
    }
    void TearDown() override
    {
        pesqDel().close();
        ModuleTest::TearDown();
    }
    static Escolha maio(int data)
    {
        Escolha e;
        e.data = data;
        e.de = QDate(2025, 5, 1);
        e.ate = QDate(2025, 5, 31);
        e.ordem = 1; // by client
        return e;
    }
    QStringList refs(const Escolha& e)
    {
        relatorio::MontaPesquisa(relatorio::DescricaoHousesDeletados(), e, pesqDel());
        pesqDel().open();
        QStringList r;
        for (pesqDel().first(); !pesqDel().eof(); pesqDel().next())
            r << pesqDel().fieldByName(u"Sv_Referencia"_s).asString();
        pesqDel().close();
        return r;
    }
};

// Each date kind, the free-text reference without a period, a code option
// within the period, the destination port through the copy's destination
// row; a branch user sees the same as a "DIRETO" one.
TEST_F(HouDelPeriodoTest, SearchesOverTheCopies)
{
    Escolha ref = maio(DInclusao);
    ref.opcao = DRefCliente;
    ref.texto = u"AB"_s;
    Escolha desp = maio(DInclusao);
    desp.opcao = DDespachante;
    desp.codigo = 50;
    Escolha destino = maio(DDeletar);
    destino.opcao = DDestino;
    destino.codigo = 7;
    Escolha filial = maio(DDeletar);
    filial.direto = false;
    filial.filial = 99;
    const struct {
        const char* caso;
        Escolha e;
        QStringList esperado;
    } casos[] = {
        {"inclusion in May", maio(DInclusao), {u"H1"_s, u"H3"_s}},
        {"deleted in May", maio(DDeletar), {u"H2"_s, u"H3"_s}},
        {"finalised in May", maio(DFinaliza), {}},
        {"client reference AB", ref, {u"H1"_s, u"H2"_s}},
        {"broker 50 within the period", desp, {u"H1"_s}},
        {"destination port 7", destino, {u"H3"_s}},
        {"a branch user", filial, {u"H2"_s, u"H3"_s}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(refs(c.e), c.esperado) << c.caso;
}

// The filter: its captions, the broker's client lookup opened at once, the
// list's captions and description, the view opened on the current copy, the
// export refused without right 21.
TEST_F(HouDelPeriodoTest, FilterListAndView)
{
    TF_Hou_DelPeriodoPre f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), u"Houses - Registro Deletado"_s);
    EXPECT_EQ(f.RG_Data->count(), 3);
    EXPECT_EQ(f.RG_Opcao->count(), 12);
    EXPECT_EQ(f.RG_Ordenar->count(), 4);
    EXPECT_EQ(f.RG_Opcao->itemText(10), u"Responsável Merc"_s);
    QString aberta;
    ts.screens().add([&](QWidget& w) {
        aberta = QString::fromLatin1(w.metaObject()->className());
        return 0;
    });
    f.RG_Opcao->setItemIndex(DDespachante);
    f.RG_OpcaoClick();
    EXPECT_EQ(aberta, u"TF_ChamaClientePre"_s);
    f.L_Cod->setText(u"50"_s);
    f.Ed_Nome->setText(u"DESP"_s);
    f.DateEdit1->setDateText(u"01/05/2025"_s);
    f.DateEdit2->setDateText(u"31/05/2025"_s);
    int listas = 0;
    ts.screens().add([&](QWidget& w) {
        ++listas;
        auto& l = dynamic_cast<TF_Hou_DelPeriodo&>(w);
        QCoreApplication::processEvents();
        EXPECT_EQ(l.windowTitle(), u"Relatório de Houses - Registro Deletado"_s);
        EXPECT_EQ(l.L_pp1->text(), u"Data:  Inclusão"_s);
        EXPECT_EQ(l.L_pp2->text(), u"Opção:  Despachante"_s);
        EXPECT_EQ(l.L_Qte->text(), u"1"_s);
        int vista = 0;
        ts.screens().add<TF_Hou_DelVisualiza>([&](TF_Hou_DelVisualiza& v) {
            vista = session().serv().qyDelServ.fieldByName(u"Sv_Codigo"_s).asInteger();
            EXPECT_EQ(v.windowTitle(), l.windowTitle());
            EXPECT_EQ(v.Campo(u"Sv_Referencia"_s)->text(), u"H1"_s);
            EXPECT_EQ(v.L_LI->text(), session().constantes().EdLoc_LI);
            return 0;
        });
        l.SB_HouseClick();
        EXPECT_EQ(vista, 1);
        EXPECT_FALSE(session().serv().qyDelServ.active());
        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        EXPECT_TRUE(l.ArquivoExcel.isEmpty());
        return 0;
    });
    f.SB_IniciarClick();
    EXPECT_EQ(listas, 1);
    EXPECT_FALSE(pesqDel().active());
}

// The list's workbook: the company, the count, fifteen titles, a row per
// copy with the full row read in one statement; empty weight and time.
TEST_F(HouDelPeriodoTest, ListWorkbook)
{
    relatorio::MontaPesquisa(relatorio::DescricaoHousesDeletados(), maio(DDeletar), pesqDel());
    pesqDel().open();
    TF_Hou_DelPeriodo l;
    l.FormShow();
    l.L_Qte->setText(u"2"_s);
    l.EdQte->setText(u"2"_s);
    const qint64 antes = conn().statementCount();
    l.SB_ExcelClick();
    EXPECT_LE(conn().statementCount() - antes, 6);
    ASSERT_FALSE(l.ArquivoExcel.isEmpty());
    EXPECT_TRUE(l.SB_Excel->isEnabled());
    const QJsonObject dump = testsupport::workbookDump(l.ArquivoExcel);
    const QJsonObject cel = dump.value(u"cells"_s).toObject();
    const auto c = [&](const QString& a) { return cel.value(a).toObject(); };
    const auto v = [&](const QString& a) { return c(a).value(u"value"_s).toVariant(); };
    EXPECT_EQ(v(u"A2"_s).toString(), u"House Deletado: 2"_s);
    EXPECT_EQ(v(u"A4"_s).toString(), u"Inclusão"_s);
    EXPECT_EQ(v(u"H4"_s).toString(), u"Cliente Ref."_s);
    EXPECT_EQ(v(u"O4"_s).toString(), u"Deletar"_s);
    EXPECT_TRUE(v(u"P4"_s).isNull());
    // Row 5 is H2 (CLIENTE 2), row 6 H3.
    EXPECT_EQ(v(u"B5"_s).toString(), u"H2"_s);
    EXPECT_EQ(v(u"D5"_s).toString(), u"CAIXAS"_s);
    EXPECT_EQ(v(u"H5"_s).toString(), u"ABC"_s);
    EXPECT_DOUBLE_EQ(v(u"J5"_s).toDouble(), 2.5);
    EXPECT_EQ(v(u"M5"_s).toString(), u"ANA"_s);
    EXPECT_TRUE(v(u"N5"_s).toString().startsWith(u"2025-05-10"_s));
    EXPECT_EQ(c(u"O5"_s).value(u"format"_s).toString().toUpper(), u"HH:MM:SS"_s);
    EXPECT_NEAR(v(u"O5"_s).toString().isEmpty() ? 0 : 1, 1, 0);
    EXPECT_EQ(v(u"B6"_s).toString(), u"H3"_s);
    EXPECT_TRUE(v(u"P5"_s).isNull());
}

// A copy without weight leaves "Peso" empty; without a deletion time the
// last cell stays empty.
TEST_F(HouDelPeriodoTest, EmptyWeightAndTime)
{
    relatorio::MontaPesquisa(relatorio::DescricaoHousesDeletados(), maio(DInclusao), pesqDel());
    pesqDel().open();
    TF_Hou_DelPeriodo l;
    l.EdQte->setText(u"2"_s);
    l.SB_ExcelClick();
    const QJsonObject cel = testsupport::workbookDump(l.ArquivoExcel).value(u"cells"_s).toObject();
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("B5").toString(), u"H1"_s);
    EXPECT_TRUE(v("J5").isNull());
    EXPECT_TRUE(v("O5").isNull());
    EXPECT_EQ(v("B6").toString(), u"H3"_s);
    EXPECT_FALSE(v("O6").isNull());
}

// The sheet the button streams (the copies read two at a time, so the
// three copies cross batches) is the sheet saved whole, cell for cell.
TEST_F(HouDelPeriodoTest, StreamedWorkbookIsTheWholeOne)
{
    Escolha e = maio(DInclusao);
    e.de = QDate(2024, 1, 1);
    relatorio::MontaPesquisa(relatorio::DescricaoHousesDeletados(), e, pesqDel());
    pesqDel().open();
    TF_Hou_DelPeriodo l;
    l.L_Qte->setText(u"3"_s);
    testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
        l.MontaPlanilha(s);
        EXPECT_EQ(s.lastRow(), 7);
    });
}

// ---------------------------------------------------------------- the view

class HouDelVisualizaTest : public HouDelPeriodoTest {
protected:
    void SetUp() override
    {
        HouDelPeriodoTest::SetUp();
        conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Volume) "
                    u"VALUES (1, 1, 'A', 1), (2, 1, 'B', 2), (3, 2, 'C', 3)"_s);
        conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_CliNome1) VALUES (1, 1, 'COMISSARIO')"_s);
        conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ) VALUES (1, 1)"_s);
    }
    std::map<QString, int> contagens()
    {
        std::map<QString, int> r;
        for (const char* t : {"S_Servico", "S_ServicoDel", "S_Adicional", "S_Custo", "S_TruckItens", "S_ServComissao"})
            r[QString::fromLatin1(t)] = count(conn(), QString::fromLatin1(t));
        return r;
    }
    // Presses every visible, enabled button of `w` but the calculator
    // (another program); screens they open close at once.
    static void pressionaTudo(QWidget& w)
    {
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(&w) || !b->isEnabled() || b->objectName() == u"SB_Calculadora"_s)
                continue;
            b->click();
        }
    }
};

TEST_F(HouDelVisualizaTest, FourScreensOverTheCopyWriteNothing)
{
    const auto antes = contagens();
    QWidget dono;
    dono.setWindowTitle(u"Relatório de Houses - Registro Deletado"_s);
    db::Query& serv = session().serv().qyServ;
    ts.screens().add<TF_Hou_DelVisualiza>([&](TF_Hou_DelVisualiza& v) {
        // Goods: the copy's items, the editing hidden.
        ts.screens().add<TF_TruckMercadoria>([&](TF_TruckMercadoria& m) {
            EXPECT_EQ(session().serv().qyServ.fieldByName(u"Sv_Referencia"_s).asString(), u"H1"_s);
            for (QWidget* x : std::initializer_list<QWidget*>{m.DBNavigator1, m.SB_Change, m.SB_PegaNCM, m.SB_CancNCM,
                                                               m.SB_Embalagem})
                EXPECT_FALSE(x->isVisibleTo(&m)) << x->objectName().toStdString();
            db::Query* itens = m.DBGrid1->dataSource() ? m.DBGrid1->dataSource()->dataSet() : nullptr;
            EXPECT_TRUE(itens && itens->recordCount() == 2);
            pressionaTudo(m);
            return 0;
        });
        v.SB_NCMCadastroClick();
        EXPECT_FALSE(serv.active());
        // Charges: none for this copy, an empty screen and nothing made.
        ts.screens().add<TF_Adicional>([&](TF_Adicional& a) {
            EXPECT_EQ(a.windowTitle(), u"Relatório de Houses - Registro Deletado - Taxas Adicionais"_s);
            EXPECT_TRUE(session().serv().qyAdicional.isEmpty());
            pressionaTudo(a);
            return 0;
        });
        v.SB_TaxasClick();
        EXPECT_FALSE(serv.active());
        // Costs: the copy's cost row, the caption, the editing hidden.
        ts.screens().add<TF_Reserva_Custo>([&](TF_Reserva_Custo& c) {
            EXPECT_EQ(c.windowTitle(), u"Relatório de Houses - Registro Deletado - Custos House"_s);
            EXPECT_EQ(session().serv().qyCusto.recordCount(), 1);
            EXPECT_TRUE(c.EditExpImp->text().isEmpty());
            for (QWidget* x : std::initializer_list<QWidget*>{c.SB_Editar, c.SB_Gravar, c.SB_Cancelar, c.SB_Excel,
                                                               c.SB_FornecedorPega, c.SB_DetalhePgto, c.DBNav_New,
                                                               c.SB_PagarNew, c.SB_DelPgtoNew})
                EXPECT_FALSE(x->isVisibleTo(&c)) << x->objectName().toStdString();
            pressionaTudo(c);
            return 0;
        });
        v.SB_CustosClick();
        EXPECT_FALSE(serv.active());
        EXPECT_FALSE(session().serv().qyCusto.active());
        // Detail: the copy's parties, the commissions shown but not opened.
        ts.screens().add<TF_TruckDetalhe>([&](TF_TruckDetalhe& d) {
            EXPECT_EQ(d.L_Ref->text(), u"House H1"_s);
            EXPECT_EQ(d.DBE_ComiCliente[0]->text(), u"COMISSARIO"_s);
            for (QToolButton* b : d.SB_Comis)
                EXPECT_FALSE(b->isEnabled());
            for (QToolButton* b : {d.SB_Editar, d.SB_Gravar, d.SB_Cancel, d.SB_MenuSub})
                EXPECT_FALSE(b->isVisibleTo(&d));
            for (QToolButton* b : d.SB_Pega)
                EXPECT_FALSE(b->isVisibleTo(&d));
            pressionaTudo(d);
            return 0;
        });
        v.SB_DetalheClick();
        EXPECT_FALSE(serv.active());
        return 0;
    });
    AbreHouseDeletado(dono, 1);
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(session().serv().qyDelServ.active());
    EXPECT_EQ(contagens(), antes);
}

// A copy without charge or cost row opens both screens empty and makes none.
TEST_F(HouDelVisualizaTest, MissingRowsAreNotMade)
{
    const auto antes = contagens();
    QWidget dono;
    int abertas = 0;
    ts.screens().add<TF_Adicional>([&](TF_Adicional&) {
        ++abertas;
        EXPECT_TRUE(session().serv().qyAdicional.isEmpty());
        return 0;
    });
    AbreTaxasHouseApagada(dono, 3);
    ts.screens().add<TF_Reserva_Custo>([&](TF_Reserva_Custo&) {
        ++abertas;
        EXPECT_TRUE(session().serv().qyCusto.isEmpty());
        return 0;
    });
    AbreCustosHouseApagada(dono, 3);
    EXPECT_EQ(abertas, 2);
    EXPECT_EQ(contagens(), antes);
    EXPECT_FALSE(session().serv().qyServ.active());
}

} // namespace
