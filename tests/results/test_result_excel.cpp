// The Excel options of the stored results per period, masters and processes,
// on both engines: the columns the boxes choose, the result sheet's figures
// read in one statement for the whole list, the internal and the external
// head, read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "company/U_Endereco.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "results/U_Cost_ServRelatExcel.h"
#include "results/U_ResultPeriodoExcel.h"
#include "periodo/PlanilhaPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

db::Query& listaPesq()
{
    return session().truck().qyPesq;
}

QJsonObject celula(const QJsonObject& look, const QString& endereco)
{
    return look.value(u"cells"_s).toObject().value(endereco).toObject();
}

QJsonValue valorEm(const QJsonObject& look, const QString& endereco)
{
    return celula(look, endereco).value(u"value"_s);
}

// The values of one row from column A to `ate`, a missing or empty cell as "".
QStringList linhaDe(const QJsonObject& look, int linha, int ate)
{
    QStringList v;
    for (int c = 1; c <= ate; ++c) {
        const QJsonValue x = valorEm(look, excel::cellAddress(linha, c));
        v << (x.isDouble() ? QString::number(x.toDouble()) : x.toString());
    }
    return v;
}

class ResultadoExcelTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        ts.session().settings().setValue(u"excel/open"_s, false);
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'US$')"_s);
        // Master 1: a sheet with a zero slot and a loss; 2: no sheet; 3: a
        // sheet whose result is zero.
        const struct {
            int codigo;
            const char* ref;
            const char* modal;
            QDate operacional;
        } masters[] = {
            {1, "25/00001", "imp", QDate(2025, 5, 20)},
            {2, "25/00002", "exp", QDate()},
            {3, "25/00003", "xxx", QDate()},
        };
        for (const auto& m : masters)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster, Mat_TipoExpImp, "
                        u"Mat_FinalOperDt, Mat_OriPortoNome) VALUES (:c, 'truck', :r, :m, :o, 'SANTOS')"_s,
                        {{u"c"_s, m.codigo}, {u"r"_s, QString::fromUtf8(m.ref)}, {u"m"_s, QString::fromUtf8(m.modal)},
                         {u"o"_s, m.operacional.isValid() ? QVariant(m.operacional) : QVariant()}});
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_MaFrete, Cs_MaAdVal, Cs_MaPedag, "
                    u"Cs_MaOutros, Cs_MaTotais, Cs_HoFrete, Cs_HoAdVal, Cs_HoPedag, Cs_HoOutros, Cs_HoTotais, "
                    u"Cs_ResultMoeda, Cs_ResultValor) VALUES "
                    u"(1, 1, 100, 0, 5, 2.5, 107.5, 90, 0, 0, 0, 90, 1, -17.5), "
                    u"(3, 3, 10, 0, 0, 0, 10, 10, 0, 0, 0, 10, 1, 0)"_s);
        // Processes: 1 with a sheet, 2 without, 3 with a zero result.
        const struct {
            int codigo;
            const char* ref;
            QDate finaliza;
        } processos[] = {{1, "S-001", QDate(2025, 5, 20)}, {2, "S-002", QDate()}, {3, "S-003", QDate()}};
        for (const auto& p : processos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_Finaliza, "
                        u"Sv_ClienteFanta) VALUES (:c, 'serv', :r, :f, 'ACME')"_s,
                        {{u"c"_s, p.codigo}, {u"r"_s, QString::fromUtf8(p.ref)},
                         {u"f"_s, p.finaliza.isValid() ? QVariant(p.finaliza) : QVariant()}});
        conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_MaTotais, Cs_HoTotais, Cs_ResultMoeda, "
                    u"Cs_ResultValor) VALUES (1, 1, 40, 55.25, 1, 15.25), (3, 3, 0, 0, 1, 0)"_s);
    }
    void TearDown() override
    {
        listaPesq().close();
        ModuleTest::TearDown();
    }
    // The whole table listed as the filters list it, with its sheet joined.
    void lista(const QString& tabela, const QString& folha, const QString& juncao, const QString& prefixo,
               const QString& ordem, const QString& tipo)
    {
        db::Query& q = listaPesq();
        q.close();
        q.SQL = QStringList{u"SELECT * from "_s + tabela, u"LEFT OUTER JOIN "_s + folha, u"ON "_s + juncao,
                            u"WHERE "_s + prefixo + u"_TipoParam = :ppTp"_s, u"Order by "_s + ordem};
        q.paramByName(u"ppTp"_s).setAsString(tipo);
        q.open();
    }
    void listaMasters()
    {
        lista(u"S_TruckMaster"_s, u"S_CostSheet"_s, u"Mat_Codigo = Cs_CodMaster"_s, u"Mat"_s, u"Mat_RefMaster"_s,
              u"truck"_s);
    }
    void listaProcessos()
    {
        lista(u"S_Servico"_s, u"S_Cost_Serv"_s, u"Sv_Codigo = Cs_CodReser"_s, u"Sv"_s, u"Sv_Referencia"_s, u"serv"_s);
    }
    template <class Tela>
    void preenche(Tela& t, bool externa)
    {
        t.setWindowTitle(u"Result - Relatório"_s);
        t.L_De->setText(u"01/05/2025"_s);
        t.L_Ate->setText(u"31/05/2025"_s);
        t.L_Qte->setText(u"3"_s);
        t.Ed_pp1->setText(u"Data: Inclusão"_s);
        t.Ed_pp2->setText(u"Todos"_s);
        t.CB_Externo->setChecked(externa);
        t.FormShow();
    }
    template <class Tela>
    QJsonObject exporta(Tela& t)
    {
        t.SB_ExcelClick();
        EXPECT_TRUE(t.SB_Excel->isEnabled());
        EXPECT_FALSE(t.ArquivoExcel.isEmpty());
        EXPECT_EQ(t.Consultas, 1) << "one read of the result sheets for the whole list";
        return testsupport::workbookLook(t.ArquivoExcel);
    }
};

