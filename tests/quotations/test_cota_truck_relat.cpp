// The quotations per period on both engines: the search each choice writes
// (the number's start, the follow-up kinds, the status), the filter's
// follow-up box and headings, its refusals, the list (opening a quotation,
// right 21) and the workbook read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "quotations/QuotationScreens.h"
#include "quotations/U_CotaTruck_Relat.h"
#include "quotations/U_CotaTruck_RelatExcel.h"
#include "quotations/U_CotaTruck_RelatPre.h"
#include "registrations/U_CliFollowUp.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QBrush>
#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

db::Query& cotas()
{
    return session().relat().qyCota;
}

class CotaRelatTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        registraTelasCotacao();
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'US$'), (2, 'EUR')"_s);
        conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia, Ve_TipoComissao) VALUES (5, 'JOSE', 'JO')"_s);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_VendExpoNome, Cl_VendImpoNome) "
                    u"VALUES (7, 'ZETA', 'EXPO', 'IMPO')"_s);
        // 1: one overdue and one future follow-up; 2: no follow-up; 3: a
        // follow-up today; 4: a follow-up in May.
        const struct {
            int codigo;
            const char* numero;
            const char* status;
            const char* tipo;
            const char* cliente;
            const char* carga;
            QDate fup1, fup2;
        } linhas[] = {
            {1, "25/00100", "Cota", "imp", "ZETA", "FCL", QDate(2025, 6, 1), QDate(2025, 7, 1)},
            {2, "25/00101", "Book", "exp", "ALFA", "Granel", {}, {}},
            {3, "24/00005", "Canc", "nac", "MEIO", "LCL", {}, QDate(2025, 6, 10)},
            {4, "25/00102", "Book", "imp", "BETA", "FCL", QDate(2025, 5, 15), {}},
        };
        for (const auto& l : linhas)
            conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_TipoExpImp, "
                        u"Cot_ClienteNome, Cot_ClienteCod, Cot_Carga, Cot_IncluData, Cot_FUPData1, Cot_FUPData2, "
                        u"Cot_VendCod, Cot_VendNome) VALUES (:c, :n, :s, :t, :cl, 7, :g, :i, :f1, :f2, 5, 'JOSE')"_s,
                        {{u"c"_s, l.codigo},
                         {u"n"_s, QString::fromUtf8(l.numero)},
                         {u"s"_s, QString::fromUtf8(l.status)},
                         {u"t"_s, QString::fromUtf8(l.tipo)},
                         {u"cl"_s, QString::fromUtf8(l.cliente)},
                         {u"g"_s, QString::fromUtf8(l.carga)},
                         {u"i"_s, QDate(2025, 5, l.codigo)},
                         {u"f1"_s, l.fup1.isValid() ? QVariant(l.fup1) : QVariant()},
                         {u"f2"_s, l.fup2.isValid() ? QVariant(l.fup2) : QVariant()}});
        conn().exec(u"UPDATE S_CotaTruck SET Cot_IncluHora = :h WHERE Cot_Codigo = 1"_s,
                    {{u"h"_s, QDateTime(QDate(2025, 5, 1), QTime(14, 30))}});
        // Quotation 1's slots: charge 2 of 150 EUR collect, charge 5 of 0 in
        // no currency prepaid; cost 1 of 80 US$.
        conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx2Valor, Ctt_Tx2Moeda, "
                    u"Ctt_Tx2Pgto, Ctt_Tx5Valor, Ctt_Tx5Moeda, Ctt_Tx5Pgto) VALUES (1, 1, 150, 2, 'COLLECT', 0, 0, "
                    u"'PREPAID')"_s);
        conn().exec(u"INSERT INTO S_CotaTruckCusto (Ctc_Codigo, Ctc_CodCotacao, Ctc_Tx1Valor, Ctc_Tx1Moeda, "
                    u"Ctc_Tx1Pgto) VALUES (1, 1, 80, 1, 'PREPAID')"_s);
    }
    void TearDown() override
    {
        cotas().close();
        ModuleTest::TearDown();
    }
    QStringList numeros(const FiltroCotaRelat& f)
    {
        MontaPesquisaCotaRelat(f, cotas());
        cotas().open();
        QStringList r;
        for (cotas().first(); !cotas().eof(); cotas().next())
            r << cotas().fieldByName(u"Cot_Numero"_s).asString();
        cotas().close();
        return r;
    }
    std::unique_ptr<TF_CotaTruck_RelatPre> filtro()
    {
        auto f = std::make_unique<TF_CotaTruck_RelatPre>();
        f->FormShow();
        return f;
    }
    // Ticks the follow-up box and answers the chooser with `opcao`
    // (-1: closed with "Fechar").
    void follow(TF_CotaTruck_RelatPre& f, int opcao, const QString& de = {}, const QString& ate = {})
    {
        ts.screens().add([=](QWidget& w) {
            auto& c = dynamic_cast<TF_CliFollowUp&>(w);
            if (opcao >= 0) {
                c.RG_Opcao->setItemIndex(opcao);
                c.DateEditDe->setDateText(de);
                c.DateEditAte->setDateText(ate);
                c.RetornoFollowUp = u"Tem Parametro"_s;
            }
            return 0;
        });
        f.CB_FollowUp->setChecked(true);
        f.CB_FollowUpClick();
    }
    // Runs the search; `lista` acts on the list while it is open.
    void pesquisa(TF_CotaTruck_RelatPre& f, const std::function<void(TF_CotaTruck_Relat&)>& lista)
    {
        ts.screens().add([&](QWidget& w) {
            QCoreApplication::processEvents();
            lista(dynamic_cast<TF_CotaTruck_Relat&>(w));
            return 0;
        });
        f.SB_IniciarClick();
    }
    // The workbook of every quotation with `prepara` on the export screen.
    QJsonObject exporta(const std::function<void(TF_CotaTruck_RelatExcel&)>& prepara)
    {
        auto f = filtro();
        QString arquivo;
        pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
            ts.screens().add([&](QWidget& w) {
                auto& e = dynamic_cast<TF_CotaTruck_RelatExcel&>(w);
                e.FormShow();
                prepara(e);
                e.SB_ExcelClick();
                arquivo = e.ArquivoExcel;
                EXPECT_TRUE(e.SB_Excel->isEnabled());
                EXPECT_EQ(e.ProgressBar1->value(), 0);
                return 0;
            });
            l.SB_ExcelClick();
            EXPECT_EQ(l.DBGrid1->dataSource(), &session().relat().DS_Cota);
            EXPECT_EQ(cotas().recNo(), 0);
        });
        if (arquivo.isEmpty())
            return {};
        return testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    }
    static QVariant v(const QJsonObject& c, const char* a)
    {
        return c.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant();
    }
};

