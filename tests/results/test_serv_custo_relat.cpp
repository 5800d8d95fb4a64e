// The service and dispatch cost lines per period on both engines: the search
// by entry, operational close and slot payment dates (the period's last day
// in, the day after out, the open-ended rows out), the list (the process
// editor's captions by kind, right 21, the currency checks, the paid-only
// option only after a payment-date search, a failed export giving the
// button and the grid back) and the workbooks in both layouts, read back
// with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "processes/U_Reserva.h"
#include "results/U_ServCusto_Relat.h"
#include "results/U_ServCusto_RelatExcel.h"
#include "results/U_ServCusto_RelatPre.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QBrush>
#include <QCheckBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>


using namespace Qt::StringLiterals;

namespace {

// The whole sheet of ColumnLayoutCellByCell as testsupport::workbookLines
// gives it.
const QStringList kCelulasServCusto = uR"(A1||General|bold|colour=FF0000
B1|'Custos - De: 01/05/2025  Até: 31/05/2025 - Master 5'|General|bold|colour=FF0000
A2||General|bold|colour=FF0000
B2|'Data: Inclusão - Período'|General|bold|colour=FF0000
B3||General|bold|colour=FF0000
A4|'.'|General|bold|colour=0000FF
B4|'Inclusão'|General|bold|colour=0000FF
C4|'Referência'|General|bold|colour=0000FF
D4|'Documento'|General|bold|colour=0000FF
E4|'Origem'|General|bold|colour=0000FF
F4|'Cliente'|General|bold|colour=0000FF
G4|'Fornecedor'|General|bold|colour=0000FF
H4|'Finalização Operacional'|General|bold|colour=0000FF
I4|'.'|General|bold|colour=0000FF
J4|'Conceito '|General|bold|colour=0000FF
K4|'Valor Ori'|General|bold|colour=0000FF
L4|'Md'|General|bold|colour=0000FF
M4|'Pgto'|General|bold|colour=0000FF
N4|'Fornecedor '|General|bold|colour=0000FF
O4|'Valor Pago'|General|bold|colour=0000FF
P4|'Pgto '|General|bold|colour=0000FF
Q4|'.'|General|bold|colour=0000FF
B5|'05/05/2025'|@
C5|'S-001'|@
D5:E5||@
F5|'ACME'|@
G5||@
H5|'31/05/2025'|@
J5|'ARMAZEM'|General
K5|100|General
L5|'US$'|@
M5|'PREPAID'|@
N5|'TRANSP'|@
O5|100|General
P5|'31/05/2025'|@
B6|'05/05/2025'|@
C6|'S-002'|@
D6:E6||@
F6|'ACME'|@
G6||@
H6|'01/06/2025'|@
J6|'LAVAGEM'|General
K6|60|General
L6|'R$'|@
M6|'COLLECT'|@
N6||@
O6|60|General
P6|'2025-05-15T00:00:00'|dd/mm/yyyy
B7|'05/05/2025'|@
C7|'S-003'|@
D7:E7||@
F7|'ACME'|@
G7||@
H7|'02/05/2025'|@
B8|'05/05/2025'|@
C8|'S-005'|@
D8:E8||@
F8|'ACME'|@
G8:H8||@
B9|'05/05/2025'|@
C9|'S-006'|@
D9:E9||@
F9|'ACME'|@
G9:H9||@
J9|'ESTADIA'|General
K9|40|General
L9|'R$'|@
M9|'PREPAID'|@
N9|'TRANSP'|@
O9|40|General
P9|'10/05/2025'|@
widths A=2 B=10.4258 C=11 D=11.5703 E=7.85547 F=7.71094 G=11.5703 H=22.5703 I=2 J=9.71094 K=9.28516 L=4.57031 M=8.57031 N=12.1406 O=11.1406 P=10.4258 Q=2
maxrow=9)"_s.split(u'\n');

using FC = FiltroServCusto;

db::Query& lista()
{
    return session().truck().qyPesq;
}

struct Slot {
    int n;
    const char* nome;
    double valor;
    int moeda;
    QDate pago;
};

class ServCustoRelatTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        const struct {
            int codigo;
            const char* tipo;
            const char* ref;
            QDate finaliza;
        } processos[] = {
            {1, "serv", "S-001", QDate(2025, 5, 31)}, {2, "serv", "S-002", QDate(2025, 6, 1)},
            {3, "serv", "S-003", QDate(2025, 5, 2)},  {4, "desp", "D-004", QDate()},
            {5, "serv", "S-005", QDate()},            {6, "serv", "S-006", QDate()},
        };
        for (const auto& p : processos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_Data, Sv_Finaliza, "
                        u"Sv_ClienteFanta) VALUES (:c, :t, :r, :d, :f, 'ACME')"_s,
                        {{u"c"_s, p.codigo}, {u"t"_s, QString::fromUtf8(p.tipo)}, {u"r"_s, QString::fromUtf8(p.ref)},
                         {u"d"_s, QDate(2025, 5, 5)},
                         {u"f"_s, p.finaliza.isValid() ? QVariant(p.finaliza) : QVariant()}});
        // S-001 paid in slot 14 on the period's last day; S-002 paid in slot 1
        // the day after and through an open-ended row within; S-003 has no cost
        // row; D-004 paid in slot 5; S-005 slots 1 (an inactive currency) and 3
        // unpaid and an open-ended row in that currency; S-006 slot 1 unpaid,
        // slot 5 paid.
        custo(1, {{14, "ARMAZEM", 100, 1, QDate(2025, 5, 31)}});
        custo(2, {{1, "FRETE", 200, 3, QDate(2025, 6, 1)}});
        custo(4, {{5, "ESTADIA", 30, 3, QDate(2025, 5, 10)}});
        custo(5, {{1, "FRETE", 10, 7, QDate()}, {3, "PEDAGIO", 20, 3, QDate()}});
        custo(6, {{1, "FRETE", 15, 3, QDate()}, {5, "ESTADIA", 40, 3, QDate(2025, 5, 10)}});
        novo(1, 2, "LAVAGEM", 60, 3, QDate(2025, 5, 15));
        novo(2, 5, "SEGURO", 50, 7, QDate());
    }
    void TearDown() override
    {
        lista().close();
        ModuleTest::TearDown();
    }
    void moedas(bool local = true)
    {
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local, Mo_Inativo) VALUES "
                    u"(1, 'US$', :v, :f, :f), (7, 'EUR', :f, :f, :v)"_s,
                    {{u"v"_s, true}, {u"f"_s, false}});
        if (local)
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local, Mo_Inativo) VALUES "
                        u"(3, 'R$', :f, :v, :f)"_s,
                        {{u"v"_s, true}, {u"f"_s, false}});
    }
    void custo(int serv, std::initializer_list<Slot> vagas)
    {
        QStringList cols{u"Cus_Codigo"_s, u"Cus_CodServ"_s};
        QStringList vals{u":k"_s, u":s"_s};
        db::ParamList p{{u"k"_s, serv}, {u"s"_s, serv}};
        for (const Slot& s : vagas) {
            const QString b = u"Cus_Tx"_s + QString::number(s.n);
            const QString v = u"v"_s + QString::number(s.n);
            for (const char* c : {"Nome", "VlrOri", "Md", "Pgto", "FoNom", "Reais", "PgtoDt"}) {
                cols << b + QLatin1String(c);
                vals << u":"_s + v + QLatin1String(c);
            }
            const bool pago = s.pago.isValid();
            p.push_back({v + u"Nome"_s, QString::fromUtf8(s.nome)});
            p.push_back({v + u"VlrOri"_s, s.valor});
            p.push_back({v + u"Md"_s, s.moeda});
            p.push_back({v + u"Pgto"_s, u"PREPAID"_s});
            p.push_back({v + u"FoNom"_s, u"TRANSP"_s});
            p.push_back({v + u"Reais"_s, pago ? s.valor : 0.0});
            p.push_back({v + u"PgtoDt"_s, pago ? QVariant(s.pago) : QVariant()});
        }
        conn().exec(u"INSERT INTO S_Custo ("_s + cols.join(u", "_s) + u") VALUES ("_s + vals.join(u", "_s) + u")"_s, p);
    }
    void novo(int codigo, int serv, const char* nome, double valor, int moeda, const QDate& pago)
    {
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Nome, Csn_Valor, Csn_Moeda, Csn_PpCc, "
                    u"Csn_PgtoValor, Csn_PgtoData) VALUES (:c, :s, :n, :v, :m, 'COLLECT', :pv, :pd)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, serv}, {u"n"_s, QString::fromUtf8(nome)}, {u"v"_s, valor},
                     {u"m"_s, moeda}, {u"pv"_s, pago.isValid() ? valor : 0.0},
                     {u"pd"_s, pago.isValid() ? QVariant(pago) : QVariant()}});
    }
    static FC maio(FC::Data data, const char* tipo = "serv")
    {
        FC f;
        f.tipo = QString::fromUtf8(tipo);
        f.data = data;
        f.de = QDate(2025, 5, 1);
        f.ate = QDate(2025, 5, 31);
        return f;
    }
    QStringList referencias(const FC& f)
    {
        MontaPesquisaServCusto(f, lista());
        lista().open();
        QStringList refs;
        for (lista().first(); !lista().eof(); lista().next())
            refs << lista().fieldByName(u"Sv_Referencia"_s).asString();
        lista().close();
        return refs;
    }
    std::unique_ptr<TF_ServCusto_RelatPre> filtro(const QString& tipo)
    {
        auto f = std::make_unique<TF_ServCusto_RelatPre>();
        f->EdPar->setText(tipo);
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        return f;
    }
    void pesquisa(TF_ServCusto_RelatPre& f, const std::function<void(TF_ServCusto_Relat&)>& acao)
    {
        ts.screens().add([&](QWidget& w) {
            auto& l = dynamic_cast<TF_ServCusto_Relat&>(w);
            QCoreApplication::processEvents();
            acao(l);
            return 0;
        });
        f.SB_IniciarClick();
    }
    // The workbook of the search `f` with the options `prepara` sets, read back.
    QJsonObject planilha(const FC& f, const std::function<void(TF_ServCusto_RelatExcel&)>& prepara)
    {
        MontaPesquisaServCusto(f, lista());
        lista().open();
        TF_ServCusto_RelatExcel e;
        e.setWindowTitle(u"Custos"_s);
        e.L_De->setText(f.de.toString(u"dd/MM/yyyy"_s));
        e.L_Ate->setText(f.ate.toString(u"dd/MM/yyyy"_s));
        e.L_Qte->setText(QString::number(lista().recordCount()));
        e.FormShow();
        prepara(e);
        e.SB_ExcelClick();
        lista().close();
        EXPECT_TRUE(textos().isEmpty()) << textos().join(u" | "_s).toStdString();
        EXPECT_FALSE(e.ArquivoExcel.isEmpty());
        ultimoArquivo_ = e.ArquivoExcel;
        return testsupport::workbookDump(e.ArquivoExcel).value(u"cells"_s).toObject();
    }
    QString ultimoArquivo_; // the workbook planilha() last saved
};

