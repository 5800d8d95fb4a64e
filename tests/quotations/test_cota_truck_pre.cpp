// The quotation search and its list on both engines: which quotations each
// key finds (the typed "%" a wildcard, the prefix index beside the LIKE),
// the refusals that run no query, one hit in the list as several, the
// list's typing, colours and count, and the list shown again after the
// editor changed a quotation.
#include "platform/i18n/Translator.h"
#include "support/ModuleTest.h"

#include "history/HistoryService.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "quotations/QuotationScreens.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckPre.h"
#include "quotations/U_CotaTruckProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QBrush>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));
const QDate kDia(2025, 6, 10);

// What the list showed when it opened.
struct Lista {
    bool aberta = false;
    QStringList numeros;
    QString qte, pesquisa, ordem, modo, titulo;
};

class CotaTruckPreTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        history::install(&servico);
        registraTelasCotacao();
        // Quotations: number, creation day, requester, status, client,
        // carrier, origin, destination.
        cotacao(1, u"25/00010"_s, kDia, u"SILVA"_s, u"Cota"_s, 7, 30, 50, 60);
        cotacao(2, u"25/00020"_s, kDia, u"SILVEIRA"_s, u"Canc"_s, 7, 31, 51, 60);
        cotacao(3, u"25/00003"_s, kDia.addDays(-1), u"ASILO"_s, u"Book"_s, 8, 30, 50, 61);
        cotacao(4, u"24/00001"_s, kDia.addDays(-400), u"Silvana"_s, u"Canc"_s, 8, 30, 50, 60);
        cotacao(5, u"25/10000"_s, kDia.addDays(1), u"MARIA"_s, u"Canc"_s, 7, 30, 52, 60);
    }
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    db::Query& rel() { return ts.session().truck().qyCTRel; }

    void cotacao(int codigo, const QString& numero, const QDate& dia, const QString& pedido, const QString& status,
                 int cliente, int transp, int ori, int des)
    {
        conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_IncluData, Cot_PedidoNome, Cot_Status, "
                    u"Cot_ClienteCod, Cot_ClienteNome, Cot_TranspCod, Cot_OriCod, Cot_OriNome, Cot_DesCod, "
                    u"Cot_DesNome) VALUES (:c, :n, :d, :p, :s, :cl, 'ACME', :t, :o, 'SANTOS', :de, 'CAMPINAS')"_s,
                    {{u"c"_s, codigo},
                     {u"n"_s, numero},
                     {u"d"_s, dia},
                     {u"p"_s, pedido},
                     {u"s"_s, status},
                     {u"cl"_s, cliente},
                     {u"t"_s, transp},
                     {u"o"_s, ori},
                     {u"de"_s, des}});
    }

    // Runs "OK"; a list, when one shows, is read and closed. `naLista`
    // acts on it before it closes.
    Lista busca(TF_CotaTruckPre& f, const std::function<void(TF_CotaTruckProcura&)>& naLista = {})
    {
        Lista l;
        ts.messages().clear();
        ui::ModalScript script;
        roteiro = &script;
        script.add([&](QWidget& w) {
            auto* p = dynamic_cast<TF_CotaTruckProcura*>(&w);
            if (!p)
                return 0;
            l.aberta = true;
            l.qte = p->L_Qte->text();
            l.pesquisa = p->Label3->text();
            l.ordem = p->Label2->text();
            l.modo = p->EdParam->text();
            l.titulo = p->windowTitle();
            EXPECT_EQ(rel().recNo(), 0) << "the list opens on its first row";
            if (naLista)
                ui::runGuarded([&] { naLista(*p); });
            for (rel().first(); !rel().eof(); rel().next())
                l.numeros << rel().fieldByName(u"Cot_Numero"_s).asString();
            return 0;
        });
        f.SB_OKClick();
        roteiro = nullptr;
        EXPECT_FALSE(rel().active()) << "the filter closes the search";
        return l;
    }

    // Chooses option `opcao` without running its click (no lookup) and sets
    // the value and the code.
    static void escolhe(TF_CotaTruckPre& f, int opcao, const QString& valor, int codigo = 0)
    {
        f.RG_Pesquisa->setItemIndex(opcao);
        f.Ed_Nome->setText(valor);
        f.Ed_Codi->setText(QString::number(codigo));
    }

    // The text a cell of the list shows, as its column's delegate draws it.
    static QString mostrado(TF_CotaTruckProcura& l, int row, int column)
    {
        const QModelIndex i = l.DBGrid1->gridModel()->index(row, column);
        auto* d = qobject_cast<QStyledItemDelegate*>(l.DBGrid1->itemDelegateForColumn(column));
        if (!d)
            d = qobject_cast<QStyledItemDelegate*>(l.DBGrid1->itemDelegate());
        return d ? d->displayText(i.data(Qt::DisplayRole), QLocale()) : i.data(Qt::DisplayRole).toString();
    }

    // The columns of dates and of the status words show every cell whole.
    static void semCorte(TF_CotaTruckProcura& l)
    {
        for (int c : {1, 2, 3, 6})
            EXPECT_GE(l.DBGrid1->columnWidth(c), static_cast<QAbstractItemView*>(l.DBGrid1)->sizeHintForColumn(c))
                << "column " << c << " cuts its cells";
    }

    history::Servico servico;
    // The script that answers the screens while busca runs.
    ui::ModalScript* roteiro = nullptr;
};

