// Countries: the filter, the list and the edit form, through their members and
// handlers, with the rows they leave in the database and the messages shown.
#include "support/Python.h"
#include "support/StreamedExport.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Pais.h"
#include "registrations/U_PaisPre.h"
#include "registrations/U_PaisProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::TestSession;

namespace {

// Closing sentence of the refusals. The separator before it differs: a duplicate name and the
// delete of "BRASIL" put one "\r" before it, a delete stopped by rows in use puts two, so each
// test joins it by hand.
const QString kOperacaoCancelada = u"Operação será Cancelada."_s;

// A click on a navigator button, as the button's own click runs it (whatever
// the button's enabled state).
void clica(cadastro::TF_Cadastro& f, DBNavigator::Button b)
{
    // Tests read the messages and the record's state right after a refused click, so the call goes
    // through the guard and not to BtnClick bare.
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}


// Google Test builds a new fixture for each test, so the session, its rows, its messages and the
// export folder start afresh. Within one test they are shared, which is why loops clear messages
// and screens between rounds.
class PaisTest : public ::testing::Test {
protected:
    PaisTest()
    {
        ts.loginStores();
        // 21 guards the Excel export, 22 insert, 23 edit and 24 delete. A later call replaces this
        // set and does not add to it: after grantRights({21, 22, 23}) a delete is refused for want
        // of 24.
        ts.grantRights({21, 22, 23, 24});
        // The path is only handed to the settings here and no folder is made.
        // ExcelFailureLeavesTheListUsable depends on that, since it creates a plain file under
        // this very name.
        folder = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        // The name a save must stamp on the row; SaveStampsAndDrawsTheKey looks for it on the form
        // and in Pa_Usuario.
        ts.session().constantes().ENome = u"MARIA"_s;
    }

    // The session's own connection, so rows written here are the ones the forms find, and the
    // checks read what the forms wrote.
    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // A country as the program stores it: empty texts are NULL.
    void pais(int codigo, const char* nome, const char* capital = "", const char* sigla = "")
    {
        // Looks at the first character, so the pointer must not be null. For pais(3, "CHILE",
        // "0012", "") the capital is bound as text and Pa_Sigla as NULL. The name does not pass
        // through here and is bound as given.
        auto texto = [](const char* t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        // The flag column, which is called Bandeira like the table, is left out, so the country
        // starts without a flag. The tests of the blank flag build on that.
        conn().exec(u"INSERT INTO Bandeira (Codigo, Pais, Capital, Pa_Sigla) VALUES (:c, :p, :k, :s)"_s,
                    {{u"c"_s, codigo}, {u"p"_s, QString::fromUtf8(nome)}, {u"k"_s, texto(capital)}, {u"s"_s, texto(sigla)}});
    }

    int paises() { return conn().scalar(u"SELECT COUNT(*) FROM Bandeira"_s).toInt(); }
    bool existe(int codigo)
    {
        return conn().scalar(u"SELECT COUNT(*) FROM Bandeira WHERE Codigo = :c"_s, {{u"c"_s, codigo}}).toInt() == 1;
    }

    // Chooses a search column (as a click) and a value, and an order.
    static void pesquisa(TF_PaisPre& f, int coluna, const QString& valor = QString(), int ordem = 0)
    {
        f.RG_Pesquisar->setItemIndex(coluna);
        f.RG_PesquisarClick();
        if (!valor.isNull())
            f.Edit1->setText(valor);
        // Order 0 sorts by country name, order 1 by capital.
        f.RG_Ordenar->setItemIndex(ordem);
    }

    // Opens the edit form on the one country named `nome` and runs `step` on it.
    void noPais(const char* nome, const std::function<void(TF_Pais&)>& step)
    {
        // The search must give exactly one hit, because two or more open the list first and no
        // list is queued here. The match is by prefix, so `nome` must not begin the name of a
        // second stored country.
        TF_PaisPre pre;
        // Only queues the handler. `step` runs later, inside SB_OKClick, when the search opens the
        // form.
        ts.screens().add<TF_Pais>([&](TF_Pais& f) -> int {
            step(f);
            return 0;
        });
        pesquisa(pre, 0, QString::fromUtf8(nome));
        pre.SB_OKClick();
        // If the form never opened, `step` never ran and its expectations could not fail, so the
        // emptied queue is what proves they were reached. A failed ASSERT leaves this helper only;
        // the calling test goes on.
        ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
    }

    // Gives an empty list both when the folder holds no workbook and when it does not exist, so it
    // can be asked before or without an export.
    QStringList saved() const { return QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files); }

    QJsonObject readBack(const QString& file) { return testsupport::workbookDump(file); }

