// Ports: the edit form on the caller's query, with its country and flag, the
// refusal of the branch "DIRETO", the checks of name and code, and the search
// (order chooser and list) that positions the form.
#include "support/Cadastro.h"
#include "support/TestSession.h"

#include "app/Screens.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "registrations/CadastroTelas.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_Pais.h"
#include "registrations/U_Portos.h"
#include "registrations/U_PortosProcura.h"
#include "registrations/U_PortosProcuraPre.h"

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using cadastro::DBNavigator;
using testsupport::TestSession;
using testsupport::clica;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class PortosTest : public ::testing::Test {
protected:
    PortosTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        ts.session().constantes().ENome = S("RUI");
        conn().exec(S("INSERT INTO Bandeira (Codigo, Pais, Bandeira) VALUES (1, 'BRASIL', :b)"),
                    {{S("b"), TF_Pais::BandeiraBranca()}});
        conn().exec(S("INSERT INTO Bandeira (Codigo, Pais) VALUES (2, 'ARGENTINA')"));
        porto(1, "DIRETO", "DIR", 1, "PORTO", "");
        porto(2, "SANTOS", "SSZ", 1, "PORTO", "PREPAID");
        porto(3, "BUENOS AIRES", "BUE", 2, "PORTO", "COLLECT");
        porto(4, "CAMPINAS", "CPQ", 0, "CIDADE", "PREPAID");
        // The rows above were given their codes by hand: new ports draw above them.
        if (conn().engine() == db::Engine::PostgreSQL) {
            conn().exec(S("CREATE SEQUENCE IF NOT EXISTS key_portos"));
            conn().exec(S("SELECT setval('key_portos', 5, false)"));
        }
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    void porto(int codigo, const char* nome, const char* sigla, int pais, const char* tipo, const char* pgto)
    {
        auto texto = [](const char* t) { return *t ? QVariant(S(t)) : QVariant(); };
        conn().exec(S("INSERT INTO Portos (Po_Codigo, Po_Nome, Po_Sigla, Po_Pais, Po_Tipo, Po_PcPgto, Po_PaisNome) "
                      "VALUES (:c, :n, :s, :p, :t, :g, 'ANTIGO')"),
                    {{S("c"), codigo},
                     {S("n"), S(nome)},
                     {S("s"), S(sigla)},
                     {S("p"), pais ? QVariant(pais) : QVariant()},
                     {S("t"), texto(tipo)},
                     {S("g"), texto(pgto)}});
    }
    QVariant coluna(int codigo, const char* col)
    {
        return conn().scalar(S("SELECT ") + S(col) + S(" FROM Portos WHERE Po_Codigo = :c"), {{S("c"), codigo}});
    }

    // Opens the form as the menu does: on every port by name, at the first.
    void noForm(const std::function<void(TF_Portos&)>& step)
    {
        db::Query& q = dm().qyPorto;
        q.close();
        q.SQL = QStringList{S("SELECT * from Portos"), S("ORDER By Po_Nome")};
        q.open();
        q.first();
        {
            TF_Portos f;
            ts.screens().add<TF_Portos>([&](TF_Portos& p) -> int {
                step(p);
                return 0;
            });
            ui::showModal(f);
        }
        EXPECT_FALSE(q.active()) << "the form's end closes the query";
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    static void vaiPara(TF_Portos& f, const char* nome)
    {
        db::LocateOptions o;
        f.consulta().locate(S("Po_Nome"), {S(nome)}, o);
        f.MostraPais();
    }

    void lookup(const char* nome)
    {
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& f) -> int {
            EXPECT_EQ(f.EditParam->text(), S("pais"));
            f.EditNome->setText(S(nome));
            f.SB_OKClick();
            return f.result();
        });
    }

    TestSession ts;
};

} // namespace