QVariant celula(const QJsonObject& c, int linha, int coluna)
{
    return c.value(excel::cellAddress(linha, coluna)).toObject().value(u"value"_s).toVariant();
}

// The first column of block `b` (from 1) after the reference and the separator.
int bloco(int b, int primeira = 4)
{
    return primeira + 8 * (b - 1);
}

} // namespace

// Each date kind finds what it should: a payment in slot 14 on the last day
// counts, one the day after does not, open-ended rows take no part, a
// process without a cost row or without an operational close never shows.
TEST_F(ServCustoRelatTest, SearchByDateKind)
{
    const struct {
        FC::Data data;
        const char* tipo;
        QStringList refs;
    } casos[] = {
        {FC::Pagamento, "serv", {u"S-001"_s, u"S-006"_s}},
        {FC::Pagamento, "desp", {u"D-004"_s}},
        {FC::Operacional, "serv", {u"S-001"_s, u"S-003"_s}},
        {FC::Inclusao, "serv", {u"S-001"_s, u"S-002"_s, u"S-003"_s, u"S-005"_s, u"S-006"_s}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(referencias(maio(c.data, c.tipo)), c.refs) << int(c.data) << c.tipo;
    // The payment kind is one parenthesised group over the fourteen slots, the
    // two dates bound once each.
    MontaPesquisaServCusto(maio(FC::Pagamento), lista());
    const QString sql = lista().SQL.join(u"\n"_s);
    EXPECT_TRUE(sql.contains(u"and (\n   (Cus_Tx1PgtoDt is not null"_s));
    EXPECT_TRUE(sql.contains(u"or (Cus_Tx14PgtoDt is not null\nand Cus_Tx14PgtoDt >= :DataI\n"
                             u"and Cus_Tx14PgtoDt <= :DataF)\n)\nOrder by Sv_Referencia, Sv_Codigo, Cus_Codigo"_s));
    FC origem = maio(FC::Inclusao);
    origem.opcao = FC::Origem;
    origem.codigo = 9;
    MontaPesquisaServCusto(origem, lista());
    EXPECT_TRUE(lista().SQL.contains(u"and Sv_OrigemCod = :ppOp"_s));
    EXPECT_TRUE(referencias(origem).isEmpty());
}

// The filter's caption and checks; the list: a dispatch opens with the
// dispatch captions, right 21 and the local currency come first, the
// paid-only option only after a payment-date search.
TEST_F(ServCustoRelatTest, FilterListAndHandOver)
{
    auto f = filtro(u"desp"_s);
    EXPECT_EQ(f->windowTitle(), u"Relatório Custos - Despacho"_s);
    f->DateEdit1->setDateText(u"31/05/2025"_s);
    f->DateEdit2->setDateText(u"01/05/2025"_s);
    f->RG_Opcao->setItemIndex(FC::Fornecedor);
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), (QStringList{u"Data Inicial maior que Data Final."_s, u"Necessário Fornecedor"_s}));
    f->RG_Opcao->setItemIndex(FC::Periodo);
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);
    f->RG_Data->setItemIndex(FC::Pagamento);
    ts.messages().clear();
    moedas(false);
    int listas = 0;
    pesquisa(*f, [&](TF_ServCusto_Relat& l) {
        ++listas;
        EXPECT_EQ(l.windowTitle(), u"Relatório Custos - Despacho"_s);
        EXPECT_TRUE(l.DBGrid1->horizontalHeader()->font().bold()) << "titles in bold navy";
        EXPECT_EQ(l.DBGrid1->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::darkBlue));
        EXPECT_EQ(l.L_pp1->text(), u"Data: Pagamento"_s);
        EXPECT_EQ(l.Ed_Data->text(), u"2"_s);
        EXPECT_EQ(l.EdQte->text(), u"1"_s);
        QString titulo, tipo, caixa;
        ts.screens().add([&](QWidget& w) {
            auto& r = dynamic_cast<TF_Reserva&>(w);
            titulo = r.windowTitle();
            tipo = r.EditServ->text();
            caixa = r.GB_Serv->title();
            return 0;
        });
        l.SB_MasterClick();
        EXPECT_EQ(titulo, u"Despacho - Lançamento"_s);
        EXPECT_EQ(tipo, u"desp"_s);
        EXPECT_EQ(caixa, u"Despacho"_s);
        EXPECT_FALSE(session().serv().qyServ.active());

        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário Cadastrar Moeda Nacional"_s});
        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        ts.grantRights({21});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local) VALUES (3, 'R$', :v)"_s, {{u"v"_s, true}});
        for (const char* data : {"2", "0"}) {
            l.Ed_Data->setText(QLatin1String(data));
            bool habilitado = false;
            ts.screens().add([&](QWidget& w) {
                auto& e = dynamic_cast<TF_ServCusto_RelatExcel&>(w);
                habilitado = e.CB_Opcao->isEnabled();
                EXPECT_EQ(e.L_Qte->text(), u"1"_s);
                EXPECT_FALSE(l.SB_Excel->isEnabled());
                EXPECT_NE(l.DBGrid1->dataSource(), nullptr) << "the rows stay in view";
                return 0;
            });
            l.SB_ExcelClick();
            EXPECT_EQ(habilitado, QLatin1String(data) == u"2"_s) << data;
            EXPECT_TRUE(l.SB_Excel->isEnabled());
            EXPECT_EQ(l.DBGrid1->dataSource(), &session().truck().DS_Pesq);
        }
    });
    EXPECT_EQ(listas, 1);
    EXPECT_FALSE(lista().active());
}

