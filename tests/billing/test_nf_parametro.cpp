// The series viewer and its list: opened by the menu over every series,
// moved through with the end notices, read-only to typing; the list whose
// current row is the choice; the viewer over the one series held while issuing;
// and the upkeep of the series by a user holding right 1.
#include "support/ModuleTest.h"

#include "app/U_MenuGeral.h"
#include "billing/NFParametro.h"
#include "billing/SerieNF.h"
#include "billing/U_NF_Parametro.h"
#include "billing/U_NF_ParametroProcura.h"
#include "lookups/U_ChamaPre.h"
#include "data/U_DM_Fin.h"
#include "platform/db/KeyGenerator.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "session/U_Constantes.h"
#include "trucking/SerieCTRC.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QStatusBar>
#include <QApplication>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testsupport::ModuleTest;
using ui::DBNavigator;

namespace {

// Keys typed into a box, one character at a time.
void digita(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

class NFParametroTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        registraTelasNF();
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"ANA"_s;
        ts.fixClock(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15)));
        ts.grantRights({});
        // The three keys taken from the table's counter, as a save takes them.
        db::KeyGenerator chaves(conn());
        for (int n = 1; n <= 3; ++n)
            ASSERT_EQ(chaves.next(u"dbo.NFParametro"_s), n);
        conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF, NFP_Serie) "
                    "VALUES (1, 10, 'SANTOS', 'NOTAFISCAL', 41, 'A'), (2, 20, 'CAMPINAS', 'NOTAFISCAL', 7, 'B'), "
                    "(3, 30, 'ITAJAI', 'CTRC', 3, 'C')"_s);
    }

    db::Query& q() { return ts.session().fin().qyNFPar; }
    QString filial() { return q().fieldByName(u"NFP_PortoNome"_s).asString(); }

    QVariant coluna(int codigo, const char* nome)
    {
        return conn().scalar(u"SELECT "_s + QLatin1String(nome) + u" FROM NFParametro WHERE NFP_Codigo = :c"_s,
                             {{u"c"_s, codigo}});
    }

    // The menu's "Parâmetros" with `script` acting on the viewer.
    void abreMenu(std::function<void(TF_NF_Parametro&)> script)
    {
        ts.screens().add<TF_NF_Parametro>([script](TF_NF_Parametro& f) {
            script(f);
            return 0;
        });
        TF_MenuGeral menu;
        menu.AbreNFParametro();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(q().active()) << "the menu closes the query after the viewer";
    }

    static void acao(TF_NF_Parametro& f, DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
    }
};

TEST_F(NFParametroTest, TheViewerMovesWithTheEndNoticesAndTypingChangesNothing)
{
    abreMenu([this](TF_NF_Parametro& f) {
        EXPECT_EQ(f.windowTitle(), u"Parametros da Nota Fiscal"_s);
        EXPECT_EQ(f.GB_Filial->title(), u"Expo = Origem - Impo = Destino"_s);
        EXPECT_EQ(f.GB_NaoUsar->title(), u"Não Usar"_s);
        EXPECT_EQ(f.DBCB_Tipo->count(), 2);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        // Without right 1 nothing offers a change.
        EXPECT_FALSE(f.Manutencao());
        EXPECT_TRUE(f.DBNavigator1->isHidden());
        EXPECT_EQ(filial(), u"CAMPINAS"_s);

        struct Passo {
            void (TF_NF_Parametro::*botao)();
            const char* filial;
            const char* aviso; // nullptr: none
        };
        const Passo passos[] = {
            {&TF_NF_Parametro::SB_ProximoClick, "ITAJAI", nullptr},
            {&TF_NF_Parametro::SB_ProximoClick, "SANTOS", nullptr},
            {&TF_NF_Parametro::SB_ProximoClick, "SANTOS", "Último Registro."},
            {&TF_NF_Parametro::SB_PrimeiroClick, "CAMPINAS", nullptr},
            {&TF_NF_Parametro::SB_AnteriorClick, "CAMPINAS", "Primeiro Registro."},
            {&TF_NF_Parametro::SB_UltimoClick, "SANTOS", nullptr},
        };
        for (const Passo& p : passos) {
            ts.messages().clear();
            ui::runGuarded([&] { (f.*p.botao)(); });
            EXPECT_EQ(filial(), QString::fromUtf8(p.filial));
            EXPECT_EQ(ts.messages().count(), p.aviso ? 1 : 0);
            if (p.aviso) {
                EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(p.aviso));
            }
        }

        // Keys typed into the boxes start no edit and reach no row.
        ts.messages().clear();
        digita(f.DBE_Serie, u"XYZ"_s);
        digita(f.DBE_NatOper, u"abc"_s);
        digita(f.DBE_NumNF, u"9"_s);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().count(), 0);
    });
    EXPECT_EQ(coluna(1, "NFP_Serie").toString(), u"A"_s);
    EXPECT_TRUE(coluna(1, "NFP_NatOper").toString().isEmpty());
    EXPECT_EQ(coluna(1, "NFP_NumNF").toInt(), 41);
}