// With no general column: the first column, the separators and the result
// columns; a master without a sheet has empty amounts, currency and result;
// zero amounts and a zero result stay empty, a loss is a plain negative.
TEST_F(ResultadoExcelTest, MastersWithoutGeneralColumns)
{
    listaMasters();
    TF_ResultPeriodoExcel t;
    preenche(t, false);
    t.CB_RefMaster->setChecked(false);
    const QJsonObject look = exporta(t);
    EXPECT_EQ(valorEm(look, u"B1"_s).toString(),
              u"Result - Relatório - De: 01/05/2025  Até: 31/05/2025 - Master 3"_s);
    EXPECT_EQ(valorEm(look, u"B2"_s).toString(), u"Data: Inclusão - Todos"_s);
    EXPECT_EQ(linhaDe(look, 4, 16),
              (QStringList{u"."_s, u"."_s, u"M/FRETE"_s, u"M/AD VALOREM"_s, u"M/PEDAGIO"_s, u"M/OUTROS"_s,
                           u"M/TOTAIS"_s, u"."_s, u"H/AGENC. FRETE"_s, u"H/AD VALOREM"_s, u"H/PEDAGIO"_s,
                           u"H/OUTROS"_s, u"H/TOTAIS"_s, u"."_s, u"Moeda"_s, u"RESULTADO"_s}));
    EXPECT_TRUE(valorEm(look, u"Q4"_s).isUndefined());
    EXPECT_EQ(linhaDe(look, 5, 16), (QStringList{u""_s, u""_s, u"100"_s, u""_s, u"5"_s, u"2.5"_s, u"107.5"_s, u""_s,
                                                 u"90"_s, u""_s, u""_s, u""_s, u"90"_s, u"."_s, u"US$"_s, u"-17.5"_s}));
    EXPECT_EQ(celula(look, u"P5"_s).value(u"colour"_s).toString(), QString()) << "a loss has no colour";
    EXPECT_EQ(linhaDe(look, 6, 16), (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                                                 u""_s, u""_s, u""_s, u""_s, u"."_s, u""_s, u""_s}));
    EXPECT_EQ(valorEm(look, u"P7"_s).toString(), QString()) << "a zero result stays empty";
    EXPECT_EQ(valorEm(look, u"A4"_s).toString(), u"."_s);
    EXPECT_EQ(celula(look, u"B4"_s).value(u"colour"_s).toString(), u"0000FF"_s);
    EXPECT_NE(look.value(u"grid"_s), QJsonValue(false)) << "gridlines shown";
    EXPECT_FALSE(look.value(u"landscape"_s).toBool());
}