// By line without the option: 17 header blocks, every row 14 slot blocks
// then one per open-ended row; a slot in an inactive currency has no sign,
// an open-ended row in it shows its code.
TEST_F(ServCustoRelatTest, LineLayoutWithoutOption)
{
    moedas();
    const QJsonObject c = planilha(maio(FC::Inclusao), [](TF_ServCusto_RelatExcel&) {});
    EXPECT_EQ(celula(c, 4, 1).toString(), u"."_s);
    EXPECT_EQ(celula(c, 4, 2).toString(), u"Referência"_s);
    EXPECT_EQ(celula(c, 4, 3).toString(), u"."_s);
    EXPECT_EQ(celula(c, 4, bloco(1)).toString(), u"Conceito 1"_s);
    EXPECT_EQ(celula(c, 4, bloco(14) + 6).toString(), u"Pgto 14"_s);
    EXPECT_EQ(celula(c, 4, bloco(15)).toString(), u"Conceito  New"_s);
    EXPECT_EQ(celula(c, 4, bloco(17) + 7).toString(), u"."_s);
    EXPECT_TRUE(celula(c, 4, bloco(18)).isNull());
    // Row 5 S-001: slot 14 in its place; row 6 S-002: the open-ended row after 14 blocks.
    EXPECT_EQ(celula(c, 5, 2).toString(), u"S-001"_s);
    EXPECT_EQ(celula(c, 5, bloco(14)).toString(), u"ARMAZEM"_s);
    EXPECT_EQ(celula(c, 5, bloco(14) + 2).toString(), u"US$"_s);
    EXPECT_EQ(celula(c, 5, bloco(14) + 6).toString(), u"31/05/2025"_s);
    EXPECT_EQ(celula(c, 6, bloco(1)).toString(), u"FRETE"_s);
    EXPECT_DOUBLE_EQ(celula(c, 6, bloco(1) + 5).toDouble(), 200);
    EXPECT_EQ(celula(c, 6, bloco(15)).toString(), u"LAVAGEM"_s);
    EXPECT_EQ(celula(c, 6, bloco(15) + 3).toString(), u"COLLECT"_s);
    EXPECT_EQ(celula(c, 6, bloco(15) + 6).toString().left(10), u"2025-05-15"_s);
    // Row 8 S-005: slot 1 in the inactive currency has no sign; its
    // open-ended row in the same currency shows it.
    EXPECT_EQ(celula(c, 8, 2).toString(), u"S-005"_s);
    EXPECT_EQ(celula(c, 8, bloco(1)).toString(), u"FRETE"_s);
    EXPECT_TRUE(celula(c, 8, bloco(1) + 2).isNull());
    EXPECT_EQ(celula(c, 8, bloco(3) + 2).toString(), u"R$"_s);
    EXPECT_EQ(celula(c, 8, bloco(15)).toString(), u"SEGURO"_s);
    EXPECT_EQ(celula(c, 8, bloco(15) + 2).toString(), u"EUR"_s);
}