TEST_F(NFParametroTest, TheListLeavesItsCurrentRowCurrentInTheViewer)
{
    abreMenu([this](TF_NF_Parametro& f) {
        ts.screens().add<TF_NF_ParametroProcura>([this](TF_NF_ParametroProcura& l) {
            EXPECT_EQ(l.windowTitle(), u"Parametros"_s);
            EXPECT_EQ(l.DBGrid1->columns().size(), 6u);
            EXPECT_TRUE(q().locate(u"NFP_PortoNome"_s, {u"ITAJAI"_s}));
            l.SpeedButton1Click();
            return l.result();
        });
        f.SB_ProcuraClick();
        EXPECT_EQ(filial(), u"ITAJAI"_s);
    });
}

// The waybill numbering's list: titled by its caller, no cancel, so closing
// it any way chooses the current row.
TEST_F(NFParametroTest, TheListChoosesWhateverRowIsCurrentWhenItCloses)
{
    struct Instalada : nfparametro::Servico {
        Instalada() { nfparametro::install(this); }
        ~Instalada() { nfparametro::install(nullptr); }
    } servico;
    ModuleTest::reopen(q(), u"SELECT * from NFParametro\nwhere NFP_FactCobr = 'NOTAFISCAL'\nOrder By NFP_Codigo"_s);
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        ts.screens().add<TF_NF_ParametroProcura>([this, escape](TF_NF_ParametroProcura& l) {
            EXPECT_EQ(l.windowTitle(), u"Parametros - Filial  C.T.R.C."_s);
            q().last();
            if (escape)
                l.reject();
            else
                l.SpeedButton1Click();
            return l.result();
        });
        QWidget dono;
        EXPECT_TRUE(nfparametro::AbreParametroProcura(dono, u"Parametros - Filial  C.T.R.C."_s));
        EXPECT_EQ(q().fieldByName(u"NFP_Codigo"_s).asInteger(), 2);
        q().first();
    }
}

// While a Nota Fiscal is being issued the viewer shows the query as issuing left it:
// the one series this user holds.
TEST_F(NFParametroTest, DuringAnIssueTheViewerShowsExactlyTheHeldSeries)
{
    serienf::AbreSerieNF(2);
    ui::MessageDlg md;
    ASSERT_TRUE(serienf::PrendeSerieNF(md, u"CAMPINAS"_s));
    ts.screens().add<TF_NF_Parametro>([this](TF_NF_Parametro& f) {
        EXPECT_EQ(q().recordCount(), 1);
        EXPECT_EQ(filial(), u"CAMPINAS"_s);
        EXPECT_EQ(f.DBE_NumNF->text(), u"7"_s);
        ui::runGuarded([&] { f.SB_ProximoClick(); });
        EXPECT_EQ(ts.messages().lastText(), u"Último Registro."_s);
        EXPECT_EQ(q().fieldByName(u"NFP_Lock"_s).asString(), u"ANA"_s);
        return 0;
    });
    TF_NF_Parametro f;
    ui::showModal(f);
    EXPECT_TRUE(q().active()) << "the query stays the issuing screen's";
    serienf::SoltaSerieNF();
    EXPECT_TRUE(coluna(2, "NFP_Lock").toString().isEmpty());
}