// Each choice gives its lines with every value bound.
TEST_F(CotaRelatTest, SearchChoices)
{
    const QDate hoje(2025, 6, 10);
    FiltroCotaRelat todos;
    todos.hoje = hoje;
    const auto com = [&](const std::function<void(FiltroCotaRelat&)>& muda) {
        FiltroCotaRelat f = todos;
        muda(f);
        return f;
    };
    const struct {
        const char* caso;
        FiltroCotaRelat f;
        QStringList esperado;
    } casos[] = {
        {"default", todos, {u"24/00005"_s, u"25/00100"_s, u"25/00101"_s, u"25/00102"_s}},
        {"number start", com([](auto& f) { f.chave = FiltroCotaRelat::Cotacao; f.numero = u"25/001"_s; }),
         {u"25/00100"_s, u"25/00101"_s, u"25/00102"_s}},
        {"overdue", com([](auto& f) { f.follow = u"Vencidas"_s; }), {u"25/00100"_s, u"25/00102"_s}},
        {"every follow-up", com([](auto& f) { f.follow = u"Todos"_s; }),
         {u"24/00005"_s, u"25/00100"_s, u"25/00102"_s}},
        {"today", com([](auto& f) { f.follow = u"Hoje"_s; }), {u"24/00005"_s}},
        {"follow-up period",
         com([](auto& f) { f.follow = u"Periodo"_s; f.dtDe = QDate(2025, 5, 1); f.dtAte = QDate(2025, 5, 31); }),
         {u"25/00102"_s}},
        {"up to", com([](auto& f) { f.follow = u"Ate"_s; f.dtAte = QDate(2025, 6, 1); }),
         {u"25/00100"_s, u"25/00102"_s}},
        {"status Book by client", com([](auto& f) { f.situacao = 1; f.ordem = 1; }), {u"25/00101"_s, u"25/00102"_s}},
        {"inclusion period and trip", com([](auto& f) {
             f.data = FiltroCotaRelat::Inclusao; f.de = QDate(2025, 5, 2); f.ate = QDate(2025, 5, 4); f.viagem = 0; }),
         {u"25/00102"_s}},
        {"seller", com([](auto& f) { f.chave = FiltroCotaRelat::Vendedor; f.codigo = 5; f.viagem = 2; }),
         {u"24/00005"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(numeros(c.f), c.esperado);
    }
    // The set-date test, never a comparison with 0.
    MontaPesquisaCotaRelat(com([](auto& f) { f.follow = u"Todos"_s; }), cotas());
    EXPECT_FALSE(cotas().SQL.join(u'\n').contains(u"Cot_FUPData1 > 0"_s));
    EXPECT_EQ(cotas().paramByName(u"DtVazia"_s).value.toDate(), db::emptyDate());
    EXPECT_EQ(cotas().SQL.last(), u"Order by Cot_Numero"_s);
}

// Ticking the box and clearing it leaves no follow-up; a period shows in the
// heading; the chooser closed unticks the box.
TEST_F(CotaRelatTest, FollowUpBoxAndHeadings)
{
    auto f = filtro();
    follow(*f, TF_CliFollowUp::Hoje);
    EXPECT_EQ(f->EdFollow->text(), u"Hoje"_s);
    EXPECT_EQ(f->CB_FollowUp->text(), u"10/06/2025"_s);
    f->CB_FollowUp->setChecked(false);
    f->CB_FollowUpClick();
    EXPECT_EQ(f->CB_FollowUp->text(), u"Follow-up"_s);
    pesquisa(*f, [](TF_CotaTruck_Relat& l) {
        EXPECT_EQ(l.Label2->text(), u"Situação: Todos"_s);
        EXPECT_EQ(l.Label3->text(), u"Pesquisar: Todos"_s);
        EXPECT_EQ(cotas().recordCount(), 4);
    });

    follow(*f, -1);
    EXPECT_FALSE(f->CB_FollowUp->isChecked());
    EXPECT_TRUE(f->EdFollow->text().isEmpty());

    f->RG_Situacao->setItemIndex(1);
    follow(*f, TF_CliFollowUp::Periodo, u"01/05/2025"_s, u"31/05/2025"_s);
    bool mostrou = false;
    pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
        mostrou = true;
        EXPECT_EQ(l.Label2->text(), u"Situação: Book - Follow Up: 01/05/25 - 31/05/25"_s);
        EXPECT_EQ(l.windowTitle(), u"TRUCK - Cotação Relatório"_s);
    });
    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(cotas().active());
}