TEST_F(PortosTest, FormAsDesigned)
{
    noForm([&](TF_Portos& f) {
        EXPECT_EQ(f.objectName(), S("F_Portos"));
        EXPECT_EQ(f.windowTitle(), S("Portos e Vias"));
        EXPECT_EQ(f.GroupBox1->title(), S("Alteração:"));
        EXPECT_FALSE(f.GroupBox1->isEnabled());
        EXPECT_FALSE(f.DBNavigator1->button(DBNavigator::nbDelete)->isVisibleTo(&f)) << "no port is deleted here";
        for (auto b : {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel})
            EXPECT_TRUE(f.DBNavigator1->button(b)->isVisibleTo(&f));
        EXPECT_EQ(f.SB_Procura->objectName(), S("SB_Procura"));
        EXPECT_EQ(f.SB_Procura->toolTip(), S("Pesquisa por Nome"));
        EXPECT_EQ(f.SB_PaisInc->toolTip(), S("Escolher País para este Porto"));
        auto itens = [](QComboBox* c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l;
        };
        EXPECT_EQ(itens(f.DBComboBox1), (QStringList{S("CIDADE"), S("PORTO")})) << "on BUENOS AIRES, a PORTO";
        EXPECT_TRUE(f.DBComboBox1->isEditable());
        EXPECT_EQ(itens(f.DBCBPagamento), (QStringList{S("PREPAID"), S("COLLECT"), QString()}));
        EXPECT_FALSE(f.DBCBPagamento->isEditable());
        EXPECT_EQ(f.DBEdit4->maxLength(), 3);
        EXPECT_EQ(f.DBEdit12->maxLength(), 2);
        EXPECT_EQ(f.DBEdit8->maxLength(), 3);
        EXPECT_TRUE(f.DBEdit9->isReadOnly());
        EXPECT_TRUE(f.DBText1->isReadOnly());
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
    });
}

// The country and flag follow the current port: on show, after moves and
// after the search; a port without a country shows none.
TEST_F(PortosTest, CountryAndFlagFollowThePort)
{
    noForm([&](TF_Portos& f) {
        // By name: BUENOS AIRES, CAMPINAS, DIRETO, SANTOS.
        EXPECT_EQ(f.DBEdit1->text(), S("BUENOS AIRES"));
        EXPECT_EQ(f.DBEdit9->text(), S("ARGENTINA"));
        EXPECT_EQ(f.DBImage1->pixmap().isNull(), true) << "no flag stored";
        f.SB_ProximoClick();
        EXPECT_EQ(f.DBEdit1->text(), S("CAMPINAS"));
        EXPECT_TRUE(f.DBEdit9->text().isEmpty());
        EXPECT_EQ(f.DBComboBox1->currentText(), S("CIDADE"));
        EXPECT_EQ(f.DBCBPagamento->currentText(), S("PREPAID"));
        f.SB_UltimoClick();
        EXPECT_EQ(f.DBEdit1->text(), S("SANTOS"));
        EXPECT_EQ(f.DBEdit9->text(), S("BRASIL"));
        EXPECT_FALSE(f.DBImage1->pixmap().isNull());
    });
}

// The branch "DIRETO" can be looked at but never edited, and no new port can
// take its name.
TEST_F(PortosTest, DiretoIsNeverEdited)
{
    noForm([&](TF_Portos& f) {
        vaiPara(f, "DIRETO");
        clica(f, DBNavigator::nbEdit);
        EXPECT_EQ(ts.messages().lastText(), S("Opção Inválida:  DIRETO\r\rOperação será Cancelada."));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);

        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(f.focusWidget(), f.DBEdit1);
        f.DBEdit1->setText(S("direto"));
        f.SaidaDoCampo(S("DBEdit1"));
        EXPECT_EQ(ts.messages().lastText(), S("Este Nome já Existe.\rOperação será Cancelada."));
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    });
    EXPECT_EQ(conn().scalar(S("SELECT COUNT(*) FROM Portos WHERE Po_Nome = 'DIRETO'")).toInt(), 1);
}