// Each key, status and order: the quotations found, in the list's order.
TEST_F(CotaTruckPreTest, EachKeyFindsItsQuotationsInTheChosenOrder)
{
    const struct {
        const char* nome;
        int opcao;
        const char* valor;
        int codigo;
        int situacao;
        int ordem;
        QStringList numeros;
        const char* modo;
    } casos[] = {
        {"number 25/0, all, by number", 0, "25/0", 0, 3, 0, {u"25/00003"_s, u"25/00010"_s, u"25/00020"_s}, "numero"},
        {"typed wildcard 25/%1", 0, "25/%1", 0, 3, 0, {u"25/00010"_s, u"25/10000"_s}, "numero"},
        {"typed wildcard 25/_00", 0, "25/_00", 0, 3, 0,
         {u"25/00003"_s, u"25/00010"_s, u"25/00020"_s, u"25/10000"_s}, "numero"},
        {"requester SIL, by requester", 2, "SIL", 0, 3, 2, {u"25/00010"_s, u"24/00001"_s, u"25/00020"_s},
         "pedidapor"},
        {"date", 1, "10/06/2025", 0, 3, 0, {u"25/00010"_s, u"25/00020"_s}, "numero"},
        {"client 7 cancelled", 3, "ACME", 7, 2, 0, {u"25/00020"_s, u"25/10000"_s}, "numero"},
        {"client 7 quoted", 3, "ACME", 7, 0, 0, {u"25/00010"_s}, "numero"},
        {"carrier 30 booked", 4, "TRANSP", 30, 1, 0, {u"25/00003"_s}, "numero"},
        {"origin 50 by date", 5, "SANTOS", 50, 3, 1, {u"24/00001"_s, u"25/00003"_s, u"25/00010"_s}, "numero"},
        {"destination 61", 6, "CAMPINAS", 61, 3, 0, {u"25/00003"_s}, "numero"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TF_CotaTruckPre f;
        escolhe(f, c.opcao, QString::fromUtf8(c.valor), c.codigo);
        f.RG_Situacao->setItemIndex(c.situacao);
        f.RG_Ordenar->setItemIndex(c.ordem);
        const Lista l = busca(f);
        EXPECT_EQ(ts.messages().count(), 0);
        ASSERT_TRUE(l.aberta);
        EXPECT_EQ(l.numeros, c.numeros);
        EXPECT_EQ(l.qte, QString::number(c.numeros.size()));
        EXPECT_EQ(l.modo, QString::fromUtf8(c.modo));
    }
}

// The number and requester searches read through their prefix index; the
// LIKE stays beside the range, so the hits are the LIKE's alone.
TEST_F(CotaTruckPreTest, TheTypedSearchesAddThePrefixRangeBesideTheirLike)
{
    db::Query& q = rel();
    PesquisaCotacao p;
    p.valor = u"25/0"_s;
    EXPECT_EQ(MontaPesquisaCotacao(q, p), u"numero"_s);
    EXPECT_EQ(q.SQL.value(0), u"SELECT * from S_CotaTruck"_s);
    EXPECT_EQ(q.SQL.value(1), u"where Cot_Numero Like :pp1"_s);
    EXPECT_TRUE(q.SQL.value(2).contains(u"ppPrefixoIni"_s)) << q.sqlText().toStdString();
    EXPECT_EQ(q.SQL.last(), u"Order by Cot_Numero"_s);
    EXPECT_EQ(q.paramByName(u"pp1"_s).value.toString(), u"25/0%"_s);

    p.opcao = 2;
    p.valor = u"%SIL"_s;
    p.situacao = 0;
    p.ordem = 2;
    EXPECT_EQ(MontaPesquisaCotacao(q, p), u"pedidapor"_s);
    // A leading wildcard has no range to read.
    EXPECT_EQ(q.SQL, (QStringList{u"SELECT * from S_CotaTruck"_s, u"where Cot_PedidoNome Like :pp1"_s,
                                  u"and Cot_Status = :pp2"_s, u"Order by Cot_PedidoNome"_s}));
    q.open();
    QStringList achados;
    for (; !q.eof(); q.next())
        achados << q.fieldByName(u"Cot_PedidoNome"_s).asString();
    EXPECT_EQ(achados, QStringList{u"SILVA"_s});
    q.close();
}

// Refusals run no query and keep the filter's values; no hit says so, one
// hit shows the list with the count 1 and the texts of the search.
TEST_F(CotaTruckPreTest, RefusalsNoHitAndOneHit)
{
    const struct {
        const char* nome;
        int opcao;
        const char* valor;
        const char* mensagem;
    } recusas[] = {
        {"invalid date", 1, "31/02/2025", "Data inválida."},
        {"empty date", 1, "", "Data inválida."},
        {"empty number", 0, "", "Necessário Número"},
        {"empty requester", 2, "", "Necessário Pedida por"},
        {"no hit", 0, "26/", "Pesquisa em Branco."},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.nome);
        TF_CotaTruckPre f;
        escolhe(f, r.opcao, QString::fromUtf8(r.valor));
        const Lista l = busca(f);
        EXPECT_FALSE(l.aberta);
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(r.mensagem)});
        EXPECT_EQ(f.Ed_Nome->text(), QString::fromUtf8(r.valor)) << "the filter keeps its values";
        EXPECT_EQ(f.RG_Pesquisa->itemIndex(), r.opcao);
    }

    TF_CotaTruckPre f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), u"Trucking - Cotação"_s);
    escolhe(f, 0, u"25/00010"_s);
    f.RG_Situacao->setItemIndex(0);
    const Lista l = busca(f);
    ASSERT_TRUE(l.aberta);
    EXPECT_EQ(l.numeros, QStringList{u"25/00010"_s});
    EXPECT_EQ(l.qte, u"1"_s);
    EXPECT_EQ(l.pesquisa, u"Número: 25/00010 - Cotação"_s);
    EXPECT_EQ(l.ordem, u"Ordenar por: Número"_s);
    EXPECT_EQ(l.titulo, u"Trucking - Cotação"_s);
}