// A key without a chosen record stops whatever the date kind; an end before
// the start; no row keeps the choices.
TEST_F(CotaRelatTest, Refusals)
{
    auto f = filtro();
    for (int data : {int(FiltroCotaRelat::TodasDatas), int(FiltroCotaRelat::Inclusao)}) {
        f->RG_Data->setItemIndex(data);
        f->RG_DataClick();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        ts.screens().add([](QWidget&) { return 0; }); // the client lookup, cancelled
        f->RG_Pesquisa->setItemIndex(FiltroCotaRelat::Cliente);
        f->RG_PesquisaClick();
        ts.messages().clear();
        f->SB_IniciarClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Cliente"_s});
        EXPECT_FALSE(cotas().active());
    }
    f->RG_Pesquisa->setItemIndex(FiltroCotaRelat::Todos);
    f->RG_PesquisaClick();
    f->DateEdit2->setDateText(u"01/04/2025"_s);
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Data Inicial maior que Data Final."_s});

    f->DateEdit2->setDateText(u"31/05/2025"_s);
    f->RG_Situacao->setItemIndex(2);
    f->RG_Viagem->setItemIndex(0);
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    EXPECT_EQ(f->RG_Situacao->itemIndex(), 2);
    EXPECT_EQ(f->DateEdit1->dateText(), u"01/05/2025"_s);
}