// A new port: name and country required, the country only through its button
// while inserting; only the code is stored; the save stamps the row.
TEST_F(PortosTest, NewPortWithItsCountry)
{
    const QDateTime agora(QDate(2025, 7, 8), QTime(10, 11, 12));
    ts.fixClock(agora);
    noForm([&](TF_Portos& f) {
        f.SB_PaisIncClick();
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no modo Visualizar."));
        clica(f, DBNavigator::nbInsert);
        EXPECT_TRUE(f.DBEdit9->text().isEmpty());
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no Modo Editar ou Incluir."));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Nome"));
        f.DBEdit1->setText(S("itajai"));
        f.DBEdit4->setText(S("itj"));
        f.DBComboBox1->setEditText(S("TERMINAL")); // typed: not one of the entries
        emit f.DBCBPagamento->activated(1);
        f.DBEdit12->setText(S("sc"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário País"));
        EXPECT_EQ(f.focusWidget(), f.DBEdit9);
        EXPECT_EQ(f.consulta().state(), db::DsState::Insert);
        lookup("BRA");
        f.SB_PaisIncClick();
        EXPECT_EQ(f.DBEdit9->text(), S("BRASIL")) << "shown at once";
        EXPECT_FALSE(f.DBImage1->pixmap().isNull());
        EXPECT_EQ(f.focusWidget(), f.DBEdit8);
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
        EXPECT_EQ(f.DBE_Data->text(), S("08/07/2025"));
        EXPECT_EQ(f.DBE_Hora->text(), S("10:11:12"));
        EXPECT_GT(f.DBText1->text().toInt(), 4);
    });
    const int codigo = conn().scalar(S("SELECT Po_Codigo FROM Portos WHERE Po_Nome = 'ITAJAI'")).toInt();
    ASSERT_GT(codigo, 4);
    EXPECT_EQ(coluna(codigo, "Po_Sigla").toString(), S("ITJ"));
    EXPECT_EQ(coluna(codigo, "Po_Pais").toInt(), 1);
    EXPECT_TRUE(coluna(codigo, "Po_PaisNome").isNull()) << "the country's name is not written";
    EXPECT_EQ(coluna(codigo, "Po_Tipo").toString(), S("TERMINAL"));
    EXPECT_EQ(coluna(codigo, "Po_PcPgto").toString(), S("COLLECT"));
    EXPECT_EQ(coluna(codigo, "Po_Estado").toString(), S("SC"));
    EXPECT_EQ(coluna(codigo, "Po_Usuario").toString(), S("RUI"));
}

// An edit: a port without country cannot be saved until one is chosen; a new
// country keeps the stored name copy; the columns not shown keep their values.
TEST_F(PortosTest, EditNeedsACountryAndKeepsTheRest)
{
    conn().exec(S("UPDATE Portos SET Po_Invoice = 'INV', Po_RegiaoNome = 'SUL' WHERE Po_Codigo = 4"));
    noForm([&](TF_Portos& f) {
        vaiPara(f, "CAMPINAS");
        clica(f, DBNavigator::nbEdit);
        f.DBEdit2->setText(S("obs"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário País"));
        EXPECT_EQ(f.consulta().state(), db::DsState::Edit);
        lookup("ARG");
        f.SB_PaisIncClick();
        emit f.DBCBPagamento->activated(2);
        emit f.DBComboBox1->activated(1);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.DBEdit9->text(), S("ARGENTINA"));
    });
    EXPECT_EQ(coluna(4, "Po_Pais").toInt(), 2);
    EXPECT_EQ(coluna(4, "Po_PaisNome").toString(), S("ANTIGO"));
    EXPECT_EQ(coluna(4, "Po_Obs1").toString(), S("obs"));
    EXPECT_TRUE(coluna(4, "Po_PcPgto").isNull()) << "the empty choice";
    EXPECT_EQ(coluna(4, "Po_Tipo").toString(), S("PORTO"));
    EXPECT_EQ(coluna(4, "Po_Invoice").toString(), S("INV"));
    EXPECT_EQ(coluna(4, "Po_RegiaoNome").toString(), S("SUL"));
}

// The port code is unique: in use, it is refused when its field is left.
TEST_F(PortosTest, DuplicatePortCodeCancels)
{
    noForm([&](TF_Portos& f) {
        vaiPara(f, "CAMPINAS");
        clica(f, DBNavigator::nbEdit);
        f.DBEdit4->setText(S("ssz"));
        f.DBEdit4->setModified(true);
        f.SaidaDoCampo(S("DBEdit4"));
        EXPECT_EQ(ts.messages().lastText(), S("Sigla já existe\rOperação será Cancelada."));
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.DBEdit4->text(), S("CPQ"));
        // Left without a change in edit state: no check.
        ts.messages().clear();
        clica(f, DBNavigator::nbEdit);
        f.SaidaDoCampo(S("DBEdit4"));
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(f.consulta().state(), db::DsState::Edit);
        clica(f, DBNavigator::nbCancel);
    });
    EXPECT_EQ(coluna(4, "Po_Sigla").toString(), S("CPQ"));
}