// The general columns in their fixed order whatever the boxes' order; a
// master without a sheet keeps them; dates as centred text.
TEST_F(ResultadoExcelTest, MastersGeneralColumnsInTheirOrder)
{
    listaMasters();
    TF_ResultPeriodoExcel t;
    preenche(t, false);
    t.CB_Operacional->setChecked(true);
    t.CB_Modal->setChecked(true);
    t.CB_Origem->setChecked(true);
    const QJsonObject look = exporta(t);
    EXPECT_EQ(linhaDe(look, 4, 6),
              (QStringList{u"."_s, u"Ref. Master"_s, u"Origem"_s, u"Modalidade"_s, u"Operacional"_s, u"."_s}));
    EXPECT_EQ(linhaDe(look, 5, 5),
              (QStringList{u""_s, u"25/00001"_s, u"SANTOS"_s, u"Importação"_s, u"20/05/2025"_s}));
    EXPECT_EQ(celula(look, u"E5"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(celula(look, u"E5"_s).value(u"align"_s).toString(), u"center"_s);
    EXPECT_EQ(linhaDe(look, 6, 5), (QStringList{u""_s, u"25/00002"_s, u"SANTOS"_s, u"Exportação"_s, u""_s}));
    EXPECT_EQ(valorEm(look, u"D7"_s).toString(), QString()) << "an unknown direction writes nothing";
    // Master 2 has no sheet: no amounts, currency or result.
    for (const char* c : {"G6", "K6", "M6", "Q6", "S6", "T6"})
        EXPECT_EQ(valorEm(look, QString::fromLatin1(c)).toString(), QString()) << c;
    EXPECT_EQ(valorEm(look, u"R6"_s).toString(), u"."_s);
}

// The external head: logo at B2, the company lines in D2 to D5, the title
// in B7, yellow bordered headings on row 9 from B, bordered rows from B,
// A9 emptied on white, no gridlines, landscape, B and C at least 14 wide.
TEST_F(ResultadoExcelTest, MastersExternalSheet)
{
    listaMasters();
    TF_ResultPeriodoExcel t;
    preenche(t, true);
    const QString antes = session().endereco.CidadeEndereco;
    const QJsonObject look = exporta(t);
    EXPECT_EQ(session().endereco.CidadeEndereco, antes) << "the branch selector is given back";
    EXPECT_EQ(look.value(u"anchor"_s).toArray(), (QJsonArray{1, 1}));
    EXPECT_FALSE(valorEm(look, u"D2"_s).toString().isEmpty());
    EXPECT_TRUE(celula(look, u"D2"_s).value(u"bold"_s).toBool());
    EXPECT_EQ(celula(look, u"D2"_s).value(u"size"_s).toDouble(), 12);
    for (const char* c : {"D3", "D4", "D5"})
        EXPECT_EQ(celula(look, QString::fromLatin1(c)).value(u"size"_s).toDouble(), 8) << c;
    EXPECT_EQ(valorEm(look, u"D5"_s).toString(), session().endereco.CabDocumento);
    EXPECT_TRUE(valorEm(look, u"B7"_s).toString().startsWith(u"Result - Relatório - De:"_s));
    EXPECT_EQ(celula(look, u"B7"_s).value(u"colour"_s).toString(), u"0000FF"_s);
    EXPECT_EQ(valorEm(look, u"B9"_s).toString(), u"Ref. Master"_s);
    EXPECT_EQ(valorEm(look, u"A9"_s).toString(), QString());
    EXPECT_EQ(celula(look, u"A9"_s).value(u"fill"_s).toString(), u"FFFFFF"_s);
    EXPECT_EQ(celula(look, u"A9"_s).value(u"borders"_s).toString(), QString());
    const int resultado = 17; // Q
    for (int c = 2; c <= resultado; ++c) {
        const QString a = excel::cellAddress(9, c);
        EXPECT_EQ(celula(look, a).value(u"fill"_s).toString(), u"FFFF00"_s) << a.toStdString();
        EXPECT_EQ(celula(look, a).value(u"borders"_s).toString(), u"ltrb"_s) << a.toStdString();
        for (int r = 10; r <= 12; ++r)
            EXPECT_EQ(celula(look, excel::cellAddress(r, c)).value(u"borders"_s).toString(), u"ltrb"_s);
    }
    EXPECT_TRUE(celula(look, u"R9"_s).isEmpty());
    for (int r = 10; r <= 12; ++r)
        EXPECT_EQ(celula(look, excel::cellAddress(r, 1)).value(u"borders"_s).toString(), QString());
    EXPECT_EQ(valorEm(look, u"B10"_s).toString(), u"25/00001"_s);
    EXPECT_FALSE(look.value(u"grid"_s).toBool());
    EXPECT_TRUE(look.value(u"landscape"_s).toBool());
    const QJsonObject larguras = look.value(u"widths"_s).toObject();
    EXPECT_GE(larguras.value(u"B"_s).toDouble(), 14.0);
    EXPECT_GE(larguras.value(u"C"_s).toDouble(), 14.0);
}

// With no box ticked the headings are the separators and the result titles
// from column A; only "Referência" puts the reference in B and the costs in
// D; a process without a sheet still has the fifth cell's "."; a zero
// result stays empty; an unset operational close leaves a text cell.
TEST_F(ResultadoExcelTest, ProcessesColumnsAndResultCells)
{
    listaProcessos();
    {
        TF_Cost_ServRelatExcel t;
        preenche(t, false);
        t.CB_Refer->setChecked(false);
        const QJsonObject look = exporta(t);
        EXPECT_EQ(linhaDe(look, 4, 8), (QStringList{u"."_s, u"."_s, u"Custo/TOTAIS"_s, u"."_s, u"Taxas/TOTAIS"_s,
                                                    u"."_s, u"Moeda"_s, u"RESULTADO"_s}));
        EXPECT_EQ(linhaDe(look, 5, 8),
                  (QStringList{u""_s, u""_s, u"40"_s, u""_s, u"55.25"_s, u"."_s, u"US$"_s, u"15.25"_s}));
        EXPECT_EQ(linhaDe(look, 6, 8), (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u"."_s, u""_s, u""_s}));
        EXPECT_EQ(linhaDe(look, 7, 8), (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u"."_s, u"US$"_s, u""_s}));
    }
    TF_Cost_ServRelatExcel t;
    preenche(t, false);
    t.CB_Opera->setChecked(true);
    const QJsonObject look = exporta(t);
    EXPECT_EQ(valorEm(look, u"B5"_s).toString(), u"S-001"_s);
    EXPECT_EQ(valorEm(look, u"C5"_s).toString(), u"20/05/2025"_s);
    EXPECT_EQ(valorEm(look, u"E5"_s).toDouble(), 40);
    EXPECT_EQ(valorEm(look, u"C6"_s).toString(), QString());
    EXPECT_EQ(celula(look, u"C6"_s).value(u"format"_s).toString(), u"@"_s);
}