    TestSession ts;
    QString folder;
};

// ---------------------------------------------------------------- filter

TEST_F(PaisTest, FilterAsDesigned)
{
    // The values below are read from a form that was built but not shown, so they are its starting
    // state.
    TF_PaisPre f;
    EXPECT_EQ(f.objectName(), u"F_PaisPre"_s);
    EXPECT_EQ(f.windowTitle(), u"País"_s);
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(f.RG_Pesquisar->title(), u"Pesquisar:"_s);
    // An ASSERT, so that the item texts below are not read from a group of another size.
    ASSERT_EQ(f.RG_Pesquisar->count(), 3);
    EXPECT_EQ(f.RG_Pesquisar->itemText(0), u"País"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemText(1), u"Capital"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemText(2), u"Todos"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 2);
    EXPECT_EQ(f.RG_Ordenar->title(), u"Ordenar:"_s);
    EXPECT_EQ(f.RG_Ordenar->itemIndex(), 0);
    EXPECT_EQ(f.GB_Digita->title(), u"Todos"_s);
    EXPECT_EQ(f.Edit1->text(), u"TODOS"_s);
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_EQ(f.SB_OK->toolTip(), u"Iniciar Pesquisa"_s);
    EXPECT_EQ(f.SB_Incluir->toolTip(), u"Incluir novo Registro"_s);
    EXPECT_EQ(f.SB_Fechar->toolTip(), u"Fechar Pesquisa"_s);

    // Choosing a column clears the box and names it; a typed column is editable.
    pesquisa(f, 1);
    EXPECT_EQ(f.GB_Digita->title(), u"Capital"_s);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_FALSE(f.Edit1->isReadOnly());
    f.Edit1->setText(u"bue"_s);
    EXPECT_EQ(f.Edit1->text(), u"BUE"_s) << "upper case";
    pesquisa(f, 2);
    EXPECT_EQ(f.Edit1->text(), u"TODOS"_s);
    EXPECT_TRUE(f.Edit1->isReadOnly());
}

// 0, 1 and 2 hits: the message, the edit form directly, the list then the form.
TEST_F(PaisTest, SearchHitsDecideTheScreen)
{
    // Chosen by prefix: "AR" fits two names and "BR" one, while "SANT" fits one capital and no
    // name.
    pais(1, "ARGENTINA", "BUENOS AIRES", "AR");
    pais(2, "ARMENIA", "YEREVAN", "AM");
    pais(3, "BRASIL", "BRASILIA", "BR");
    pais(4, "CHILE", "SANTIAGO", "CL");

    // The length of `abertas` steers each round: none expects the message, one the edit form, two
    // the list and then the form.
    const struct {
        int coluna;
        const char* valor;
        QStringList abertas;
        const char* mostrado; // the country the edit form shows
    } casos[] = {
        {0, "ZZ", {}, nullptr},
        {0, "BR", {u"F_Pais"_s}, "BRASIL"},
        {0, "AR", {u"F_PaisProcura"_s, u"F_Pais"_s}, "ARGENTINA"},
        {1, "SANT", {u"F_Pais"_s}, "CHILE"},
        // A typed "%" or "_" is a pattern character inside the prefix match.
        {0, "%ASI", {u"F_Pais"_s}, "BRASIL"},
        {0, "A_M", {u"F_Pais"_s}, "ARMENIA"},
        {0, "AR' OR '1'='1", {}, nullptr},
    };
    // With the search's own "%" at the end, "%ASI" becomes "%ASI%" and finds BRASIL. "A_M" fits
    // ARMENIA (A, R, M) but not ARGENTINA (A, R, G). The text with quotes is compared as one
    // value, so it finds no country.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // Opened screens and messages add up in the session, so without clearing them the counts
        // below would include earlier rounds.
        ts.screens().clear();
        ts.messages().clear();
        TF_PaisPre f;
        QString mostrado;
        QString modo;
        // Queued ahead of the edit form because the list opens first.
        if (c.abertas.size() == 2)
            ts.screens().add<TF_PaisProcura>([](TF_PaisProcura& l) -> int {
                EXPECT_EQ(l.DBGrid1->model()->rowCount(), 2);
                // Confirmed without moving, so the edit form must show the first of the two hits:
                // ARGENTINA, which comes before ARMENIA by name.
                l.SB_ConfirmaClick();
                return 1;
            });
        if (!c.abertas.isEmpty())
            ts.screens().add<TF_Pais>([&](TF_Pais& p) -> int {
                // Copied into locals so they can be compared after SB_OKClick has returned and the
                // form is closed.
                mostrado = p.DBE_Pais->text();
                modo = p.StatusPanel[1]->text();
                return 0;
            });
        pesquisa(f, c.coluna, QString::fromUtf8(c.valor));
        f.SB_OKClick();
        EXPECT_EQ(ts.screens().opened(), c.abertas);
        if (c.abertas.isEmpty()) {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_EQ(mostrado, QString::fromUtf8(c.mostrado));
            EXPECT_EQ(modo, u"Visualizar"_s);
        }
    }
    EXPECT_EQ(paises(), 4) << "searches change nothing";
}