// The search: the chooser lists every port (also without a country) in the
// chosen order; the list locates by the order column and Confirmar moves the
// form to the chosen port; closing otherwise leaves the form where it was.
TEST_F(PortosTest, SearchPositionsTheForm)
{
    noForm([&](TF_Portos& f) {
        ts.screens().add<TF_PortosProcuraPre>([&](TF_PortosProcuraPre& p) -> int {
            EXPECT_EQ(p.windowTitle(), S("Portos - Procura"));
            EXPECT_EQ(p.RG_Ordenar->title(), S("Ordenar por:"));
            EXPECT_EQ(p.RG_Ordenar->count(), 5);
            EXPECT_EQ(p.RG_Ordenar->itemIndex(), 0);
            p.RG_Ordenar->setItemIndex(3);
            p.SB_OKClick();
            EXPECT_FALSE(session().geral().qyChama.active()) << "closed with the list";
            return 0;
        });
        ts.screens().add<TF_PortosProcura>([&](TF_PortosProcura& l) -> int {
            db::Query& q = session().geral().qyChama;
            EXPECT_EQ(l.windowTitle(), S("Portos e Vias - Procura"));
            EXPECT_EQ(l.Label1->text(), S("Digite o nome a pesquisar"));
            EXPECT_EQ(l.Label2->text(), S("Ordenado por Pgto"));
            EXPECT_EQ(l.EditParam->text(), S("Pgto"));
            EXPECT_FALSE(l.SB_Excel->isVisibleTo(&l));
            EXPECT_EQ(l.DBGrid1->model()->rowCount(), 4) << "ports without a country too";
            EXPECT_EQ(l.DBGrid1->columns().size(), 7u);
            QAbstractItemModel* m = l.DBGrid1->model();
            EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), S("Pgto"));
            EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
            EXPECT_FALSE(m->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>().isValid());
            l.Edit1->setText(S("pre"));
            EXPECT_EQ(l.Edit1->text(), S("PRE"));
            EXPECT_EQ(q.fieldByName(S("Po_PcPgto")).asString(), S("PREPAID"));
            const QString escolhido = q.fieldByName(S("Po_Nome")).asString();
            EXPECT_TRUE(escolhido == S("SANTOS") || escolhido == S("CAMPINAS"));
            l.Edit1->setText(S("COL"));
            EXPECT_EQ(q.fieldByName(S("Po_Nome")).asString(), S("BUENOS AIRES"));
            l.Edit1->setText(S("PRE"));
            l.BitBtn1->click();
            EXPECT_EQ(dm().qyPorto.fieldByName(S("Po_Nome")).asString(), escolhido);
            return 1;
        });
        f.SB_Procura->click();
        const QString nome = f.DBEdit1->text();
        EXPECT_TRUE(nome == S("SANTOS") || nome == S("CAMPINAS"));
        EXPECT_EQ(f.DBEdit9->text(), nome == S("SANTOS") ? S("BRASIL") : QString()) << "the country follows";

        // Closed without Confirmar: the form stays.
        f.SB_PrimeiroClick();
        ts.screens().add<TF_PortosProcuraPre>([&](TF_PortosProcuraPre& p) -> int {
            p.SB_OKClick();
            return 0;
        });
        ts.screens().add<TF_PortosProcura>([&](TF_PortosProcura& l) -> int {
            l.Edit1->setText(S("SAN"));
            l.reject();
            return 0;
        });
        f.SB_Procura->click();
        EXPECT_EQ(f.DBEdit1->text(), S("BUENOS AIRES"));

        // While editing, no search.
        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        f.SB_Procura->click();
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no Modo Editar ou Incluir."));
        clica(f, DBNavigator::nbCancel);
    });
}

// Confirmar without typing moves the form to the first port of the order.
TEST_F(PortosTest, ConfirmWithoutTypingTakesTheFirstRow)
{
    noForm([&](TF_Portos& f) {
        f.SB_UltimoClick();
        ts.screens().add<TF_PortosProcuraPre>([&](TF_PortosProcuraPre& p) -> int {
            p.RG_Ordenar->setItemIndex(2); // Sigla: BUE, CPQ, DIR, SSZ
            p.SB_OKClick();
            return 0;
        });
        ts.screens().add<TF_PortosProcura>([&](TF_PortosProcura& l) -> int {
            l.SB_ConfirmaClick();
            return 1;
        });
        f.SB_Procura->click();
        EXPECT_EQ(f.DBEdit1->text(), S("BUENOS AIRES"));
    });
}

TEST_F(PortosTest, DispatcherOpensTheForm)
{
    registraCadastros();
    db::Query& q = dm().qyPorto;
    q.close();
    q.SQL = QStringList{S("SELECT * from Portos")};
    q.open();
    ts.screens().add<TF_Portos>([](TF_Portos& f) {
        EXPECT_EQ(f.DBEdit1->text(), S("DIRETO")) << "the caller's query, as the caller left it";
        return 0;
    });
    openScreen(S("TF_Portos"));
    EXPECT_EQ(ts.screens().opened(), QStringList{S("F_Portos")});
    EXPECT_FALSE(q.active());
}