// Choosing a key of a registration opens its lookup at once; closing it
// without a choice leaves no value, and "OK" asks for one.
TEST_F(CotaTruckPreTest, ALookupKeyOpensItsLookupAtOnce)
{
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (7, 'ACME', 'ACME SA')"_s);
    TF_CotaTruckPre f;
    ts.screens().add<TF_ChamaClientePre>([](TF_ChamaClientePre& c) {
        EXPECT_EQ(c.windowTitle(), u"Cliente"_s);
        c.Edit1->setText(u"ACME"_s);
        c.SB_OKClick();
        return c.result();
    });
    f.RG_Pesquisa->item(3)->click();
    EXPECT_EQ(f.GB_Nome->title(), u"Cliente"_s);
    EXPECT_TRUE(f.Ed_Nome->isReadOnly());
    EXPECT_TRUE(f.SB_Chama->isEnabled());
    EXPECT_EQ(f.Ed_Nome->text(), u"ACME"_s);
    EXPECT_EQ(f.Ed_Codi->text(), u"7"_s);
    f.RG_Situacao->setItemIndex(2);
    EXPECT_EQ(busca(f).numeros, (QStringList{u"25/00020"_s, u"25/10000"_s}));

    // The lookup left without a choice.
    ts.screens().add<TF_ChamaClientePre>([](TF_ChamaClientePre& c) {
        c.SB_FecharClick();
        return c.result();
    });
    f.SB_Chama->click();
    EXPECT_EQ(f.Ed_Nome->text(), QString());
    EXPECT_FALSE(busca(f).aberta);
    EXPECT_EQ(textos(), QStringList{u"Necessário Cliente"_s});

    // Back to a typed key: no lookup, a writable value.
    f.RG_Pesquisa->item(2)->click();
    EXPECT_FALSE(f.Ed_Nome->isReadOnly());
    EXPECT_FALSE(f.SB_Chama->isEnabled());
    EXPECT_EQ(f.GB_Nome->title(), u"Pedida por"_s);
}