// The external layout of the processes: headings on row 9, data from 10.
TEST_F(ResultadoExcelTest, ProcessesExternalRows)
{
    listaProcessos();
    TF_Cost_ServRelatExcel t;
    preenche(t, true);
    const QJsonObject look = exporta(t);
    EXPECT_EQ(valorEm(look, u"B9"_s).toString(), u"Referência"_s);
    EXPECT_EQ(valorEm(look, u"B10"_s).toString(), u"S-001"_s);
    EXPECT_EQ(valorEm(look, u"D10"_s).toDouble(), 40);
    EXPECT_EQ(celula(look, u"I9"_s).value(u"fill"_s).toString(), u"FFFF00"_s);
    EXPECT_EQ(celula(look, u"I12"_s).value(u"borders"_s).toString(), u"ltrb"_s);
    EXPECT_TRUE(look.value(u"landscape"_s).toBool());
    EXPECT_GE(look.value(u"widths"_s).toObject().value(u"C"_s).toDouble(), 14.0);
}

// Every general column ticked, in the sheet's order with the boxes'
// captions, the date headings centred and the others not; a master with
// two sheets (listed once per sheet) writes its lowest sheet's figures.
TEST_F(ResultadoExcelTest, MastersEveryColumnAndTheLowestSheet)
{
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_MaFrete, Cs_MaTotais, Cs_ResultMoeda, "
                u"Cs_ResultValor) VALUES (5, 1, 999, 999, 1, 888)"_s);
    listaMasters();
    TF_ResultPeriodoExcel t;
    preenche(t, false);
    t.L_Qte->setText(u"4"_s);
    for (QCheckBox* c : t.Colunas())
        c->setChecked(true);
    const QJsonObject look = exporta(t);
    EXPECT_EQ(linhaDe(look, 4, 15),
              (QStringList{u"."_s, u"Inclusão"_s, u"Ref. Master"_s, u"Documento"_s, u"Origem"_s, u"Terminal"_s,
                           u"Transportadora"_s, u"Modalidade"_s, u"Saida"_s, u"Operacional"_s, u"Financeira"_s,
                           u"Auditoria"_s, u"Agente"_s, u"."_s, u"M/FRETE"_s}));
    const struct {
        const char* celula;
        const char* alinha;
    } titulos[] = {{"B4", "center"}, {"C4", ""}, {"H4", ""}, {"I4", "center"}, {"J4", "center"},
                   {"K4", "center"}, {"L4", "center"}, {"M4", ""}, {"O4", ""}};
    for (const auto& c : titulos)
        EXPECT_EQ(celula(look, QString::fromLatin1(c.celula)).value(u"align"_s).toString(),
                  QString::fromLatin1(c.alinha))
            << c.celula;
    for (int linha : {5, 6}) {
        EXPECT_EQ(valorEm(look, excel::cellAddress(linha, 3)).toString(), u"25/00001"_s);
        EXPECT_EQ(valorEm(look, excel::cellAddress(linha, 15)).toDouble(), 100) << "the lowest sheet's freight";
        EXPECT_EQ(valorEm(look, excel::cellAddress(linha, 28)).toDouble(), -17.5) << "the lowest sheet's result";
    }
    EXPECT_EQ(valorEm(look, u"J5"_s).toString(), u"20/05/2025"_s);
    EXPECT_EQ(valorEm(look, u"AA5"_s).toString(), u"US$"_s);
    EXPECT_EQ(celula(look, u"AA5"_s).value(u"align"_s).toString(), u"center"_s);
    EXPECT_EQ(celula(look, u"AA5"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(valorEm(look, u"AB4"_s).toString(), u"RESULTADO"_s);
    EXPECT_TRUE(valorEm(look, u"AC4"_s).isUndefined());
}

// Every process column ticked: dates as text, neither they nor their
// headings centred; a process with two sheets writes its lowest sheet's.
TEST_F(ResultadoExcelTest, ProcessesEveryColumnAndTheLowestSheet)
{
    conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_MaTotais, Cs_HoTotais, Cs_ResultMoeda, "
                u"Cs_ResultValor) VALUES (5, 1, 999, 999, 1, 888)"_s);
    listaProcessos();
    TF_Cost_ServRelatExcel t;
    preenche(t, false);
    for (QCheckBox* c : t.Colunas())
        c->setChecked(true);
    const QJsonObject look = exporta(t);
    EXPECT_EQ(linhaDe(look, 4, 16),
              (QStringList{u"."_s, u"Inclusão"_s, u"Referência"_s, u"Conhecimento"_s, u"Recebida"_s, u"Entrega"_s,
                           u"Cliente"_s, u"Fornecedor"_s, u"Despachante"_s, u"Operacional"_s, u"Financeira"_s,
                           u"Auditoria"_s, u"Vendedor"_s, u"Customer"_s, u"."_s, u"Custo/TOTAIS"_s}));
    for (const char* c : {"B4", "J4", "J5"})
        EXPECT_EQ(celula(look, QString::fromLatin1(c)).value(u"align"_s).toString(), QString()) << c;
    EXPECT_EQ(valorEm(look, u"J5"_s).toString(), u"20/05/2025"_s);
    EXPECT_EQ(celula(look, u"J5"_s).value(u"format"_s).toString(), u"@"_s);
    for (int linha : {5, 6}) {
        EXPECT_EQ(valorEm(look, excel::cellAddress(linha, 3)).toString(), u"S-001"_s);
        EXPECT_EQ(valorEm(look, excel::cellAddress(linha, 16)).toDouble(), 40) << "the lowest sheet's costs";
        EXPECT_EQ(valorEm(look, excel::cellAddress(linha, 21)).toDouble(), 15.25) << "the lowest sheet's result";
    }
}