// The list opens a quotation in the editor and reopens on fresh data on its
// first row; without right 21 the export refuses.
TEST_F(CotaRelatTest, ListOpensAQuotationAndGuardsTheExport)
{
    const ScopedScreen editor(u"TF_CotaTruck"_s, ScreenFactory());
    auto f = filtro();
    pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
        cotas().next();
        cotas().next();
        QString aberto;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyCotaTru.fieldByName(u"Cot_Numero"_s).asString();
            conn().exec(u"UPDATE S_CotaTruck SET Cot_ClienteNome = 'NOVO' WHERE Cot_Codigo = 2"_s);
            return 0;
        });
        l.SB_AbrirProcessoClick();
        EXPECT_EQ(aberto, u"25/00101"_s);
        EXPECT_FALSE(session().truck().qyCotaTru.active());
        EXPECT_EQ(cotas().recNo(), 0);
        bool fresco = false;
        for (cotas().first(); !cotas().eof(); cotas().next())
            fresco |= cotas().fieldByName(u"Cot_ClienteNome"_s).asString() == u"NOVO"_s;
        EXPECT_TRUE(fresco);

        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
    });
}

// The list's grid: its columns, the status cell in the status's colour
// (the other cells the grid's own), and Enter opens the current quotation.
TEST_F(CotaRelatTest, TheListColoursTheStatusAndEnterOpens)
{
    const ScopedScreen editor(u"TF_CotaTruck"_s, ScreenFactory());
    auto f = filtro();
    pesquisa(*f, [&](TF_CotaTruck_Relat& l) {
        ASSERT_EQ(l.DBGrid1->columns().size(), 8u);
        EXPECT_EQ(l.DBGrid1->columns().at(3).field, u"Cot_Status"_s);
        auto* m = l.DBGrid1->gridModel();
        QStringList cores;
        for (int row = 0; row < 4; ++row)
            cores << m->index(row, 3).data(Qt::ForegroundRole).value<QBrush>().color().name();
        // 24/00005 Canc, 25/00100 Cota, 25/00101 Book, 25/00102 Book.
        EXPECT_EQ(cores, (QStringList{u"#ff0000"_s, u"#000000"_s, u"#0000ff"_s, u"#0000ff"_s}));
        EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid());

        cotas().next();
        QString aberto;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyCotaTru.fieldByName(u"Cot_Numero"_s).asString();
            return 0;
        });
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(l.DBGrid1, &enter);
        EXPECT_EQ(aberto, u"25/00100"_s);
    });
}

// Only slot boxes: refused.
TEST_F(CotaRelatTest, WorkbookNeedsADataColumn)
{
    const QJsonObject c = exporta([&](TF_CotaTruck_RelatExcel& e) {
        e.CB_AllHouse->setChecked(true);
        e.CB_AllHouseClick();
    });
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(textos(), QStringList{u"Necessário Opção"_s});
}