// Typing moves to the first quotation whose number (or requester, when
// ordered by requester) starts with the text; a text nothing starts with
// leaves the row; Ctrl+Delete deletes nothing; the status cell's colour.
TEST_F(CotaTruckPreTest, TheListLocatesAsYouTypeAndColoursTheStatus)
{
    TF_CotaTruckPre f;
    escolhe(f, 0, u"2"_s);
    busca(f, [&](TF_CotaTruckProcura& l) {
        db::Query& q = rel();
        l.EditNome->setText(u"25/1"_s);
        EXPECT_EQ(q.fieldByName(u"Cot_Numero"_s).asString(), u"25/10000"_s);
        l.EditNome->setText(u"25/0002"_s);
        EXPECT_EQ(q.fieldByName(u"Cot_Numero"_s).asString(), u"25/00020"_s);
        l.EditNome->setText(u"99"_s);
        EXPECT_EQ(q.fieldByName(u"Cot_Numero"_s).asString(), u"25/00020"_s);

        QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QCoreApplication::sendEvent(l.DBGrid1, &apaga);
        EXPECT_EQ(l.L_Qte->text(), u"5"_s);
        EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 5);

        ASSERT_EQ(l.DBGrid1->columns().size(), 8u);
        EXPECT_EQ(l.DBGrid1->columns().at(6).field, u"Cot_Status"_s);
        auto* m = l.DBGrid1->gridModel();
        QStringList cores;
        for (int row = 0; row < 5; ++row)
            cores << mostrado(l, row, 6) + u" "_s
                         + m->index(row, 6).data(Qt::ForegroundRole).value<QBrush>().color().name();
        // 24/00001 Canc, 25/00003 Book, 25/00010 Cota, 25/00020 Canc, 25/10000 Canc: shown in the
        // editor's words.
        EXPECT_EQ(cores, (QStringList{u"Cancelado #ff0000"_s, u"Book #0000ff"_s, u"Cotação #000000"_s,
                                      u"Cancelado #ff0000"_s, u"Cancelado #ff0000"_s}));
        QStringList titulos;
        for (int c = 0; c < 8; ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{u"Cotação"_s, u"Data"_s, u"Follow-Up"_s, u"Follow-Up"_s, u"Origem"_s,
                                        u"Destino"_s, u"Status"_s, u"Pedido"_s}));
        EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid()) << "other cells keep the grid's colours";
        semCorte(l);
    });

    escolhe(f, 2, u"S"_s);
    f.RG_Ordenar->setItemIndex(2);
    busca(f, [&](TF_CotaTruckProcura& l) {
        l.EditNome->setText(u"SILVE"_s);
        EXPECT_EQ(rel().fieldByName(u"Cot_PedidoNome"_s).asString(), u"SILVEIRA"_s);
        l.EditNome->setText(u"SILVAN"_s);
        EXPECT_EQ(rel().fieldByName(u"Cot_PedidoNome"_s).asString(), u"Silvana"_s);
    });
}