// The other layouts and options, each a small table of expected cells.
TEST_F(ServCustoRelatTest, PaidOnlyColumnLayoutAndNoGeneralBox)
{
    moedas();
    // By line with the option on a payment search: S-006's slot 5 stands under block 1.
    QJsonObject c = planilha(maio(FC::Pagamento), [](TF_ServCusto_RelatExcel& e) {
        e.CB_Opcao->setEnabled(true);
        e.CB_Opcao->setChecked(true);
    });
    EXPECT_EQ(celula(c, 5, bloco(1)).toString(), u"ARMAZEM"_s);
    EXPECT_EQ(celula(c, 6, 2).toString(), u"S-006"_s);
    EXPECT_EQ(celula(c, 6, bloco(1)).toString(), u"ESTADIA"_s);
    EXPECT_TRUE(celula(c, 6, bloco(2)).isNull());

    // By column: S-005's slots 1 and 3 and its open-ended row on three rows,
    // the general columns on the first only.
    c = planilha(maio(FC::Inclusao), [](TF_ServCusto_RelatExcel& e) {
        e.RG_Tipo->setItemIndex(1);
        e.CB_Todos->setChecked(true);
        e.CB_TodosClick();
    });
    EXPECT_EQ(celula(c, 4, 9).toString(), u"."_s);
    EXPECT_EQ(celula(c, 4, 10).toString(), u"Conceito "_s);
    EXPECT_TRUE(celula(c, 4, 18).isNull());
    // Rows: S-001 (5), S-002 (6 and 7), S-003 (8), S-005 (9 to 11), S-006 (12 and 13).
    const struct {
        int linha;
        const char* ref;
        const char* conceito;
    } linhas[] = {{5, "S-001", "ARMAZEM"}, {6, "S-002", "FRETE"},    {7, nullptr, "LAVAGEM"},
                  {8, "S-003", nullptr},    {9, "S-005", "FRETE"},    {10, nullptr, "PEDAGIO"},
                  {11, nullptr, "SEGURO"},  {12, "S-006", "FRETE"},   {13, nullptr, "ESTADIA"}};
    for (const auto& l : linhas) {
        EXPECT_EQ(celula(c, l.linha, 3).toString(), QString::fromUtf8(l.ref)) << l.linha;
        EXPECT_EQ(celula(c, l.linha, 10).toString(), QString::fromUtf8(l.conceito)) << l.linha;
    }
    EXPECT_EQ(celula(c, 9, 2).toString(), u"05/05/2025"_s);
    EXPECT_TRUE(celula(c, 10, 2).isNull());
    EXPECT_EQ(celula(c, 11, 12).toString(), u"EUR"_s);

    // By column with the option: S-005 has no concept paid, so only its row.
    c = planilha(maio(FC::Inclusao), [](TF_ServCusto_RelatExcel& e) {
        e.RG_Tipo->setItemIndex(1);
        e.CB_Opcao->setChecked(true);
    });
    EXPECT_EQ(celula(c, 8, 2).toString(), u"S-005"_s);
    EXPECT_TRUE(celula(c, 8, 4).isNull());
    EXPECT_EQ(celula(c, 9, 2).toString(), u"S-006"_s);
    EXPECT_EQ(celula(c, 9, 4).toString(), u"ESTADIA"_s);

    // No general box: column A, the separator, then the first block at C.
    c = planilha(maio(FC::Inclusao), [](TF_ServCusto_RelatExcel& e) { e.CB_Ref->setChecked(false); });
    EXPECT_EQ(celula(c, 4, 2).toString(), u"."_s);
    EXPECT_EQ(celula(c, 4, 3).toString(), u"Conceito 1"_s);
    EXPECT_TRUE(celula(c, 5, 1).toString().isEmpty());
    EXPECT_TRUE(celula(c, 5, 2).isNull());
    EXPECT_EQ(celula(c, 6, 3).toString(), u"FRETE"_s);
}