// An external sheet of either screen ends with its last row: no signature.
TEST_F(ResultadoExcelTest, ExternalSheetsEndWithTheirRows)
{
    TF_Constantes& k = ts.session().constantes();
    k.EAssinatura = u"ANA"_s;
    k.EDepartamento = u"FINANCEIRO"_s;
    const auto semAssinatura = [](const QJsonObject& look) {
        EXPECT_EQ(look.value(u"maxrow"_s).toInt(), 12);
        const QJsonObject cells = look.value(u"cells"_s).toObject();
        for (auto i = cells.begin(); i != cells.end(); ++i)
            EXPECT_NE(i.value().toObject().value(u"value"_s).toString(), u"ANA"_s) << i.key().toStdString();
    };
    listaMasters();
    {
        TF_ResultPeriodoExcel t;
        preenche(t, true);
        semAssinatura(exporta(t));
    }
    listaProcessos();
    TF_Cost_ServRelatExcel t;
    preenche(t, true);
    semAssinatura(exporta(t));
}

// The signature block of an external sheet: two empty rows, the closing,
// an empty row, then the user's lines.
TEST_F(ResultadoExcelTest, SignatureBlockBelowTheRows)
{
    TF_Constantes& k = ts.session().constantes();
    k.EAssinatura = u"ANA"_s;
    k.EDepartamento = u"FINANCEIRO"_s;
    k.EEmail = u"ana@example.com"_s;
    excel::Workbook book;
    excel::Sheet& s = book.activeSheet();
    EXPECT_EQ(planilha::EscreveAssinatura(s, 12), 20);
    EXPECT_EQ(s.value(15, 2).toString(), u"Atenciosamente, "_s);
    EXPECT_FALSE(s.value(16, 2).isValid());
    EXPECT_EQ(s.value(17, 2).toString(), u"ANA"_s);
    EXPECT_EQ(s.value(18, 2).toString(), u"FINANCEIRO"_s);
    EXPECT_EQ(s.value(19, 2).toString(), u"ana@example.com"_s);
}

} // namespace