// In English the list's titles and status words follow the language.
TEST_F(CotaTruckPreTest, TheListInEnglish)
{
    ts.session().translator().setLanguage(1);
    TF_CotaTruckPre f;
    escolhe(f, 0, u"2"_s);
    busca(f, [&](TF_CotaTruckProcura& l) {
        auto* m = l.DBGrid1->gridModel();
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Quotation"_s);
        QStringList palavras;
        for (int row = 0; row < 3; ++row)
            palavras << mostrado(l, row, 6);
        EXPECT_EQ(palavras, (QStringList{u"Cancelled"_s, u"Book"_s, u"Quotation"_s}));
        semCorte(l);
    });
    ts.session().translator().setLanguage(0);
}

// A quotation cancelled in the editor opened from the list: the list shows
// the search again from its first row, counted anew, so a "Todos" list shows
// it red and a "Cotação" list no longer shows it.
TEST_F(CotaTruckPreTest, TheListShowsTheSearchAgainAfterTheEditor)
{
    const struct {
        const char* nome;
        int situacao;
        QStringList antes, depois;
        const char* cor;
    } casos[] = {
        {"all", 3, {u"25/00003"_s, u"25/00010"_s, u"25/00020"_s}, {u"25/00003"_s, u"25/00010"_s, u"25/00020"_s},
         "#ff0000"},
        {"quoted", 0, {u"25/00010"_s}, {}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"UPDATE S_CotaTruck SET Cot_Status = 'Cota' WHERE Cot_Codigo = 1"_s);
        TF_CotaTruckPre f;
        escolhe(f, 0, u"25/0"_s);
        f.RG_Situacao->setItemIndex(c.situacao);
        QStringList editadas;
        const Lista l = busca(f, [&](TF_CotaTruckProcura& lista) {
            EXPECT_EQ(lista.L_Qte->text(), QString::number(c.antes.size()));
            lista.EditNome->setText(u"25/00010"_s);
            roteiro->add<TF_CotaTruck>([&](TF_CotaTruck& e) {
                editadas << e.DBEdit22->text();
                e.SB_Editar->click();
                e.DBRadioGroup3->item(2)->click();
                e.SB_Gravar->click();
                EXPECT_EQ(ts.session().truck().qyCotaTru.state(), db::DsState::Browse);
                return 0;
            });
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(lista.EditNome, &enter);
            EXPECT_FALSE(ts.session().truck().qyCotaTru.active()) << "the list closes the editor's query";
            EXPECT_EQ(rel().recNo(), c.depois.isEmpty() ? -1 : 0) << "back on the first row";
            EXPECT_EQ(lista.L_Qte->text(), QString::number(c.depois.size())) << "counted again";
            if (c.cor)
                EXPECT_EQ(lista.DBGrid1->gridModel()->index(1, 6).data(Qt::ForegroundRole).value<QBrush>().color().name(),
                          QString::fromUtf8(c.cor));
        });
        EXPECT_EQ(editadas, QStringList{u"25/00010"_s});
        EXPECT_EQ(l.numeros, c.depois);
        EXPECT_EQ(conn().scalar(u"SELECT Cot_Status FROM S_CotaTruck WHERE Cot_Codigo = 1"_s).toString(), u"Canc"_s);
    }
}

// "Incluir" opens the editor on no quotation and closes its query after.
TEST_F(CotaTruckPreTest, IncluirOpensTheEditorOnNoQuotation)
{
    TF_CotaTruckPre f;
    bool vazio = false;
    ts.screens().add<TF_CotaTruck>([&](TF_CotaTruck&) {
        db::Query& q = ts.session().truck().qyCotaTru;
        vazio = q.active() && q.isEmpty();
        return 0;
    });
    f.SB_Inclusao->click();
    EXPECT_TRUE(vazio);
    EXPECT_FALSE(ts.session().truck().qyCotaTru.active());
}

} // namespace