// The list shows what was searched and in which order, opens on its first row,
// locates as the user types and answers "" or "Abort".
TEST_F(PaisTest, ListLocatesAndAnswers)
{
    // By capital the rows run BRASILIA, BUENOS AIRES, LA PAZ, that is BRASIL, ARGENTINA, BOLIVIA.
    // This differs from the order by code and by name, so a wrong sort cannot pass unnoticed.
    pais(1, "ARGENTINA", "BUENOS AIRES", "AR");
    pais(2, "BRASIL", "BRASILIA", "BR");
    pais(3, "BOLIVIA", "LA PAZ", "BO");

    TF_PaisPre f;
    ts.screens().add<TF_PaisProcura>([&](TF_PaisProcura& l) -> int {
        // The list moves this shared query itself. Its current row is the one the edit form shows
        // afterwards, so no key has to be handed over.
        db::Query& q = dm().qyBandeira;
        EXPECT_EQ(l.windowTitle(), u"País"_s);
        // This hidden box carries the list's answer back to the filter: it starts as "Pais", is
        // emptied by the confirm button and becomes "Abort" on the close button.
        EXPECT_EQ(l.Editparam->text(), u"Pais"_s);
        EXPECT_FALSE(l.Editparam->isVisible());
        EXPECT_EQ(l.Edit1->text(), u"TODOS"_s);
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa:  TODOS"_s);
        EXPECT_EQ(l.LabOrdena->text(), u"Ordenado por:  Capital"_s);
        EXPECT_FALSE(l.GB_Qte->isVisible()) << "countries show no count";
        // recNo counts from 0.
        EXPECT_EQ(q.recNo(), 0) << "the list opens on its first row";
        EXPECT_EQ(q.fieldByName(u"Pais"_s).asString(), u"BRASIL"_s) << "ordered by capital";
        const auto& cols = l.DBGrid1->columns();
        EXPECT_EQ(cols.size(), 3u);
        // ASSERT macros need a function returning void and this lambda returns int, so an explicit
        // return keeps the column reads below in range.
        if (cols.size() < 3)
            return 1;
        EXPECT_EQ(cols[0].title, u"País"_s);
        EXPECT_EQ(cols[1].title, u"Sunamam"_s);
        // The short code stands under the title "Sunamam" in the grid, while the Excel sheet heads
        // the same field "Sigla".
        EXPECT_EQ(cols[1].field, u"Pa_Sigla"_s);
        EXPECT_EQ(cols[2].title, u"Capital"_s);

        // The locate goes by country name although the rows are sorted by capital: "bol" is turned
        // to upper case and jumps to BOLIVIA, the last row.
        l.Edit1->setText(u"bol"_s);
        EXPECT_EQ(l.Edit1->text(), u"BOL"_s);
        EXPECT_EQ(q.fieldByName(u"Pais"_s).asString(), u"BOLIVIA"_s);
        l.Edit1->setText(u"BOLX"_s);
        EXPECT_EQ(q.fieldByName(u"Pais"_s).asString(), u"BOLIVIA"_s) << "no such row: the row stays";
        // ARGENTINA lies above the current row BOLIVIA, so the locate has to search the whole
        // result and not only onwards. It also sets the row that the edit form must show below.
        l.Edit1->setText(u"AR"_s);
        EXPECT_EQ(q.fieldByName(u"Pais"_s).asString(), u"ARGENTINA"_s);

        // Ctrl+Delete in the grid is swallowed.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        // Called through QObject, where eventFilter is public whatever access the list gives its
        // override; being virtual, the list's own version still runs. In Qt a true result stops
        // the event before it reaches the grid.
        EXPECT_TRUE(static_cast<QObject&>(l).eventFilter(l.DBGrid1, &del));
        l.SB_ConfirmaClick();
        EXPECT_EQ(l.Editparam->text(), QString());
        return 1;
    });
    ts.screens().add<TF_Pais>([](TF_Pais& p) -> int {
        EXPECT_EQ(p.DBE_Pais->text(), u"ARGENTINA"_s) << "the row the list left current";
        return 0;
    });
    pesquisa(f, 2, QString(), 1);
    f.SB_OKClick();
    EXPECT_TRUE(dm().qyBandeira.active()) << "the hits stay open until the next search";

    // Closed with its close button: no edit form, the query closed, no message.
    ts.screens().clear();
    // Only the list is queued this time. The filter keeps its column and order, so the next
    // SB_OKClick repeats the same search.
    ts.screens().add<TF_PaisProcura>([](TF_PaisProcura& l) -> int {
        l.SB_CancelClick();
        EXPECT_EQ(l.Editparam->text(), u"Abort"_s);
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_PaisProcura"_s});
    // Giving up closes the query, in contrast to the confirmed search above, which leaves it open.
    EXPECT_FALSE(dm().qyBandeira.active());
    EXPECT_EQ(ts.messages().count(), 0);
}

// "Todos" lists every country in the chosen order, whatever the box holds.
TEST_F(PaisTest, TodosListsEveryCountryInTheChosenOrder)
{
    // The capitals sort as ACRA, BERLIM, LIMA, MONTEVIDEU, so ZAMBIA is last by name and first by
    // capital. Neither order equals the order of insertion.
    pais(1, "URUGUAI", "MONTEVIDEU");
    pais(2, "ALEMANHA", "BERLIM");
    pais(3, "PERU", "LIMA");
    pais(4, "ZAMBIA", "ACRA");

    const struct {
        int ordem;
        QStringList paises;
    } casos[] = {
        {0, {u"ALEMANHA"_s, u"PERU"_s, u"URUGUAI"_s, u"ZAMBIA"_s}},
        {1, {u"ZAMBIA"_s, u"ALEMANHA"_s, u"PERU"_s, u"URUGUAI"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordem);
        TF_PaisPre f;
        QStringList vistos;
        ts.screens().add<TF_PaisProcura>([&](TF_PaisProcura& l) -> int {
            QAbstractItemModel* m = l.DBGrid1->model();
            // A Qt model may load its rows in portions, and rowCount() then covers only the loaded
            // ones, so everything is fetched before the names are read.
            while (m->canFetchMore(QModelIndex()))
                m->fetchMore(QModelIndex());
            for (int r = 0; r < m->rowCount(); ++r)
                vistos << m->index(r, 0).data().toString();
            // Leaving by the close button means no edit form opens, so none has to be queued.
            l.SB_CancelClick();
            return 0;
        });
        pesquisa(f, 2, QString(), c.ordem);
        f.SB_OKClick();
        EXPECT_EQ(vistos, c.paises);
    }
}

TEST_F(PaisTest, EmptyValueRunsNoQuery)
{
    pais(1, "ARGENTINA", "BUENOS AIRES");
    for (int coluna : {0, 1}) {
        SCOPED_TRACE(coluna);
        ts.messages().clear();
        TF_PaisPre f;
        pesquisa(f, coluna, u""_s);
        f.SB_OKClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        // Nothing else in this test opens the shared query, so finding it closed shows that the
        // check comes before the search.
        EXPECT_FALSE(dm().qyBandeira.active()) << "no query ran";
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    }
}

// The dispatcher's "País" command reaches the filter through the registry.
TEST_F(PaisTest, DispatcherOpensTheFilter)
{
    // Has to come before openScreen, which gets the class name as text and can only find a screen
    // that has been registered.
    registraCadastros();
    ts.screens().add<TF_PaisPre>([](TF_PaisPre& f) -> int {
        EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 2);
        return 0;
    });
    openScreen(u"TF_PaisPre"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_PaisPre"_s});
}

// ---------------------------------------------------------------- edit form

TEST_F(PaisTest, EditFormAsDesigned)
{
    // The only row, so the search has one hit and goes straight to the edit form.
    pais(7, "PERU", "LIMA", "PE");
    noPais("PERU", [](TF_Pais& f) {
        EXPECT_EQ(f.windowTitle(), u"País"_s);
        EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(f.SB_Primeiro->toolTip(), u"Primeiro"_s);
        EXPECT_EQ(f.SB_Anterior->toolTip(), u"Anterior"_s);
        EXPECT_EQ(f.SB_Proximo->toolTip(), u"Próximo"_s);
        EXPECT_EQ(f.SB_Ultimo->toolTip(), u"Último"_s);
        const struct {
            DBNavigator::Button b;
            const char* hint;
        } botoes[] = {{DBNavigator::nbInsert, "Incluir Novo Registro"},
                      {DBNavigator::nbDelete, "Excluir Registro Atual"},
                      {DBNavigator::nbEdit, "Editar Registro Atual"},
                      {DBNavigator::nbPost, "Confirmar Inclusão/Edição"},
                      {DBNavigator::nbCancel, "Cancelar Inclusão/Edição"}};
        for (const auto& b : botoes)
            EXPECT_EQ(f.DBNavigator1->button(b.b)->toolTip(), QString::fromUtf8(b.hint));
        // The form asks its own question before a delete. The delete tests count exactly one
        // message, so a second question from the navigator would break them.
        EXPECT_FALSE(f.DBNavigator1->ConfirmDelete);
        EXPECT_EQ(f.GroupBox1->title(), u"Alteração"_s);
        EXPECT_FALSE(f.GroupBox1->isEnabled());
        EXPECT_EQ(f.DBE_Capital->text(), u"LIMA"_s);
        EXPECT_EQ(f.DBE_Sigla->maxLength(), 2);
        EXPECT_EQ(f.DBE_SA2->maxLength(), 2);
        EXPECT_TRUE(f.DBE_Pais->isReadOnly()) << "typing changes nothing until Edit or Insert";
        // Calendar and calculator do not touch the record.
        f.SB_CalendarioClick();
        f.SB_CalculadoraClick();
        // Read after the two tool buttons, to show that neither put the record into edit or
        // insert.
        EXPECT_EQ(f.registro().consulta->state(), db::DsState::Browse);
    });
    // The calendar is recorded as an opened screen and the calculator adds no entry. The record
    // belongs to the session, so it can be read after the form is gone.
    EXPECT_EQ(ts.screens().opened(), (QStringList{u"F_Pais"_s, u"F_Calendario"_s}));
}

// First, prior, next and last move only while browsing.
TEST_F(PaisTest, MovesAndTheirEnds)
{
    // All three names begin with "A", so the search below has several hits and passes through the
    // list. Confirming there leaves the first by name, ANGOLA, as the starting row.
    pais(1, "ANGOLA");
    pais(2, "ARGELIA");
    pais(3, "AUSTRIA");
    TF_PaisPre pre;
    ts.screens().add<TF_PaisProcura>([](TF_PaisProcura& l) -> int {
        l.SB_ConfirmaClick();
        return 1;
    });
    ts.screens().add<TF_Pais>([this](TF_Pais& f) -> int {
        // The steps form one path, each starting where the last one stopped, so their order
        // matters. Prior on ANGOLA stays put with a message, next reaches ARGELIA, last reaches
        // AUSTRIA, next stays there with a message, and first returns to ANGOLA.
        const struct {
            void (TF_Pais::*click)();
            const char* pais;
            const char* mensagem; // nullptr: silent
        } passos[] = {
            {&TF_Pais::SB_AnteriorClick, "ANGOLA", "Primeiro Registro."},
            {&TF_Pais::SB_ProximoClick, "ARGELIA", nullptr},
            {&TF_Pais::SB_UltimoClick, "AUSTRIA", nullptr},
            {&TF_Pais::SB_ProximoClick, "AUSTRIA", "Último Registro."},
            {&TF_Pais::SB_PrimeiroClick, "ANGOLA", nullptr},
        };
        for (const auto& p : passos) {
            ts.messages().clear();
            (f.*p.click)();
            EXPECT_EQ(f.DBE_Pais->text(), QString::fromUtf8(p.pais));
            if (p.mensagem) {
                EXPECT_EQ(ts.messages().count(), 1);
                EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(p.mensagem));
            } else {
                EXPECT_EQ(ts.messages().count(), 0);
            }
        }
        // While editing no button moves.
        clica(f, DBNavigator::nbEdit);
        // A refused move neither posts nor cancels. The row, its edit state and the status text
        // must be the same after all four buttons.
        for (auto click : {&TF_Pais::SB_PrimeiroClick, &TF_Pais::SB_AnteriorClick, &TF_Pais::SB_ProximoClick,
                           &TF_Pais::SB_UltimoClick}) {
            ts.messages().clear();
            (f.*click)();
            EXPECT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
            EXPECT_EQ(f.DBE_Pais->text(), u"ANGOLA"_s);
            EXPECT_EQ(f.registro().consulta->state(), db::DsState::Edit) << "the pending change stays";
        }
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Editar"_s);
        // So does Insert.
        ts.messages().clear();
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        EXPECT_EQ(f.registro().consulta->state(), db::DsState::Edit);
        // Ends the edit, so the form is left with nothing pending.
        clica(f, DBNavigator::nbCancel);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        return 0;
    });
    pesquisa(pre, 0, u"A"_s);
    pre.SB_OKClick();
    // Both queued screens were opened; otherwise the expectations inside their handlers would have
    // been skipped without a failure.
    EXPECT_EQ(ts.screens().pending(), 0);
}

// A save without a name is refused with the field's label and writes nothing;
// Post while browsing does nothing at all.
TEST_F(PaisTest, NameIsRequired)
{
    TF_PaisPre pre;
    ts.screens().add<TF_Pais>([this](TF_Pais& f) -> int {
        EXPECT_EQ(f.registro().consulta->state(), db::DsState::Insert) << "\"Incluir\" starts the new row";
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Incluir"_s);
        // Filling another field gives the new row some content, so the refusal that follows is
        // about the missing name alone.
        f.DBE_Capital->setText(u"LUGAR NENHUM"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário País"_s);
        EXPECT_EQ(f.registro().consulta->state(), db::DsState::Insert) << "the pending change stays";
        // Brings the record back to browsing. The messages are cleared next, so the count after
        // the second Post covers that click only.
        clica(f, DBNavigator::nbCancel);
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0) << "Post while browsing shows nothing";
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Pais"_s});
    // Covers both clicks: the refused Post and the one made while browsing left no row behind.
    EXPECT_EQ(paises(), 0);
    EXPECT_FALSE(dm().qyBandeira.active()) << "closed when the new record's form closes";
}

// A save stamps the user and the server's date and time; the key is drawn at
// the post, and the new country gets the blank flag at once.
TEST_F(PaisTest, SaveStampsAndDrawsTheKey)
{
    // With the clock held, the stamped date and time can be compared exactly.
    const QDateTime agora(QDate(2025, 3, 14), QTime(10, 11, 12));
    ts.fixClock(agora);
    // Takes code 40, so a key drawn for the new row has to avoid a code already in use.
    pais(40, "CHILE");
    TF_PaisPre pre;
    int codigo = 0;
    ts.screens().add<TF_Pais>([&](TF_Pais& f) -> int {
        // Typed in lower case on purpose: the row must hold "URUGUAI", and likewise "UY" for the
        // code below.
        f.DBE_Pais->setText(u"uruguai"_s);
        f.DBE_Capital->setText(u"MONTEVIDEU"_s);
        f.DBE_SA2->setText(u"uy"_s);
        clica(f, DBNavigator::nbPost);
        db::Query& q = *f.registro().consulta;
        EXPECT_EQ(q.state(), db::DsState::Browse);
        // Read only after the post, as the row has no final key before it.
        codigo = q.fieldByName(u"Codigo"_s).asInteger();
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        EXPECT_EQ(f.DBE_Usuario->text(), u"MARIA"_s);
        EXPECT_FALSE(f.DBImage1->pixmap().isNull()) << "the blank flag shows after the first save";
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_GT(codigo, 0);
    EXPECT_NE(codigo, 40);
    // Reads the row through a separate query, so the values come from the table and not from what
    // the form's dataset still holds.
    db::Query row(&conn());
    row.SQL << u"SELECT * FROM Bandeira WHERE Codigo = :c"_s;
    row.paramByName(u"c"_s).setAsInteger(codigo);
    row.open();
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.fieldByName(u"Pais"_s).asString(), u"URUGUAI"_s);
    EXPECT_EQ(row.fieldByName(u"Pa_SA2"_s).asString(), u"UY"_s);
    EXPECT_EQ(row.fieldByName(u"Pa_Usuario"_s).asString(), u"MARIA"_s);
    EXPECT_EQ(row.fieldByName(u"Pa_Data"_s).asDate(), agora.date());
    // Pa_Hora holds the full date and time, not the time of day alone, whereas Pa_Data is compared
    // by its date.
    EXPECT_EQ(row.fieldByName(u"Pa_Hora"_s).asDateTime(), agora);
    EXPECT_EQ(row.fieldByName(u"Bandeira"_s).value().toByteArray(), TF_Pais::BandeiraBranca());
}

// The blank flag: a white bitmap, 38 by 20 pixels, 24 bits per pixel. A
// country without a flag gets it the first time it is shown, and nothing else
// of the row changes; shown again, nothing is written.
TEST_F(PaisTest, BlankFlagIsStoredOnce)
{
    const QByteArray& bmp = TF_Pais::BandeiraBranca();
    // Bytes 28 and 29 are read below, so at least 30 must be there.
    ASSERT_GE(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    // A bitmap header keeps this number in two bytes, low byte first: 24 and 0 give 24 | (0 << 8)
    // = 24. The casts keep a signed char from turning negative before the shift.
    EXPECT_EQ(quint8(bmp[28]) | (quint8(bmp[29]) << 8), 24) << "bits per pixel";
    const QImage image = QImage::fromData(bmp);
    EXPECT_EQ(image.size(), QSize(38, 20));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));

    pais(5, "PERU", "LIMA");
    // A save through the form would stamp MARIA here. ANA still standing afterwards shows that the
    // flag was stored without going through that save.
    conn().exec(u"UPDATE Bandeira SET Pa_Usuario = 'ANA' WHERE Codigo = 5"_s);
    // Opening the form is enough to store the flag; nothing is clicked or posted.
    noPais("PERU", [](TF_Pais& f) { EXPECT_FALSE(f.DBImage1->pixmap().isNull()); });
    EXPECT_EQ(conn().scalar(u"SELECT Bandeira FROM Bandeira WHERE Codigo = 5"_s).toByteArray(), bmp);
    EXPECT_EQ(conn().scalar(u"SELECT Pa_Usuario FROM Bandeira WHERE Codigo = 5"_s).toString(), u"ANA"_s);

    // A flag of its own is shown, not replaced.
    const QByteArray propria = [] {
        // Differs from the blank flag in size, colour and file format, so a replacement would show
        // in the byte comparison below.
        QImage red(10, 6, QImage::Format_RGB888);
        red.fill(Qt::red);
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        return b;
    }();
    conn().exec(u"UPDATE Bandeira SET Bandeira = :b WHERE Codigo = 5"_s, {{u"b"_s, propria}});
    noPais("PERU", [](TF_Pais& f) { EXPECT_FALSE(f.DBImage1->pixmap().isNull()); });
    EXPECT_EQ(conn().scalar(u"SELECT Bandeira FROM Bandeira WHERE Codigo = 5"_s).toByteArray(), propria);
}

// A new country with an existing name is cancelled when the name is left; in
// edit state only a changed name is checked, and the record itself is left
// out, so retyping its own name does not cancel the edit.
TEST_F(PaisTest, DuplicateNameOnFieldExit)
{
    pais(1, "BRASIL", "BRASILIA");
    pais(2, "ARGENTINA", "BUENOS AIRES");
    // Joined with a single "\r", unlike the refusal of a delete for rows in use, which has two.
    const QString recusa = u"Este Nome já Existe."_s + u"\r"_s + kOperacaoCancelada;

    TF_PaisPre pre;
    ts.screens().add<TF_Pais>([&](TF_Pais& f) -> int {
        f.DBE_Pais->setText(u"brasil"_s);
        // Setting text from code moves no focus, so the exit handler is called by hand. In insert
        // state the check runs without the field being marked as modified.
        f.DBE_PaisExit();
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), recusa);
        EXPECT_EQ(f.registro().consulta->state(), db::DsState::Browse) << "the insert is cancelled";
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_EQ(paises(), 2);

    // The first two rows hold the same text and differ only in whether the user typed it. Only a
    // typed name that belongs to another record is refused, so "ARGENTINA" fails and "BRASIL DO
    // SUL" passes.
    const struct {
        const char* digitado;
        bool alterado; // typed by the user
        bool recusa;
    } casos[] = {
        {"BRASIL", false, false}, // left without typing: no check
        {"BRASIL", true, false},  // its own name retyped
        {"ARGENTINA", true, true},
        {"BRASIL DO SUL", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ts.messages().clear();
        noPais("BRASIL", [&](TF_Pais& f) {
            clica(f, DBNavigator::nbEdit);
            f.DBE_Pais->setText(QString::fromUtf8(c.digitado));
            // Must follow setText, because a Qt line edit clears its modified flag when the text
            // is set from code.
            f.DBE_Pais->setModified(c.alterado);
            f.DBE_PaisExit();
            if (c.recusa) {
                EXPECT_EQ(ts.messages().lastText(), recusa);
                EXPECT_EQ(f.registro().consulta->state(), db::DsState::Browse);
                EXPECT_EQ(f.DBE_Pais->text(), u"BRASIL"_s) << "the edit is cancelled";
            } else {
                EXPECT_EQ(ts.messages().count(), 0);
                EXPECT_EQ(f.registro().consulta->state(), db::DsState::Edit);
                // The accepted name is dropped again, so BRASIL keeps its stored name and the next
                // round can find it as the single hit.
                clica(f, DBNavigator::nbCancel);
            }
            EXPECT_FALSE(f.DBE_Pais->isModified());
        });
    }
    // The navigator's Post runs the exit check of the field being left first:
    // the refused change is not saved.
    ts.messages().clear();
    noPais("BRASIL", [&](TF_Pais& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBE_Pais->setText(u"ARGENTINA"_s);
        f.DBE_Pais->setModified(true);
        // The event is sent directly, without relying on real window focus, so that the form takes
        // DBE_Pais as the field being left when Post is clicked.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.DBE_Pais, &in);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), recusa);
        EXPECT_EQ(ts.messages().count(), 1) << "the post itself stops silently";
    });
    // BRASIL kept its name, so the refused rename did not reach the table.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM Bandeira WHERE Pais = 'BRASIL'"_s).toInt(), 1);
}

// Deleting: right 24, "BRASIL", the rows that use the country, the question.
TEST_F(PaisTest, DeleteRefusals)
{
    pais(1, "BRASIL", "BRASILIA");
    // Each statement makes one row in another table point to code 9, the code PERU gets in every
    // round. Each table has its own check, and the wording depends on the table.
    const struct {
        const char* insert; // a row using country 9
        const char* mensagem;
    } casos[] = {
        {"INSERT INTO ConsoImp (Ci_Bandeira) VALUES (9)", "Existem Masters para"},
        {"INSERT INTO Cliente (Cl_Codigo, Cl_Pais) VALUES (1, 9)", "Existem Clientes para"},
        {"INSERT INTO Agente (Ag_Codigo, Ag_Pais) VALUES (1, 9)", "Existem Registros para"},
        {"INSERT INTO Cidade (Ci_Codigo, Ci_PaisCod) VALUES (1, 9)", "Existem Registros para"},
        {"INSERT INTO Fornecedor (Fo_Codigo, Fo_PaisCod) VALUES (1, 9)", "Existem Fornecedores para"},
        {"INSERT INTO S_Motorista (Mot_Codigo, Mot_PaisCod) VALUES (1, 9)", "Existem Motoristas para"},
        {"INSERT INTO A_Moeda (Mo_Codigo, Mo_CodPais) VALUES (1, 9)", "Existem Moedas para"},
        {"INSERT INTO Portos (Po_Codigo, Po_Pais) VALUES (1, 9)", "Existem Portos para"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        pais(9, "PERU");
        conn().exec(QString::fromUtf8(c.insert));
        ts.messages().clear();
        noPais("PERU", [](TF_Pais& f) { clica(f, DBNavigator::nbDelete); });
        ASSERT_EQ(ts.messages().count(), 1) << "refused before the question";
        // The country's name follows the text from the table, as in "Existem Portos para PERU",
        // then two "\r" and the closing sentence.
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem) + u" PERU\r\r"_s + kOperacaoCancelada);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_TRUE(existe(9));
        // Each entry is appended to "DELETE FROM ", so the last one brings its own WHERE and
        // removes PERU alone, keeping BRASIL for the final check. The other tables are emptied so
        // that a leftover row cannot cause the next round's refusal.
        for (const char* t : {"ConsoImp", "Cliente", "Agente", "Cidade", "Fornecedor", "S_Motorista", "A_Moeda",
                              "Portos", "Bandeira WHERE Codigo = 9"})
            conn().exec(u"DELETE FROM "_s + QString::fromUtf8(t));
    }

    ts.messages().clear();
    // No row uses this country any more, so the refusal comes from the name itself.
    noPais("BRASIL", [](TF_Pais& f) { clica(f, DBNavigator::nbDelete); });
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), u"Opção Inválida:  BRASIL\r"_s + kOperacaoCancelada);
    EXPECT_TRUE(existe(1));
}

// Without right 24 nothing is deleted and nothing asked; with it the
// question decides. The country was flagless when found: the blank flag it
// received on show does not make its delete fail.
TEST_F(PaisTest, DeleteNeedsTheRightAndTheAnswer)
{
    pais(9, "PERU", "LIMA");
    // Replaces the fixture's set with one that lacks 24.
    ts.grantRights({21, 22, 23});
    noPais("PERU", [](TF_Pais& f) { clica(f, DBNavigator::nbDelete); });
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (24)"_s);
    EXPECT_TRUE(existe(9));
    // Showing the country stored the blank flag even though the delete was refused.
    EXPECT_EQ(conn().scalar(u"SELECT Bandeira FROM Bandeira WHERE Codigo = 9"_s).toByteArray(),
              TF_Pais::BandeiraBranca());

    ts.grantRights({24});
    // No comes first, because Yes removes the row that the other round needs.
    for (int resposta : {ui::mrNo, ui::mrYes}) {
        SCOPED_TRACE(resposta);
        // The round before, and the refused delete above, left the blank flag in the row. Setting
        // it back to NULL makes each delete start from a country that gets its flag on show.
        conn().exec(u"UPDATE Bandeira SET Bandeira = NULL WHERE Codigo = 9"_s);
        ts.messages().clear();
        // The answer has to be in place before the click, as the question is asked and answered
        // inside it.
        ts.messages().answer(resposta);
        noPais("PERU", [&](TF_Pais& f) {
            clica(f, DBNavigator::nbDelete);
            // PERU was the only hit, so the form's query is empty once the delete has gone
            // through.
            EXPECT_EQ(f.registro().consulta->isEmpty(), resposta == ui::mrYes);
        });
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?"_s);
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(existe(9), resposta == ui::mrNo);
    }
}

// The flag brought into the row as read does not hide a change another user
// saved meanwhile: that delete still fails and the row stays.
TEST_F(PaisTest, DeleteStillNoticesAnotherUsersChange)
{
    pais(9, "PERU", "LIMA");
    noPais("PERU", [this](TF_Pais& f) {
        // Plays the other user: the row changes after the form has read it and before the delete,
        // so the values the form holds no longer match the table.
        conn().exec(u"UPDATE Bandeira SET Capital = 'CUZCO' WHERE Codigo = 9"_s);
        clica(f, DBNavigator::nbDelete);
    });
    // The question comes first and the failure second. The ASSERT also covers the index used
    // below.
    ASSERT_EQ(ts.messages().count(), 2);
    EXPECT_EQ(ts.messages().shown()[0].text, u"DESEJA REALMENTE EXCLUIR ?"_s);
    // Only the end of the text is compared; what stands before it is left open.
    EXPECT_TRUE(ts.messages().lastText().endsWith(u"Update failed"_s));
    EXPECT_TRUE(existe(9));
}

// An edit saved after the blank flag was stored keeps the flag.
TEST_F(PaisTest, EditAfterTheBlankFlagKeepsIt)
{
    pais(9, "PERU", "LIMA");
    noPais("PERU", [](TF_Pais& f) {
        // By now the form has already stored the blank flag, after reading a row without one. The
        // post must still match the row in the table, or it would fail like the delete in the test
        // above.
        clica(f, DBNavigator::nbEdit);
        f.DBE_Capital->setText(u"CUZCO"_s);
        clica(f, DBNavigator::nbPost);
    });
    // No message means that the post was not refused and did not fail.
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT Capital FROM Bandeira WHERE Codigo = 9"_s).toString(), u"CUZCO"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Bandeira FROM Bandeira WHERE Codigo = 9"_s).toByteArray(),
              TF_Pais::BandeiraBranca());
}