// Right 1 adds the upkeep: a new series with its branch, kind, texts and
// starting number, free and stamped.
TEST_F(NFParametroTest, AUserWithRightOneCreatesASeries)
{
    ts.grantRights({1});
    conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (10, 'SANTOS')"_s);
    abreMenu([this](TF_NF_Parametro& f) {
        EXPECT_TRUE(f.Manutencao());
        // The branch of a stored series is not chosen again.
        f.SB_FilialClick();
        EXPECT_EQ(ts.screens().opened().size(), 1);
        EXPECT_FALSE(f.DBNavigator1->isHidden());
        EXPECT_FALSE(f.DBCB_Tipo->isEnabled());
        acao(f, DBNavigator::nbInsert);
        ASSERT_EQ(q().state(), db::DsState::Insert);
        EXPECT_TRUE(f.DBCB_Tipo->isEnabled());
        EXPECT_TRUE(f.SB_Filial->isEnabled());
        // While a series is typed the list and the moves are refused.
        using Botao = void (TF_NF_Parametro::*)();
        for (Botao botao : {Botao(&TF_NF_Parametro::SB_ProcuraClick), Botao(&TF_NF_Parametro::SB_ProximoClick)}) {
            ts.messages().clear();
            ui::runGuarded([&] { (f.*botao)(); });
            EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        }
        EXPECT_EQ(ts.screens().pending(), 0);

        // The refusals, each leaving the new series open.
        struct Recusa {
            int filial;
            const char* tipo;
            const char* aviso;
        };
        const Recusa recusas[] = {
            {0, "NOTAFISCAL", "Necessário Filial"},
            {40, "", "Necessário Tipo"},
            {10, "NOTAFISCAL", "Este conjunto já existe"},
        };
        for (const Recusa& r : recusas) {
            SCOPED_TRACE(r.aviso);
            q().fieldByName(u"NFP_PortoCod"_s).setAsInteger(r.filial);
            f.DBCB_Tipo->setCurrentIndex(f.DBCB_Tipo->findText(QString::fromUtf8(r.tipo)));
            q().fieldByName(u"NFP_FactCobr"_s).setAsString(QString::fromUtf8(r.tipo));
            ts.messages().clear();
            acao(f, DBNavigator::nbPost);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(r.aviso));
            EXPECT_EQ(q().state(), db::DsState::Insert);
        }

        // The branch through the port lookup.
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
            EXPECT_EQ(c.EditParam->text(), u"porto"_s);
            c.EditNome->setText(u"SAN"_s);
            c.SB_OKClick();
            return c.result();
        });
        f.SB_FilialClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(q().fieldByName(u"NFP_PortoCod"_s).asInteger(), 10);
        EXPECT_EQ(f.DBE_PortoNome->text(), u"SANTOS"_s);
        f.DBCB_Tipo->setCurrentIndex(f.DBCB_Tipo->findText(u"CTRC"_s));
        q().fieldByName(u"NFP_FactCobr"_s).setAsString(u"CTRC"_s);
        digita(f.DBE_Serie, u"u1"_s);
        digita(f.DBE_NatOper, u"servicos"_s);
        digita(f.DBE_NumNF, u"100"_s);
        ts.messages().clear();
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_FALSE(f.DBCB_Tipo->isEnabled());
    });
    const int codigo = conn().scalar(u"SELECT NFP_Codigo FROM NFParametro WHERE NFP_Serie = 'U1'"_s).toInt();
    ASSERT_GT(codigo, 3);
    EXPECT_EQ(coluna(codigo, "NFP_NatOper").toString(), u"SERVICOS"_s);
    EXPECT_EQ(coluna(codigo, "NFP_NumNF").toInt(), 100);
    EXPECT_EQ(coluna(codigo, "NFP_FactCobr").toString(), u"CTRC"_s);
    EXPECT_TRUE(coluna(codigo, "NFP_Lock").toString().isEmpty());
    EXPECT_EQ(coluna(codigo, "NFP_Usuario").toString(), u"ANA"_s);
    // The first Nota Fiscal issued on it takes the number after the starting one.
    serienf::AbreSerieNF(codigo);
    ui::MessageDlg md;
    ASSERT_TRUE(serienf::PrendeSerieNF(md, u"SANTOS"_s));
    EXPECT_EQ(serienf::ReservaNumeroNF(), 101);
    serienf::SoltaSerieNF();
}

// Editing a series writes its texts and stamp; the number and the lock stay
// as the numbering left them, even when another user holds the series and
// has advanced it since the viewer read the row.
TEST_F(NFParametroTest, EditingTheTextsOfAHeldSeriesLeavesItsNumberAndLock)
{
    ts.grantRights({1});
    abreMenu([this](TF_NF_Parametro& f) {
        ui::runGuarded([&] { f.SB_UltimoClick(); }); // SANTOS
        ASSERT_EQ(filial(), u"SANTOS"_s);
        auto outra = otherConnection();
        ASSERT_TRUE(serie::prende(*outra, 1, u"BRUNO"_s));
        outra->exec(u"UPDATE NFParametro SET NFP_NumNF = 43 WHERE NFP_Codigo = 1"_s);

        acao(f, DBNavigator::nbEdit);
        ASSERT_EQ(q().state(), db::DsState::Edit);
        EXPECT_FALSE(f.DBCB_Tipo->isEnabled());
        EXPECT_FALSE(f.SB_Filial->isEnabled());
        digita(f.DBE_NumNF, u"9"_s);
        digita(f.DBE_PrestServ, u"agenciamento"_s);
        // Written by code all the same, the number and the lock do not go out.
        q().fieldByName(u"NFP_NumNF"_s).setAsInteger(5);
        q().fieldByName(u"NFP_Lock"_s).clear();
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(ts.messages().count(), 0);
    });
    EXPECT_EQ(coluna(1, "NFP_PrestServ").toString(), u"AGENCIAMENTO"_s);
    EXPECT_EQ(coluna(1, "NFP_NumNF").toInt(), 43);
    EXPECT_EQ(coluna(1, "NFP_Lock").toString(), u"BRUNO"_s);
    EXPECT_EQ(coluna(1, "NFP_Usuario").toString(), u"ANA"_s);
    EXPECT_EQ(coluna(1, "NFP_UsuData").toDate(), QDate(2026, 3, 2));
}

// The right is asked in the handler itself, not only by hiding the navigator.
TEST_F(NFParametroTest, WithoutRightOneTheHandlerRefusesEveryChange)
{
    abreMenu([this](TF_NF_Parametro& f) {
        for (DBNavigator::Button b : {DBNavigator::nbInsert, DBNavigator::nbEdit}) {
            ts.messages().clear();
            acao(f, b);
            EXPECT_EQ(q().state(), db::DsState::Browse);
            EXPECT_TRUE(ts.messages().lastText().startsWith(u"Necessário autorização"_s)) << ts.messages().lastText().toStdString();
        }
    });
}

} // namespace