// The workbook: slot headings, values, currency and side; "Booking" in
// English; "FTL" in Argentina and "Granel" kept; the time column.
TEST_F(CotaRelatTest, WorkbookReadBack)
{
    ts.session().constantes().EdLocPais = u"Argentina"_s;
    ts.session().constantes().EdTraducao = u"2"_s;
    QString nome2, nome5;
    const QJsonObject c = exporta([&](TF_CotaTruck_RelatExcel& e) {
        e.CB_NrCota->setChecked(true);
        e.CB_DtCota->setChecked(true);
        e.CB_Status->setChecked(true);
        e.CB_Carga->setChecked(true);
        e.CB_Vende->setChecked(true);
        e.CB_TxVe[2]->setChecked(true);
        e.CB_TxVe[5]->setChecked(true);
        e.CB_TxCo[1]->setChecked(true);
        nome2 = e.CB_TxVe[2]->text();
        nome5 = e.CB_TxVe[5]->text();
    });
    ASSERT_FALSE(c.isEmpty());
    // A . | B number | C date | D time | E status | F trip | G cargo | H..K seller |
    // L..N charge 2 | O..Q charge 5 | R..T cost 1
    EXPECT_EQ(v(c, "A5").toString(), u"."_s);
    EXPECT_EQ(v(c, "L5").toString(), u"(H) "_s + nome2);
    EXPECT_EQ(v(c, "M5").toString(), u"$"_s);
    EXPECT_TRUE(v(c, "N5").toString().isEmpty());
    EXPECT_EQ(v(c, "O5").toString(), u"(H) "_s + nome5);
    EXPECT_EQ(v(c, "P5").toString(), u"$"_s);
    EXPECT_EQ(v(c, "R5").toString().left(4), u"(M) "_s);
    EXPECT_TRUE(v(c, "U5").isNull());
    // Row 6: 24/00005 (no time), row 7: 25/00100.
    EXPECT_EQ(v(c, "B6").toString(), u"24/00005"_s);
    EXPECT_TRUE(v(c, "D6").isNull());
    EXPECT_EQ(v(c, "G6").toString(), u"LTL"_s);
    EXPECT_EQ(v(c, "F6").toString(), u"Internal / Nacional"_s);
    EXPECT_EQ(v(c, "B7").toString(), u"25/00100"_s);
    EXPECT_FALSE(v(c, "D7").isNull());
    EXPECT_EQ(c.value(u"D7"_s).toObject().value(u"format"_s).toString(), u"h:mm;@"_s);
    EXPECT_EQ(v(c, "G7").toString(), u"FTL"_s);
    EXPECT_EQ(v(c, "H7").toString(), u"JOSE"_s);
    EXPECT_EQ(v(c, "I7").toString(), u"JO"_s);
    EXPECT_EQ(v(c, "J7").toString(), u"EXPO"_s);
    EXPECT_EQ(v(c, "K7").toString(), u"IMPO"_s);
    EXPECT_TRUE(text::sameCents(v(c, "L7").toDouble(), 150));
    EXPECT_EQ(v(c, "M7").toString(), u"EUR"_s);
    EXPECT_EQ(v(c, "N7").toString(), u"CC"_s);
    EXPECT_TRUE(v(c, "O7").isNull());
    EXPECT_TRUE(v(c, "P7").isNull());
    EXPECT_EQ(v(c, "Q7").toString(), u"PP"_s);
    EXPECT_TRUE(text::sameCents(v(c, "R7").toDouble(), 80));
    EXPECT_EQ(v(c, "S7").toString(), u"US$"_s);
    // 25/00101: "Booking" whatever the language, "Granel" kept, no slot row.
    EXPECT_EQ(v(c, "E8").toString(), u"Booking"_s);
    EXPECT_EQ(v(c, "G8").toString(), u"Granel"_s);
    EXPECT_TRUE(v(c, "N8").isNull());
    EXPECT_EQ(v(c, "B9").toString(), u"25/00102"_s);
    EXPECT_TRUE(v(c, "B10").isNull());
}

} // namespace