// By column with every general box and the paid-only option.
void PorColunaComTudo(TF_ServCusto_RelatExcel& e)
{
    e.Ed_pp1->setText(u"Data: Inclusão"_s);
    e.Ed_pp2->setText(u"Período"_s);
    e.RG_Tipo->setItemIndex(1);
    e.CB_Opcao->setChecked(true);
    e.CB_Todos->setChecked(true);
    e.CB_TodosClick();
}

// The whole sheet by column with every general box and the paid-only
// option, cell by cell with its look: the head, the titles, the general
// cells' formats, column A and the fitted widths.
TEST_F(ServCustoRelatTest, ColumnLayoutCellByCell)
{
    moedas();
    planilha(maio(FC::Inclusao), PorColunaComTudo);
    ASSERT_FALSE(ultimoArquivo_.isEmpty());
    EXPECT_EQ(testsupport::workbookLines(ultimoArquivo_), kCelulasServCusto);
}

// The open-ended rows come for each batch of the export's pass, one
// statement a batch: in batches of two processes the workbook is the same
// cell for cell, its reads more than in one batch.
TEST_F(ServCustoRelatTest, OpenEndedRowsComeForEachBatchOfThePass)
{
    moedas();
    std::map<int, quint64> lidas;
    for (const int tamanho : {500, 2}) {
        SCOPED_TRACE(tamanho);
        const int antes = relatorio::ComplementosDaPassagem::lote;
        relatorio::ComplementosDaPassagem::lote = tamanho;
        const quint64 inicio = conn().statementCount();
        planilha(maio(FC::Inclusao), PorColunaComTudo);
        lidas[tamanho] = conn().statementCount() - inicio;
        relatorio::ComplementosDaPassagem::lote = antes;
        EXPECT_EQ(testsupport::workbookLines(ultimoArquivo_), kCelulasServCusto);
    }
    EXPECT_GT(lidas[2], lidas[500]);
}

// A build that fails half-way says so; the options' button and the list's
// grid and button come back.
TEST_F(ServCustoRelatTest, FailedExportGivesTheButtonAndGridBack)
{
    moedas();
    auto f = filtro(u"serv"_s);
    pesquisa(*f, [&](TF_ServCusto_Relat& l) {
        conn().exec(u"DROP TABLE S_CustoNew"_s);
        bool devolvido = false;
        ts.screens().add([&](QWidget& w) {
            auto& e = dynamic_cast<TF_ServCusto_RelatExcel&>(w);
            e.SB_ExcelClick();
            devolvido = e.SB_Excel->isEnabled() && e.ArquivoExcel.isEmpty();
            return 0;
        });
        l.SB_ExcelClick();
        EXPECT_TRUE(devolvido);
        EXPECT_FALSE(textos().isEmpty());
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &session().truck().DS_Pesq);
        EXPECT_TRUE(lista().active());
    });
}