// Rights 22 and 23 guard insert and edit.
TEST_F(PaisTest, InsertAndEditNeedTheirRights)
{
    pais(9, "PERU", "LIMA");
    // Leaves only the right to delete, so insert and edit are both refused.
    ts.grantRights({24});
    TF_PaisPre pre;
    pre.SB_IncluirClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (22)"_s);
    // The filter checks the right before it opens the edit form, so no screen is recorded.
    EXPECT_TRUE(ts.screens().opened().isEmpty());

    // Right 22 is checked a second time here, on the form's own insert button, apart from the
    // check in the filter.
    const struct {
        DBNavigator::Button botao;
        const char* recusa;
    } casos[] = {{DBNavigator::nbInsert, "Necessário autorização. (22)"},
                 {DBNavigator::nbEdit, "Necessário autorização. (23)"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa);
        ts.messages().clear();
        noPais("PERU", [&](TF_Pais& f) {
            clica(f, c.botao);
            EXPECT_EQ(f.registro().consulta->state(), db::DsState::Browse);
        });
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.recusa));
    }
}

// Closing with a pending change asks; No keeps the form and the change, Yes
// cancels it.
TEST_F(PaisTest, ClosingWithAPendingChange)
{
    pais(9, "PERU", "LIMA");
    const struct {
        DBNavigator::Button botao;
        const char* pergunta;
    } casos[] = {{DBNavigator::nbEdit, "Edição não foi Gravada ou Cancelada.\rDeseja sair ?"},
                 {DBNavigator::nbInsert, "Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pergunta);
        noPais("PERU", [&](TF_Pais& f) {
            clica(f, c.botao);
            f.DBE_Capital->setText(u"NOVA"_s);
            ts.messages().clear();
            // Set before the click, because the question is answered within it. The second answer
            // below is set the same way.
            ts.messages().answer(ui::mrNo);
            f.BB_FecharClick();
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.pergunta));
            EXPECT_TRUE(f.isVisible());
            // Compared with "not Browse" because the round may be in edit or in insert.
            EXPECT_NE(f.registro().consulta->state(), db::DsState::Browse);
            ts.messages().answer(ui::mrYes);
            f.BB_FecharClick();
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(f.registro().consulta->state(), db::DsState::Browse);
        });
    }
    // Together with the count below this covers both rounds: the edited capital "NOVA" was not
    // saved and the inserted row was not added.
    EXPECT_EQ(conn().scalar(u"SELECT Capital FROM Bandeira WHERE Codigo = 9"_s).toString(), u"LIMA"_s);
    EXPECT_EQ(paises(), 1);
}

// ---------------------------------------------------------------- Excel

TEST_F(PaisTest, ExcelWritesTheList)
{
    pais(1, "ARGENTINA", "BUENOS AIRES", "AR");
    pais(2, "BRASIL", "BRASILIA", "BR");
    // A capital that looks like a number, to show that cells are written as text: it must come
    // back as "0012" and not as 12. The missing short code must give an empty cell.
    pais(3, "CHILE", "0012", "");
    TF_PaisPre pre;
    std::vector<int> progresso;
    ts.screens().add<TF_PaisProcura>([&](TF_PaisProcura& l) -> int {
        // Qt sends valueChanged only when the value really changes, so the list holds each
        // distinct move of the bar in order.
        QObject::connect(l.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { progresso.push_back(v); });
        // Moves the list to CHILE, the last row, so the export has to go back to the start by
        // itself to write all three countries.
        l.Edit1->setText(u"CH"_s);
        l.SB_ExcelClick();
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &dm().DS_Bandeira);
        EXPECT_EQ(l.ProgressBar1->maximum(), 3);
        EXPECT_EQ(dm().qyBandeira.recNo(), 0) << "back on the first row";
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    // One move for each of the three rows, then the return to 0.
    EXPECT_EQ(progresso, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(ts.messages().count(), 0);

    ASSERT_EQ(saved().size(), 1);
    // The dump is a JSON object whose "cells" are keyed by address, such as "A1". An address that
    // is not there gives an empty object.
    const QJsonObject dump = readBack(folder + u"/"_s + saved().first());
    const QJsonObject cells = dump.value(u"cells"_s).toObject();
    auto cell = [&](const QString& a) { return cells.value(a).toObject(); };
    EXPECT_EQ(cell(u"A1"_s).value(u"value"_s).toString(), u"País"_s);
    EXPECT_EQ(cell(u"A1"_s).value(u"colour"_s).toString(), u"FF0000"_s);
    EXPECT_TRUE(cell(u"A1"_s).value(u"bold"_s).toBool());
    const QStringList titulos = {u"País"_s, u"Sigla"_s, u"Capital"_s};
    for (int i = 0; i < 3; ++i) {
        // Turns the index into a column letter: 0, 1, 2 give A3, B3, C3, the heading row.
        const QJsonObject h = cell(QString(QChar('A' + i)) + u"3"_s);
        EXPECT_EQ(h.value(u"value"_s).toString(), titulos[i]);
        EXPECT_EQ(h.value(u"colour"_s).toString(), u"0000FF"_s);
        EXPECT_TRUE(h.value(u"bold"_s).toBool());
    }
    const QStringList linhas[] = {{u"ARGENTINA"_s, u"AR"_s, u"BUENOS AIRES"_s},
                                  {u"BRASIL"_s, u"BR"_s, u"BRASILIA"_s},
                                  {u"CHILE"_s, QString(), u"0012"_s}};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 3; ++i) {
            // The title is in row 1 and the headings in row 3, so country r stands in row r + 4:
            // ARGENTINA in 4, BRASIL in 5, CHILE in 6. Row 7 must then be empty.
            const QJsonObject c = cell(QString(QChar('A' + i)) + QString::number(r + 4));
            EXPECT_EQ(c.value(u"format"_s).toString(), u"@"_s) << r << i;
            EXPECT_EQ(c.value(u"value"_s).toString(), linhas[r][i]) << r << i;
        }
    }
    EXPECT_TRUE(cell(u"A7"_s).isEmpty()) << "one row per country";
}

// A long list moves the bar in steps (a move per row would cost the export
// more than its cells), each forward, the last on the count of rows.
TEST_F(PaisTest, ExcelMovesTheBarInStepsToTheCount)
{
    // One recursive statement makes 2500 countries. Adding 10000 keeps the numbers equally long,
    // from "PAIS 10001" to "PAIS 12500", so the order by name is also the order by number.
    conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) "
                u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                u"SELECT i, 'PAIS ' || (10000 + i) FROM n"_s);
    TF_PaisPre pre;
    std::vector<int> progresso;
    ts.screens().add<TF_PaisProcura>([&](TF_PaisProcura& l) -> int {
        QObject::connect(l.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { progresso.push_back(v); });
        l.SB_ExcelClick();
        EXPECT_EQ(l.ProgressBar1->maximum(), 2500);
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    // Keeps the reads from the end of the list below in range.
    ASSERT_GE(progresso.size(), 2u);
    // One move per row would give 2501 values here, counting the return to 0, and so fail this
    // limit.
    EXPECT_LE(progresso.size(), 1001u) << "at most a thousand steps and the bar's return";
    // The last value is left out because it is the return to 0, which would break the rising
    // order.
    EXPECT_TRUE(std::is_sorted(progresso.begin(), progresso.end() - 1));
    EXPECT_EQ(progresso[progresso.size() - 2], 2500);
    EXPECT_EQ(progresso.back(), 0);
    EXPECT_EQ(ts.messages().count(), 0);
}

// The sheet the button streams is the sheet saved whole, cell for cell.
TEST_F(PaisTest, ExcelStreamedIsTheWholeSheet)
{
    pais(1, "ARGENTINA", "BUENOS AIRES", "AR");
    pais(2, "BRASIL", "BRASILIA", "BR");
    pais(3, "CHILE", "0012", "");
    TF_PaisPre pre;
    ts.screens().add<TF_PaisProcura>([&](TF_PaisProcura& l) -> int {
        // The helper hands over the sheet to be filled, so MontaPlanilha can be checked without
        // the button, its right or a file in the export folder.
        testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
            l.MontaPlanilha(s);
            // Three countries starting at row 4 end at row 6.
            EXPECT_EQ(s.lastRow(), 6);
        });
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
}

// Two countries are stored because a single hit would skip the list, where the Excel button is.
// The refusal must come before any workbook is written.
TEST_F(PaisTest, ExcelNeedsRight21)
{
    pais(1, "ARGENTINA");
    pais(2, "BRASIL");
    ts.grantRights({22, 23, 24});
    TF_PaisPre pre;
    ts.screens().add<TF_PaisProcura>([&](TF_PaisProcura& l) -> int {
        l.SB_ExcelClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    EXPECT_TRUE(saved().isEmpty());
}

// A failed export says so and leaves the list usable: the button and the grid
// come back.
TEST_F(PaisTest, ExcelFailureLeavesTheListUsable)
{
    pais(1, "ARGENTINA");
    pais(2, "BRASIL");
    // The export folder cannot be made: a file stands where it should be.
    QFile bloqueio(folder);
    // Opening for writing is what creates the file that takes the folder's name.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    TF_PaisPre pre;
    ts.screens().add<TF_PaisProcura>([&](TF_PaisProcura& l) -> int {
        l.SB_ExcelClick();
        // Three parts separated by "\r": the general failure, its cause and the path concerned.
        EXPECT_EQ(ts.messages().lastText(), u"Erro ao gerar EXCEL\rUm arquivo ocupa o nome da pasta.\r"_s + folder);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &dm().DS_Bandeira);
        EXPECT_EQ(l.ProgressBar1->value(), 0);
        // A locate that still moves to BRASIL shows that the query stayed open and the search box
        // still works after the failure.
        l.Edit1->setText(u"BR"_s);
        EXPECT_EQ(dm().qyBandeira.fieldByName(u"Pais"_s).asString(), u"BRASIL"_s);
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
}

} // namespace
